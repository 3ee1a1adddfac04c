#include "engine/core/ZnRandom.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// xoshiro256**: small, fast, good statistical quality; seeded by splitmix64
// so that every 32-bit seed gives a well-mixed state.
struct Generator {
    std::uint64_t s[4];

    void Seed(std::uint64_t seed)
    {
        for (std::uint64_t& word : s) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t Next()
    {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
};

Generator& TheGenerator()
{
    static Generator g = [] {
        Generator fresh;
        std::random_device device;
        const std::uint64_t clock = static_cast<std::uint64_t>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        fresh.Seed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ clock);
        return fresh;
    }();
    return g;
}

}  // namespace

void RandomSeed(unsigned seed)
{
    TheGenerator().Seed(seed);
}

double RandomProb()
{
    // The top 53 bits give every double in [0, 1) with spacing 2^-53.
    return static_cast<double>(TheGenerator().Next() >> 11) * 0x1.0p-53;
}

int RandomRange(int lo, int hi)
{
    if (lo > hi) {
        const int t = lo;
        lo = hi;
        hi = t;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;  // 1 .. 2^32
    // The high word of x * span is uniform in 0 .. span - 1 once the rare x
    // whose low word falls below 2^64 mod span are rejected; the remainder
    // (a slow division) is needed only when the low word is that small.
    unsigned __int128 product = static_cast<unsigned __int128>(TheGenerator().Next()) * span;
    if (static_cast<std::uint64_t>(product) < span) {
        const std::uint64_t threshold = (0 - span) % span;
        while (static_cast<std::uint64_t>(product) < threshold)
            product = static_cast<unsigned __int128>(TheGenerator().Next()) * span;
    }
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(product >> 64));
}

int fcomp(double a, double b, double eps)
{
    if (std::fabs(a - b) <= eps)
        return 0;
    return a < b ? -1 : 1;
}
