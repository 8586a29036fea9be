/*
 * Feeds queued answers to modal dialogs while their own event loops run. A modal-dialog hook keeps
 * a stack of open dialogs, and a 20 ms timer, which fires inside whichever loop is active, calls
 * Tick. Tick takes the newest dialog and the front of the queue, runs the inspector once, then
 * lets Apply try the answer on each tick until it works or the time-out passes. Native GTK dialogs
 * are driven through their GTK widgets, others through wx events. Everything relies on an event
 * loop running: without one, no timer fires and nothing is answered.
 */
#include "support/dialoganswerer.h"

#include "support/eventloop.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>

namespace {

// Steady, so a change of the system clock cannot make a dialog look late; only differences between
// two values mean anything.
long NowMs()
{
    using namespace std::chrono;
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The GTK responses that a native dialog's button for the id gives.
std::vector<int> ResponsesFor(int id)
{
    switch (id) {
    case wxID_OK:
        // Tried in this order: message boxes tend to use the first response, choosers the second.
        return {GTK_RESPONSE_OK, GTK_RESPONSE_ACCEPT};
    case wxID_CANCEL:
        return {GTK_RESPONSE_CANCEL, GTK_RESPONSE_REJECT};
    case wxID_YES:
        return {GTK_RESPONSE_YES};
    case wxID_NO:
        return {GTK_RESPONSE_NO};
    case wxID_CLOSE:
        return {GTK_RESPONSE_CLOSE};
    case wxID_APPLY:
        return {GTK_RESPONSE_APPLY};
    case wxID_HELP:
        return {GTK_RESPONSE_HELP};
    default:
        // Other ids are taken as the response number itself.
        return {id};
    }
}

// The native dialog behind a toolkit dialog (message box, choosers), null for the
// program's own dialogs, which are plain GTK windows.
GtkDialog* NativeDialog(wxDialog* dialog)
{
    GtkWidget* widget = dialog->GetHandle();
    return widget && GTK_IS_DIALOG(widget) ? GTK_DIALOG(widget) : nullptr;
}

// The hook hears of a dialog before its window appears, so Tick waits for the mapped state before
// it inspects or presses anything.
bool IsOnScreen(wxDialog* dialog)
{
    GtkWidget* widget = dialog->GetHandle();
    return widget && gtk_widget_get_mapped(widget);
}

// False leaves the answer queued, so a button that is insensitive or unmapped now is tried again
// on the next tick.
bool ClickNative(GtkWidget* button)
{
    if (!button || !GTK_IS_BUTTON(button) || !gtk_widget_is_sensitive(button) || !gtk_widget_get_mapped(button))
        return false;
    gtk_button_clicked(GTK_BUTTON(button));
    return true;
}

bool PressNativeResponse(GtkDialog* dialog, int id)
{
    for (int response : ResponsesFor(id))
        if (ClickNative(gtk_dialog_get_widget_for_response(dialog, response)))
            return true;
    return false;
}

// In GTK labels a single underscore marks the mnemonic and a double one stands for itself: "_Yes"
// gives "Yes" and "a__b" gives "a_b". A lone underscore at the end is kept. A button without a
// label gives an empty string.
wxString WithoutGtkMnemonic(const char* label)
{
    wxString text = wxString::FromUTF8(label ? label : "");
    wxString plain;
    for (size_t i = 0; i < text.length(); ++i) {
        if (text[i] == '_' && i + 1 < text.length())
            ++i;
        plain += text[i];
    }
    return plain;
}

void CollectNativeButtons(GtkWidget* widget, std::vector<GtkWidget*>& buttons)
{
    if (GTK_IS_BUTTON(widget))
        buttons.push_back(widget);
    // Unlike gtk_container_foreach, forall also visits internal children, so buttons that a
    // composite widget made for itself are found. A button is a container too, so the walk goes on
    // below it.
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                CollectNativeButtons(child, *static_cast<std::vector<GtkWidget*>*>(data));
            },
            &buttons);
}

// A button with the right label that cannot be clicked is passed over, and a later one with the
// same label may still match.
bool PressNativeLabel(GtkDialog* dialog, const wxString& label)
{
    std::vector<GtkWidget*> buttons;
    CollectNativeButtons(GTK_WIDGET(dialog), buttons);
    for (GtkWidget* button : buttons)
        if (WithoutGtkMnemonic(gtk_button_get_label(GTK_BUTTON(button))) == label && ClickNative(button))
            return true;
    return false;
}

// Depth first, in child order, which decides the button that PressFirst takes when several match.
void CollectButtons(wxWindow* window, std::vector<wxButton*>& buttons)
{
    for (wxWindow* child : window->GetChildren()) {
        if (wxButton* button = dynamic_cast<wxButton*>(child))
            buttons.push_back(button);
        CollectButtons(child, buttons);
    }
}

