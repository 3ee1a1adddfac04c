// The application class keeps its virtual operations and members in the
// order games built against it rely on: a game's object and the library
// agree on where each hook and each member lies. Slots are read from
// pointers to virtual members (the Itanium C++ ABI, which g++, clang and
// MinGW use: the pointer holds 1 + the slot's byte offset in the table).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/ZnGameApp.h"

namespace {

template <class F> long Slot(F member)
{
    struct Rep {
        std::uintptr_t ptr;
        std::ptrdiff_t adjust;
    } rep;
    static_assert(sizeof(F) == sizeof(Rep));
    std::memcpy(&rep, &member, sizeof rep);
    EXPECT_EQ(rep.ptr & 1, 1u) << "not virtual";
    EXPECT_EQ(rep.adjust, 0) << "not in the primary table";
    return static_cast<long>((rep.ptr - 1) / sizeof(void*));
}

// Names the protected and private virtual operations through a game.
class Game : public ZnGameApp {
public:
    Game() : ZnGameApp("Class Order Test") {}
    CDialog* GetStartDialog() override { return nullptr; }
    CDialog* GetOptionsDialog() override { return nullptr; }

    static std::vector<std::pair<std::string, long>> Slots()
    {
        return {
            {"OnAbort", Slot(&Game::OnAbort)},
            {"OnWMApp", Slot(&Game::OnWMApp)},
            {"Init", Slot(&Game::Init)},
            {"Uninit", Slot(&Game::Uninit)},
            {"Execute", Slot(&Game::Execute)},
            {"RootDir", Slot(&Game::RootDir)},
            {"CheckSingleInstance", Slot(&Game::CheckSingleInstance)},
            {"HasGameWindow", Slot(&Game::HasGameWindow)},
            {"SoundFilename", Slot(&Game::SoundFilename)},
            {"UsesSoundLibrary", Slot(&Game::UsesSoundLibrary)},
            {"GraphicsFilename", Slot(&ZnVexelApp::GraphicsFilename)},
            {"OnActivate", Slot(&Game::OnActivate)},
            {"OnMouseMove", Slot(&Game::OnMouseMove)},
            {"OnMouseButton", Slot(&Game::OnMouseButton)},
            {"OnKeyDown", Slot(&Game::OnKeyDown)},
            {"OnKeyUp", Slot(&Game::OnKeyUp)},
            {"OnChar", Slot(&Game::OnChar)},
            {"OnMouseWheel", Slot(&Game::OnMouseWheel)},
            {"OnKeyRepeat", Slot(&Game::OnKeyRepeat)},
            {"OnUpdate", Slot(&Game::OnUpdate)},
            {"OnResize", Slot(&Game::OnResize)},
            {"OnRender", Slot(&Game::OnRender)},
            {"OnQuit", Slot(&Game::OnQuit)},
            {"EscapeQuits", Slot(&Game::EscapeQuits)},
            {"GetStartDialog", Slot(&Game::GetStartDialog)},
            {"GetOptionsDialog", Slot(&Game::GetOptionsDialog)},
            {"Supports3D", Slot(&Game::Supports3D)},
            {"OnLeaveState", Slot(&Game::OnLeaveState)},
            {"OnEnterState", Slot(&Game::OnEnterState)},
            {"HasAdvancedOptions", Slot(&Game::HasAdvancedOptions)},
            {"HideInstructions", Slot(&Game::HideInstructions)},
            {"AutoEnable3DDefault", Slot(&Game::AutoEnable3DDefault)},
            {"OnFirstExecution", Slot(&Game::OnFirstExecution)},
            {"OnAdvanced", Slot(&Game::OnAdvanced)},
            {"OnOtherGames", Slot(&Game::OnOtherGames)},
        };
    }
};

TEST(ClassOrder, VirtualOperationsFollowTheFrameworksInTheirOrder)
{
    const auto slots = Game::Slots();
    // Right after the framework's own: CWinApp's ExitInstance is its last.
    EXPECT_EQ(slots.front().second, Slot(&CWinApp::ExitInstance) + 1);
    for (size_t i = 1; i < slots.size(); ++i)
        EXPECT_EQ(slots[i].second, slots[i - 1].second + 1)
            << slots[i].first << " does not come right after " << slots[i - 1].first;
}

TEST(ClassOrder, TheBuildNumberCacheComesBeforeTheThreeStates)
{
    Game game;
    const auto* base = reinterpret_cast<const char*>(static_cast<const ZnVexelApp*>(&game));
    const auto at = [&](const unsigned& member) { return reinterpret_cast<const char*>(&member) - base; };
    // The cache (a CString) is the first member the class adds.
    EXPECT_GE(at(game.CurrentState), static_cast<std::ptrdiff_t>(sizeof(ZnVexelApp) + sizeof(CString)));
    EXPECT_LT(at(game.CurrentState), static_cast<std::ptrdiff_t>(sizeof(ZnVexelApp) + sizeof(CString) + alignof(CString)));
    EXPECT_EQ(at(game.PreviousState), at(game.CurrentState) + 4);
    EXPECT_EQ(at(game.ReturnState), at(game.CurrentState) + 8);
}

}  // namespace
