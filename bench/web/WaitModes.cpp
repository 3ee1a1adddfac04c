// The two ways a browser program can wait, compared (./dev web-bench): the
// same work (sorting 4 M numbers, building 200 000 strings, 2000 waits that
// give the processor back) built with WebAssembly threads (WITH_THREADS) or
// with Asyncify.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>
#include <emscripten.h>
#ifdef WITH_THREADS
#include <thread>
#define WAIT() std::this_thread::sleep_for(std::chrono::microseconds(0))
#else
#define WAIT() emscripten_sleep(0)
#endif
int main() {
    using ms = std::chrono::duration<double, std::milli>;
    auto t0 = std::chrono::steady_clock::now();
    std::vector<unsigned> v(4 << 20);
    std::mt19937 r(1);
    for (auto& x : v) x = r();
    std::sort(v.begin(), v.end());
    std::string all;
    for (int i = 0; i < 200000; ++i) all += "player " + std::to_string(i) + ";";
    auto t1 = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000; ++i) WAIT();
    auto t2 = std::chrono::steady_clock::now();
    std::printf("work %.1f ms, 2000 waits %.1f ms (%u %zu)\n", ms(t1 - t0).count(), ms(t2 - t1).count(), v[7], all.size());
}
