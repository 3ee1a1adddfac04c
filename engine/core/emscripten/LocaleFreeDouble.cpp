// The browser's C++ library has no floating-point from_chars; its C library's
// strtod always takes '.' as the decimal mark. What strtod reads beyond
// from_chars (leading space, '+', "0x...") is cut off first.
#include "engine/core/LocaleFreeDouble.h"

#include <cerrno>
#include <cstdlib>
#include <string>

std::from_chars_result LocaleFreeDouble(const char* first, const char* last, double& value)
{
    const std::string text(first, last);  // strtod needs the end marked
    const char* start = text.c_str();
    if (text.empty() || text[0] == '+' || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))
        return {first, std::errc::invalid_argument};
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    if (text.compare(digits, 1, "0") == 0 && text.size() > digits + 1 && (text[digits + 1] | 0x20) == 'x') {
        value = digits ? -0.0 : 0.0;  // the "0" of "0x1p3", as from_chars reads it
        return {first + digits + 1, std::errc()};
    }
    char* stop = nullptr;
    errno = 0;
    const double read = std::strtod(start, &stop);
    if (stop == start)
        return {first, std::errc::invalid_argument};
    const char* end = first + (stop - start);
    if (errno == ERANGE)
        return {end, std::errc::result_out_of_range};
    value = read;
    return {end, std::errc()};
}
