/*
 * Reads the system clock once and splits that instant into UTC calendar fields plus milliseconds
 * for the caller's record; a null record is ignored.
 */
#include "platform/system/posix/WinTypes.h"

#include <chrono>
#include <ctime>

void GetSystemTime(SYSTEMTIME* st)
{
    if (!st)
        return;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ms);
}
