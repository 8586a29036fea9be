// What a chat panel shows: lines with their colours and fonts, highlighting, attention
// and the notebook tab's icon.
#include "chat/chatpanel.h"

#include <wx/app.h>
#include <wx/aui/auibook.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

#include "chat/chathighlight.h"
#include "chat/chatlog.h"
#include "chat/nicklistctrl.h"
#include "core/settings.h"
#include "model/channel.h"
#include "model/user.h"
#include "ui/mainwindow.h"
#include "ui/sound.h"
#include "ui/ui.h"

namespace {

// The join/leave display key of every battle panel.
const char* const kBattleDisplayKey = "game/battle";

// Works on a copy of the view's font, so the size and weight carry over to the line while the
// view's own font stays as it is.
wxFont FixedFont(const wxTextCtrl& view)
{
    wxFont font = view.GetFont();
    font.SetFamily(wxFONTFAMILY_MODERN);
    return font;
}

} // namespace

// New lines enter here: the line is made at once, then shown or queued, and the message is logged.
// Because MakeChatLine runs before the queue, a held line keeps the stamp, colour and font it got
// on arrival. A panel without a text view drops the message and logs nothing.
void ChatPanel::OutputLine(const wxString& message, const wxColour& colour, const wxFont& font)
{
    if (m_chatlog_text == nullptr)
        return;
    const ChatLine line = MakeChatLine(message, colour, font);
    if (m_disable_append)
        m_queued_lines.push_back(line);
    else
        AppendLine(line);
    // Logged even while appending is paused, and as the bare message, without the stamp of the
    // shown line.
    if (m_chat_log != nullptr)
        m_chat_log->AddMessage(message);
}

// Needs a text view; OutputLine checks for one before a line can be shown or queued. Freeze and
// Thaw must stay paired: an early return between them would leave the view frozen.
void ChatPanel::AppendLine(const ChatLine& line)
{
    m_chatlog_text->Freeze();
    // A default style applies only to text appended after it, so the stamp and the text each need
    // their own call first.
    m_chatlog_text->SetDefaultStyle(line.stamp_style);
    m_chatlog_text->AppendText(line.stamp);
    m_chatlog_text->SetDefaultStyle(line.text_style);
    m_chatlog_text->AppendText(line.text + "\n");

    // The toolkit counts the empty line after the last line end as one.
    int lines = m_chatlog_text->GetNumberOfLines();
    // With "a" and "b" shown the control reports 3 lines, the last one empty. The count becomes 2,
    // so the empty line is not held against the history limit.
    if (lines > 0 && m_chatlog_text->GetLineLength(lines - 1) == 0)
        --lines;
    const int removable = ChatLinesToTrim(settings().GetChatHistoryLenght(), lines);
    long end = 0;
    // GetLineLength leaves out the line end, hence the + 1. Two lines of 5 and 7 characters give
    // end = 6 + 8 = 14, and the third line then starts the text.
    for (int i = 0; i < removable; ++i)
        end += m_chatlog_text->GetLineLength(i) + 1;
    if (end > 0)
        m_chatlog_text->Remove(0, end);

    m_chatlog_text->ScrollLines(10);
    // The last position is asked for after the removal, since trimming shifts the positions.
    m_chatlog_text->ShowPosition(m_chatlog_text->GetLastPosition());
    m_chatlog_text->Thaw();
}

// Checking the menu item holds new lines back; unchecking it shows the held ones in the order they
// came. A missing item counts as unchecked.
void ChatPanel::OnToggleAppending(wxCommandEvent&)
{
    m_disable_append = m_append_item != nullptr && m_append_item->IsChecked();
    if (m_disable_append)
        return;
    // Goes to AppendLine directly: OutputLine has logged these lines already and would log them a
    // second time.
    for (const ChatLine& line : m_queued_lines)
        AppendLine(line);
    m_queued_lines.clear();
}

bool ChatPanel::ContainsWordToHighlight(const wxString& message) const
{
    return ContainsHighlightWord(message, settings().GetHighlightedWords());
}

