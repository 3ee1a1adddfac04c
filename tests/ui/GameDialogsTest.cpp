// The maker's dialogs as a game shows them, through the exported calls only.
#include "FrontEndFixture.h"

#include "ui/ZnGameDialogs.h"

namespace {

using GameDialogs = FrontEnd;

// ZnRateGame answers true when the form was sent and false when it was cancelled, and only the
// first leaves a mail.
TEST_F(GameDialogs, RatingMailsTheAnswersUnderTheGamesName)
{
    FrontEndGame game("Gem Catcher Demo");
    WriteRootFile("game.ini", "[Maker]\nFeedbackMail=rate@example.org\n");
    user().Expect(IDD_FEEDBACK, ZnDialogScript().Click(IDC_FEEDBACK_GRAPHICS + 2).Click(IDC_FEEDBACK_SEND));
    EXPECT_TRUE(ZnRateGame(game));
    auto calls = Recorded();
    ASSERT_EQ(calls.size(), 1u);
    // A recorded mail holds its kind, the address, the subject and the body, in that order.
    EXPECT_EQ(calls[0][0], "mail");
    EXPECT_EQ(calls[0][1], "rate@example.org");
    EXPECT_EQ(calls[0][2], "Gem Catcher Demo Feedback");
    EXPECT_NE(calls[0][3].find("Graphics: 3\n"), std::string::npos) << calls[0][3];

    // Emptied so that the mail just sent is not counted against the cancelled run.
    std::ofstream(recorder, std::ios::trunc);
    user().Expect(IDD_FEEDBACK, ZnDialogScript().Click(IDCANCEL));
    EXPECT_FALSE(ZnRateGame(game));
    EXPECT_TRUE(Recorded().empty());
}

// No mail program took the rating: the form does not count as sent, and the
// player is told, once, where to write instead.
TEST_F(GameDialogs, RatingWithNoMailProgramIsNotSent)
{
    FrontEndGame game("Gem Catcher Demo");
    WriteRootFile("game.ini", "[Maker]\nFeedbackMail=rate@example.org\n");
    zntest::EnvironmentScope refuse("ZN_OPEN_REFUSE", "1");
    user().Expect(IDD_FEEDBACK, ZnDialogScript().Click(IDC_FEEDBACK_SEND));
    EXPECT_FALSE(ZnRateGame(game));
    const auto boxes = user().MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].second.find("the mail was not sent"), std::string::npos) << boxes[0].second;
    EXPECT_NE(boxes[0].second.find("rate@example.org"), std::string::npos) << boxes[0].second;
}

// Both calls return 1 for the button that opens the page and 2 for every way of declining tried
// here. The optional last argument, false, leaves out the rating button.
TEST_F(GameDialogs, TheAdvertisementsAnswerWithTheButtonAndOpenTheirPages)
{
    FrontEndGame game("Gem Catcher Demo");
    WriteRootFile("game.ini", "[OtherGames]\nMessage=Gem Caves\nURL=https://example.org/caves\n"
                              "[URLS]\nNewsletter=https://example.org/news\n");
    // Filled while the dialog is open, as its controls can no longer be looked at after the call
    // returns.
    ZnDialogView titles;
    user().Expect(IDD_ADVERTISEMENT,
                  ZnDialogScript().Inspect([&](const ZnDialogView& v) { titles = v; }).Click(IDOK));
    EXPECT_EQ(ZnShowOtherTitles(game), 1);
    EXPECT_EQ(titles.Control(IDC_AD_TEXT).text, "Gem Caves");
    EXPECT_TRUE(titles.Control(IDC_AD_RATE).shown);

    user().Expect(IDD_NEWSLETTER, ZnDialogScript().Click(IDOK));
    EXPECT_EQ(ZnShowNewsletterOffer(game), 1);
    // The recorder was not emptied between the two dialogs, so it holds both pages in the order
    // they were opened.
    const auto calls = Recorded();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0][1], "https://example.org/caves");
    EXPECT_EQ(calls[1][1], "https://example.org/news");

    // "Try Later", "No thanks" and Esc give 2 and open nothing; without the
    // rating button it is not there.
    std::ofstream(recorder, std::ios::trunc);
    ZnDialogView bare;
    user().Expect(IDD_ADVERTISEMENT,
                  ZnDialogScript().Inspect([&](const ZnDialogView& v) { bare = v; }).Click(IDCANCEL));
    EXPECT_EQ(ZnShowOtherTitles(game, false), 2);
    EXPECT_FALSE(bare.Control(IDC_AD_RATE).shown);
    // Esc is pressed here, where the other dialog was declined by a click, so both ways are
    // covered.
    user().Expect(IDD_NEWSLETTER, ZnDialogScript().Key(VK_ESCAPE));
    EXPECT_EQ(ZnShowNewsletterOffer(game, false), 2);
    EXPECT_TRUE(Recorded().empty());
}

// The newsletter's rating button names the full game, the other titles'
// button the game as it is.
TEST_F(GameDialogs, TheRatingButtonsMailUnderTheirSubjects)
{
    // Only a name with "Demo" in it can show the difference: the newsletter's mail drops the word
    // and the other one keeps it.
    FrontEndGame game("Gem Catcher Demo");
    for (const bool newsletter : {true, false}) {
        std::ofstream(recorder, std::ios::trunc);
        user().Expect(newsletter ? IDD_NEWSLETTER : IDD_ADVERTISEMENT,
                      ZnDialogScript().Click(IDC_AD_RATE).Click(IDCANCEL));
        // The form opens from within the advertisement, so its script has to be waiting before the
        // advertisement is shown.
        user().Expect(IDD_FEEDBACK, ZnDialogScript().Click(IDC_FEEDBACK_SEND));
        // Sending the form does not end the advertisement; the Cancel click after it does, hence 2
        // for both.
        EXPECT_EQ(newsletter ? ZnShowNewsletterOffer(game) : ZnShowOtherTitles(game), 2);
        const auto calls = Recorded();
        ASSERT_EQ(calls.size(), 1u) << newsletter;
        EXPECT_EQ(calls[0][2], newsletter ? "Gem Catcher Feedback" : "Gem Catcher Demo Feedback");
    }
}

}  // namespace
