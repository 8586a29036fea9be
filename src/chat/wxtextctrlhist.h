#ifndef VX_CHAT_WXTEXTCTRLHIST_H
#define VX_CHAT_WXTEXTCTRLHIST_H

// The chat panel's input line: Enter records the line in the send history (Up and Down
// walk it) and passes the event on to the panel; Tab completes the word before the
// insertion point from the panel's completion database. The walk and the completion are
// plain functions over the line, so most of their rules need no window.

#include <wx/textctrl.h>

#include <functional>
#include <vector>

class TextCompletionDatabase;

// The lines sent from one input line, oldest first.
struct InputHistory {
    std::vector<wxString> entries;
    // The entry shown; entries.size() while the user types a new line.
    int position = 0;
    int limit = 32;
    // The line as it was when the user stepped into the history.
    wxString pending;
};

// What a key did to the line: the new text and cursor, whether the text changed and
// whether the bell is to ring.
struct InputLineEdit {
    wxString text;
    long cursor = 0;
    bool changed = false;
    bool ring = false;
};

enum CompletionMethod { MatchNearest = 1, MatchExact = 2 };

// Every Enter: empty lines and repeats are kept too; the oldest goes past the limit.
void RecordSentLine(InputHistory& history, const wxString& line);
// Up (older) or Down (newer) from the line's text. Up at the oldest entry changes nothing.
InputLineEdit WalkHistory(InputHistory& history, bool up, const wxString& text);
// Completes the word before the cursor; the text after it stays.
InputLineEdit CompleteWord(const wxString& text, long cursor, const TextCompletionDatabase& database, int method);

class wxTextCtrlHist : public wxTextCtrl
{
public:
    wxTextCtrlHist(TextCompletionDatabase& textcompletiondatabase, wxWindow* parent, wxWindowID id,
                   const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize);

    const std::vector<wxString>& GetHistory() const { return m_history.entries; }
    const InputHistory& GetHistoryState() const { return m_history; }
    // By default the system bell.
    void SetBell(std::function<void()> bell) { m_bell = std::move(bell); }

protected:
    void OnSendMessage(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    TextCompletionDatabase& m_database;
    InputHistory m_history;
    std::function<void()> m_bell;

    wxDECLARE_EVENT_TABLE();
};

#endif
