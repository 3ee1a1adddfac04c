/*
 * Drives the feedback form and the two advertisement dialogs with scripted input, then compares
 * the answer text, the end codes and the calls that leave the program with tables of cases. A
 * script is queued with user().Expect before the DoModal that plays it, and a dialog opened from
 * inside another has its script queued after the outer one. Outgoing calls gather in the
 * `recorder` file, which looped tests empty before each case so that Recorded() shows that case
 * alone. Views of a dialog are copied out while it is open, because they are compared after it has
 * closed.
 */
#include "FrontEndFixture.h"

#include "ui/Advertisements.h"
#include "ui/CFeedbackDlg.h"
#include "ui/GotoPage.h"

namespace {

// Every page the dialogs ask the render kernel to open, empty ones included.
std::vector<std::string> g_pages;
// Notes the address before passing it on, so a request for an empty page is counted even though
// nothing opens. The result of GotoURL goes back unchanged, so the dialogs behave as they would
// with the page opener they had before.
bool NotePage(ZnGameApp& app, const ZnString& address)
{
    g_pages.push_back(address.c_str());
    return app.GotoURL(address, false, false);
}

// Compared whole, both as the form's text and as the body of a mail. With no comments typed the
// text stops right after the price, without a final line break or a "User comments" part.
const char* const kNothingChosen =
    "Game rating:\n============\n"
    "Interface: No opinion\nGameplay: No opinion\nGraphics: No opinion\n"
    "Sound Effects: No opinion\nMusic: No opinion\nOverall: No opinion\n"
    "\n"
    "Other Information:\n==================\n"
    "Would Purchase: Unknown\nHave Purchased: Unknown\nPrice: Unknown";

using Feedback = FrontEnd;

TEST_F(Feedback, TextOfTheAnswers)
{
    // Ratings in a row have consecutive ids counted from 0, so IDC_FEEDBACK_GRAPHICS + 2 reads
    // "Graphics: 3". In the keyboard case two Right keys go from the first button to the third,
    // and Left on the first button of the next row wraps round to 5. An empty `expected` marks the
    // case whose text is checked in pieces.
    struct Case { const char* name; ZnDialogScript script; std::string expected; } cases[] = {
        {"nothing chosen", ZnDialogScript().Click(IDC_FEEDBACK_SEND), kNothingChosen},
        {"graphics 3, cheap, yes, no",
         ZnDialogScript()
             .Click(IDC_FEEDBACK_GRAPHICS + 2)
             .Click(IDC_FEEDBACK_PRICE_CHEAP)
             .Click(IDC_FEEDBACK_PURCHASE_YES)
             .Click(IDC_FEEDBACK_SHAREWARE_NO)
             .Click(IDC_FEEDBACK_SEND),
         "Game rating:\n============\n"
         "Interface: No opinion\nGameplay: No opinion\nGraphics: 3\n"
         "Sound Effects: No opinion\nMusic: No opinion\nOverall: No opinion\n\n"
         "Other Information:\n==================\n"
         "Would Purchase: Yes\nHave Purchased: No\nPrice: Cheap"},
        {"the keyboard alone: the arrows in a row, Tab to the next row",
         ZnDialogScript()
             .Focus(IDC_FEEDBACK_GRAPHICS)
             .Key(VK_RIGHT)
             .Key(VK_RIGHT)
             .Key(VK_TAB)
             .Key(VK_LEFT)
             .Click(IDC_FEEDBACK_SEND),
         "Game rating:\n============\n"
         "Interface: No opinion\nGameplay: No opinion\nGraphics: 3\n"
         "Sound Effects: 5\nMusic: No opinion\nOverall: No opinion\n\n"
         "Other Information:\n==================\n"
         "Would Purchase: Unknown\nHave Purchased: Unknown\nPrice: Unknown"},
        {"comments over two lines",
         ZnDialogScript()
             .Click(IDC_FEEDBACK_OVERALL + 4)
             .TypeInto(IDC_FEEDBACK_COMMENTS, "Great")
             .Key(VK_RETURN)
             .Type("fun")
             .Click(IDC_FEEDBACK_SEND),
         ""},
    };
    for (auto& c : cases) {
        user().Expect(IDD_FEEDBACK, c.script);
        CFeedbackDlg dialog(nullptr);
        // Sending ends the dialog with 1. The answers are read from the dialog object after its
        // window is gone, so they must have been kept there before it closed.
        ASSERT_EQ(dialog.DoModal(), 1) << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(std::string(dialog.FeedbackText().c_str()), c.expected) << c.name;
            continue;
        }
        const std::string text = dialog.FeedbackText().c_str();
        EXPECT_NE(text.find("Overall: 5\n"), std::string::npos);
        const std::string tail = "Price: Unknown\n\nUser comments:\n==============\n";
        ASSERT_NE(text.find(tail), std::string::npos) << text;
        // Only what follows the heading is kept, so "Great" must be the first thing in it and a
        // match elsewhere in the text cannot pass.
        const std::string comments = text.substr(text.find(tail) + tail.size());
        EXPECT_EQ(comments.substr(0, 5), "Great");
        EXPECT_NE(comments.find("fun\n\n"), std::string::npos) << comments;
        // In "Great\nfun" the first line break is at 5 and "fun" at 6, so this holds. Had Enter
        // been ignored, "Greatfun\n\n" would have its first break at 8, after "fun" at 5.
        EXPECT_TRUE(comments.find('\n') < comments.find("fun")) << "Enter in the comments starts a new line";
    }
}

