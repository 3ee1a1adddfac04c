// Typical contents of the controls that the library's dialogs fill when they
// open: what a player sees in them.
#include <cstdint>
#include <vector>

#include "platform/dialogs/CDIBStatic.h"
#include "platform/dialogs/CHyperLink.h"
#include "platform/dialogs/Controls.h"
#include "resources/resource.h"
#include "tools/dialogview/TemplateViewDlg.h"

namespace {

// Like the helpers below, does nothing when the dialog has no control with this id.
void SetText(CDialog& d, int id, const char* text)
{
    if (CWnd* w = d.GetDlgItem(id))
        w->SetWindowText(text);
}

void Check(CDialog& d, int id)
{
    // The cast is not checked at run time, so `id` must name a button.
    if (CButton* b = static_cast<CButton*>(d.GetDlgItem(id)))
        b->SetCheck(BST_CHECKED);
}

void Slider(CDialog& d, int id, int position)
{
    if (CSliderCtrl* s = static_cast<CSliderCtrl*>(d.GetDlgItem(id))) {
        // The range is set before the position, so `position` reads as a percentage from 0 to 100.
        s->SetRange(0, 100, TRUE);
        s->SetPageSize(10);
        s->SetPos(position);
    }
}

// Works for list and combo boxes alike, as both have AddString and SetCurSel. `Box` must match the
// control's real class.
template <class Box>
void Items(CDialog& d, int id, std::initializer_list<const char*> items, int selected)
{
    if (Box* box = static_cast<Box*>(d.GetDlgItem(id))) {
        for (const char* item : items)
            box->AddString(item);
        // The index counts from zero and needs the items to be there already: in an unsorted box,
        // 1 picks the second string.
        box->SetCurSel(selected);
    }
}

// A BMP file in memory: a soft vertical gradient with a frame, standing in
// for the game's logo and advertisement pictures.
std::vector<unsigned char> PlaceholderBmp(int width, int height)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets 16.
    const int row = (width * 3 + 3) & ~3;
    // The pixels follow a 14-byte file header and a 40-byte info header, 54 bytes together.
    const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * height);
    // The zero fill also supplies the row padding and the header fields not written below, such as
    // compression, where 0 means none.
    std::vector<unsigned char> b(size, 0);
    // Stores the lowest byte first, as BMP requires, whatever the byte order of the machine.
    auto put32 = [&](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));  // bottom row first
    // One plane and 24 bits per pixel. Both are 16-bit fields whose high bytes stay zero from the
    // fill.
    b[26] = 1;
    b[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A border three pixels wide on each side; a picture up to six pixels wide or high is
            // all border.
            const bool frame = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            // Row 0 is the bottom one, so the green grows lighter upwards: with a height of 50 it
            // runs from 120 to 218.
            const int shade = 120 + 100 * y / height;
            unsigned char* p = &b[54 + y * row + x * 3];
            p[0] = frame ? 60 : 230;                                   // blue
            p[1] = frame ? 40 : static_cast<unsigned char>(shade);     // green
            p[2] = frame ? 20 : static_cast<unsigned char>(shade / 2);  // red
        }
    }
    return b;
}

// Used for both the options and the player options dialog, which share these control ids.
void OptionSettings(CDialog& d)
{
    Check(d, IDC_OPT_ENABLE_SOUNDS);
    Check(d, IDC_OPT_ENABLE_MUSIC);
    Slider(d, IDC_OPT_SOUND_VOLUME, 100);
    Slider(d, IDC_OPT_MUSIC_VOLUME, 70);
    Check(d, IDC_OPT_FULL_SCREEN);
    Check(d, IDC_OPT_AUTO_3D);
}

}  // namespace

void TemplateViewDlg::ShowPlaceholderPicture(int id)
{
    CWnd* w = GetDlgItem(id);
    if (!w)
        return;
    RECT r;
    // The picture gets four fifths of this area: 200 by 100 gives 160 by 80.
    w->GetClientRect(&r);
    // Smaller than the control, as real pictures usually are, so the frame shows.
    const std::vector<unsigned char> bmp = PlaceholderBmp((r.right - r.left) * 4 / 5, (r.bottom - r.top) * 4 / 5);
    auto picture = std::make_unique<CDIBStatic>();
    picture->SubclassDlgItem(static_cast<UINT>(id), this);
    picture->m_DIB.LoadFromMemory(bmp.data(), bmp.size());
    picture->UpdateDib();
    // The object must live as long as the control it is bound to, so the dialog keeps it; as a
    // local it would be destroyed on return.
    m_bound.push_back(std::move(picture));
}

void TemplateViewDlg::ShowAsLink(int id)
{
    CString address;
    // The link's target is the text already in the control, so the template decides the address.
    GetDlgItemText(id, address);
    auto link = std::make_unique<CHyperLink>();
    link->SubclassDlgItem(static_cast<UINT>(id), this);
    link->SetURL(address);
    m_bound.push_back(std::move(link));
}

void TemplateViewDlg::FillSamples()
{
    CDialog& d = *this;
    // Goes by the template's id, since this one class shows all of them.
    switch (m_template.id) {
    case IDD_ADVERTISEMENT:
        ShowPlaceholderPicture(IDC_AD_PICTURE);
        SetText(d, IDC_AD_TEXT,
                "Crystal Maze 2 is out! Sixty new levels, new gems to catch and a level editor of your own. "
                "Try it for free today.");
        break;
    case IDD_NEWSLETTER:
        ShowPlaceholderPicture(IDC_AD_PICTURE);
        break;
    case IDD_OTHER_GAMES:
        ShowAsLink(IDC_OTHER_GAMES_SITE_LINK);
        ShowAsLink(IDC_OTHER_GAMES_NEWS_LINK);
        break;
    case IDD_PLAYER_OPTIONS:
        Items<CComboBox>(d, IDC_PLAYER_LIST, {"Default Player", "Anna", "Bob"}, 1);
        OptionSettings(d);
        break;
    case IDD_OPTIONS:
        OptionSettings(d);
        break;
    case IDD_QUESTION:
        // The title is set here because the question's template has an empty one.
        d.SetWindowText("New Player");
        SetText(d, IDC_QUESTION_PROMPT, "Enter New Player Name :");
        SetText(d, IDC_QUESTION_ANSWER, "Anna");
        break;
    case IDD_MESSAGE:
        SetText(d, IDC_MESSAGE_TEXT, "There are no defined players.");
        break;
    case IDD_YESNO:
        d.SetWindowText("Confirm clear history");
        SetText(d, IDC_YESNO_TEXT, "Are you sure you want to clear Anna's history?");
        break;
    case IDD_START:
        d.SetWindowText("Crystal Maze (Version: 1.2.0.5)");
        ShowPlaceholderPicture(IDC_START_LOGO);
        SetText(d, IDC_START_PLAYER, "Current Player: Default Player");
        SetText(d, IDC_START_ENGINE, "Graphics Engine: Vexel 1.0");
        break;
    case IDD_KEYBOARD:
        // Index 3 is "Fire" in the order given, and the current key below belongs to it.
        Items<CListBox>(d, IDC_KEY_ACTIONS, {"Move Left", "Move Right", "Jump", "Fire", "Pause"}, 3);
        SetText(d, IDC_KEY_CURRENT, "Space");
        break;
    default:
        break;
    }
}