// Gathers the panel's state and the settings into a SaidInput, lets DecideSaid choose the line,
// colour, icon and attention, and then carries the choice out.
void ChatPanel::Said(const wxString& who, const wxString& message)
{
    SaidInput in;
    in.who = who;
    in.message = message;
    in.me = GetMe().GetNick();
    in.private_panel = m_kind == PanelKindPrivate;
    in.highlight_words = settings().GetHighlightedWords();
    in.attention_on_highlight = settings().GetReqAttOnHighlight();
    const SaidLine said = DecideSaid(in);

    if (said.raises_icon)
        SetIconHighlight(HighlightMessage);
    // A SaidColour value without a case below would leave this an invalid wxColour.
    wxColour colour;
    switch (said.colour) {
    case SaidColour::Own: colour = settings().GetChatColourMine(); break;
    case SaidColour::Highlight: colour = settings().GetChatColourHighlight(); break;
    case SaidColour::Normal: colour = settings().GetChatColourNormal(); break;
    }
    OutputLine(said.line, colour, settings().GetChatFont());

    if (!said.attention)
        return;
    if (m_ui.IsMainWindowCreated())
        m_ui.mw().RequestUserAttention(wxUSER_ATTENTION_INFO);
    // Without an application object the program counts as inactive.
    const bool app_active = wxTheApp != nullptr && wxTheApp->IsActive();
    if (PlaysNotifySound(settings().GetChatPMSound(), m_ui.GetActiveChatPanel() == this, app_active))
        sound().PlayNotifySound();
}

// DidAction("bob", "waves") shows " * bob waves". The line does not pass through DecideSaid, so it
// gets the action colour whoever acts, and asks for no attention.
void ChatPanel::DidAction(const wxString& who, const wxString& action)
{
    SetIconHighlight(HighlightMessage);
    OutputLine(" * " + who + " " + action, settings().GetChatColourAction(), settings().GetChatFont());
}

void ChatPanel::Motd(const wxString& message)
{
    SetIconHighlight(HighlightMessage);
    OutputLine(" ** motd ** " + message, settings().GetChatColourServer(), FixedFont(*m_chatlog_text));
}

void ChatPanel::StatusMessage(const wxString& message)
{
    // This check cannot be left to OutputLine: the view is dereferenced for FixedFont before that
    // call begins.
    if (m_chatlog_text == nullptr) {
        wxLogMessage("m_chatlog_text is NULL");
        return;
    }
    // On panels of other kinds the line is shown without touching the icon.
    if (m_kind == PanelKindServer)
        SetIconHighlight(HighlightImportant);
    OutputLine(" ** Server ** " + message, settings().GetChatColourServer(), FixedFont(*m_chatlog_text));
}

void ChatPanel::ClientMessage(const wxString& message)
{
    if (m_chatlog_text == nullptr)
        return;
    OutputLine(" ** " + message, settings().GetChatColourClient(), FixedFont(*m_chatlog_text));
}

void ChatPanel::UnknownCommand(const wxString& command, const wxString& params)
{
    if (m_chatlog_text == nullptr)
        return;
    SetIconHighlight(HighlightImportant);
    OutputLine(_(" !! Command: \"") + command + _("\" params: \"") + params + "\".",
               settings().GetChatColourError(), FixedFont(*m_chatlog_text));
}

void ChatPanel::SetTopic(const wxString& who, const wxString& message)
{
    if (m_chatlog_text == nullptr)
        return;
    const wxColour colour = settings().GetChatColourServer();
    const wxFont font = FixedFont(*m_chatlog_text);
    SetIconHighlight(HighlightMessage);
    OutputLine(_(" ** Channel topic:"), colour, font);
    // wxTOKEN_STRTOK returns no empty tokens: "a\n\nb" gives two lines, and an empty topic leaves
    // just the heading and the setter.
    wxStringTokenizer pieces(message, "\n", wxTOKEN_STRTOK);
    while (pieces.HasMoreTokens()) {
        wxString piece = pieces.GetNextToken();
        piece.Trim(true).Trim(false);
        OutputLine(" " + piece, colour, font);
    }
    OutputLine(_(" ** Set by ") + who, colour, font);
}

// A private panel gets an empty string, which shows nowhere: Joined and Parted print no line for
// that kind.
wxString ChatPanel::GetChatTypeStr() const
{
    switch (m_kind) {
    case PanelKindChannel: return _("channel");
    case PanelKindServer: return _("server");
    case PanelKindBattle: return _("battle");
    case PanelKindPrivate: break;
    }
    return wxString();
}

