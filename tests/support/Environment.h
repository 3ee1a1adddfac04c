// What a test asks of its process, the same on every platform: its id, its
// environment variables, a folder of its own.
#pragma once

#include <string>

namespace zntest {

// The id of this process, as the library's ProcessIsRunning takes it.
long CurrentProcessId();

// Sets the environment variable `name` for this process and the processes
// it starts; a null `value` removes it.
void SetEnvironment(const char* name, const char* value);

// A German locale (comma as the decimal mark) for the whole process while
// the object lives, as a game may set one; the "C" locale again afterwards.
// Name() is null when the system has none (./dev test makes de_DE.UTF-8 on
// Linux; Windows and Wine know "German_Germany.1252").
class GermanLocale {
public:
    GermanLocale();
    ~GermanLocale();
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;
    const char* Name() const { return m_name; }

private:
    const char* m_name = nullptr;
};

// Sets an environment variable (or removes it, for a null `value`) while the
// object lives, and puts the old state back afterwards.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value);
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// The full path of this test program.
std::string ProgramPath();

// The variable naming the folder below which games keep the user's data:
// "XDG_DATA_HOME" on Linux, "APPDATA" on Windows.
const char* DataHomeVariable();

// Makes a new, empty folder named `prefix`-<something unique> below the build
// folder (ZN_BINARY_DIR) or else the system's temporary folder, and returns it
// with a final "/"; an empty text when it could not be made.
std::string MakeFreshFolder(const std::string& prefix);

}  // namespace zntest
