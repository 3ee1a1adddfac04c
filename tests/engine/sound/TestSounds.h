// A short sine tone written as a WAV file into the build tree.
#pragma once

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testsounds {

inline std::string Tone(const std::string& name, double seconds = 0.5)
{
    const char* bin = std::getenv("ZN_BINARY_DIR");
    // Each test program its own folder: they run in parallel.
    std::filesystem::path dir =
        std::filesystem::path(bin ? bin : "/tmp") / "testhome" / (std::string("sounds-") + program_invocation_short_name);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / name).string();
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&f](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.1))));
    return path;
}

}  // namespace testsounds
