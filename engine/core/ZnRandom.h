// Random numbers for effects and games, from one generator for the whole
// process. RandomSeed makes the sequence repeatable: after RandomSeed(s) the
// same calls give the same numbers on every run and machine. Without a seed
// the generator starts from a seed that differs from run to run.
//
// The generator is not locked: it is meant for the main thread (game loop and
// effects). Other threads use their own generators.
#pragma once

#include "engine/core/CoreExport.h"

// Restarts the sequence from `seed`.
ZNCORE_API void RandomSeed(unsigned seed);

// A random real with 0 <= p < 1.
ZNCORE_API double RandomProb();

// A random integer from lo to hi, both ends included, every value equally
// likely; lo == hi gives lo. Ends given the wrong way round (lo > hi) are
// taken as the range they span.
ZNCORE_API int RandomRange(int lo, int hi);

// Compares two reals with a tolerance: 0 when |a - b| <= eps, otherwise -1
// when a < b and 1 when a > b (also 1 when either is not a number).
ZNCORE_API int fcomp(double a, double b, double eps);
