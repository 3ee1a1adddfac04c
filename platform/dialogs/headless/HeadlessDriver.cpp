/*
 * Plays the user for modal dialogs that nobody sees. A test builds a script of steps and queues
 * it; when a dialog opens, the back end at the end of the file hands it to the driver, which moves
 * the first matching script onto a stack of running ones. Each time a message loop waits for
 * input, the driver does one step of the script on top, or lets timers run while that step's
 * control is hidden or disabled. Closing a dialog removes its entry and records how it looked. The
 * back end holds no state: queue, stack, timers and records live in the one driver object.
 */
#include "platform/dialogs/headless/HeadlessDriver.h"

#include <chrono>
#include <deque>
#include <map>
#include <thread>
#include <utility>

#include "platform/dialogs/CDialog.h"
#include "platform/dialogs/WindowObject.h"
#include "platform/dialogs/headless/HeadlessBackend.h"

using namespace zn_dialogs;

// One action of the user. `number` serves several kinds: the key code, 0 or 1 for Check, a list
// index, a slider position, a timer id or an end code. Copies of a script share their steps, so a
// step must not change once it is in use; progress is kept in Running instead.
struct ZnDialogScript::Step {
    enum Kind { Click, Focus, Type, TypeInto, Key, Check, ChooseIndex, ChooseText, Slide, ClickTrack, FireTimer, Close, End, LetRun, Inspect, Do };
    Kind kind;
    int id = 0;
    std::string text;
    int number = 0;
    unsigned modifiers = 0;
    std::function<void(const ZnDialogView&)> look;
    std::function<void(CDialog&)> action;
};

namespace {

using Step = ZnDialogScript::Step;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kDefaultActionDeadline{15000};
// How often a waiting action looks again when no timer is due.
constexpr std::chrono::milliseconds kActionPoll{2};

// Fills the fields that plain values can describe; Inspect and Do set their callbacks on the
// result themselves.
std::shared_ptr<Step> MakeStep(Step::Kind kind, int id = 0, std::string text = {}, int number = 0, unsigned modifiers = 0)
{
    auto s = std::make_shared<Step>();
    s->kind = kind;
    s->id = id;
    s->text = std::move(text);
    s->number = number;
    s->modifiers = modifiers;
    return s;
}

// Names a dialog in problem texts, such as: dialog 101 "Options". The window may already be gone,
// so each read is guarded, and a dead one gives id 0 and an empty caption.
std::string Describe(HWND dialog)
{
    std::string caption = IsWindow(dialog) ? dialog->text : std::string();
    unsigned id = IsWindow(dialog) ? dialog->templateId : 0;
    if (IsWindow(dialog) && dialog->isMessageBox)
        return "message box \"" + caption + "\"";
    return "dialog " + std::to_string(id) + " \"" + caption + "\"";
}

}  // namespace

ZnDialogScript::ZnDialogScript() = default;
ZnDialogScript::~ZnDialogScript() = default;
// Copies the list of pointers, not the steps: a step added later to one copy does not appear in
// the other.
ZnDialogScript::ZnDialogScript(const ZnDialogScript&) = default;
ZnDialogScript& ZnDialogScript::operator=(const ZnDialogScript&) = default;

ZnDialogScript& ZnDialogScript::Click(int id) { m_steps.push_back(MakeStep(Step::Click, id)); return *this; }
ZnDialogScript& ZnDialogScript::Focus(int id) { m_steps.push_back(MakeStep(Step::Focus, id)); return *this; }
ZnDialogScript& ZnDialogScript::Type(const std::string& text) { m_steps.push_back(MakeStep(Step::Type, 0, text)); return *this; }
ZnDialogScript& ZnDialogScript::TypeInto(int id, const std::string& text) { m_steps.push_back(MakeStep(Step::TypeInto, id, text)); return *this; }
ZnDialogScript& ZnDialogScript::Key(int vk, unsigned modifiers) { m_steps.push_back(MakeStep(Step::Key, 0, {}, vk, modifiers)); return *this; }
// The wanted state travels as 1 or 0; whether a click is needed is decided when the step runs,
// from the box's state at that moment.
ZnDialogScript& ZnDialogScript::Check(int id, bool checked) { m_steps.push_back(MakeStep(Step::Check, id, {}, checked ? 1 : 0)); return *this; }
ZnDialogScript& ZnDialogScript::Choose(int id, int index) { m_steps.push_back(MakeStep(Step::ChooseIndex, id, {}, index)); return *this; }
ZnDialogScript& ZnDialogScript::Choose(int id, const std::string& text) { m_steps.push_back(MakeStep(Step::ChooseText, id, text)); return *this; }
ZnDialogScript& ZnDialogScript::Slide(int id, int position) { m_steps.push_back(MakeStep(Step::Slide, id, {}, position)); return *this; }
ZnDialogScript& ZnDialogScript::ClickTrack(int id, int position) { m_steps.push_back(MakeStep(Step::ClickTrack, id, {}, position)); return *this; }
ZnDialogScript& ZnDialogScript::FireTimer(UINT_PTR id) { m_steps.push_back(MakeStep(Step::FireTimer, 0, {}, static_cast<int>(id))); return *this; }
ZnDialogScript& ZnDialogScript::Close() { m_steps.push_back(MakeStep(Step::Close)); return *this; }
ZnDialogScript& ZnDialogScript::End(int code) { m_steps.push_back(MakeStep(Step::End, 0, {}, code)); return *this; }
ZnDialogScript& ZnDialogScript::LetRun() { m_steps.push_back(MakeStep(Step::LetRun)); return *this; }

