#ifndef VX_CHAT_WXTEXTCTRLHIST_H
#define VX_CHAT_WXTEXTCTRLHIST_H

// The chat panel's input line: Enter records the line in the send history (Up and Down
// walk it) and passes the event on to the panel; Tab completes the word before the
// insertion point from the panel's completion database.

#include <wx/textctrl.h>

#include <vector>

class TextCompletionDatabase;

class wxTextCtrlHist : public wxTextCtrl
{
public:
    wxTextCtrlHist(TextCompletionDatabase& textcompletiondatabase, wxWindow* parent, wxWindowID id,
                   const wxString& value = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = 0);

    const std::vector<wxString>& GetHistory() const { return m_history; }

    // Completes the word in front of the insertion point; false when nothing matched.
    bool CompleteWord();

protected:
    void OnSendMessage(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    TextCompletionDatabase& m_database;
    std::vector<wxString> m_history;
    // Position in the history while walking it; m_history.size() is the line being typed.
    size_t m_position = 0;
    wxString m_typed;

    wxDECLARE_EVENT_TABLE();
};

#endif
