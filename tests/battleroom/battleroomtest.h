#ifndef VX_TESTS_BATTLEROOM_BATTLEROOMTEST_H
#define VX_TESTS_BATTLEROOM_BATTLEROOMTEST_H

// The room tests' road: a lobby server of the test's own, the protocol client, the
// controller and the multiplayer page that builds the room; the room's controls found by
// their ids and pressed as a user presses them.

#include "battlelist/mainjoinbattletab.h"
#include "battleroom/battleroomlistctrl.h"
#include "battleroom/battleroomtab.h"
#include "chat/chatpanel.h"
#include "model/battle.h"
#include "net/server.h"
#include "net/statusencoding.h"
#include "support/eventloop.h"
#include "support/fakelobby/battleroomanswers.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/lobby/lobbychat.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>

#include <sstream>
#include <string>
#include <vector>

inline const std::string kMap = "Cinder Reach v2";
inline const std::string kGame = "Veldt Wars 3.1";

inline std::string StatusLine(const std::string& nick, const UserBattleStatus& status)
{
    return "CLIENTBATTLESTATUS " + nick + " " + std::to_string(PackBattleStatus(status)) + " " +
           std::to_string(PackColour(status.colour));
}

// The status a "MYBATTLESTATUS" or "ADDBOT <nick>" line carries.
inline UserBattleStatus SentStatus(const std::string& line, int skipped_words = 1)
{
    std::istringstream words(line);
    std::string word;
    for (int i = 0; i < skipped_words; ++i)
        words >> word;
    uint32_t packed = 0;
    uint32_t colour = 0;
    words >> packed >> colour;
    UserBattleStatus status = ParseBattleStatus(packed);
    status.colour = wxColour(colour & 255, (colour >> 8) & 255, (colour >> 16) & 255);
    return status;
}

// The room's own control with the id; the chat panel's controls and the player list share
// the numbers.
inline wxWindow* FindOwn(wxWindow& parent, int id)
{
    for (wxWindow* child : parent.GetChildren()) {
        if (dynamic_cast<ChatPanel*>(child) != nullptr || dynamic_cast<BattleroomListCtrl*>(child) != nullptr)
            continue;
        if (child->GetId() == id)
            return child;
        if (wxWindow* found = FindOwn(*child, id))
            return found;
    }
    return nullptr;
}

template <class T>
T& Control(BattleRoomTab& room, int id)
{
    auto* control = dynamic_cast<T*>(FindOwn(room, id));
    EXPECT_NE(control, nullptr) << id;
    return *control;
}

inline void Click(wxWindow& control, wxEventType type, int value = 0)
{
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(value);
    control.ProcessWindowEvent(event);
}

// Ticks "I'm ready" in a battle whose autohost starts once everyone is: the stand-in
// engine's record of the game (it may be done before a wait could see it run), its end,
// and the founder out of game again.
inline void ReadyForTheAutohostsGame(BattleRoomTab& room, TarnelRecord& record)
{
    wxCheckBox& ready = Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY);
    ready.SetValue(true);
    Click(ready, wxEVT_CHECKBOX, 1);
    ASSERT_TRUE(PumpUntil([&] { return ReadTarnelRecord(EngineRecordPath(), record); }, 15000));
    EXPECT_NE(record.bytes.find("[GAME]"), std::string::npos);
    ASSERT_TRUE(PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000));
    Battle& battle = room.GetBattle();
    ASSERT_TRUE(PumpUntil([&] { return !battle.GetFounder().GetStatus().in_game; }));
}

// The nicks of the player list's rows, in row order.
inline std::vector<wxString> RowNicks(BattleroomListCtrl& list)
{
    std::vector<wxString> nicks;
    for (long row = 0; row < list.GetItemCount(); ++row)
        nicks.push_back(list.GetItemText(row, BattleroomListCtrl::kColumnNick));
    return nicks;
}

class BattleRoomTest : public LobbyChatTest
{
protected:
    Server& Serv() { return ui().GetServer(); }
    MainJoinBattleTab& Join() { return ui().mw().GetJoinTab(); }
    BattleRoomTab& Room() { return Join().GetBattleRoomTab(); }

    Battle& JoinedBattle(const std::string& founder)
    {
        Battle& battle = LobbyChatTest::JoinedBattle(founder);
        ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
        return battle;
    }

    // The status the lobby echoes for the nick, as the server's own line.
    void Echo(const std::string& nick, const UserBattleStatus& status) { m_lobby.SendLine(StatusLine(nick, status)); }
};

// The same over a lobby that answers inside the room as a server does: the own status
// echoed, the host's force commands applied, bots added in the server's form.
class ServedRoomTest : public BattleRoomTest
{
protected:
    void SetUp() override
    {
        BattleRoomTest::SetUp();
        m_answers.Attach(m_lobby);
    }

    void TearDown() override
    {
        BattleRoomTest::TearDown();
        // Its thread answers through m_answers, which goes first.
        m_lobby.Stop();
    }

    BattleRoomAnswers m_answers;
};

#endif
