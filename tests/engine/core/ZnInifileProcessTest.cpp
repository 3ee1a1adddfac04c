// Several processes writing one INI file at once.
#include "engine/core/ZnInifile.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/support/TempFolder.h"

namespace {

// Starts a process that waits for `go`, runs `work` and exits with its result.
template <class Work>
pid_t StartWriter(int go, Work work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        char c;
        const bool started = ::read(go, &c, 1) == 1;
        ::_exit(started ? work() : 100);
    }
    return pid;
}

int ExitCode(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// Two games writing progress into one file: every key either put is kept,
// and every PutValue that answered true did reach the file.
TEST(ZnInifileProcesses, TwoWritersKeepEveryKey)
{
    TempFolder dir;
    const std::string path = dir / "shared.plr";
    constexpr int kKeys = 500;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    std::vector<pid_t> writers;
    for (const char* who : {"a", "b"})
        writers.push_back(StartWriter(pipeFds[0], [&path, who] {
            ZnInifile file(path.c_str(), false, true);
            int refused = 0;
            for (int i = 0; i < kKeys; ++i) {
                const std::string key = std::string(who) + std::to_string(i);
                if (!file.PutValue("Progress", key.c_str(), key.c_str()))
                    ++refused;
            }
            return refused > 99 ? 99 : refused;
        }));
    ASSERT_EQ(::write(pipeFds[1], "go", 2), 2);  // both start together
    for (pid_t writer : writers)
        EXPECT_EQ(ExitCode(writer), 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);

    ZnInifile file(path.c_str());
    int kept = 0;
    for (const char* who : {"a", "b"})
        for (int i = 0; i < kKeys; ++i) {
            const std::string key = std::string(who) + std::to_string(i);
            kept += file.GetValue("Progress", key.c_str()) == key.c_str();
        }
    EXPECT_EQ(kept, 2 * kKeys);
    EXPECT_EQ(file.GetKeys("Progress").size(), 2u * kKeys);
}
