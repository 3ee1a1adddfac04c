// Reading a decimal number without regard to the locale, as std::from_chars
// reads one: an optional '-', digits with an optional '.' and exponent, or
// "inf"/"nan"; no leading space, no '+', no hexadecimal form. Per platform:
// the standard library's from_chars (charconv/), or where that has
// none for floating point (emscripten/LocaleFreeDouble.cpp) the C library's
// strtod, which knows no locale there. Internal to the core library.
#pragma once

#include <charconv>

// Reads the number at the start of [first, last) into `value`: `ptr` is where
// it stopped (`first` when there was none, with invalid_argument), and `ec`
// is result_out_of_range when it was too large or too small for a double.
std::from_chars_result LocaleFreeDouble(const char* first, const char* last, double& value);