bool Click(wxButton* button)
{
    if (!button || !button->IsEnabled() || !button->IsShownOnScreen())
        return false;
    // The id and the event object are what handlers bound by id or reading the sender need. As a
    // command event it also travels up to the parent windows, so a handler in the dialog gets it.
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->HandleWindowEvent(click);
    // Tells that the click was delivered, not that some handler took it.
    return true;
}

wxString Describe(wxDialog* dialog)
{
    return wxString::Format("\"%s\" (%s)", dialog->GetTitle(), dialog->GetClassInfo()->GetClassName());
}

// Chooser paths are in the file system's encoding.
wxString FromFileName(const char* name)
{
    // Null means that the chooser has no selection; it compares as an empty path.
    return name ? wxString(name, *wxConvFileName) : wxString();
}

} // namespace

namespace {

// Matching and clicking are tested together, so a disabled or hidden match does not end the
// search. A null window gives false.
bool PressFirst(wxWindow* window, const std::function<bool(const wxButton&)>& matches)
{
    if (!window)
        return false;
    std::vector<wxButton*> buttons;
    CollectButtons(window, buttons);
    for (wxButton* button : buttons)
        if (matches(*button) && Click(button))
            return true;
    return false;
}

} // namespace

bool PressButton(wxWindow* window, int id)
{
    return PressFirst(window, [id](const wxButton& button) { return button.GetId() == id; });
}

bool PressButtonLabel(wxWindow* window, const wxString& label)
{
    return PressFirst(window, [&label](const wxButton& button) { return button.GetLabelText() == label; });
}

DialogAnswerer::DialogAnswerer(int timeout_ms) : m_timeout_ms(timeout_ms), m_ticker(*this)
{
    Register();
    // The timer starts only after the hook is registered; each tick returns at once while no
    // dialog is open.
    m_ticker.Start(20);
}

DialogAnswerer::~DialogAnswerer()
{
    // The timer and the hook stop first, so neither can call into the object while its members go.
    m_ticker.Stop();
    Unregister();
    if (!m_queue.empty())
        ADD_FAILURE() << m_queue.size() << " expected modal dialog(s) never opened";
}

DialogAnswerer& DialogAnswerer::Queue(Answer answer)
{
    m_queue.push_back(std::move(answer));
    return *this;
}

DialogAnswerer& DialogAnswerer::Press(int id, Inspector inspect)
{
    return Queue({Answer::ById, id, {}, std::move(inspect)});
}

DialogAnswerer& DialogAnswerer::PressLabel(const wxString& label, Inspector inspect)
{
    return Queue({Answer::ByLabel, 0, label, std::move(inspect)});
}

DialogAnswerer& DialogAnswerer::Choose(const wxString& path, Inspector inspect)
{
    return Queue({Answer::ByPath, 0, path, std::move(inspect)});
}

DialogAnswerer& DialogAnswerer::CloseWindow(Inspector inspect)
{
    return Queue({Answer::ByClose, 0, {}, std::move(inspect)});
}

DialogAnswerer& DialogAnswerer::EndWith(int code, Inspector inspect)
{
    // The id field carries the end code here; Apply hands it to EndModal.
    return Queue({Answer::ByEnd, code, {}, std::move(inspect)});
}

DialogAnswerer& DialogAnswerer::Act(Inspector action, Inspector inspect)
{
    // The action is the last field of Answer, after the inspector, hence the reversed order of the
    // two.
    return Queue({Answer::ByAction, 0, {}, std::move(inspect), std::move(action)});
}

bool DialogAnswerer::WaitDone(int timeout_ms)
{
    // The time is checked between steps of the loop. A modal dialog opened in a step holds that
    // step until it closes. An answer leaves the queue as it is applied, so the last dialog may
    // still be closing on return.
    return PumpUntil([this] { return Done(); }, timeout_ms);
}

// Some dialogs announce themselves twice (their own ShowModal, then the base one's).
int DialogAnswerer::Enter(wxDialog* dialog)
{
    const bool known = std::any_of(m_open.begin(), m_open.end(),
                                   [dialog](const OpenDialog& open) { return open.dialog == dialog; });
    // A second entry would restart the clock and forget that the dialog was already inspected or
    // answered.
    if (!known)
        m_open.push_back({dialog, NowMs()});
    // wxID_NONE lets the dialog open as usual; another value would become ShowModal's result
    // without showing it.
    return wxID_NONE;
}

void DialogAnswerer::Exit(wxDialog* dialog)
{
    // Finds nothing on the second notice of a dialog that announced itself twice, which is
    // harmless.
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(),
                                [dialog](const OpenDialog& open) { return open.dialog == dialog; }),
                 m_open.end());
}

