/*
 * Reads what the chat views and lists show, and plays the server's side of the lobby protocol to
 * bring the client into a channel or battle. Each scenario logs in first, sends lines in the order
 * the client needs them, users before the battles that name them, and then waits for the window or
 * the client's own lines to show the effect.
 */
#include "ui/lobby/lobbychat.h"

#include "chat/chatpanel.h"
#include "battlelist/mainjoinbattletab.h"
#include "chat/nicklistctrl.h"
#include "model/battle.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/tokenzr.h>

// Cuts each line through its first ']': "[12:30] hi" becomes " hi", with the leading space kept. A
// line without ']' becomes an empty entry, and a panel without a view gives no lines.
std::vector<wxString> ViewLines(ChatPanel& panel)
{
    std::vector<wxString> lines;
    wxTextCtrl* view = panel.GetChatView();
    if (view == nullptr)
        return lines;
    for (const wxString& line : wxStringTokenize(view->GetValue(), "\n", wxTOKEN_RET_EMPTY_ALL))
        if (!line.empty())
            lines.push_back(line.AfterFirst(']'));
    return lines;
}

bool ShowsLine(ChatPanel& panel, const wxString& line)
{
    for (const wxString& shown : ViewLines(panel))
        if (shown == line)
            return true;
    return false;
}

std::optional<wxColour> LineColour(ChatPanel& panel, const wxString& text)
{
    wxTextCtrl* view = panel.GetChatView();
    const wxString value = view->GetValue();
    // The added newline ties the match to a line's end, so "hi" does not match "hi there". The
    // first match wins, and its colour is sampled at one position only.
    const int found = value.Find(text + "\n");
    if (found == wxNOT_FOUND)
        return std::nullopt;
    wxTextAttr style;
    if (!view->GetStyle(found + 1, style))
        return std::nullopt;
    return style.GetTextColour();
}

// Looks at direct children only. A list without items gives an empty string; "(no rows)" means
// that no list control was found.
wxString LastRow(wxDialog& box)
{
    for (wxWindow* child : box.GetChildren())
        if (auto* rows = dynamic_cast<wxListCtrl*>(child))
            return rows->GetItemCount() > 0 ? rows->GetItemText(rows->GetItemCount() - 1) : wxString();
    return "(no rows)";
}

// Leaves out pings, whose timing would make comparisons of the sent lines unpredictable.
std::vector<std::string> SentLines(const FakeLobbyServer& lobby)
{
    std::vector<std::string> lines;
    for (const std::string& line : lobby.LineTexts())
        if (line.rfind("PING", 0) != 0)
            lines.push_back(line);
    return lines;
}

std::optional<std::string> WaitForSent(const FakeLobbyServer& lobby, const std::string& prefix)
{
    const auto line = lobby.WaitForLineStartingWith(prefix);
    if (!line)
        return std::nullopt;
    return line->text;
}

ChatPanel& LobbyChatTest::JoinedChannel(const std::string& name)
{
    LogInAsAlice(m_lobby);
    m_lobby.SendLine("JOIN " + name);
    m_lobby.SendLine("CLIENTS " + name + " alice bob");
    ChatPanel* panel = nullptr;
    // EXPECT is used because ASSERT cannot return from a function with a result. Two rows mean
    // that both alice and bob from the CLIENTS line have arrived.
    EXPECT_TRUE(PumpUntil([&] {
        panel = ui().GetChannelChatPanel(name);
        return panel != nullptr && panel->GetNickList() != nullptr && panel->GetNickList()->GetItemCount() == 2;
    }));
    return *panel;
}

// Tabs separate the last fields because they contain spaces: the map "Cinder Reach v2", then "by
// bob" for founder bob, then "Veldt Wars 3.1".
std::string BattleOpenedLine(int id, const std::string& founder)
{
    return "BATTLEOPENED " + std::to_string(id) + " 0 0 " + founder + " 10.0.0.1 8452 8 0 0 12345 Cinder Reach v2\tby " +
           founder + "\tVeldt Wars 3.1";
}

Battle& LobbyChatTest::JoinedBattle(const std::string& founder)
{
    LogInAsAlice(m_lobby);
    // A founder other than alice or bob is announced before the battle line that names it.
    if (founder != "alice" && founder != "bob")
        m_lobby.SendLine("ADDUSER " + founder + " XX 1");
    m_lobby.SendLine(BattleOpenedLine(4, founder));
    m_lobby.SendLine("JOINBATTLE 4 1");
    // As founder, alice is already named by the battle line, so no separate join is sent for her.
    if (founder != "alice")
        m_lobby.SendLine("JOINEDBATTLE 4 alice");
    EXPECT_TRUE(PumpUntil([] { return ui().mw().GetJoinTab().GetCurrentBattle() != nullptr; }));
    return dynamic_cast<Battle&>(*ui().mw().GetJoinTab().GetCurrentBattle());
}

void LobbyChatTest::AskRelayHostedBattle()
{
    LogInAsAlice(m_lobby);
    Server& server = ui().GetServer();
    m_lobby.SendLine("ADDUSER Manager1 XX 1");
    m_lobby.SendLine("SAIDPRIVATE RelayHostManagerList managerlist Manager1");
    ASSERT_TRUE(PumpUntil([&] { return server.UserExists("Manager1"); }));
    // The wait above proves only that ADDUSER was handled; this gives the manager list sent after
    // it time to arrive.
    PumpFor(100);
    BattleOptions options;
    options.relay_hosted = true;
    options.map_name = "Cinder Reach v2";
    options.mod_name = "Veldt Wars 3.1";
    options.description = "relayed";
    server.HostBattle(options, "");
    ASSERT_TRUE(WaitForSent(m_lobby, "SAYPRIVATE Manager1 !spawn"));
    // The manager answers the spawn request with the host's name, so that user's battle 4 is the
    // one the client then asks to join. The join is left unanswered here.
    m_lobby.SendLine("SAIDPRIVATE Manager1 relaybot");
    m_lobby.SendLine("ADDUSER relaybot XX 1");
    m_lobby.SendLine(BattleOpenedLine(4, "relaybot"));
    ASSERT_TRUE(WaitForSent(m_lobby, "JOINBATTLE 4"));
}
