#ifndef VX_TESTS_SUPPORT_DIALOGANSWERER_H
#define VX_TESTS_SUPPORT_DIALOGANSWERER_H

// Answers modal dialogs from inside their own event loop by pressing their real buttons,
// so a window test can call code that shows a modal dialog and get the answer the code
// would get from a user.
//
//   DialogAnswerer answer;
//   answer.Press(wxID_YES, [](wxDialog& box) { SaveScreenshot(&box, "question"); });
//   EXPECT_EQ(ShowCustomMessageBox(BOX_KIND_LOBBY, "Quit?", "Quit", wxYES_NO), wxYES);
//   EXPECT_TRUE(answer.Done());
//
// Answers are queued before the dialogs open and used in order, one for each modal dialog
// that opens while the answerer lives (create one answerer at a time):
// - Press(id): the button with that id. For the program's own dialogs that is the wx
//   button, clicked through its own event handler as a real click is; for the toolkit's
//   native GTK dialogs (wxMessageBox and wxMessageDialog, the colour, file and folder
//   choosers) it is the GTK button that gives the matching response (wxID_OK also finds
//   a chooser's accept button).
// - PressLabel(text): the button whose label, without its mnemonic, is the text.
// - Choose(path): in a native file or folder chooser, selects the path (for a save chooser,
//   its folder and name), waits until the chooser holds it and presses the accept button.
// - CloseWindow(): closes it from its frame, as the window's close box does.
// - EndWith(code): ends one of the program's own dialogs with a code no button gives.
// - Act(action): runs the action on the dialog, which answers it as a user's input other
//   than a button would (a double click on a list entry, a key).
// Each takes an optional inspector, run once on the shown dialog before the answer (take
// a screenshot, read its title, text or controls; a native message box's text is
// wxMessageDialog::GetMessage).
//
// Time-outs fail the test instead of hanging it: a dialog that cannot be answered within
// the time-out (no such button, nothing queued for it) fails the test and is closed with
// Cancel; answers still queued when the answerer goes fail the test. For a dialog opened
// later from the event loop, WaitDone runs the loop until every answer is used.
//
// Not seen: modal windows that GTK opens by itself without the toolkit knowing (a file
// chooser's own overwrite question); keep wxFD_OVERWRITE_PROMPT away from such tests.

#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/timer.h>

#include <deque>
#include <functional>
#include <vector>

class wxDialog;
class wxWindow;

class DialogAnswerer : private wxModalDialogHook
{
public:
    using Inspector = std::function<void(wxDialog&)>;

    explicit DialogAnswerer(int timeout_ms = 10000);
    ~DialogAnswerer() override;

    DialogAnswerer& Press(int id, Inspector inspect = {});
    DialogAnswerer& PressLabel(const wxString& label, Inspector inspect = {});
    DialogAnswerer& Choose(const wxString& path, Inspector inspect = {});
    DialogAnswerer& CloseWindow(Inspector inspect = {});
    DialogAnswerer& EndWith(int code, Inspector inspect = {});
    DialogAnswerer& Act(Inspector action, Inspector inspect = {});

    // The number of dialogs answered so far, and whether every queued answer is used.
    int Answered() const { return m_answered; }
    bool Done() const { return m_queue.empty(); }
    bool WaitDone(int timeout_ms = 10000);

private:
    struct Answer
    {
        enum Kind { ById, ByLabel, ByPath, ByClose, ByEnd, ByAction } kind;
        int id;
        wxString text;
        Inspector inspect;
        Inspector action{};
    };
    struct OpenDialog
    {
        wxDialog* dialog;
        long opened_ms;
        bool inspected = false;
        bool path_set = false;
        bool answered = false;
    };
    class Ticker : public wxTimer
    {
    public:
        explicit Ticker(DialogAnswerer& owner) : m_owner(owner) {}
        void Notify() override { m_owner.Tick(); }

    private:
        DialogAnswerer& m_owner;
    };

    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;
    DialogAnswerer& Queue(Answer answer);
    void Tick();
    bool Apply(Answer& answer, OpenDialog& open);
    void GiveUp(OpenDialog& open, const wxString& why);

    int m_timeout_ms;
    std::deque<Answer> m_queue;
    std::vector<OpenDialog> m_open;
    Ticker m_ticker;
    bool m_in_tick = false;
    int m_answered = 0;
};

// Presses a button of a shown window (a non-modal box, a page) by id or label, through
// the button's own event handler as a real click does. False when there is no such
// enabled button.
bool PressButton(wxWindow* window, int id);
bool PressButtonLabel(wxWindow* window, const wxString& label);

#endif
