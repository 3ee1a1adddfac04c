/*
 * Counts show and hide calls in one shared counter and reports visibility to a replaceable hook.
 */
#include "engine/core/ZnMouse.h"

#include <atomic>

namespace {

std::atomic<int> g_counter{0};
std::atomic<ShowMouseHook> g_hook{nullptr};

}  // namespace

int ShowMouse(bool show)
{
    // Two hides from 0 give -2, so one show still reports hidden.
    const int now = show ? ++g_counter : --g_counter;
    if (ShowMouseHook hook = g_hook.load())
        hook(now >= 0);
    return now;
}

bool IsMouseShown()
{
    return g_counter.load() >= 0;
}

void SetShowMouseHook(ShowMouseHook hook)
{
    g_hook.store(hook);
    if (hook)
        hook(IsMouseShown());
}
