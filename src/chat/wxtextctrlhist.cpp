/*
 * Gives a chat input line its history and word completion. The editing rules are free functions
 * that take text and state and return an InputLineEdit with the new text, the cursor, and whether
 * the text changed or the bell should ring. The control's key handler picks the function, applies
 * the result and rings. Sending a line records it and puts the history position back past the
 * newest entry.
 */
#include "chat/wxtextctrlhist.h"

#include <wx/arrstr.h>
#include <wx/utils.h>

#include "chat/textcompletiondatabase.h"
#include "core/settings.h"
#include "core/textmatch.h"

namespace {

// Brackets count as word characters, so a nick such as [AB]Bob is completed as one word.
bool IsWordChar(wxUniChar c)
{
    return wxIsalnum(c) || c == '_' || c == '[' || c == ']';
}

} // namespace

void RecordSentLine(InputHistory& history, const wxString& line)
{
    history.entries.push_back(line);
    // A position equal to the entry count stands for the line being typed. With a limit of 3, a
    // fourth line drops the oldest entry and the position returns to 3.
    history.position = static_cast<int>(history.entries.size());
    if (history.position > history.limit) {
        history.entries.erase(history.entries.begin());
        --history.position;
    }
}

InputLineEdit WalkHistory(InputHistory& history, bool up, const wxString& text)
{
    const int count = static_cast<int>(history.entries.size());
    // The unsent text is saved only on leaving the typing position, so edits to a recalled entry
    // are not kept. With entries a, b and "c" typed, up, up, down, down shows b, a, b, c.
    if (history.position == count)
        history.pending = text;
    InputLineEdit edit{text, static_cast<long>(text.length()), false, false};
    if (up) {
        if (history.position <= 0)
            return edit;
        --history.position;
        edit.text = history.entries[static_cast<size_t>(history.position)];
        edit.cursor = static_cast<long>(edit.text.length());
    } else if (history.position < count - 1) {
        ++history.position;
        edit.text = history.entries[static_cast<size_t>(history.position)];
        edit.cursor = 0;
    } else {
        history.position = count;
        edit.text = history.pending;
        edit.cursor = static_cast<long>(edit.text.length());
    }
    edit.changed = true;
    return edit;
}

InputLineEdit CompleteWord(const wxString& text, long cursor, const TextCompletionDatabase& database, int method)
{
    // Clamps the cursor into the text, so a negative or too large value cannot split outside it.
    const size_t split = std::min(static_cast<size_t>(std::max(cursor, 0L)), text.length());
    const wxString before = text.Left(split);
    const wxString after = text.Mid(split);
    size_t start = before.length();
    while (start > 0 && IsWordChar(before[start - 1]))
        --start;
    const wxString word = before.Mid(start);
    // An empty word would match every entry in the database, so it rings instead.
    if (word.empty())
        return InputLineEdit{before + after, static_cast<long>(before.length()), false, true};

    const wxString prefix = before.Left(start);
    const TextCompletionDatabase::HashMap_String_String candidates = database.GetMapping(word);
    wxString replacement = word;
    bool ring = true;
    if (candidates.size() == 1) {
        replacement = candidates.begin()->second;
        ring = false;
    } else if (candidates.size() > 1 && method == MatchNearest) {
        wxArrayString completions;
        for (const auto& candidate : candidates)
            completions.Add(candidate.second);
        const wxString closest = FindClosestMatch(completions, word);
        // A match shorter than the typed word is refused, which also covers an empty result; the
        // word then stays and the bell rings.
        if (closest.length() >= word.length()) {
            replacement = closest;
            ring = false;
        }
    }
    // With Bob as the sole candidate, "hi bo" and cursor 5 give prefix "hi ", the text "hi Bob"
    // and cursor 6. Text after the cursor is kept.
    const wxString result = prefix + replacement + after;
    return InputLineEdit{result, static_cast<long>(prefix.length() + replacement.length()), result != text, ring};
}

wxBEGIN_EVENT_TABLE(wxTextCtrlHist, wxTextCtrl)
    EVT_TEXT_ENTER(wxID_ANY, wxTextCtrlHist::OnSendMessage)
    EVT_KEY_DOWN(wxTextCtrlHist::OnChar)
wxEND_EVENT_TABLE()

wxTextCtrlHist::wxTextCtrlHist(TextCompletionDatabase& textcompletiondatabase, wxWindow* parent, wxWindowID id,
                               const wxString& value, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(parent, id, value, pos, size, wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB),
      m_database(textcompletiondatabase),
      m_bell([] { wxBell(); })
{
}

void wxTextCtrlHist::OnSendMessage(wxCommandEvent& event)
{
    RecordSentLine(m_history, GetLineText(0));
    // Lets the event travel on to other handlers after the line is recorded.
    event.Skip();
}

void wxTextCtrlHist::OnChar(wxKeyEvent& event)
{
    // Modifiers are not looked at: Shift+Tab completes as Tab does.
    const int key = event.GetKeyCode();
    InputLineEdit edit;
    switch (key) {
    case WXK_UP:
    case WXK_DOWN:
        edit = WalkHistory(m_history, key == WXK_UP, GetValue());
        if (edit.changed)
            SetValue(edit.text);
        break;
    case WXK_TAB:
        edit = CompleteWord(GetValue(), GetInsertionPoint(), m_database, settings().GetCompletionMethod());
        // Unlike SetValue, ChangeValue sends no text event.
        ChangeValue(edit.text);
        break;
    default:
        // Other keys must be passed on, or the control would not receive ordinary typing.
        event.Skip();
        return;
    }
    // Where the port's SetValue leaves the cursor varies; put it where the rules say.
    if (edit.changed || key == WXK_TAB)
        SetInsertionPoint(edit.cursor);
    if (edit.ring && m_bell)
        m_bell();
}
