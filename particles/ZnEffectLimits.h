// What one effect file and one running effect may hold. Beyond these a file
// does not load, or an emission makes fewer particles; znfx check reports a
// file that goes beyond them. docs/particles.md explains them to artists.
#pragma once

// More kinds than this are refused: a file cannot make the library build
// millions of records (every absent section is a kind of its own).
constexpr int kMaxParticleKinds = 4096;

// A larger file is refused before it is read. It is the INI reader's own
// limit (4 MiB), checked here first so that the loader and znfx check give
// one reason for it; real effect files are a few kilobytes.
constexpr long long kMaxEffectFileBytes = 4ll << 20;

// What one effect may hold, chosen from what a game can draw. A frame at 60
// frames a second lasts 16.7 ms, and the fastest renderer measured draws a
// particle in about 1.6 microseconds (bench/README.md): about 10 000
// particles fill a whole frame. So:
// - one emission (and one death burst) makes at most 10 000 particles: a
//   larger ParticlesPerEmission makes 10 000;
// - one running effect holds at most 100 000 live particles (ten frames'
//   worth of drawing, 34 MB of particles): an emission that would pass it
//   makes only as many as fit, and an effect that is full makes nothing
//   until some of its particles die.
// Without them one line of a file ("ParticlesPerEmission=2000000000", or a
// kind that emits itself) asks for more memory than the machine has.
constexpr int kMaxParticlesPerEmission = 10000;
constexpr int kMaxLiveParticlesPerEffect = 100000;
