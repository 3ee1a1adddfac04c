// libFuzzer target for the score server's configuration file. Each input
// becomes the file; reading it must never crash, leak or step into undefined
// behaviour, a file it refuses comes with a reason, and a file it takes
// leaves a port that can be bound.
//
//   ./dev fuzz [SECONDS]    or: fuzz_scoreserver_config -max_total_time=60 corpus/
// The file goes to $ZN_FUZZ_DIR (default /dev/shm).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tools/scoreserver/ServerConfig.h"

namespace {

std::string FilePath()
{
    const char* dir = std::getenv("ZN_FUZZ_DIR");
    return std::string(dir && *dir ? dir : "/dev/shm") + "/zn-serverconfig-fuzz-" + std::to_string(::getpid()) +
           ".conf";
}

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = FilePath();
    static const struct Cleanup {
        ~Cleanup() { std::remove(path.c_str()); }
    } cleanup;
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));

    ServerConfig config;
    std::string error;
    if (!ReadServerConfigFile(path, config, error)) {
        Check(!error.empty());
        return 0;
    }
    Check(config.server.port >= 0 && config.server.port <= 65535);
    return 0;
}
