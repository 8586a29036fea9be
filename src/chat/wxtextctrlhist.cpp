#include "chat/wxtextctrlhist.h"

#include "chat/textcompletiondatabase.h"

namespace {
// Keeps the history of one input line bounded.
constexpr size_t kHistoryLength = 200;
} // namespace

wxBEGIN_EVENT_TABLE(wxTextCtrlHist, wxTextCtrl)
    EVT_TEXT_ENTER(wxID_ANY, wxTextCtrlHist::OnSendMessage)
    EVT_CHAR(wxTextCtrlHist::OnChar)
wxEND_EVENT_TABLE()

wxTextCtrlHist::wxTextCtrlHist(TextCompletionDatabase& textcompletiondatabase, wxWindow* parent, wxWindowID id,
                               const wxString& value, const wxPoint& pos, const wxSize& size, long style)
    : wxTextCtrl(parent, id, value, pos, size, style), m_database(textcompletiondatabase)
{
}

void wxTextCtrlHist::OnSendMessage(wxCommandEvent& event)
{
    const wxString line = GetValue();
    if (!line.empty() && (m_history.empty() || m_history.back() != line)) {
        m_history.push_back(line);
        if (m_history.size() > kHistoryLength)
            m_history.erase(m_history.begin());
    }
    m_position = m_history.size();
    m_typed.clear();
    event.Skip();
}

bool wxTextCtrlHist::CompleteWord()
{
    const long end = GetInsertionPoint();
    const wxString before = GetRange(0, end);
    long start = end;
    while (start > 0 && !wxIsspace(before[static_cast<size_t>(start - 1)]))
        --start;
    const wxString word = before.Mid(static_cast<size_t>(start));
    if (word.empty())
        return false;
    wxString completion = m_database.GetMapping(word);
    if (completion.empty()) {
        const std::vector<wxString> found = m_database.Complete(word);
        if (found.size() != 1)
            return false;
        completion = found.front();
    }
    Replace(start, end, completion);
    SetInsertionPoint(start + static_cast<long>(completion.length()));
    return true;
}

void wxTextCtrlHist::OnChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_TAB:
        CompleteWord();
        return;
    case WXK_UP:
        if (m_position > 0) {
            if (m_position == m_history.size())
                m_typed = GetValue();
            --m_position;
            ChangeValue(m_history[m_position]);
            SetInsertionPointEnd();
        }
        return;
    case WXK_DOWN:
        if (m_position < m_history.size()) {
            ++m_position;
            ChangeValue(m_position == m_history.size() ? m_typed : m_history[m_position]);
            SetInsertionPointEnd();
        }
        return;
    default:
        event.Skip();
    }
}
