#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/ZnGameApp.h"

namespace {

// Records the hooks in the order they run, with the states seen meanwhile.
class StateGame : public ZnGameApp {
public:
    StateGame() : ZnGameApp("State Test") {}
    std::vector<std::string> calls;

    void OnLeaveState(unsigned previous, unsigned next) override
    {
        calls.push_back("leave " + std::to_string(previous) + "->" + std::to_string(next) +
                        " cur=" + std::to_string(CurrentState));
    }
    void OnEnterState(unsigned next) override
    {
        calls.push_back("enter " + std::to_string(next) + " cur=" + std::to_string(CurrentState) +
                        " prev=" + std::to_string(PreviousState));
        if (throwOnEnter)
            throw 42;
    }
    bool throwOnEnter = false;
};

constexpr unsigned NONE = 0xFFFFFFFF;

// The first change of the process announces no leaving; this test runs first
// and alone in its program for that reason.
TEST(GameStates, FirstChangeThenSecondChange)
{
    StateGame game;
    EXPECT_EQ(game.CurrentState, NONE);
    EXPECT_EQ(game.PreviousState, NONE);
    EXPECT_EQ(game.ReturnState, NONE);

    game.ChangeState(5, false, false);
    EXPECT_EQ(game.calls, (std::vector<std::string>{"enter 5 cur=4294967295 prev=4294967295"}));
    EXPECT_EQ(game.PreviousState, NONE);
    EXPECT_EQ(game.CurrentState, 5u);

    game.calls.clear();
    game.ChangeState(7, false, false);
    // While the hooks run, both members still hold the state being left.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"leave 5->7 cur=5", "enter 7 cur=5 prev=5"}));
    EXPECT_EQ(game.PreviousState, 5u);
    EXPECT_EQ(game.CurrentState, 7u);
}

TEST(GameStates, SuppressedHooksStillMoveTheStates)
{
    StateGame game;
    game.ChangeState(7, true, true);
    EXPECT_TRUE(game.calls.empty());
    EXPECT_EQ(game.PreviousState, NONE);
    EXPECT_EQ(game.CurrentState, 7u);

    game.ChangeState(7, false, false);  // the same state again runs the whole sequence
    EXPECT_EQ(game.calls, (std::vector<std::string>{"leave 7->7 cur=7", "enter 7 cur=7 prev=7"}));
}

TEST(GameStates, StateReturnGoesToTheReturnStateEachTime)
{
    StateGame game;
    game.StateReturn();  // no return state set: 0xFFFFFFFF
    EXPECT_EQ(game.CurrentState, NONE);

    game.ChangeState(1);
    game.SetReturnState(3);
    EXPECT_EQ(game.CurrentState, 1u);  // SetReturnState does nothing else
    game.calls.clear();
    game.StateReturn();
    game.StateReturn();
    EXPECT_EQ(game.calls, (std::vector<std::string>{"leave 1->3 cur=1", "enter 3 cur=1 prev=1",
                                                    "leave 3->3 cur=3", "enter 3 cur=3 prev=3"}));
    EXPECT_EQ(game.ReturnState, 3u);
}

TEST(GameStates, AHookThatThrowsLeavesTheOldCurrentState)
{
    StateGame game;
    game.ChangeState(2);
    game.throwOnEnter = true;
    EXPECT_ANY_THROW(game.ChangeState(9));
    EXPECT_EQ(game.PreviousState, 2u);
    EXPECT_EQ(game.CurrentState, 2u);
}

// Keys pressed for the old state never reach the new one, whatever hooks run.
TEST(GameStates, AChangeDropsTheInputQueuedSoFar)
{
    struct KeyGame : StateGame {
        void OnKeyDown(unsigned vk) override { keys.push_back(vk); }
        std::vector<unsigned> keys;
    } game;
    setenv("ZN_WINDOWED", "1", 1);
    game.SetScreenSize(32, 24);
    game.SetFrameRate(0);
    ASSERT_TRUE(game.InitInstance());
    const auto press = [](SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    };
    game.ChangeState(1);
    press(SDLK_a);
    game.ChangeState(2);
    press(SDLK_b);
    game.ChangeState(3, true, true);
    press(SDLK_c);
    game.SetMaxFrames(1);
    game.Execute();
    EXPECT_EQ(game.keys, std::vector<unsigned>{'C'});
    game.Uninit();
}

}  // namespace