ZnDialogScript& ZnDialogScript::Inspect(std::function<void(const ZnDialogView&)> look)
{
    auto s = MakeStep(Step::Inspect);
    s->look = std::move(look);
    m_steps.push_back(std::move(s));
    return *this;
}

ZnDialogScript& ZnDialogScript::Do(std::function<void(CDialog&)> action)
{
    auto s = MakeStep(Step::Do);
    s->action = std::move(action);
    m_steps.push_back(std::move(s));
    return *this;
}

const std::vector<std::shared_ptr<ZnDialogScript::Step>>& ZnDialogScript::Steps() const { return m_steps; }

struct ZnHeadlessDriver::Impl {
    // A queued script. `byCaption` says which of the next two fields is compared; the other keeps
    // its empty value.
    struct Pending {
        bool byCaption = false;
        unsigned templateId = 0;
        std::string caption;
        ZnDialogScript script;
    };
    // A dialog that is open and how far its script has come. `next` is the index of the step to do
    // next.
    struct Running {
        HWND dialog = nullptr;
        std::vector<std::shared_ptr<Step>> steps;
        size_t next = 0;
        bool exhausted = false;
        // The step at `next` waits for its control until `waitEnds`.
        bool waiting = false;
        Clock::time_point waitEnds;
    };
    // Scripts are taken from the front, but a match further back may leave first, so order counts
    // only among scripts that fit the same dialog.
    std::deque<Pending> waiting;
    // Used as a stack: a dialog opened by a step of another lies above it, and only the last entry
    // gets input.
    std::vector<Running> running;
    std::vector<std::string> problems;
    std::vector<ZnDialogView> closed;
    std::vector<std::pair<std::string, std::string>> boxes;
    std::vector<UINT> beeps;
    int waitCursors = 0;
    std::chrono::milliseconds actionDeadline = kDefaultActionDeadline;
    // When each set timer fires next, should an action wait (by window and id).
    std::map<std::pair<HWND, UINT_PTR>, Clock::time_point> timerDue;

    void Start(HWND dialog, std::vector<std::shared_ptr<Step>> steps)
    {
        Running r;
        r.dialog = dialog;
        r.steps = std::move(steps);
        running.push_back(std::move(r));
    }

