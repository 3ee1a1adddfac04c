// libFuzzer target for the INI reader and writer. Each input becomes a file;
// reading it must never crash, every listed key must be found again, and a
// value put (the input's first bytes among them) must read back exactly
// while the old bytes stay in front of it.
//
//   cmake -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DZN_FUZZ=ON \
//         -DZN_SANITIZE=address,undefined ...
//   fuzz_core_inifile -max_total_time=60 corpus/
// The files go to $ZN_FUZZ_DIR (default /dev/shm), where flushing is cheap.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/ZnInifile.h"

namespace {

std::string FilePath()
{
    const char* dir = std::getenv("ZN_FUZZ_DIR");
    return std::string(dir && *dir ? dir : "/dev/shm") + "/zn-inifile-fuzz-" + std::to_string(::getpid()) + ".ini";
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
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    ZnInifile ini(path.c_str());
    Check(ini.IsValid());
    for (const ZnString& section : ini.GetSections()) {
        Check(ini.SectionExists(section));
        for (const ZnString& key : ini.GetKeys(section)) {
            ZnString value;
            Check(ini.GetValue(section, key, value));
        }
    }

    const bool hadSection = ini.SectionExists("fuzz~section");
    Check(ini.PutValue("fuzz~section", "fuzz~key", "fuzz value"));
    ZnInifile again(path.c_str());
    Check(again.GetValue("FUZZ~SECTION", "FUZZ~KEY") == "fuzz value");
    if (!hadSection) {
        std::ifstream in(path, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Check(now.compare(0, bytes.size(), bytes) == 0);
    }
    // Any text is a value that reads back exactly.
    const std::string value = bytes.substr(0, 64);
    Check(again.PutValue("fuzz~section", "fuzz~value", CString(value)));
    Check(ZnInifile(path.c_str()).GetValue("fuzz~section", "fuzz~value").str() == value);
    Check(again.DeleteSection("fuzz~section"));
    Check(!ZnInifile(path.c_str()).SectionExists("fuzz~section"));
    return 0;
}
