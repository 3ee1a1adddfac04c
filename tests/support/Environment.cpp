#include "tests/support/Environment.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

namespace zntest {

EnvironmentScope::EnvironmentScope(const char* name, const char* value) : m_name(name)
{
    // The old value is copied before SetEnvironment runs, since changing the variable may
    // invalidate the pointer from getenv. m_had tells an empty variable from one that was not set.
    const char* old = std::getenv(name);
    m_had = old != nullptr;
    if (old)
        m_old = old;
    SetEnvironment(name, value);
}

EnvironmentScope::~EnvironmentScope() { SetEnvironment(m_name.c_str(), m_had ? m_old.c_str() : nullptr); }

GermanLocale::GermanLocale()
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "German_Germany.1252", "de-DE"})
        if (!m_name && std::setlocale(LC_ALL, name))
            m_name = name;
}

GermanLocale::~GermanLocale() { std::setlocale(LC_ALL, "C"); }

std::string MakeFreshFolder(const std::string& prefix)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const char* build = std::getenv("ZN_BINARY_DIR");
    const fs::path base = build ? fs::path(build) : fs::temp_directory_path(error);
    fs::create_directories(base, error);
    // A fresh name every time, also when an earlier process of the same id
    // left its folder behind.
    static std::mt19937_64 random(std::random_device{}() ^ static_cast<unsigned long>(CurrentProcessId()));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path folder = base / (prefix + "-" + std::to_string(CurrentProcessId()) + "-" +
                                        std::to_string(random() % 1000000000));
        // create_directory returns false for a folder that already exists, so a name clash leads
        // to another attempt rather than a shared folder.
        if (fs::create_directory(folder, error))
            return folder.generic_string() + "/";
    }
    return std::string();
}

}  // namespace zntest