    // Finds the script for a dialog that is about to be shown. False means that it must not be
    // shown; nothing was put on the stack then, only a problem recorded.
    bool Open(HWND dialog)
    {
        // Recorded before the search for a script, so message boxes with a script are listed too.
        if (dialog->isMessageBox) {
            HWND text = dialog->Control(kMessageBoxText);
            boxes.emplace_back(dialog->text, text ? text->text : std::string());
        }
        // The first match in queue order wins. A script by caption can fit a dialog or a message
        // box, one by template id never fits a message box.
        for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            const bool match = it->byCaption ? it->caption == dialog->text
                                             : (!dialog->isMessageBox && it->templateId == dialog->templateId);
            if (!match)
                continue;
            // The steps are copied into the stack entry before the erase destroys the queued
            // script.
            Start(dialog, it->script.Steps());
            waiting.erase(it);
            return true;
        }
        if (dialog->isMessageBox) {  // answered with OK
            // The empty script gives Close an entry to remove, with no steps left to report.
            Start(dialog, {});
            if (dialog->dialog)
                dialog->dialog->EndDialog(IDOK);
            return true;
        }
        problems.push_back("no script for " + Describe(dialog) + ": not shown");
        return false;
    }

    // Searches by window instead of taking the last entry, and records the final view even when no
    // entry is found.
    void Close(HWND dialog)
    {
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->dialog != dialog)
                continue;
            // A LetRun waiting for this end is done by it.
            const size_t done = it->next + (it->next < it->steps.size() && it->steps[it->next]->kind == Step::LetRun);
            // With five steps and `next` at 3, a LetRun there makes `done` 4 and one step is
            // reported as left. Without the LetRun it would be two.
            if (done < it->steps.size())
                problems.push_back(Describe(dialog) + " closed with " + std::to_string(it->steps.size() - done) +
                                   " script step(s) left");
            running.erase(it);
            break;
        }
        closed.push_back(ViewOf(dialog));
    }

    // Gives the waiting message loop its next input. True means that the loop should go on and ask
    // again, false that no more input will come.
    bool Next()
    {
        if (running.empty())
            return false;
        HWND dialog = running.back().dialog;
        Running& top = running.back();
        if (top.next >= top.steps.size()) {
            if (top.exhausted)
                return false;  // a loop that does not end with its dialog: GetMessage gives it a quit
            // The user walks away: the focus leaves the controls (which ends
            // loops that wait for that, such as a key capture) and the dialog
            // ends with -1.
            top.exhausted = true;
            problems.push_back("script for " + Describe(dialog) + " ran out before the dialog ended");
            // Only a control directly in this dialog loses the focus; a focus elsewhere is left
            // alone.
            if (HWND f = GetFocus(); IsWindow(f) && f->parent == dialog)
                SetFocus(nullptr);
            if (dialog->dialog)
                dialog->dialog->EndDialog(-1);
            return true;
        }
        // This copy keeps the step alive while it runs: the step may close its own dialog, which
        // erases the stack entry and its list.
        std::shared_ptr<Step> step = top.steps[top.next];
        if (!ReadyToAct(top, *step, dialog)) {
            LetDialogRun(dialog);
            return true;  // the loop handles what came, then asks again
        }
        // Advance before running. A step can start a loop of its own that calls Next again and
        // must get the following step, and a step that closes the dialog must already count as
        // done. `top` must not be used after Run, since the stack may have grown or shrunk.
        ++top.next;
        top.waiting = false;
        Run(*step, dialog);  // may open further dialogs (and grow `running`)
        WakeLoop();
        return true;
    }

    // --- Waiting until an action's control can take it.

    // Whether step `s` acts on a control that is there but hidden or
    // disabled now (a missing control never comes: it fails at once).
    static bool ControlNotReady(const Step& s, HWND dialog)
    {
        // Kinds not listed here act at once, ClickTrack among them.
        switch (s.kind) {
        case Step::Click:
        case Step::Focus:
        case Step::TypeInto:
        case Step::Check:
        case Step::ChooseIndex:
        case Step::ChooseText:
        case Step::Slide: {
            HWND c = dialog->Control(s.id);
            // A missing control counts as ready, so that Run goes ahead and Reach reports it
            // without a wait.
            return c && (!c->shown || !c->enabled);
        }
        case Step::Type:
        case Step::Key: {
            // Without a focused control in this dialog there is nothing to wait for; KeyTarget
            // then picks where the keys go.
            HWND f = GetFocus();
            return IsWindow(f) && f->parent == dialog && (!f->shown || !f->enabled);
        }
        case Step::LetRun:
            return true;  // until the dialog ends
        default:
            return false;
        }
    }

    // True when the step can be done now, or its wait has reached the
    // deadline (it is then done and fails as it would have at once).
    bool ReadyToAct(Running& r, const Step& s, HWND dialog)
    {
        if (!ControlNotReady(s, dialog))
            return true;
        const Clock::time_point now = Clock::now();
        // The deadline is set on the first look only; setting it on each look would push it ahead
        // forever. With 15000 ms, a wait begun at 2 s ends at 17 s.
        if (!r.waiting) {
            r.waiting = true;
            r.waitEnds = now + actionDeadline;
        }
        return now >= r.waitEnds;
    }

    // While an action waits: the timers of the dialog and its controls fire
    // as their periods pass; otherwise a short poll.
    void LetDialogRun(HWND dialog)
    {
        const Clock::time_point now = Clock::now();
        bool fired = false;
        for (auto& [key, due] : timerDue) {
            HWND w = key.first;
            // A timer counts only when it is due and belongs to this dialog or a control directly
            // in it. IsWindow comes before the read of `parent`, as the window may be gone.
            if (due > now || !IsWindow(w) || (w != dialog && w->parent != dialog))
                continue;
            // The window's own table decides whether the timer is still set, and holds its period.
            auto period = w->timers.find(key.second);
            if (period == w->timers.end())
                continue;
            PostMessage(w, WM_TIMER, key.second);
            // Counted from now, not from the old due time, so missed periods are not made up: a
            // 100 ms timer due at 100 but seen at 350 fires once and is next due at 450.
            due = now + std::chrono::milliseconds(period->second);
            fired = true;
        }
        // Sleep only when nothing was posted; a posted timer message should be handled without
        // delay.
        if (!fired)
            std::this_thread::sleep_for(kActionPoll);
    }

    // The control a user would act on; null (and a problem) when there is none
    // or the user could not reach it.
    HWND Reach(HWND dialog, int id, const char* action, bool needEnabled = true)
    {
        // The checks run from missing to hidden to disabled and stop at the first that fails, so
        // one action records at most one problem here.
        HWND c = dialog->Control(id);
        std::string what = std::string(action) + "(" + std::to_string(id) + ") in " + Describe(dialog);
        if (!c) {
            problems.push_back(what + ": no such control");
            return nullptr;
        }
        if (!c->shown) {
            problems.push_back(what + ": the control is hidden");
            return nullptr;
        }
        if (needEnabled && !c->enabled) {
            problems.push_back(what + ": the control is disabled");
            return nullptr;
        }
        return c;
    }

    // Keys go to the focused window when it is this dialog or a control directly in it, otherwise
    // to the dialog itself, never to a control of another dialog.
    HWND KeyTarget(HWND dialog)
    {
        HWND f = GetFocus();
        return IsWindow(f) && (f == dialog || f->parent == dialog) ? f : dialog;
    }

    // Does one step. The dialog may have ended when this returns, and other dialogs may have
    // opened and closed meanwhile.
    void Run(const Step& s, HWND dialog)
    {
        switch (s.kind) {
        case Step::Click:
            if (HWND c = Reach(dialog, s.id, "Click"))
                UserClick(c);
            break;
        case Step::Focus:
            if (HWND c = Reach(dialog, s.id, "Focus")) {
                if (!CanTakeFocus(c))
                    problems.push_back("Focus(" + std::to_string(s.id) + ") in " + Describe(dialog) +
                                       ": the control cannot have the focus");
                else
                    UserFocus(c);
            }
            break;
        case Step::TypeInto:
            if (HWND c = Reach(dialog, s.id, "TypeInto"))
                UserReplaceText(c, s.text);
            break;
        case Step::Type: {
            UserType(KeyTarget(dialog), s.text);
            break;
        }
        case Step::Key: {
            // Alt with a key makes a system character (what mnemonics answer to).
            const DWORD ch = KeyCharacterWith(s.number, s.modifiers);
            // Alt itself and F10 are system keys in Windows even when pressed without a modifier.
            const bool system = (s.modifiers & ZN_ALT) || s.number == VK_MENU || s.number == VK_F10;
            UserKey(KeyTarget(dialog), s.number, ch, system, s.modifiers);
            break;
        }
        case Step::Check:
            // Any check value other than 0 counts as checked, and a box already in the wanted
            // state gets no click, so its dialog gets no notification.
            if (HWND c = Reach(dialog, s.id, "Check"); c && (c->check != 0) != (s.number != 0))
                UserClick(c);
            break;
        case Step::ChooseIndex:
        case Step::ChooseText:
            if (HWND c = Reach(dialog, s.id, "Choose")) {
                int index = s.number;
                if (s.kind == Step::ChooseText) {
                    // The text must match an entry exactly; of equal entries the first is taken.
                    // No match leaves -1, which the range check below reports.
                    index = -1;
                    for (size_t i = 0; i < c->items.size(); ++i)
                        if (c->items[i] == s.text) {
                            index = static_cast<int>(i);
                            break;
                        }
                }
                // With three entries, 0 to 2 can be chosen; -1 and 3 are reported and the
                // selection stays as it was.
                if (index < 0 || index >= static_cast<int>(c->items.size()))
                    problems.push_back("Choose(" + std::to_string(s.id) + ") in " + Describe(dialog) +
                                       ": no such entry" + (s.text.empty() ? "" : " \"" + s.text + "\""));
                else
                    UserChoose(c, index);
            }
            break;
        case Step::Slide:
            if (HWND c = Reach(dialog, s.id, "Slide"))
                UserSlide(c, s.number);
            break;
        case Step::ClickTrack:
            if (HWND c = Reach(dialog, s.id, "ClickTrack"))
                UserSliderTrack(c, s.number);
            break;
        case Step::FireTimer:
            // Looks at timers of the dialog's own window only, not at those of its controls. The
            // message is posted, so it is handled after this step.
            if (dialog->timers.count(static_cast<UINT_PTR>(s.number)))
                PostMessage(dialog, WM_TIMER, static_cast<WPARAM>(s.number));
            else
                problems.push_back("FireTimer(" + std::to_string(s.number) + ") in " + Describe(dialog) +
                                   ": no such timer is set");
            break;
        case Step::Close:
            UserClose(dialog);
            break;
        case Step::End:
            if (dialog->dialog)
                dialog->dialog->EndDialog(s.number);
            break;
        case Step::LetRun:
            // Only reached when the deadline has passed, since LetRun is never ready before. If it
            // was the last step, the next call of Next finds the script run out and ends the
            // dialog with -1.
            problems.push_back("LetRun in " + Describe(dialog) + ": still up after the action deadline");
            break;
        case Step::Inspect:
            if (s.look)
                s.look(ViewOf(dialog));
            break;
        case Step::Do:
            if (s.action && dialog->dialog)
                s.action(*dialog->dialog);
            break;
        }
    }
};