void DialogAnswerer::GiveUp(OpenDialog& open, const wxString& why)
{
    ADD_FAILURE() << why << " " << Describe(open.dialog) << " within " << m_timeout_ms << " ms; closing it";
    // Set before closing, so that later ticks neither report the dialog again nor spend an answer
    // on it while its loop winds down.
    open.answered = true;
    if (GtkDialog* native = NativeDialog(open.dialog))
        gtk_dialog_response(native, GTK_RESPONSE_CANCEL);
    else if (open.dialog->IsModal())
        open.dialog->EndModal(wxID_CANCEL);
}

// Runs from the timer inside the dialog's own event loop. An inspector that runs the loop
// (a screenshot does) must not answer the dialog twice.
void DialogAnswerer::Tick()
{
    if (m_in_tick || m_open.empty())
        return;
    m_in_tick = true;
    // The newest dialog is the innermost one; those below it wait until it has gone.
    wxDialog* const dialog = m_open.back().dialog;
    // Looks the entry up afresh, since a pointer into m_open goes stale when the vector grows or
    // shrinks. Null means that the dialog has left.
    auto current = [this, dialog]() -> OpenDialog* {
        for (OpenDialog& open : m_open)
            if (open.dialog == dialog)
                return &open;
        return nullptr;
    };
    OpenDialog* open = current();
    // With a time-out of 10000 ms, a dialog is late from 10001 ms after Enter. The value is taken
    // before the inspector runs, so its own time does not count on this tick.
    const bool late = NowMs() - open->opened_ms > m_timeout_ms;
    if (open->answered) {
        // Answered; its loop ends when the toolkit gets to it.
    } else if (!IsOnScreen(dialog)) {
        if (late)
            GiveUp(*open, "modal dialog not shown");
    } else if (m_queue.empty()) {
        if (late)
            GiveUp(*open, "no answer queued for the modal dialog");
    } else {
        Answer answer = m_queue.front();
        if (!open->inspected) {
            // Marked before the call, so retries on later ticks go straight to Apply.
            open->inspected = true;
            if (answer.inspect)
                answer.inspect(*dialog);
            // The inspector may have run the event loop, in which dialogs can open or close.
            open = current();
        }
        if (open && !open->answered) {
            if (Apply(answer, *open)) {
                // Applying the answer runs handlers that may change m_open too, so the entry is
                // looked up once more.
                if ((open = current()))
                    open->answered = true;
                m_queue.pop_front();
                ++m_answered;
            } else if (late) {
                // Dropped with the dialog it was meant for, so that the next dialog gets the next
                // answer.
                m_queue.pop_front();
                GiveUp(*open, "could not answer the modal dialog");
            }
        }
    }
    m_in_tick = false;
}

// False means "not yet": Tick repeats the call every 20 ms until the dialog is late. An answer
// that does not suit the kind of dialog therefore ends as a time-out failure.
bool DialogAnswerer::Apply(Answer& answer, OpenDialog& open)
{
    wxDialog* dialog = open.dialog;
    GtkDialog* native = NativeDialog(dialog);
    switch (answer.kind) {
    case Answer::ById:
        return native ? PressNativeResponse(native, answer.id) : PressButton(dialog, answer.id);
    case Answer::ByLabel:
        return native ? PressNativeLabel(native, answer.text) : PressButtonLabel(dialog, answer.text);
    case Answer::ByClose:
        if (native)
            gtk_window_close(GTK_WINDOW(native));
        else
            dialog->Close();
        return true;
    case Answer::ByEnd:
        // EndModal is valid only while the dialog is modal, and native dialogs end through a GTK
        // response instead.
        if (native || !dialog->IsModal())
            return false;
        dialog->EndModal(answer.id);
        return true;
    case Answer::ByAction:
        if (native)
            return false;
        answer.action(*dialog);
        return true;
    case Answer::ByPath:
        break;
    }

    if (!native || !GTK_IS_FILE_CHOOSER(native))
        return false;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(native);
    // Choosing takes at least two ticks: the first sets the path and returns false, later ones
    // check whether the chooser has taken it. Setting it on every tick would restart the chooser's
    // loading.
    if (!open.path_set) {
        open.path_set = true;
        // The file to save need not exist, so it cannot be selected. "/tmp/a/b.txt" becomes the
        // folder "/tmp/a" and the name "b.txt"; GTK wants the folder in the file system's encoding
        // and the name in UTF-8.
        if (gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE) {
            const wxFileName name(answer.text);
            gtk_file_chooser_set_current_folder(chooser, name.GetPath().fn_str());
            gtk_file_chooser_set_current_name(chooser, name.GetFullName().utf8_str());
        } else {
            gtk_file_chooser_set_filename(chooser, answer.text.fn_str());
        }
        return false;
    }
    // The chooser reads folders in the background; press once it holds the path.
    gchar* chosen = gtk_file_chooser_get_filename(chooser);
    const bool holds = FromFileName(chosen) == answer.text;
    g_free(chosen);
    return holds && PressNativeResponse(native, wxID_OK);
}
