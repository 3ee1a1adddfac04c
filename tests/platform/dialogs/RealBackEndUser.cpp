// The suite's user on a back end with real windows (FLTK under X, Win32
// under Wine): real clicks and keys from xdotool, sent from a thread of
// their own while the main thread runs the dialog. ZN_REAL_BACKEND names
// the back end (the build sets it).
#include <mutex>
#include <thread>

#include "tests/platform/dialogs/BackEndUser.h"
#include "tests/realuser/RealUser.h"

namespace {

class RealBackEndUser final : public BackEndUser {
public:
    ~RealBackEndUser() override { Done(); }
    std::string BackEnd() const override { return ZN_REAL_BACKEND; }
    bool Draws() const override { return true; }

    void Plan(const DialogTemplate& t, std::vector<UserAction> actions) override
    {
        if (actions.empty())
            return;  // nothing to do in it
        // One dialog after the other: each plan's thread starts with the end
        // of the one before.
        m_user = std::thread([this, before = std::move(m_user), t, actions]() mutable {
            if (before.joinable())
                before.join();
            Walk(t, actions);
        });
    }

    std::vector<std::string> Done() override
    {
        if (m_user.joinable())
            m_user.join();
        std::lock_guard lock(m_lock);
        std::vector<std::string> problems;
        problems.swap(m_problems);
        return problems;
    }

private:
    void Walk(const DialogTemplate& t, const std::vector<UserAction>& actions)
    {
        RealUser user;
        const std::string window = user.Window(t.caption);
        if (window.empty())
            return Problem("no window \"" + t.caption + "\"");
        for (const UserAction& a : actions) {
            if (a.kind == UserAction::Keys) {
                user.Keys(a.keys);
                continue;
            }
            const DlgControl* c = nullptr;
            for (const DlgControl& each : t.controls)
                if (each.id == a.control)
                    c = &each;
            if (!c)
                return Problem("no control " + std::to_string(a.control) + " in \"" + t.caption + "\"");
            user.Click(window, c->x, c->y, c->cx, c->cy);
        }
        if (!user.Gone(window))
            Problem("\"" + t.caption + "\" stayed after the user was done");
    }

    void Problem(const std::string& what)
    {
        std::lock_guard lock(m_lock);
        m_problems.push_back(what);
    }

    std::thread m_user;
    std::mutex m_lock;
    std::vector<std::string> m_problems;
};

}  // namespace

std::unique_ptr<BackEndUser> BackEndUser::Make() { return std::make_unique<RealBackEndUser>(); }
