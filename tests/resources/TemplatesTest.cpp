// The library's templates: what the dialogs rely on (ids, kinds, radio
// groups, the options layout under the player group) and a layout a player
// can read (every control inside the dialog, none covering another).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/dialogs/ModuleState.h"
#include "platform/dialogs/WinUser.h"
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

namespace {

using K = DlgControlKind;

// Names a control in a failure message. The text is included because labels and frames share the
// id IDC_STATIC and could not be told apart by number.
std::string Where(const DialogTemplate& t, const DlgControl& c)
{
    return "template " + std::to_string(t.id) + ", control " + std::to_string(c.id) + " \"" + c.text + "\"";
}

// The rectangle a control covers on screen: a drop-down list's own height
// includes its opened list, but closed it is one line high.
struct Box {
    // Edges in dialog units; right and bottom are the first units past the control, as left +
    // width and top + height give them.
    int left, top, right, bottom;
};
Box Covered(const DlgControl& c)
{
    // The player list of template 133 shows why: at y 15 with its own height of 66 it would reach
    // down to 81 and cover the buttons at y 31. Counted as 12 high it ends at 27, clear of them.
    const int height = c.kind == K::ComboBox ? 12 : c.cy;
    return {c.x, c.y, c.x + c.cx, c.y + height};
}
// Two boxes overlap when they share some area. The comparisons are strict, so boxes that only
// touch do not count: in the start dialog one frame ends at 1 + 87 = 88 and the next begins at 88,
// and 88 < 88 is false.
bool Overlap(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Returns the first control with this id, or null when there is none. Asking for IDC_STATIC would
// give just the first of possibly many, so the tests look up controls by their own ids here.
const DlgControl* Find(const DialogTemplate& t, int id)
{
    for (const DlgControl& c : t.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Edges may coincide, so a control flush with the border of its dialog or frame still counts as
// inside, and a box lies inside itself.
bool Inside(const Box& inner, const Box& outer)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Compares the list the library hands out with what the lookup functions find, first template by
// template and then as a whole list of ids.
TEST(Templates, TheTwelveAreRegisteredUnderTheModuleThatLinksThem)
{
    std::vector<unsigned> ids;
    for (const DialogTemplate* t : LibraryTemplates()) {
        ids.push_back(t->id);
        // Pointers are compared here, not contents: the lookup through the chain must end at the
        // very object the static module state holds.
        EXPECT_EQ(AfxFindTemplate(t->id), AfxGetStaticModuleState()->FindOwnTemplate(t->id));
        const DialogTemplate* registered = AfxFindTemplate(t->id);
        // Two null pointers would pass the comparison above, so the template must also be shown to
        // exist before its fields are read.
        ASSERT_NE(registered, nullptr) << t->id;
        EXPECT_EQ(registered->caption, t->caption);
        EXPECT_EQ(registered->controls.size(), t->controls.size());
    }
    // Vectors compare element by element, so this fixes the order of LibraryTemplates() as well as
    // its members; an added, dropped or swapped template fails.
    EXPECT_EQ(ids, (std::vector<unsigned>{IDD_ADVERTISEMENT, IDD_FEEDBACK, IDD_NEWSLETTER, IDD_INTERNET_HIGHSCORES,
                                          IDD_OTHER_GAMES, IDD_PLAYER_OPTIONS, IDD_QUESTION, IDD_MESSAGE, IDD_YESNO,
                                          IDD_START, IDD_KEYBOARD, IDD_OPTIONS}));
    // The same list in plain numbers pins the values of the IDD_ constants. If a constant and its
    // template were renumbered together, the check above would still pass and this one would fail.
    EXPECT_EQ(ids, (std::vector<unsigned>{103, 104, 105, 106, 116, 133, 134, 136, 137, 138, 1001, 1002}));
}

// Checks each control against the dialog's own area and then against each control that follows it,
// using the area covered on screen rather than the stored height.
TEST(Templates, EveryControlLiesInsideItsDialogAndCoversNoOther)
{
    for (const DialogTemplate* t : LibraryTemplates()) {
        // Control positions count from the top left corner of the dialog, so its area starts at 0,
        // 0.
        const Box client{0, 0, t->cx, t->cy};
        for (std::size_t i = 0; i < t->controls.size(); ++i) {
            const DlgControl& a = t->controls[i];
            EXPECT_TRUE(a.cx > 0 && a.cy > 0) << Where(*t, a);
            EXPECT_TRUE(Inside(Covered(a), client)) << Where(*t, a);
            // Starting at i + 1 visits each pair once and never compares a control with itself.
            // Since the order of a pair is then arbitrary, the framing test below has to be tried
            // both ways round.
            for (std::size_t j = i + 1; j < t->controls.size(); ++j) {
                const DlgControl& b = t->controls[j];
                if (!Overlap(Covered(a), Covered(b)))
                    continue;
                // Only a group box may share space, and only with what it frames whole.
                const bool framed = (a.kind == K::GroupBox && Inside(Covered(b), Covered(a))) ||
                                    (b.kind == K::GroupBox && Inside(Covered(a), Covered(b)));
                // A control that straddles the border of a group box fails here, and so do two
                // overlapping controls neither of which is a group box. A group box nested in
                // another passes.
                EXPECT_TRUE(framed) << Where(*t, a) << " and " << Where(*t, b);
            }
        }
    }
}

// Ids must be unique because Find, and any lookup by id, can tell controls apart by nothing else.
// The same loop counts default buttons, and the checks after it concern the dialog as a whole.
TEST(Templates, IdsAreUniqueAndEveryDialogHasAWayOut)
{
    for (const DialogTemplate* t : LibraryTemplates()) {
        std::set<int> seen;
        int defaults = 0;
        for (const DlgControl& c : t->controls) {
            // Labels and frames share IDC_STATIC and are left out; for the others, insert reports
            // false in second when the id was already there.
            if (c.id != IDC_STATIC) {
                EXPECT_TRUE(seen.insert(c.id).second) << Where(*t, c);
            }
            // The comparison adds 1 for a default button and 0 for any other control.
            defaults += c.kind == K::DefPushButton;
        }
        // Exactly one: with none, Enter would have no button to press, and with two it would be
        // unclear which one is meant.
        EXPECT_EQ(defaults, 1) << "template " << t->id;
        EXPECT_TRUE(Find(*t, IDOK) || Find(*t, IDCANCEL)) << "template " << t->id;
        // Dialog units are measured by the font. RealUser turns positions into pixels with this
        // same face and size, so a template in another font would put its clicks beside the
        // controls.
        EXPECT_EQ(t->font, "MS Sans Serif");
        EXPECT_EQ(t->pointSize, 8);
        EXPECT_TRUE((t->style & DS_CAPTION) && (t->style & DS_MODALFRAME)) << "template " << t->id;
    }
}

// A radio group runs from its CS_GROUP button to the next CS_GROUP control;
// data exchange counts the buttons of that run, so it must hold radio
// buttons only, and every radio button must belong to a group.
TEST(Templates, RadioGroupsHoldOnlyRadioButtons)
{
    // Walks the controls in template order, since a group is defined by order alone, and keeps in
    // inGroup whether the current run was opened by a radio button.
    for (const DialogTemplate* t : LibraryTemplates()) {
        // Declared inside the loop so that a group open at the end of one template does not carry
        // over into the next.
        bool inGroup = false;
        for (const DlgControl& c : t->controls) {
            // A CS_GROUP control closes the run before it in any case, and opens a radio group
            // only if it is a radio button itself. A CS_GROUP label after the last button is thus
            // enough to end a group.
            if (c.style & CS_GROUP) {
                inGroup = c.kind == K::RadioButton;
            } else if (inGroup) {
                // Reached by controls without CS_GROUP while a radio group is open: a label placed
                // between two buttons, for example, fails here.
                EXPECT_EQ(c.kind, K::RadioButton) << Where(*t, c) << " runs into a radio group";
            }
            // Catches a radio button that comes before any group or after a run opened by another
            // kind of control, where no first button would stand for it.
            if (c.kind == K::RadioButton) {
                EXPECT_TRUE(inGroup) << Where(*t, c);
            }
        }
    }
}

// The controls the dialogs address, by template: id and kind.
TEST(Templates, TheControlsTheDialogsUseAreThere)
{
    // One row for each control that must exist. The kind matters as much as the id, because a
    // check box replaced by a push button would still be found by its number.
    const struct {
        unsigned templateId;
        int id;
        K kind;
    } uses[] = {
        {IDD_FEEDBACK, IDOK, K::DefPushButton},
        {IDD_FEEDBACK, IDCANCEL, K::PushButton},
        {IDD_FEEDBACK, IDC_FEEDBACK_SEND, K::PushButton},
        {IDD_FEEDBACK, IDC_FEEDBACK_COMMENTS, K::Edit},
        {IDD_FEEDBACK, IDC_FEEDBACK_PURCHASE_NO, K::RadioButton},
        {IDD_FEEDBACK, IDC_FEEDBACK_SHAREWARE_NO, K::RadioButton},
        {IDD_FEEDBACK, IDC_FEEDBACK_PRICE_CHEAP, K::RadioButton},
        {IDD_ADVERTISEMENT, IDC_AD_PICTURE, K::Picture},
        {IDD_ADVERTISEMENT, IDC_AD_TEXT, K::Text},
        {IDD_ADVERTISEMENT, IDC_AD_RATE, K::PushButton},
        {IDD_ADVERTISEMENT, IDOK, K::DefPushButton},
        {IDD_ADVERTISEMENT, IDCANCEL, K::PushButton},
        {IDD_NEWSLETTER, IDC_AD_PICTURE, K::Picture},
        {IDD_NEWSLETTER, IDC_AD_RATE, K::PushButton},
        {IDD_NEWSLETTER, IDOK, K::DefPushButton},
        {IDD_NEWSLETTER, IDCANCEL, K::PushButton},
        {IDD_OTHER_GAMES, IDC_OTHER_GAMES_SITE_LINK, K::Text},
        {IDD_OTHER_GAMES, IDC_OTHER_GAMES_NEWS_LINK, K::Text},
        {IDD_OTHER_GAMES, IDOK, K::DefPushButton},
        {IDD_KEYBOARD, IDC_KEY_ACTIONS, K::ListBox},
        {IDD_KEYBOARD, IDC_KEY_CURRENT, K::Edit},
        {IDD_KEYBOARD, IDC_KEY_CAPTURE, K::Edit},
        {IDD_KEYBOARD, IDC_KEY_ASSIGN, K::PushButton},
        {IDD_KEYBOARD, IDC_KEY_RESTORE, K::PushButton},
        {IDD_KEYBOARD, IDOK, K::DefPushButton},
        {IDD_OPTIONS, IDC_OPT_ENABLE_SOUNDS, K::CheckBox},
        {IDD_OPTIONS, IDC_OPT_ENABLE_MUSIC, K::CheckBox},
        {IDD_OPTIONS, IDC_OPT_SOUND_VOLUME, K::Slider},
        {IDD_OPTIONS, IDC_OPT_MUSIC_VOLUME, K::Slider},
        {IDD_OPTIONS, IDC_OPT_TECHNOLOGY, K::GroupBox},
        {IDD_OPTIONS, IDC_OPT_GRAPHICS, K::GroupBox},
        {IDD_OPTIONS, IDC_OPT_ADVANCED, K::PushButton},
        {IDD_OPTIONS, IDCANCEL, K::PushButton},
        {IDD_OPTIONS, IDOK, K::DefPushButton},
    };
    for (const auto& u : uses) {
        const DlgControl* c = Find(*AfxFindTemplate(u.templateId), u.id);
        // Stops the test instead of going on, as the next line reads through the pointer.
        ASSERT_NE(c, nullptr) << "template " << u.templateId << ", control " << u.id;
        EXPECT_EQ(c->kind, u.kind) << "template " << u.templateId << ", control " << u.id;
    }
    // Radio groups that data exchange reads by their first button: the
    // buttons in order, and nothing else in the group.
    const struct {
        // The buttons stand in template order, which need not be the order of their ids: in the
        // options dialog 1051 comes before 1050. Ids are unique only within a template, so 1046
        // ends a group in the feedback dialog and starts one in the options dialog.
        unsigned templateId;
        std::vector<int> buttons;
    } groups[] = {
        {IDD_FEEDBACK, {1013, 1014, 1015, 1016, 1017}}, {IDD_FEEDBACK, {1018, 1019, 1020, 1021, 1022}},
        {IDD_FEEDBACK, {1023, 1024, 1025, 1026, 1027}}, {IDD_FEEDBACK, {1028, 1029, 1030, 1031, 1032}},
        {IDD_FEEDBACK, {1033, 1034, 1035, 1036, 1037}}, {IDD_FEEDBACK, {1038, 1039, 1040, 1041, 1042}},
        {IDD_FEEDBACK, {1043, 1044}},                   {IDD_FEEDBACK, {1045, 1046}},
        {IDD_FEEDBACK, {1047, 1048, 1049}},             {IDD_OPTIONS, {1046, 1048}},
        {IDD_OPTIONS, {1051, 1050}},
    };
    for (const auto& g : groups) {
        const DialogTemplate* t = AfxFindTemplate(g.templateId);
        // Searches for the position rather than the control, because the checks below need its
        // neighbours. If the first button is missing, i ends at the number of controls and the
        // assertion after the loop stops the test.
        std::size_t i = 0;
        while (i < t->controls.size() && t->controls[i].id != g.buttons[0])
            ++i;
        ASSERT_LT(i, t->controls.size()) << g.buttons[0];
        // Only the first button is checked for CS_GROUP here. The flag on a later button would
        // split the run in two.
        EXPECT_TRUE(t->controls[i].style & CS_GROUP) << g.buttons[0];
        for (std::size_t k = 0; k < g.buttons.size(); ++k) {
            // The group may be cut short by the end of the template, so the index is checked
            // before it is used.
            ASSERT_LT(i + k, t->controls.size());
            EXPECT_EQ(t->controls[i + k].id, g.buttons[k]);
            EXPECT_EQ(t->controls[i + k].kind, K::RadioButton);
        }
        // Index of the first control past the group: for {1043, 1044} starting at position i this
        // is i + 2.
        const std::size_t after = i + g.buttons.size();
        // A group that ends with the template needs nothing to close it; otherwise the next
        // control must carry CS_GROUP, or it would be counted into the group.
        if (after < t->controls.size()) {
            EXPECT_TRUE(t->controls[after].style & CS_GROUP) << "group " << g.buttons[0] << " does not end";
        }
    }
}

// Template 133 is template 1002 with the player group above it: the same
// controls in the same order, 46 units lower, in a dialog 46 units higher.
TEST(Templates, PlayerOptionsAreTheOptionsMovedDownUnderThePlayerGroup)
{
    const DialogTemplate& options = OptionsTemplate();
    const DialogTemplate& players = PlayerOptionsTemplate();
    EXPECT_EQ(players.caption, options.caption);
    EXPECT_EQ(players.cx, options.cx);
    // With the fixed height of 219 below, this also sets the options dialog at 219 - 46 = 173
    // units.
    EXPECT_EQ(players.cy, options.cy + 46);
    EXPECT_EQ(players.cx, 258);
    EXPECT_EQ(players.cy, 219);
    // Must hold before the subtraction below: the sizes are unsigned, and a negative difference
    // would wrap to a huge index.
    ASSERT_GE(players.controls.size(), options.controls.size());
    // The additional controls of the player dialog come first, so their number is the index at
    // which the copy of the options begins.
    const std::size_t first = players.controls.size() - options.controls.size();
    for (std::size_t i = 0; i < options.controls.size(); ++i) {
        const DlgControl& o = options.controls[i];
        const DlgControl& p = players.controls[first + i];
        EXPECT_EQ(p.id, o.id);
        EXPECT_EQ(p.kind, o.kind);
        EXPECT_EQ(p.text, o.text);
        EXPECT_EQ(p.style, o.style);
        // Comparing the four numbers as one vector makes a failure print the whole rectangle, not
        // just the one value that differs.
        EXPECT_EQ(std::vector<int>({p.x, p.y, p.cx, p.cy}), std::vector<int>({o.x, o.y + 46, o.cx, o.cy})) << o.text;
    }
    // Everything of 1002 sits below the player group (4, 4, 244, 43).
    for (std::size_t i = first; i < players.controls.size(); ++i)
        EXPECT_GE(players.controls[i].y, 4 + 43) << players.controls[i].text;
}

// Hiding the technology group takes its height off the bottom of the
// options dialog: nothing of the dialog may sit below it but the buttons.
TEST(Templates, TheTechnologyGroupIsTheLastRowAboveTheButtons)
{
    const DialogTemplate& t = OptionsTemplate();
    const DlgControl* technology = Find(t, IDC_OPT_TECHNOLOGY);
    const DlgControl* graphics = Find(t, IDC_OPT_GRAPHICS);
    // Both are needed before their rectangles are read.
    ASSERT_TRUE(technology && graphics);
    // The technology box is framed by the graphics box, so the strip taken away lies within that
    // frame, and the frame has to shrink along with it.
    EXPECT_TRUE(Inside(Covered(*technology), Covered(*graphics)));
    for (const DlgControl& c : t.controls) {
        // These four are the strip itself: the technology box, its two radio buttons and the frame
        // around it. The rules below are for the controls that stay above or below.
        if (c.id == IDC_OPT_TECHNOLOGY || c.id == IDC_OPT_DIRECT_DRAW || c.id == IDC_OPT_AUTO_3D ||
            c.id == IDC_OPT_GRAPHICS)
            continue;
        const bool button = c.id == IDOK || c.id == IDCANCEL || c.id == IDC_OPT_ADVANCED;
        if (button) {
            // Buttons start at or below the bottom of the outer frame, so they can all move up by
            // the same height without running into anything in it.
            EXPECT_GE(c.y, graphics->y + graphics->cy) << c.text;
        } else {
            // Everything else must end at or above the top of the technology box. A control
            // reaching even one unit into the strip would be cut or covered once the strip is
            // gone.
            EXPECT_LE(c.y + c.cy, technology->y) << c.text;
        }
    }
}

// The two advertisements end with the rating button alone on the last row,
// so that leaving it out only shortens the dialog by its height.
TEST(Templates, TheRatingButtonIsTheLastRowOfTheAdvertisements)
{
    // The same rule is checked for both templates, taken directly from the library's functions
    // instead of through the module chain.
    for (const DialogTemplate* t : {&AdvertisementTemplate(), &NewsletterTemplate()}) {
        const DlgControl* rate = Find(*t, IDC_AD_RATE);
        ASSERT_NE(rate, nullptr);
        for (const DlgControl& c : t->controls) {
            // The button is left out because its own bottom always lies below its top. Any other
            // control must end by that top, so one placed beside the button on the same row fails
            // as well.
            if (c.id != IDC_AD_RATE) {
                EXPECT_LE(c.y + c.cy, rate->y) << Where(*t, c);
            }
        }
    }
}

// The templates whose every control is prescribed, as prescribed: size,
// caption, close box, and the controls in tab order.
// The captions and texts the dialogs show, as written: each control with
// its id (IDC_STATIC: some label or group box of that kind) and kind.
TEST(Templates, TheirTextsAreAsWritten)
{
    // One expected control. Position is not part of it, so a control may be moved freely without
    // touching this table.
    struct Text {
        int id;
        K kind;
        const char* text;
    };
    const struct {
        unsigned templateId;
        const char* caption;
        // The texts that must occur, in no required order. A control of the template that is not
        // listed is no failure.
        std::vector<Text> texts;
    } dialogs[] = {
        {IDD_KEYBOARD, "Keyboard Settings",
         {{IDC_STATIC, K::GroupBox, "Keyboard Settings"},
          {IDC_STATIC, K::Text, "Action"},
          {IDC_STATIC, K::Text, "Current Key"},
          {IDC_STATIC, K::Text, "Press &new value"},
          {1012, K::PushButton, "&Assign"},
          {1014, K::PushButton, "R&estore defaults"},
          {1, K::DefPushButton, "Done"}}},
        {IDD_OPTIONS, "Options",
         {{1042, K::CheckBox, "Enable Sound Effects"},
          {1043, K::CheckBox, "Enable Music"},
          {IDC_STATIC, K::GroupBox, "Sound Volume"},
          {IDC_STATIC, K::GroupBox, "Music Volume"},
          {IDC_STATIC, K::Text, "Min"},
          {IDC_STATIC, K::Text, "Max"},
          {IDC_STATIC, K::GroupBox, "Appearance"},
          {1046, K::RadioButton, "Play Full Screen"},
          {1048, K::RadioButton, "Play In a Window"},
          {1061, K::GroupBox, "Technology"},
          {1051, K::RadioButton, "Direct Draw (Older Machines)"},
          {1050, K::RadioButton, "Auto (Recommended)"},
          {1062, K::GroupBox, "Graphics Options"},
          {IDC_STATIC, K::GroupBox, "Sound Options"},
          {3, K::PushButton, "Advanced ..."},
          {2, K::PushButton, "Cancel"},
          {1, K::DefPushButton, "Ok"}}},
        {IDD_FEEDBACK, "How would you rate this game?",
         {{IDC_STATIC, K::GroupBox, "Game Ratings: 1=Worst, 5=Best"},
          {IDC_STATIC, K::Text, "Interface:"},
          {IDC_STATIC, K::Text, "Gameplay:"},
          {IDC_STATIC, K::Text, "Graphics:"},
          {IDC_STATIC, K::Text, "Sound effects:"},
          {IDC_STATIC, K::Text, "Music:"},
          {IDC_STATIC, K::Text, "Overall impression:"},
          {IDC_STATIC, K::GroupBox, "Other Information"},
          {IDC_STATIC, K::Text, "Would you consider purchasing this game?"},
          {1043, K::RadioButton, "Yes"},
          {1044, K::RadioButton, "No"},
          {IDC_STATIC, K::Text, "Have you purchased shareware before?"},
          {1045, K::RadioButton, "Yes"},
          {1046, K::RadioButton, "No"},
          {IDC_STATIC, K::Text, "How would you rate the price of this product?"},
          {1047, K::RadioButton, "Expensive"},
          {1048, K::RadioButton, "Average"},
          {1049, K::RadioButton, "Cheap!"},
          {IDC_STATIC, K::Text, "Your comments:"},
          {2, K::PushButton, "Cancel"},
          {3, K::PushButton, "Send feedback now!"},
          {1, K::DefPushButton, "Dummy Button"}}},
        {IDD_NEWSLETTER, "Quillmar Newsletter",
         {{IDC_STATIC, K::Text, "Join our Newsletter and You Could Win A Free Game!"},
          {IDC_STATIC, K::Text,
           "Quillmar sends out a free newsletter every month with the latest news about new releases, free "
           "upgrades, free levels, and more. Your email is confidential and will not be shared with other "
           "companies. "},
          {IDC_STATIC, K::Text,
           "Every month we also draw a winner from the list for a free game! This is the best way to stay up to "
           "date on the latest news. And if you don't like it you're free to unsubscribe easily by clicking on a "
           "link in the newsletter. "},
          {IDC_STATIC, K::Text, "It's easy to do so join today!"},
          {1, K::DefPushButton, "Click here to join"},
          {2, K::PushButton, "No thanks"},
          {5, K::PushButton, "Rate this game (send us your opinion)"}}},
        {IDD_ADVERTISEMENT, "Other QuillmarGames Titles",
         {{1, K::DefPushButton, "Click here to try"},
          {2, K::PushButton, "Try Later"},
          {5, K::PushButton, "Rate this game (send us your opinion)"}}},
        {IDD_OTHER_GAMES, "Quillmar Games",
         {{IDC_STATIC, K::GroupBox, "Play More Games..."},
          {IDC_STATIC, K::GroupBox, "Quillmar News Archive"},
          {1, K::DefPushButton, "Exit"}}},
    };
    for (const auto& d : dialogs) {
        const DialogTemplate* t = AfxFindTemplate(d.templateId);
        ASSERT_NE(t, nullptr) << d.templateId;
        EXPECT_EQ(t->caption, d.caption) << d.templateId;
        for (const Text& want : d.texts) {
            bool found = false;
            // Id, kind and text must all agree on one control. The feedback dialog has "Yes"
            // twice, as 1043 and 1045, and the id keeps them apart; for IDC_STATIC only kind and
            // text can tell controls apart.
            for (const DlgControl& c : t->controls)
                found = found || ((want.id == IDC_STATIC ? c.id == IDC_STATIC : c.id == want.id) &&
                                  c.kind == want.kind && c.text == want.text);
            EXPECT_TRUE(found) << "template " << d.templateId << ": control " << want.id << " \"" << want.text << "\"";
        }
    }
    // The six rows of ratings, "1" to "5" each.
    const DialogTemplate* feedback = AfxFindTemplate(IDD_FEEDBACK);
    // Each row holds five consecutive ids, and the offset plus one is the rating shown: in the row
    // starting at 1018, i = 2 gives control 1020 with the text "3".
    for (int first : {1013, 1018, 1023, 1028, 1033, 1038})
        for (int i = 0; i < 5; ++i) {
            const DlgControl* c = Find(*feedback, first + i);
            ASSERT_NE(c, nullptr) << first + i;
            EXPECT_EQ(c->text, std::to_string(i + 1)) << first + i;
        }
}

// Compares by position in the template, unlike the text test above, so moving a control in the tab
// order fails even when its rectangle is unchanged.
TEST(Templates, ThePrescribedLayoutsAreKeptExactly)
{
    struct Row {
        int id;
        K kind;
        const char* text;
        int x, y, cx, cy;
        unsigned style;  // the flags that must be set
    };
    const struct {
        unsigned id;
        const char* caption;
        int cx, cy;
        // Checked both ways: true requires DS_SYSMENU to be set, false requires it to be absent.
        bool sysMenu;
        // Listed from the first control on, without gaps, since row i is compared with control i.
        std::vector<Row> rows;
    } prescribed[] = {
        {IDD_MESSAGE, "Message", 186, 66, true,
         {{1, K::DefPushButton, "OK", 67, 40, 50, 15, 0}, {1013, K::Text, "", 13, 14, 160, 16, CS_CENTER}}},
        {IDD_YESNO, "", 186, 70, false,
         {{1, K::DefPushButton, "Yes", 34, 42, 50, 14, 0},
          {2, K::PushButton, "No", 105, 42, 50, 14, 0},
          {1036, K::Text, "", 7, 15, 172, 22, CS_CENTER}}},
        {IDD_QUESTION, "", 186, 85, true,
         {{1012, K::Edit, "", 7, 47, 172, 14, CS_BORDER | CS_AUTOHSCROLL},
          {1, K::DefPushButton, "OK", 78, 64, 50, 14, 0},
          {2, K::PushButton, "Cancel", 129, 64, 50, 14, 0},
          {1013, K::Edit, "", 7, 7, 172, 32, CS_BORDER | CS_MULTILINE | CS_READONLY | CS_CENTER}}},
        {IDD_INTERNET_HIGHSCORES, "Internet Highscores", 275, 107, true,
         {{1, K::DefPushButton, "Done", 212, 91, 58, 14, 0},
          {2, K::PushButton, "Cancel", 4, 91, 50, 14, 0},
          {1054, K::Text, "Connecting to internet...", 47, 31, 174, 21, CS_CENTER},
          {1053, K::PushButton, "View Internet Scores", 151, 74, 119, 12, 0},
          {1055, K::PushButton, "Try again", 151, 91, 58, 14, CS_DISABLED}}},
        {IDD_START, "", 216, 185, false,
         {{1001, K::DefPushButton, "Play Now!", 7, 97, 201, 24, CS_RAISED},
          {2, K::PushButton, "Quit", 7, 124, 64, 15, 0},
          {3, K::PushButton, "Options", 74, 124, 63, 15, 0},
          {1002, K::PushButton, "Help/Instructions", 141, 124, 67, 15, 0},
          {1010, K::Picture, "", 7, 8, 201, 65, CS_SUNKEN | CS_BORDER | CS_CENTERIMAGE},
          {1041, K::Text, "", 8, 76, 124, 10, 0},
          {IDC_STATIC, K::GroupBox, "", 5, 1, 206, 87, 0},
          {IDC_STATIC, K::GroupBox, "", 3, 88, 208, 55, 0},
          {1044, K::Text, "DirectX string", 112, 161, 96, 10, CS_RIGHT},
          {4, K::PushButton, "Tell a friend about this game", 7, 145, 99, 12, 0},
          {6, K::PushButton, "Other Great Games", 109, 145, 99, 12, 0}}},
        {IDD_PLAYER_OPTIONS, "Options", 258, 219, true,
         {{IDC_STATIC, K::GroupBox, "Player Options", 4, 4, 244, 43, 0},
          {IDC_STATIC, K::Text, "Select", 12, 17, 24, 10, 0},
          {1004, K::ComboBox, "", 38, 15, 146, 66, CS_VSCROLL},
          {1007, K::PushButton, "New Player", 191, 15, 50, 12, 0},
          {1010, K::PushButton, "Clear", 29, 31, 50, 12, 0},
          {1009, K::PushButton, "Rename", 81, 31, 50, 12, 0},
          {1008, K::PushButton, "Delete", 133, 31, 50, 12, 0}}},
    };
    for (const auto& p : prescribed) {
        const DialogTemplate* t = AfxFindTemplate(p.id);
        ASSERT_NE(t, nullptr) << p.id;
        EXPECT_EQ(t->caption, p.caption) << p.id;
        EXPECT_EQ(t->cx, p.cx) << p.id;
        EXPECT_EQ(t->cy, p.cy) << p.id;
        // The comparison with 0 turns the masked flag into a bool; the raw value of the bit need
        // not be 1 and could not be compared with sysMenu.
        EXPECT_EQ((t->style & DS_SYSMENU) != 0, p.sysMenu) << p.id;
        // For the player options only the leading rows are listed here. The controls that follow
        // are compared with the options template in the test for the two dialogs, so the total is
        // not fixed at this point.
        if (p.id != IDD_PLAYER_OPTIONS) {
            EXPECT_EQ(t->controls.size(), p.rows.size()) << p.id;
        }
        // Keeps the index below within the template, also when the size check above was skipped or
        // has failed without stopping the test.
        ASSERT_GE(t->controls.size(), p.rows.size()) << p.id;
        for (std::size_t i = 0; i < p.rows.size(); ++i) {
            const Row& r = p.rows[i];
            const DlgControl& c = t->controls[i];
            const std::string where = Where(*t, c);
            EXPECT_EQ(c.id, r.id) << where;
            EXPECT_EQ(c.kind, r.kind) << where;
            EXPECT_EQ(c.text, r.text) << where;
            EXPECT_EQ(std::vector<int>({c.x, c.y, c.cx, c.cy}), std::vector<int>({r.x, r.y, r.cx, r.cy})) << where;
            // Only the listed flags are required and further ones may be set. A row with 0 asks
            // for nothing, while CS_BORDER | CS_AUTOHSCROLL needs both bits.
            EXPECT_EQ(c.style & r.style, r.style) << where;
            // The check above can only demand flags, so the one that must be absent is tested
            // separately.
            EXPECT_FALSE(c.style & CS_SORT) << where;
        }
    }
}

}  // namespace