TEST_F(Feedback, EnterOutsideTheCommentsDoesNothing)
{
    // Shows that the inspection ran at all: had Enter closed the form, the expectations inside the
    // script might never have been reached.
    bool looked = false;
    user().Expect(IDD_FEEDBACK, ZnDialogScript()
                                    .Focus(IDC_FEEDBACK_GAMEPLAY)
                                    .Key(VK_RETURN)
                                    .Inspect([&](const ZnDialogView& v) {
                                        // Still open, as it was: the focus where it was, nothing typed,
                                        // the out-of-sight "Dummy Button" still the default.
                                        looked = true;
                                        EXPECT_EQ(v.FocusedId(), IDC_FEEDBACK_GAMEPLAY);
                                        EXPECT_EQ(v.Control(IDC_FEEDBACK_COMMENTS).text, "");
                                        EXPECT_EQ(v.Control(IDC_FEEDBACK_GAMEPLAY).check, 0);
                                        EXPECT_TRUE(v.Control(IDOK).isDefault);
                                        EXPECT_LT(v.Control(IDOK).rect.right, 0);
                                    })
                                    .Click(IDCANCEL));
    CFeedbackDlg dialog(nullptr);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(looked);
    EXPECT_TRUE(user().Closed().size() == 1) << "no other dialog came up";
}

