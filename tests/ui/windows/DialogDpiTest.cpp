// The start and options dialogs in real Win32 windows at 96 and at 144 DPI
// (the current user's LogPixels): laid out in dialog units, they grow with
// the system's font, every control stays inside its dialog and every text
// has the room it needs. Each DPI is one run of this program of its own, as
// Windows reads the setting when a program starts.
#include "FrontEndFixture.h"

#include <fstream>
#include <sstream>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/testing/DialogCapture.h"
#include "tests/ui/windows/NativeLayout.h"

namespace {

class SinglePlayerGame : public ZnSinglePlayerGameApp {
public:
    SinglePlayerGame() : ZnSinglePlayerGameApp("Gem Catcher") {}
};

class DialogDpi : public FrontEnd {
protected:
    // The layout of the next dialog `show` opens, which is then closed.
    template <class Show>
    NativeDialogLayout LayoutOf(Show show)
    {
        NativeDialogLayout layout;
        ZnWhenNextDialogShown([&](CDialog& shown) {
            layout = NativeTopDialogLayout();
            shown.EndDialog(IDCANCEL);
        });
        show();
        return layout;
    }
    SinglePlayerGame game;
};

void ExpectEverythingFits(const char* dialog, const NativeDialogLayout& layout)
{
    ASSERT_TRUE(layout.found) << dialog;
    ASSERT_FALSE(layout.controls.empty()) << dialog;
    for (const NativeControlFit& c : layout.controls) {
        SCOPED_TRACE(testing::Message() << dialog << " at " << layout.dpi << " DPI, " << c.kind << " \"" << c.text
                                        << "\" at " << c.left << "," << c.top << "-" << c.right << "," << c.bottom);
        EXPECT_GE(c.left, 0);
        EXPECT_GE(c.top, 0);
        EXPECT_LE(c.right, layout.width);
        EXPECT_LE(c.bottom, layout.height);
        EXPECT_LE(c.neededWidth, c.roomWidth) << "the text is cut";
        EXPECT_LE(c.neededHeight, c.roomHeight) << "the text is cut";
    }
}

// One run at the DPI in $ZN_TEST_DPI: checks both dialogs and writes their
// sizes to $ZN_TEST_DPI_OUT. Skipped when this program is not run for it.
TEST_F(DialogDpi, AtTheRequestedDpi)
{
    const char* dpi = std::getenv("ZN_TEST_DPI");
    const char* out = std::getenv("ZN_TEST_DPI_OUT");
    if (!dpi || !out)
        GTEST_SKIP() << "run by DialogDpi.ScalesFrom96To144";
    const NativeDialogLayout start = LayoutOf([this] { game.DisplayStartDialog(false); });
    const NativeDialogLayout options = LayoutOf([this] { game.DisplayOptionsDialog(); });
    EXPECT_EQ(start.dpi, std::atoi(dpi));
    ExpectEverythingFits("start dialog", start);
    ExpectEverythingFits("options dialog", options);
    std::ofstream(out) << start.width << " " << start.height << " " << options.width << " " << options.height << "\n";
}

TEST(DialogDpiRuns, ScalesFrom96To144)
{
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("zn-dpi-" + std::to_string(zntest::CurrentProcessId()) + ".txt"))
                                .string();
    auto sizesAt = [&out](int dpi) {
        std::filesystem::remove(out);
        const int status =
            RunSelfAtDpi(dpi, "--gtest_filter=DialogDpi.AtTheRequestedDpi", "ZN_TEST_DPI", std::to_string(dpi), 120);
        EXPECT_EQ(status, 0) << "the run at " << dpi << " DPI";
        std::vector<double> sizes(4, 0.0);
        {
            std::ifstream in(out);
            for (double& size : sizes)
                in >> size;
        }
        std::filesystem::remove(out);
        return sizes;
    };
    zntest::SetEnvironment("ZN_TEST_DPI_OUT", out.c_str());
    const std::vector<double> at96 = sizesAt(96), at144 = sizesAt(144);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_GT(at96[i], 0.0) << i;
        // The font, and with it every dialog unit, is half as large again.
        EXPECT_NEAR(at144[i] / at96[i], 1.5, 0.2) << i;
    }
}

}  // namespace
