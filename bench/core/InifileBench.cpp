// ZnInifile::GetValue in a section of many keys: what reading every setting
// of a large file costs per key. BM_Load: what reading the file itself costs
// (every line scanned, the section's keys indexed by the first lookup).
//
// Beside it, in the same run, the lookup as it was before keys were indexed
// (BM_LinearWalk): a walk through the section's lines, comparing each key
// without regard to case until the one asked for, over the same lines held
// in memory. Both look up the same keys, spread over the whole section, in
// the same shuffled order and with their letters in another case.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ZnInifile.h"

namespace {

// Short keys and values, so that 300 000 of them stay below the 4 MiB a file
// may hold (3.3 MB).
std::string Key(int i) { return "k" + std::to_string(i); }

// The keys asked for: every key once, shuffled, in upper case.
std::vector<std::string> AskedKeys(int keys)
{
    std::vector<std::string> asked;
    for (int i = 0; i < keys; ++i) {
        std::string k = Key(i);
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        asked.push_back(k);
    }
    std::shuffle(asked.begin(), asked.end(), std::mt19937(7));
    return asked;
}

// A file with one section of `keys` entries (and a comment line every 100).
std::string MakeFile(int keys)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("zn_bench_ini_" + std::to_string(keys) + ".ini")).string();
    std::ofstream out(path, std::ios::binary);
    out << "[Other]\r\nA=1\r\n[Big]\r\n";
    for (int i = 0; i < keys; ++i) {
        if (i % 100 == 0)
            out << ";\r\n";
        out << Key(i) << "=v\r\n";
    }
    return path;
}

// The comparison the walk made: ASCII letters without regard to case.
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

void BM_GetValue(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    const std::string path = MakeFile(keys);
    const ZnInifile ini(path.c_str());
    const std::vector<std::string> asked = AskedKeys(keys);
    (void)ini.GetValue("Big", asked[0].c_str());  // the index is made by the first lookup
    size_t next = 0, found = 0;
    for (auto _ : state) {
        found += !ini.GetValue("Big", asked[next].c_str()).IsEmpty();
        next = (next + 1) % asked.size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());  // 1: all
    state.SetItemsProcessed(state.iterations());
    std::remove(path.c_str());
}

void BM_LinearWalk(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    struct Entry {
        std::string key, value;
    };
    std::vector<Entry> lines;  // the section's lines, comments among them
    for (int i = 0; i < keys; ++i) {
        if (i % 100 == 0)
            lines.push_back({std::string(), ";"});
        lines.push_back({Key(i), "v"});
    }
    const std::vector<std::string> asked = AskedKeys(keys);
    size_t next = 0, found = 0;
    for (auto _ : state) {
        for (const Entry& line : lines)
            if (!line.key.empty() && SameName(line.key, asked[next])) {
                found += !line.value.empty();
                break;
            }
        next = (next + 1) % asked.size();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations());
}

void BM_Load(benchmark::State& state)
{
    const int keys = static_cast<int>(state.range(0));
    const std::string path = MakeFile(keys);
    size_t found = 0;
    for (auto _ : state) {
        const ZnInifile ini(path.c_str());
        found += !ini.GetValue("Big", Key(keys / 2).c_str()).IsEmpty();
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * keys);
    std::remove(path.c_str());
}

BENCHMARK(BM_Load)->Arg(3000)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetValue)->Arg(3000)->Arg(300000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LinearWalk)->Arg(3000)->Arg(300000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