// The display setting decides only whether the line is printed; the nick list and the name
// completion are kept up to date either way. In a battle a join does not raise the icon.
void ChatPanel::Joined(User& who)
{
    const wxString line = " ** " + who.GetNick() + _(" joined the ") + GetChatTypeStr() + ".";
    if (m_kind == PanelKindChannel) {
        if (m_channel != nullptr && settings().GetDisplayJoinLeave(m_channel->GetName())) {
            SetIconHighlight(HighlightJoinLeave);
            OutputLine(line, settings().GetChatColourJoinPart(), settings().GetChatFont());
        }
        if (m_nick_list != nullptr)
            m_nick_list->AddUser(who);
    } else if (m_kind == PanelKindBattle) {
        if (settings().GetDisplayJoinLeave(kBattleDisplayKey))
            OutputLine(line, settings().GetChatColourJoinPart(), settings().GetChatFont());
    }
    m_completion.Insert_Mapping(who.GetNick(), who.GetNick());
}

void ChatPanel::Parted(User& who, const wxString& message)
{
    const wxString line =
        " ** " + who.GetNick() + _(" left the ") + GetChatTypeStr() + "( " + message + " ).";
    if (m_kind == PanelKindChannel) {
        if (m_channel == nullptr)
            return;
        // Compared by address: the channel's own User object means that we are the one who left.
        // The links are cut on both sides, from channel to panel and from panel to channel, and no
        // line is printed.
        if (&who == &m_channel->GetMe()) {
            m_channel->uidata.panel = nullptr;
            SetChannel(nullptr);
            return;
        }
        if (settings().GetDisplayJoinLeave(m_channel->GetName())) {
            SetIconHighlight(HighlightJoinLeave);
            OutputLine(line, settings().GetChatColourJoinPart(), settings().GetChatFont());
        }
        if (m_nick_list != nullptr)
            m_nick_list->RemoveUser(who);
    } else if (m_kind == PanelKindBattle) {
        if (settings().GetDisplayJoinLeave(kBattleDisplayKey))
            OutputLine(line, settings().GetChatColourJoinPart(), settings().GetChatFont());
    }
    m_completion.Delete_Mapping(who.GetNick());
}

// Does the bookkeeping for a user in the channel without printing a line or raising the icon,
// unlike Joined.
void ChatPanel::OnChannelJoin(User& who)
{
    if (m_has_nick_list && m_nick_list != nullptr)
        m_nick_list->AddUser(who);
    m_completion.Insert_Mapping(who.GetNick(), who.GetNick());
}

void ChatPanel::UserStatusUpdated(User& who)
{
    if (m_has_nick_list && m_nick_list != nullptr)
        m_nick_list->UserUpdated(who);
}

void ChatPanel::OnUserConnected()
{
    SetIconHighlight(HighlightJoinLeave);
    OutputLine(_(" ** User just got online."), settings().GetChatColourJoinPart(), settings().GetChatFont());
}

void ChatPanel::OnUserDisconnected()
{
    SetIconHighlight(HighlightJoinLeave);
    OutputLine(_(" ** User is now offline."), settings().GetChatColourJoinPart(), settings().GetChatFont());
}

// The panel in front is not marked, as its lines are already in view. MainChatTab::LowerIcon takes
// the mark away again when the page is selected.
void ChatPanel::SetIconHighlight(HighlightKind highlight)
{
    if (m_notebook == nullptr || m_ui.GetActiveChatPanel() == this)
        return;
    const int page = m_notebook->GetPageIndex(this);
    // Not (yet) a page: nothing to raise.
    if (page == wxNOT_FOUND)
        return;
    const int raised = RaisedIconIndex(m_kind, highlight, m_icon_index);
    if (raised == m_icon_index)
        return;
    // Stored even when the list holds no such picture, because the next call and LowerIcon both
    // start from this index.
    m_icon_index = raised;
    if (m_icon_list != nullptr && m_icon_index < m_icon_list->GetImageCount())
        m_notebook->SetPageBitmap(static_cast<size_t>(page), m_icon_list->GetBitmap(m_icon_index));
}