ZnHeadlessDriver::ZnHeadlessDriver() : m_impl(std::make_unique<Impl>()) {}

ZnHeadlessDriver& ZnHeadlessDriver::Get()
{
    static ZnHeadlessDriver* driver = new ZnHeadlessDriver();  // used until the very end
    return *driver;
}

void ZnHeadlessDriver::Expect(unsigned templateId, ZnDialogScript script)
{
    // The braces fill Pending in the order its fields are declared, so a change of that order must
    // be made here and in ExpectCaption too.
    m_impl->waiting.push_back({false, templateId, {}, std::move(script)});
}

void ZnHeadlessDriver::ExpectCaption(const std::string& caption, ZnDialogScript script)
{
    m_impl->waiting.push_back({true, 0, caption, std::move(script)});
}

// Leaves `running` and `timerDue` alone: they describe dialogs that are still open and timers
// still set, not results of a test.
void ZnHeadlessDriver::Reset()
{
    m_impl->waiting.clear();
    m_impl->problems.clear();
    m_impl->closed.clear();
    m_impl->boxes.clear();
    m_impl->beeps.clear();
    m_impl->waitCursors = 0;
    m_impl->actionDeadline = kDefaultActionDeadline;
}

// Takes effect for waits that begin later; one already under way keeps the end it was given.
void ZnHeadlessDriver::SetActionDeadline(std::chrono::milliseconds deadline) { m_impl->actionDeadline = deadline; }

