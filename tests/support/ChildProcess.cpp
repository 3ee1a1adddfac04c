/*
 * Keeps the table of named child parts, which fills during static initialization and is looked up
 * by name afterwards.
 */
#include "tests/support/ChildProcess.h"

#include <map>

namespace zntest {

namespace {

std::map<std::string, ChildBody>& Parts()
{
    // Built on first use, so registrations from other source files work in whatever order their
    // statics are initialized.
    static std::map<std::string, ChildBody> parts;
    return parts;
}

int ExitAtOnce(const ChildArgs&) { return 0; }
const bool exitRegistered = RegisterChild("zn_exit_at_once", ExitAtOnce);

}  // namespace

bool RegisterChild(const char* name, ChildBody body)
{
    return Parts().emplace(name, body).second;
}

ChildBody FindChild(const std::string& name)
{
    const auto found = Parts().find(name);
    return found == Parts().end() ? nullptr : found->second;
}

long GoneProcessId()
{
    (void)exitRegistered;
    // Id() keeps its value after Wait(), and is 0 if the child never started.
    ChildProcess child("zn_exit_at_once");
    child.Wait();
    return child.Id();
}

}  // namespace zntest