TEST_F(Feedback, RatingFromTheAdvertisementsMailsTheMakerOrNothing)
{
    // The name ends in "Demo" on purpose: the newsletter's subject leaves that word out, while the
    // other titles' subject keeps it.
    FrontEndGame game("Gem Catcher Demo");
    WriteRootFile("game.ini", "[Maker]\nFeedbackMail=rate@example.org\n[OtherGames]\nMessage=Try our games\n");
    struct Case { const char* name; bool newsletter; bool send; const char* subject; } cases[] = {
        {"other titles, sent", false, true, "Gem Catcher Demo Feedback"},
        {"newsletter, sent", true, true, "Gem Catcher Feedback"},
        {"other titles, cancelled", false, false, nullptr},
    };
    for (const auto& c : cases) {
        std::ofstream(recorder, std::ios::trunc);
        const unsigned id = c.newsletter ? IDD_NEWSLETTER : IDD_ADVERTISEMENT;
        // The rating button runs the feedback form inside the advertisement. Once the form closes,
        // the outer script goes on with its second click, so the advertisement ends with IDCANCEL
        // whether or not the rating was sent.
        user().Expect(id, ZnDialogScript().Click(IDC_AD_RATE).Click(IDCANCEL));
        user().Expect(IDD_FEEDBACK, ZnDialogScript().Click(c.send ? IDC_FEEDBACK_SEND : IDCANCEL));
        if (c.newsletter) {
            CAdvertisement2Dlg dialog(nullptr);
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        } else {
            CAdvertisement dialog(&game, nullptr);
            EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        }
        const auto calls = Recorded();
        if (!c.send) {
            EXPECT_TRUE(calls.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << c.name;
        // A recorded mail holds its address at 1, its subject at 2 and its body at 3.
        EXPECT_EQ(calls[0][1], "rate@example.org");
        EXPECT_EQ(calls[0][2], c.subject);
        EXPECT_EQ(calls[0][3], kNothingChosen);
    }
}

TEST_F(Feedback, AdvertisementButtonsOpenTheirPages)
{
    FrontEndGame game;
    // `pages`: what GotoURL is asked to open; `opened`: what reaches the desktop.
    struct Case {
        const char* name;
        const char* ini;
        bool newsletter;
        std::vector<std::string> pages, opened;
    } cases[] = {
        {"try without URL", "[OtherGames]\nMessage=More\n", false, {}, {}},
        {"try with URL", "[OtherGames]\nURL=https://example.org/try\n", false, {"https://example.org/try"},
         {"https://example.org/try"}},
        {"join", "[URLS]\nNewsletter=https://example.org/news\n", true, {"https://example.org/news"},
         {"https://example.org/news"}},
        {"join without address asks for the empty page, which opens nothing", "", true, {""}, {}},
    };
    // The opener is shared by the whole program, so the former one is put back after the loop. An
    // ASSERT inside the loop would return early and leave NotePage in place for later tests.
    const ZnPageOpener before = SetPageOpener(&NotePage);
    for (const auto& c : cases) {
        WriteRootFile("game.ini", c.ini);
        std::ofstream(recorder, std::ios::trunc);
        g_pages.clear();
        ZnDialogView seen;
        const unsigned id = c.newsletter ? IDD_NEWSLETTER : IDD_ADVERTISEMENT;
        user().Expect(id, ZnDialogScript().Inspect([&](const ZnDialogView& v) { seen = v; }).Click(IDOK));
        if (c.newsletter) {
            CAdvertisement2Dlg dialog(nullptr);
            EXPECT_EQ(dialog.DoModal(), 1) << c.name;
        } else {
            CAdvertisement dialog(&game, nullptr);
            EXPECT_EQ(dialog.DoModal(), 1) << c.name;
            // The text comes from Message in [OtherGames]: "More" in the first case, and empty
            // where the file has only a URL.
            EXPECT_EQ(seen.Control(IDC_AD_TEXT).text, std::string(c.ini).find("More") != std::string::npos ? "More" : "")
                << c.name;
        }
        std::vector<std::string> opened;
        for (const auto& call : Recorded())
            opened.push_back(call.at(1));
        // The two lists differ just in the last case, where one empty address is asked for and
        // nothing reaches the desktop.
        EXPECT_EQ(g_pages, c.pages) << c.name;
        EXPECT_EQ(opened, c.opened) << c.name;
    }
    SetPageOpener(before);
}

// Left without the rating button, each advertisement is shorter by exactly
// that button's height, and the button is gone.
TEST_F(Feedback, WithoutTheRatingButtonTheAdvertisementsAreShorterByItsHeight)
{
    FrontEndGame game;
    for (const bool newsletter : {false, true}) {
        ZnDialogView with, without;
        const unsigned id = newsletter ? IDD_NEWSLETTER : IDD_ADVERTISEMENT;
        // Two scripts are queued for the same dialog and used in order, so `with` must belong to
        // the first run below, where the rating is offered, and `without` to the second. The
        // pointer is captured by value because the loop variable is gone when the script runs.
        for (ZnDialogView* seen : {&with, &without})
            user().Expect(id, ZnDialogScript().Inspect([seen](const ZnDialogView& v) { *seen = v; }).Click(IDCANCEL));
        for (const bool offer : {true, false}) {
            if (newsletter) {
                CAdvertisement2Dlg dialog(nullptr);
                // Must be set before DoModal, which lays the dialog out.
                dialog.OfferRating = offer;
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
            } else {
                CAdvertisement dialog(&game, nullptr);
                dialog.OfferRating = offer;
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
            }
        }
        const RECT button = with.Control(IDC_AD_RATE).rect;
        EXPECT_TRUE(with.Control(IDC_AD_RATE).shown) << newsletter;
        EXPECT_FALSE(without.Control(IDC_AD_RATE).shown) << newsletter;
        // The tops are equal, as the next check confirms, so the difference of the bottoms is the
        // difference in height: with a button 20 high, a bottom of 300 becomes 280.
        EXPECT_EQ(with.windowRect.bottom - without.windowRect.bottom, button.bottom - button.top) << newsletter;
        EXPECT_EQ(with.windowRect.top, without.windowRect.top) << newsletter;
    }
}

}  // namespace
