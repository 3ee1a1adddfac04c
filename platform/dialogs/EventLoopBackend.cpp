#include "platform/dialogs/EventLoopBackend.h"

#include <deque>
#include <utility>

#include "platform/dialogs/WindowObject.h"

using namespace zn_dialogs;

namespace {

std::deque<std::function<void()>>& Pending()
{
    static std::deque<std::function<void()>> pending;
    return pending;
}

// The user's actions in the order they happened, each taken from the queue
// before it runs, and none while the messages of the one before wait: input
// is handled in order, as on Windows. An action that opens a loop of its own
// (a nested dialog, a key capture) leaves the actions after it to that loop,
// so a key pressed right after a click still reaches what the click opened.
void RunPending()
{
    while (!Pending().empty() && !MessagesWaiting()) {
        std::function<void()> action = std::move(Pending().front());
        Pending().pop_front();
        action();
    }
}

}  // namespace

namespace zn_dialogs {

void Later(std::function<void()> action) { Pending().push_back(std::move(action)); }

}  // namespace zn_dialogs

bool ZnEventLoopBackend::WaitForInput()
{
    if (ModalStack().empty())
        return false;
    if (Pending().empty())
        WaitForEvents(kLongestWait);
    RunPending();
    return true;
}

void ZnEventLoopBackend::PollInput()
{
    PumpEvents();
    RunPending();
}

void ZnEventLoopBackend::Changed(HWND window)
{
    if (window->isDialog)
        ApplyDialog(window);
    else
        Apply(window);
}
