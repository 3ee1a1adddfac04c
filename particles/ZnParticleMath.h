// Number conversions of the particle code that never leave the defined range:
// a real that is NaN, infinite or beyond an int or a float still converts.
#pragma once

#include <cfloat>
#include <climits>
#include <cmath>

// Truncation toward zero, saturated to the int range; NaN gives INT_MIN (far
// off screen, outside every 0..100 range).
inline int TruncToInt(double v)
{
    if (v >= 2147483648.0)
        return INT_MAX;
    if (!(v > -2147483649.0))  // also NaN
        return INT_MIN;
    return static_cast<int>(v);
}

// Single precision, saturated to the finite float range; NaN stays NaN.
inline float ToFloat(double v)
{
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}
