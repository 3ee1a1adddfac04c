// The start dialog in a real window (FLTK back end on the test display,
// Win32 under Wine): what it draws stays inside its controls.
#include "FrontEndFixture.h"

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/testing/DialogCapture.h"

namespace {

class SinglePlayerGame : public ZnSinglePlayerGameApp {
public:
    SinglePlayerGame() : ZnSinglePlayerGameApp("Gem Catcher") {}
};

// The start dialog as drawn for the current player `name`, and the player
// line's rectangle.
struct Drawn {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    RECT player{};
};

class StartDialogForReal : public FrontEnd {
protected:
    Drawn DrawFor(const std::string& name)
    {
        WriteDataFile("Default Player.plr", "[Params]\nName=" + name + "\n");
        Drawn drawn;
        ZnWhenNextDialogShown([&](CDialog& shown) {
            shown.GetDlgItem(IDC_START_PLAYER)->GetWindowRect(&drawn.player);
            shown.ScreenToClient(&drawn.player);
            ZnCaptureDialog(shown.m_hWnd, &drawn.width, &drawn.height, &drawn.pixels);
            shown.EndDialog(IDCANCEL);
        });
        EXPECT_EQ(game.DisplayStartDialog(false), static_cast<unsigned>(IDCANCEL));
        return drawn;
    }
    void WriteDataFile(const std::string& file, const std::string& text)
    {
        std::ofstream(base / "data" / file, std::ios::binary) << text;
    }
    SinglePlayerGame game;
};

// A 40-character name does not fit the player line: the line ends with
// "..." and nothing is drawn outside it (the frame below stays as it is).
TEST_F(StartDialogForReal, ALongPlayerNameStaysInsideItsLine)
{
    const Drawn shortName = DrawFor("Anna");
    const Drawn longName = DrawFor("Bartholomew Maximilian Featherstonehaugh");
    ASSERT_FALSE(shortName.pixels.empty());
    ASSERT_EQ(shortName.width, longName.width);
    ASSERT_EQ(shortName.height, longName.height);
    const RECT r = longName.player;
    int outside = 0, inside = 0;
    for (int y = 0; y < longName.height; ++y)
        for (int x = 0; x < longName.width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(longName.width) + static_cast<size_t>(x);
            const bool differs = shortName.pixels[i] != longName.pixels[i];
            const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            (in ? inside : outside) += differs ? 1 : 0;
        }
    EXPECT_GT(inside, 0) << "the long name is drawn";
    EXPECT_EQ(outside, 0) << "pixels drawn outside the player line";
}

}  // namespace
