// The suite's user on the headless back end: each plan a script of the
// headless driver, key names turned into the keys a US keyboard sends.
#include <cctype>
#include <sstream>

#include "platform/dialogs/headless/HeadlessDriver.h"
#include "tests/platform/dialogs/BackEndUser.h"

namespace {

// Turns a plan of clicks and key names into a script for the headless driver, which plays it to
// the dialog of the given template. Plan translates the actions and hands the script over, so it
// has to run before that dialog opens; Done collects what went wrong afterwards. The driver is one
// shared object, so it is reset both when a user is made and in Done.
struct KeyName {
    const char* name;
    int vk;
};
const KeyName kKeyNames[] = {
    {"Tab", VK_TAB},     {"Escape", VK_ESCAPE}, {"Return", VK_RETURN}, {"space", VK_SPACE}, {"BackSpace", VK_BACK},
    {"Left", VK_LEFT},   {"Right", VK_RIGHT},   {"Up", VK_UP},         {"Down", VK_DOWN},   {"Home", VK_HOME},
    {"End", VK_END},     {"Prior", VK_PRIOR},   {"Next", VK_NEXT},     {"Delete", VK_DELETE}, {"F4", VK_F4},
};
const struct {
    const char* name;
    int vk;
    unsigned modifier;
} kModifierNames[] = {{"shift", VK_SHIFT, ZN_SHIFT}, {"ctrl", VK_CONTROL, ZN_CTRL}, {"alt", VK_MENU, ZN_ALT}};

// The virtual key of a key name; a capital letter asks for Shift. 0 for none.
int KeyOf(const std::string& name, unsigned* modifiers)
{
    // Names are matched first and exactly, case included; what is left must be a single letter or
    // digit.
    for (const KeyName& k : kKeyNames)
        if (name == k.name)
            return k.vk;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        if (std::isupper(static_cast<unsigned char>(name[0])))
            *modifiers |= ZN_SHIFT;
        // The virtual key of a letter or digit is its uppercase ASCII code, so "a" and "A" both
        // give 0x41 and only the Shift flag tells them apart.
        return std::toupper(static_cast<unsigned char>(name[0]));
    }
    return 0;
}

class HeadlessBackEndUser final : public BackEndUser {
public:
    HeadlessBackEndUser() { ZnHeadlessDriver::Get().Reset(); }
    std::string BackEnd() const override { return "headless"; }
    bool Draws() const override { return false; }

    void Plan(const DialogTemplate& t, std::vector<UserAction> actions) override
    {
        ZnDialogScript script;
        for (const UserAction& a : actions) {
            if (a.kind == UserAction::Click)
                script.Click(a.control);
            else
                AddKeys(a.keys, &script);
        }
        if (actions.empty())
            script.LetRun();
        ZnHeadlessDriver::Get().Expect(t.id, script);
    }

    std::vector<std::string> Done() override
    {
        // Both sources of problems are read before the resets below, so the next plan starts with
        // none of them.
        std::vector<std::string> problems = m_problems;
        for (const std::string& p : ZnHeadlessDriver::Get().Problems())
            problems.push_back(p);
        if (ZnHeadlessDriver::Get().Waiting())
            problems.push_back("a planned dialog never came");
        ZnHeadlessDriver::Get().Reset();
        m_problems.clear();
        return problems;
    }

private:
    // Each key as a keyboard sends it: its modifiers go down first ("shift+a"
    // is Shift, then A with Shift held).
    void AddKeys(const std::string& keys, ZnDialogScript* script)
    {
        std::istringstream in(keys);
        for (std::string key; in >> key;) {
            unsigned modifiers = 0;
            // Peels modifiers off the front, adding up their flags: "ctrl+shift+a" presses
            // Control, then Shift with both flags set, and leaves "a".
            for (size_t plus; (plus = key.find('+')) != std::string::npos;) {
                const std::string name = key.substr(0, plus);
                key.erase(0, plus + 1);
                bool known = false;
                for (const auto& m : kModifierNames)
                    if (name == m.name) {
                        modifiers |= m.modifier;
                        script->Key(m.vk, modifiers);
                        known = true;
                    }
                if (!known)
                    m_problems.push_back("no such modifier: " + name);
            }
            const unsigned held = modifiers;
            const int vk = KeyOf(key, &modifiers);
            if (!vk) {
                m_problems.push_back("no such key: " + key);
                continue;
            }
            // A capital without a written modifier, such as "X", still needs its Shift key-down;
            // "shift+a" has already sent one, which held shows.
            if ((modifiers & ZN_SHIFT) && !(held & ZN_SHIFT))
                script->Key(VK_SHIFT, ZN_SHIFT);
            script->Key(vk, modifiers);
        }
    }

    // Names that Plan could not translate, kept until Done because Plan returns nothing.
    std::vector<std::string> m_problems;
};

}  // namespace

std::unique_ptr<BackEndUser> BackEndUser::Make() { return std::make_unique<HeadlessBackEndUser>(); }