std::size_t ZnHeadlessDriver::Waiting() const { return m_impl->waiting.size(); }
// These getters return copies, so a result a test holds does not change when more is recorded or
// Reset is called.
std::vector<std::string> ZnHeadlessDriver::Problems() const { return m_impl->problems; }
std::vector<ZnDialogView> ZnHeadlessDriver::Closed() const { return m_impl->closed; }
std::vector<std::pair<std::string, std::string>> ZnHeadlessDriver::MessageBoxes() const { return m_impl->boxes; }
std::vector<UINT> ZnHeadlessDriver::Beeps() const { return m_impl->beeps; }
int ZnHeadlessDriver::WaitCursors() const { return m_impl->waitCursors; }

namespace {

// Passes each call on to the one driver, so all instances share its scripts and records. Nothing
// is drawn, so Changed has nothing to do.
class HeadlessBackend : public ZnDialogBackend {
public:
    const char* Name() const override { return "headless"; }
    RECT Screen() override { return {0, 0, 1024, 768}; }
    bool ShowModal(HWND dialog) override { return Driver().Open(dialog); }
    void EndModal(HWND dialog) override { Driver().Close(dialog); }
    void Changed(HWND) override {}
    // The only call that moves a script forward; PollInput does nothing, so a loop that merely
    // polls gets no user action.
    bool WaitForInput() override { return Driver().Next(); }
    void PollInput() override {}
    void TimerSet(HWND window, UINT_PTR id, UINT elapse) override
    {
        // Setting the same timer again overwrites its due time and so restarts the period. The
        // entry alone fires nothing; it is read only while a step waits.
        Driver().timerDue[{window, id}] = Clock::now() + std::chrono::milliseconds(elapse);
    }
    void TimerKilled(HWND window, UINT_PTR id) override { Driver().timerDue.erase({window, id}); }
    void Beep(UINT type) override { Driver().beeps.push_back(type); }
    void WaitCursor(bool on) override
    {
        // Only turning on is counted; turning off changes nothing.
        if (on)
            ++Driver().waitCursors;
    }

private:
    static ZnHeadlessDriver::Impl& Driver() { return ZnHeadlessDriver::Get().impl(); }
};

}  // namespace

std::unique_ptr<ZnDialogBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }
