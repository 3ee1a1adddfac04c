// The game-state machine of ZnGameApp.
#include "app/ZnGameApp.h"
#include "engine/render/Vexel.h"

namespace {

// Set when the library is loaded, cleared by the end of the first change: no
// state has been entered before it, so none is left.
bool g_firstChange = true;

// Clears the first-change flag however the change ends, even by an exception
// from a hook.
struct FirstChangeDone {
    ~FirstChangeDone() { g_firstChange = false; }
};

}  // namespace

void ZnGameApp::ChangeState(unsigned int state, bool suppressEnter, bool suppressLeave)
{
    FirstChangeDone done;
    PreviousState = CurrentState;
    if (!suppressLeave && !g_firstChange) {
        OnLeaveState(CurrentState, state);
        StopAllEffects();
    }
    if (!suppressEnter)
        OnEnterState(state);
    VEXEL::FlushInputQueue();
    CurrentState = state;
}

void ZnGameApp::SetReturnState(unsigned int state)
{
    ReturnState = state;
}

void ZnGameApp::StateReturn()
{
    ChangeState(ReturnState, false, false);
}
