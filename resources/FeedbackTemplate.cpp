// Template of the game rating feedback dialog (104).
#include "resources/LibraryTemplates.h"
#include "resources/resource.h"

#include "platform/dialogs/WinUser.h"

using K = DlgControlKind;

namespace {

struct Answer {
    const char* text;
    int x, width;
};

// A label and the radio buttons of one question, on one row; the label ends
// the radio group before it and the first button starts its own.
void AddQuestion(std::vector<DlgControl>& c, const char* label, int labelWidth, int y, int firstId,
                 std::initializer_list<Answer> answers)
{
    c.push_back({IDC_STATIC, K::Text, label, 12, y + 1, labelWidth, 8, CS_GROUP});
    int id = firstId;
    for (const Answer& a : answers) {
        c.push_back({id, K::RadioButton, a.text, a.x, y, a.width, 10, id == firstId ? CS_GROUP : CS_NOTABSTOP});
        ++id;
    }
}

}  // namespace

const DialogTemplate& FeedbackTemplate()
{
    static const DialogTemplate t = [] {
        DialogTemplate d = {IDD_FEEDBACK, "How would you rate this game?", 360, 241, "MS Sans Serif", 8,
                            DS_CAPTION | DS_SYSMENU | DS_MODALFRAME, {}};
        auto& c = d.controls;

        c.push_back({IDC_STATIC, K::GroupBox, "Game Ratings: 1=Worst, 5=Best", 4, 4, 352, 92});
        const struct {
            const char* label;
            int firstId;
        } ratings[] = {
            {"Interface:", IDC_FEEDBACK_INTERFACE}, {"Gameplay:", IDC_FEEDBACK_GAMEPLAY},
            {"Graphics:", IDC_FEEDBACK_GRAPHICS},   {"Sound effects:", IDC_FEEDBACK_SOUND},
            {"Music:", IDC_FEEDBACK_MUSIC},         {"Overall impression:", IDC_FEEDBACK_OVERALL},
        };
        int y = 17;
        for (const auto& r : ratings) {
            AddQuestion(c, r.label, 84, y, r.firstId,
                        {{"1", 110, 24}, {"2", 162, 24}, {"3", 214, 24}, {"4", 266, 24}, {"5", 318, 24}});
            y += 12;
        }

        c.push_back({IDC_STATIC, K::GroupBox, "Other Information", 4, 100, 352, 114, CS_GROUP});
        // The answers stand in columns: "Yes" above "Expensive", "No" above "Average".
        AddQuestion(c, "Would you consider purchasing this game?", 180, 113, IDC_FEEDBACK_PURCHASE_YES,
                    {{"Yes", 196, 32}, {"No", 254, 32}});
        AddQuestion(c, "Have you purchased shareware before?", 180, 126, IDC_FEEDBACK_SHAREWARE_YES,
                    {{"Yes", 196, 32}, {"No", 254, 32}});
        AddQuestion(c, "How would you rate the price of this product?", 180, 139, IDC_FEEDBACK_PRICE_EXPENSIVE,
                    {{"Expensive", 196, 54}, {"Average", 254, 48}, {"Cheap!", 306, 44}});
        c.push_back({IDC_STATIC, K::Text, "Your comments:", 12, 154, 80, 8, CS_GROUP});
        c.push_back({IDC_FEEDBACK_COMMENTS, K::Edit, "", 12, 164, 336, 44,
                     CS_BORDER | CS_MULTILINE | CS_WANTRETURN | CS_VSCROLL});

        // "Dummy Button" is the default button only so that Enter has no
        // effect; the dialog moves it out of sight when it opens.
        c.push_back({IDCANCEL, K::PushButton, "Cancel", 206, 220, 56, 14, CS_GROUP});
        c.push_back({IDC_FEEDBACK_SEND, K::PushButton, "Send feedback now!", 266, 220, 90, 14});
        c.push_back({IDOK, K::DefPushButton, "Dummy Button", 4, 220, 64, 14});
        return d;
    }();
    return t;
}
