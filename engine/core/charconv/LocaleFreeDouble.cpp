// The standard library's from_chars, which knows no locale.
#include "engine/core/LocaleFreeDouble.h"

std::from_chars_result LocaleFreeDouble(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}
