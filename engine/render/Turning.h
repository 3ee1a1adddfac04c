// Cosine and sine of an overlay's angle (degrees, clockwise), for its
// bounding box and its corners. Whole degrees in [0, 360), which is what
// SetAngle gives, come from a table computed once with the same float
// expression, so the numbers are the same as computing them every time.
#pragma once

#include <cmath>

namespace turning {

struct Turn {
    float c, s;
};

inline Turn Compute(float degrees)
{
    const float rad = degrees * 0.0174532925f;
    return {std::cos(rad), std::sin(rad)};
}

inline Turn Of(float degrees)
{
    static const struct Table {
        Turn turn[360];
        Table()
        {
            for (int d = 0; d < 360; ++d)
                turn[d] = Compute(static_cast<float>(d));
        }
    } table;
    // The range is checked before the conversion, which is undefined for
    // angles beyond int (or NaN) that a caller may hand to a draw.
    if (degrees >= 0.0f && degrees < 360.0f) {
        const int whole = static_cast<int>(degrees);
        if (static_cast<float>(whole) == degrees)
            return table.turn[whole];
    }
    return Compute(degrees);
}

}  // namespace turning
