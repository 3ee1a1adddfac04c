// The per-frame update of the particle system, in steady state: emitters
// spawn as fast as particles die, so every frame updates the same number of
// live particles, deletes about 1% of them and makes as many new ones.
//
// Beside it, in the same run:
// - Stream: reading and writing the same bytes once (every particle's record
//   and its list node), the floor set by the memory;
// - Plain: the same particles and the same update code, but each particle made
//   with the general allocator and kept in a std::list.
// Each reports ns per live particle per frame ("per_particle") and the calls
// of the general allocator per frame ("allocs_per_frame").
//
// Two steady states: "steady" (BM_Update, BM_Plain), one kind of particle
// with one lifetime, so particles die in the order they were made; and
// "mixed" (BM_UpdateMixed, BM_PlainMixed), several effects whose particles
// live 20 to 200 frames, so they die out of order as in a game. Both hold
// the same number of live particles, so BM_Stream is the floor of both.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <list>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/ZnInifile.h"
#include "engine/core/ZnRandom.h"
#include "particles/ZnGenericEffect.h"
#include "particles/ZnGenericParticle.h"
#include "particles/ZnParticlePool.h"
#include "particles/ZnParticleSystem.h"

namespace {

constexpr int kPerEffect = 10000;  // live particles of one running effect
constexpr int kChildLife = 98;     // a child is in the list for 100 frames
constexpr int kPerFrame = kPerEffect / (kChildLife + 2);

// One emitter that never dies, emitting kPerFrame children a frame; the
// children fly off in all directions, slow down, turn, grow and fade.
std::string EffectText()
{
    return "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=steady\n"
           "[Particle1]\nEmitter=1\nLife=NEVER_DIE\nEmitRate=1\nParticleToEmit=2\nEmitSize=8\n"
           "ParticlesPerEmission=" + std::to_string(kPerFrame) + "\n"
           "[Particle2]\nLife=" + std::to_string(kChildLife) + "\nOpacity=1\nVOpacity=-0.01\nRVel=3\n"
           "XSizeVel=0.01\nYSizeVel=0.01\nYAccel=0.02\nFriction=1\n"
           "Emission_VelocityStart=1\nEmission_VelocityEnd=3\nEmission_AngleStart=0\nEmission_AngleEnd=360\n"
           "Emission_RStart=1\nEmission_REnd=360\nEmission_XSize=1\nEmission_YSize=1\n";
}

std::string EffectFile()
{
    static const std::string path = [] {
        std::string p = (std::filesystem::temp_directory_path() / "zn_bench_fx_steady.ini").string();
        std::ofstream(p) << EffectText();
        return p;
    }();
    return path;
}

constexpr int kWarmUpFrames = 3 * (kChildLife + 2);

void ReportPerParticle(benchmark::State& state, double live, std::uint64_t allocs)
{
    state.counters["live"] = live;
    state.counters["per_particle"] =
        benchmark::Counter(live * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

// Runs the system's effects into their steady state, measures its frames
// and stops the effects.
void MeasureSystem(benchmark::State& state, ZnParticleSystem& system, int warmUpFrames)
{
    for (int f = 0; f < warmUpFrames; ++f)
        system.UpdateEffects();
    const double live = system.ParticleCount();
    const std::uint64_t before = allocations::Count();
    for (auto _ : state)
        system.UpdateEffects();
    ReportPerParticle(state, live, allocations::Count() - before);
    system.StopAllEffects();
}

// The particle system's UpdateEffects, with the effect loaded from its file
// and started by DoEffect.
void BM_Update(benchmark::State& state)
{
    RandomSeed(7);
    const int effects = static_cast<int>(state.range(0)) / kPerEffect;
    ZnParticleSystem system;
    if (!system.ReadEffectFile(EffectFile().c_str())) {
        state.SkipWithError("the effect file did not load");
        return;
    }
    for (int i = 0; i < effects; ++i)
        system.DoEffect("steady", 100 + i, 100);
    MeasureSystem(state, system, kWarmUpFrames);
}

// Reads and writes every byte of each particle's record and list node once.
void BM_Stream(benchmark::State& state)
{
    const size_t live = static_cast<size_t>(state.range(0));
    const size_t bytesPerParticle = ZnParticlePool::Particles().SlotSize() + 3 * sizeof(void*);
    std::vector<std::uint64_t> memory(live * bytesPerParticle / sizeof(std::uint64_t), 1);
    const std::uint64_t before = allocations::Count();
    for (auto _ : state) {
        for (std::uint64_t& word : memory)
            word += 1;
        benchmark::ClobberMemory();
    }
    ReportPerParticle(state, static_cast<double>(live), allocations::Count() - before);
    state.counters["bytes_per_particle"] = static_cast<double>(bytesPerParticle);
}

// The same update code over particles made with the general allocator, kept
// in a std::list, walked as the effect walks its list.
class PlainEffect final : public ZnEffect {
public:
    ~PlainEffect() override
    {
        for (ZnGenericParticle* p : m_live)
            Delete(p);
    }
    void AddParticle(ZnParticle* particle) override
    {
        // Spawn made it in the pool: move it into memory of its own.
        auto* spawned = static_cast<ZnGenericParticle*>(particle);
        m_live.push_back(::new (::operator new(sizeof(ZnGenericParticle))) ZnGenericParticle(*spawned));
        delete spawned;
    }
    void Update() override
    {
        for (auto it = m_live.begin(), end = m_live.end(); it != end;) {
            ZnGenericParticle* p = *it;
            if (p->Dead) {
                it = m_live.erase(it);
                Delete(p);
            } else {
                p->Update(this);
                ++it;
            }
        }
    }
    int ParticleCount() override { return static_cast<int>(m_live.size()); }
    void Start(int x, int y) override {}
    void SetCustomShape(int) override {}
    void MoveTo(int, int) override {}
    ZnString GetName() override { return ZnString(); }
    ZnEffect* Copy() override { return nullptr; }
    void DrawTo(void*) override {}
    void Stop() override {}
    void Clear() override {}
    void AddParticleKind(ZnParticle*) override {}

private:
    static void Delete(ZnGenericParticle* p)
    {
        p->~ZnGenericParticle();
        ::operator delete(p);
    }
    std::list<ZnGenericParticle*> m_live;
};

// Starts a plain effect of `definition` with its emitter at (x, 100).
void StartPlain(std::vector<std::unique_ptr<PlainEffect>>& running, ZnGenericEffect& definition, int x)
{
    running.push_back(std::make_unique<PlainEffect>());
    auto* emitter = static_cast<ZnGenericParticle*>(definition.Kind(0))->Copy();
    emitter->X = x;
    emitter->Y = 100;
    running.back()->AddParticle(emitter);
}

// Runs the plain effects into their steady state, then measures their frames.
void MeasurePlain(benchmark::State& state, std::vector<std::unique_ptr<PlainEffect>>& running, int warmUpFrames)
{
    for (int f = 0; f < warmUpFrames; ++f)
        for (auto& e : running)
            e->Update();
    double live = 0;
    for (auto& e : running)
        live += e->ParticleCount();
    const std::uint64_t before = allocations::Count();
    for (auto _ : state)
        for (auto& e : running)
            e->Update();
    ReportPerParticle(state, live, allocations::Count() - before);
}

void BM_Plain(benchmark::State& state)
{
    RandomSeed(7);
    const int effects = static_cast<int>(state.range(0)) / kPerEffect;
    std::unique_ptr<ZnGenericEffect> definition(ZnParticleSystem::ReadEffect(ZnInifile(EffectFile().c_str())));
    std::vector<std::unique_ptr<PlainEffect>> running;
    for (int i = 0; i < effects; ++i)
        StartPlain(running, *definition, 100 + i);
    MeasurePlain(state, running, kWarmUpFrames);
}


// The mixed steady state: five effect definitions, each one emitter that
// never dies and one kind of child, with lifetimes from 20 to 200 frames and
// emit rates chosen so that every running effect holds 2000 live particles.
// 10 thousand live particles are one running effect of each definition, 100
// thousand ten of each, a million a hundred of each, started in turns.
struct MixedKind {
    const char* name;
    int inList;    // frames a child is in the list (its Life plus 2)
    int perFrame;  // children emitted a frame
};
constexpr MixedKind kMixed[] = {
    {"spark", 20, 100}, {"flash", 40, 50}, {"debris", 50, 40}, {"smoke", 100, 20}, {"glow", 200, 10},
};
constexpr int kMixedKinds = sizeof(kMixed) / sizeof(kMixed[0]);
constexpr int kMixedPerRound = kMixedKinds * 2000;  // live particles of one effect of each definition
constexpr int kMixedWarmUpFrames = 2 * 200;

std::string MixedEffectText(const MixedKind& kind)
{
    return "[EFFECT_PARAMS]\nNumParticles=2\nEffectName=" + std::string(kind.name) + "\n"
           "[Particle1]\nEmitter=1\nLife=NEVER_DIE\nEmitRate=1\nParticleToEmit=2\nEmitSize=8\n"
           "ParticlesPerEmission=" + std::to_string(kind.perFrame) + "\n"
           "[Particle2]\nLife=" + std::to_string(kind.inList - 2) + "\nOpacity=1\nVOpacity=-0.005\nRVel=3\n"
           "XSizeVel=0.01\nYSizeVel=0.01\nYAccel=0.02\nFriction=1\n"
           "Emission_VelocityStart=1\nEmission_VelocityEnd=3\nEmission_AngleStart=0\nEmission_AngleEnd=360\n"
           "Emission_RStart=1\nEmission_REnd=360\nEmission_XSize=1\nEmission_YSize=1\n";
}

const std::vector<std::string>& MixedEffectFiles()
{
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> result;
        for (const MixedKind& kind : kMixed) {
            std::string p =
                (std::filesystem::temp_directory_path() / ("zn_bench_fx_mixed_" + std::string(kind.name) + ".ini"))
                    .string();
            std::ofstream(p) << MixedEffectText(kind);
            result.push_back(p);
        }
        return result;
    }();
    return paths;
}

void BM_UpdateMixed(benchmark::State& state)
{
    RandomSeed(7);
    const int rounds = static_cast<int>(state.range(0)) / kMixedPerRound;
    ZnParticleSystem system;
    for (const std::string& path : MixedEffectFiles())
        if (!system.ReadEffectFile(path.c_str())) {
            state.SkipWithError("an effect file did not load");
            return;
        }
    for (int r = 0; r < rounds; ++r)
        for (const MixedKind& kind : kMixed)
            system.DoEffect(kind.name, 100 + r, 100);
    MeasureSystem(state, system, kMixedWarmUpFrames);
}

void BM_PlainMixed(benchmark::State& state)
{
    RandomSeed(7);
    const int rounds = static_cast<int>(state.range(0)) / kMixedPerRound;
    std::vector<std::unique_ptr<ZnGenericEffect>> definitions;
    for (const std::string& path : MixedEffectFiles()) {
        definitions.emplace_back(ZnParticleSystem::ReadEffect(ZnInifile(path.c_str())));
        if (!definitions.back()) {
            state.SkipWithError("an effect file did not load");
            return;
        }
    }
    std::vector<std::unique_ptr<PlainEffect>> running;
    for (int r = 0; r < rounds; ++r)
        for (auto& definition : definitions)
            StartPlain(running, *definition, 100 + r);
    MeasurePlain(state, running, kMixedWarmUpFrames);
}

#define LIVE_COUNTS Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Update)->LIVE_COUNTS;
BENCHMARK(BM_Stream)->LIVE_COUNTS;
BENCHMARK(BM_Plain)->LIVE_COUNTS;
BENCHMARK(BM_UpdateMixed)->LIVE_COUNTS;
BENCHMARK(BM_PlainMixed)->LIVE_COUNTS;

}  // namespace

BENCHMARK_MAIN();
