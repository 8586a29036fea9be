// The player list's context menu over an online battle through the real road: the
// battle joined or hosted on a lobby server of the test's own, the list showing its
// members; the menu prepared for a row as a right click prepares it, its entries chosen,
// and the lines the client sends read back.
#include "battleroom/battleroomlistctrl.h"

#include "battlelist/mainjoinbattletab.h"
#include "model/battle.h"
#include "net/server.h"
#include "net/socket.h"
#include "net/statusencoding.h"
#include "chat/usermenu.h"
#include "options/useractions.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbychat.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives the player list's context menu inside a joined or hosted battle and checks it by the
// lines that reach the test's own lobby server. InBattle has to come first: it sets up the battle,
// the groups and the list in its own frame. A test then calls PrepareMenu for a row, Choose for an
// entry and Sent for the resulting lines. Sent empties the server's record, so each call covers
// only what happened since the one before. A test that plays both host and guest must destroy the
// frame, null m_frame and disconnect before it calls InBattle again.
class PlayerMenuTest : public LobbyChatTest
{
protected:
    // The list refers to the battle and to ui(), so its frame goes before the base class tears
    // down. The frame is null when a test has already destroyed it. The groups live in the shared
    // useractions(), where they would otherwise carry over into later tests.
    void TearDown() override
    {
        if (m_frame != nullptr)
            m_frame->Destroy();
        for (const char* group : {"friends", "pals"})
            useractions().DeleteGroup(group);
        LobbyChatTest::TearDown();
    }

    // In battle 4 with carol, bob (in the group "friends") and alice's bot "botty"; the
    // founder is alice (hosting) or carol. The list shows the four of them.
    Battle& InBattle(bool host)
    {
        // carol has to be announced with ADDUSER before JOINEDBATTLE can name her, and the battle
        // has to be opened under alice's name before OPENBATTLE confirms it as hers. bob needs no
        // such line, as the login already makes him known.
        if (host) {
            LogInAsAlice(m_lobby);
            m_lobby.SendLine("ADDUSER carol XX 1");
            m_lobby.SendLine(BattleOpenedLine(4, "alice"));
            m_lobby.SendLine("OPENBATTLE 4");
            m_lobby.SendLine("JOINEDBATTLE 4 carol");
        } else {
            JoinedBattle("carol");
        }
        EXPECT_TRUE(PumpUntil([] { return ui().mw().GetJoinTab().GetCurrentBattle() != nullptr; }));
        // The cast to a reference throws if the room holds some other kind of battle, so a wrong
        // setup stops here.
        Battle& battle = dynamic_cast<Battle&>(*ui().mw().GetJoinTab().GetCurrentBattle());
        ui().GetServer().GetSocket()->SetSendRateLimit(0);
        m_lobby.SendLine("JOINEDBATTLE 4 bob");
        UserBattleStatus bot;
        // The bot starts on a team other than the one the tests choose for it, so picking team 2
        // is a real change.
        bot.team = 3;
        bot.ai_library = "Halberd";
        // The status travels as one packed decimal number. StatusOf below undoes the same packing
        // for the lines the client sends.
        m_lobby.SendLine("ADDBOT 4 botty alice " + std::to_string(PackBattleStatus(bot)) + " 255 Halberd|0.6");
        // Both members must have arrived before the list is filled, because the rows are looked up
        // in the battle by nick.
        EXPECT_TRUE(PumpUntil([&] { return battle.UserExists("botty") && battle.UserExists("bob"); }));
        useractions().AddGroup("friends");
        useractions().AddUserToGroup("friends", "bob");

        m_frame = new wxFrame(&ui().mw(), wxID_ANY, "players", wxDefaultPosition, wxSize(900, 300));
        // The list is a child of the frame and goes with it, so m_list must not be used after
        // m_frame is destroyed until InBattle makes a new one.
        m_list = new BattleroomListCtrl(m_frame, &battle, &ui(), false);
        for (const char* nick : {"alice", "carol", "bob", "botty"})
            m_list->AddUser(battle.GetUser(nick));
        m_frame->Show();
        Sent();  // what joining sent
        return battle;
    }

    // Finds the row by nick each time instead of assuming that rows stay in the order they were
    // added. Gives -1 when the user has no row.
    long Row(const wxString& nick)
    {
        for (long row = 0; row < m_list->GetItemCount(); ++row)
            if (m_list->GetRowUser(row)->GetNick() == nick)
                return row;
        return -1;
    }

    // Works in two steps, as wxMenu finds an id for a label and an item for an id.
    wxMenuItem& Item(const wxString& label)
    {
        wxMenu& menu = *m_list->GetPlayerMenu();
        wxMenuItem* item = menu.FindItem(menu.FindItem(label));
        EXPECT_NE(item, nullptr) << label;
        return *item;
    }

    // The entry chosen as the toolkit delivers it: a check entry toggled first.
    void Choose(int id)
    {
        wxMenuItem* item = m_list->GetPlayerMenu()->FindItem(id);
        ASSERT_NE(item, nullptr) << id;
        if (item->IsCheckable())
            item->Check(!item->IsChecked());
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_list->GetPlayerMenu());
        // The event carries 1 only for a check entry that is now ticked. For alice, who is not a
        // spectator, choosing Spectator ticks it and sends 1, and every plain entry sends 0.
        event.SetInt(item->IsCheckable() && item->IsChecked() ? 1 : 0);
        m_list->ProcessWindowEvent(event);
    }

    // The lines sent since the last clear: a marker line sent after them arrives last.
    std::vector<std::string> Sent()
    {
        ui().GetServer().SendRaw("MARK");
        // Once the marker has arrived, everything sent before it on the same connection has
        // arrived too. An empty result therefore means that nothing was sent, not that it is still
        // on its way.
        EXPECT_TRUE(m_lobby.WaitForLineStartingWith("MARK"));
        std::vector<std::string> lines;
        for (const std::string& line : SentLines(m_lobby))
            if (line != "MARK")
                lines.push_back(line);
        m_lobby.ClearReceived();
        return lines;
    }

    wxFrame* m_frame = nullptr;
    BattleroomListCtrl* m_list = nullptr;
};

// The expected state of the entries for one user, filled by position in the table below, so the
// order of the fields matters. The last three are the group entries.
struct States
{
    bool spec_enabled, spec_ticked, ring, kick, add, create, remove;
};

// Alice is a guest here and carol the founder. A bot can only be kicked, the own row can be
// neither kicked nor grouped, a grouped player can only be taken out of his group, and an
// ungrouped one can be added to a group or get a new one.
TEST_F(PlayerMenuTest, ARightClickSetsTheEntriesForABotTheOwnRowAGroupedAndAnUngroupedPlayer)
{
    Battle& battle = InBattle(false);
    // Makes carol the one case where the Spectator entry must come up ticked.
    battle.GetUser("carol").GetBattleStatus().spectator = true;
    const struct
    {
        const char* nick;
        States states;
    } cases[] = {
        {"botty", {false, false, false, true, false, false, false}},
        {"alice", {true, false, true, false, false, false, false}},
        {"bob", {true, false, true, true, false, false, true}},
        {"carol", {true, true, true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        // The same menu is set up anew for each row, so the order of the cases also catches
        // leftovers: Spectator, disabled for botty, has to be enabled again for alice.
        ASSERT_TRUE(m_list->PrepareMenu(Row(c.nick)));
        EXPECT_EQ(m_list->GetMenuUser(), &battle.GetUser(c.nick));
        EXPECT_EQ(Item("Spectator").IsEnabled(), c.states.spec_enabled) << c.nick;
        EXPECT_EQ(Item("Spectator").IsChecked(), c.states.spec_ticked) << c.nick;
        EXPECT_EQ(Item("Ring").IsEnabled(), c.states.ring) << c.nick;
        EXPECT_EQ(Item("Kick").IsEnabled(), c.states.kick) << c.nick;
        EXPECT_EQ(Item("Add to group...").IsEnabled(), c.states.add) << c.nick;
        EXPECT_EQ(Item("Create new group...").IsEnabled(), c.states.create) << c.nick;
        EXPECT_EQ(Item("Remove from group").IsEnabled(), c.states.remove) << c.nick;
        // These entries stay enabled even for a guest and for other players' rows. What choosing
        // them sends is decided later and covered by the next test.
        for (const char* always : {"Team", "Ally", "Side", "Set color", "Set Resource Bonus"})
            EXPECT_TRUE(Item(always).IsEnabled()) << always << " " << c.nick;
    }
    // The game's sides, in order; the numbers 1 to 16.
    EXPECT_EQ(m_list->GetPlayerMenu()->FindItem(BattleroomListCtrl::ID_SIDE_FIRST)->GetItemLabelText(), "Meridian");
    // Entry ids run on from the first one by index, while the numbers shown count from 1, so the
    // team entry at offset 15 reads "16".
    EXPECT_EQ(m_list->GetPlayerMenu()->FindItem(BattleroomListCtrl::ID_SIDE_FIRST + 1)->GetItemLabelText(), "Ashfall");
    EXPECT_EQ(m_list->GetPlayerMenu()->FindItem(BattleroomListCtrl::ID_TEAM_FIRST + 15)->GetItemLabelText(), "16");
    EXPECT_EQ(m_list->GetPlayerMenu()->FindItem(BattleroomListCtrl::ID_ALLY_FIRST)->GetItemLabelText(), "1");
    // A read-only list has no menu.
    BattleroomListCtrl readonly(m_frame, &battle, &ui(), true);
    EXPECT_EQ(readonly.GetPlayerMenu(), nullptr);
    EXPECT_FALSE(readonly.PrepareMenu(0));
}

// The status a MYBATTLESTATUS or UPDATEBOT line carries.
UserBattleStatus StatusOf(const std::string& line)
{
    std::istringstream words(line);
    std::string word;
    words >> word;
    // UPDATEBOT names the bot before the status and MYBATTLESTATUS does not, so one more word is
    // skipped for it.
    if (word == "UPDATEBOT")
        words >> word;
    uint32_t packed = 0;
    words >> packed;
    return ParseBattleStatus(packed);
}

// For another player the host sends a command, while a guest can only put a suggestion into the
// battle chat. The own user and the own bot are changed directly in both roles. An empty expected
// line means that nothing may be sent, as for carol's side, which not even the host can set.
TEST_F(PlayerMenuTest, EachEntrySendsWhatTheHostOrAGuestMaySendForAPlayerTheOwnUserAndABot)
{
    using Check = std::function<bool(const UserBattleStatus&)>;
    struct Case
    {
        const char* nick;
        int id;
        std::string host;   // the line as host; for the own user and the bot its first words
        std::string guest;  // the line as guest
        Check status;       // the status an own or bot line carries
    };
    const Check team2 = [](const UserBattleStatus& s) { return s.team == 2; };
    const Check ally5 = [](const UserBattleStatus& s) { return s.ally == 5; };
    const Check side1 = [](const UserBattleStatus& s) { return s.side == 1; };
    const Check spectating = [](const UserBattleStatus& s) { return s.spectator; };
    // The offset added to the first id is the value counted from 0. Offset 2 goes out as
    // "FORCETEAMNO carol 2", but the guest's sentence names the team as shown on screen, "#3".
    const Case cases[] = {
        {"carol", BattleroomListCtrl::ID_TEAM_FIRST + 2, "FORCETEAMNO carol 2",
         "SAYBATTLEEX suggests that carol changes to team #3.", {}},
        {"alice", BattleroomListCtrl::ID_TEAM_FIRST + 2, "MYBATTLESTATUS", "MYBATTLESTATUS", team2},
        {"botty", BattleroomListCtrl::ID_TEAM_FIRST + 2, "UPDATEBOT botty", "UPDATEBOT botty", team2},
        {"carol", BattleroomListCtrl::ID_ALLY_FIRST + 5, "FORCEALLYNO carol 5",
         "SAYBATTLEEX suggests that carol changes to ally #6.", {}},
        {"botty", BattleroomListCtrl::ID_ALLY_FIRST + 5, "UPDATEBOT botty", "UPDATEBOT botty", ally5},
        {"carol", BattleroomListCtrl::ID_SIDE_FIRST + 1, "", "", {}},
        {"alice", BattleroomListCtrl::ID_SIDE_FIRST + 1, "MYBATTLESTATUS", "MYBATTLESTATUS", side1},
        {"botty", BattleroomListCtrl::ID_SIDE_FIRST + 1, "UPDATEBOT botty", "UPDATEBOT botty", side1},
        {"carol", BattleroomListCtrl::ID_SPEC, "FORCESPECTATORMODE carol",
         "SAYBATTLEEX suggests that carol becomes a spectator.", {}},
        {"alice", BattleroomListCtrl::ID_SPEC, "MYBATTLESTATUS", "MYBATTLESTATUS", spectating},
        {"carol", BattleroomListCtrl::ID_KICK, "KICKFROMBATTLE carol", "SAYBATTLEEX thinks carol should leave.", {}},
        {"botty", BattleroomListCtrl::ID_KICK, "REMOVEBOT botty", "REMOVEBOT botty", {}},
        {"carol", BattleroomListCtrl::ID_RING, "RING carol", "RING carol", {}},
        {"alice", BattleroomListCtrl::ID_RING, "RING alice", "RING alice", {}},
    };
    for (bool host : {true, false}) {
        InBattle(host);
        // The cases of one round share a battle, so earlier choices may still be in the status of
        // alice or the bot. Each check therefore looks only at the field its own entry sets.
        for (const Case& c : cases) {
            ASSERT_TRUE(m_list->PrepareMenu(Row(c.nick)));
            Choose(c.id);
            const std::vector<std::string> sent = Sent();
            const std::string& expected = host ? c.host : c.guest;
            const std::string where = std::string(c.nick) + " " + std::to_string(c.id) + (host ? " host" : " guest");
            if (expected.empty()) {
                EXPECT_TRUE(sent.empty()) << where;
                continue;
            }
            // Exactly one line must go out, so a command followed by a second update also fails.
            // The message tests the size before it reads either element.
            ASSERT_EQ(sent.size(), 1u) << where << ": " << (sent.empty() ? "" : sent[0]) << " / " << (sent.size() > 1 ? sent[1] : "");
            // Status lines are compared by their first words and then unpacked, because the packed
            // number also holds fields the case does not care about. Lines without a check must
            // match in full.
            if (c.status) {
                EXPECT_EQ(sent[0].rfind(expected, 0), 0u) << where << ": " << sent[0];
                EXPECT_TRUE(c.status(StatusOf(sent[0]))) << where << ": " << sent[0];
            } else {
                EXPECT_EQ(sent[0], expected) << where;
            }
        }
        // Clears the way for the guest round: the list goes before its battle does, the null keeps
        // TearDown from destroying the frame twice, and clearing the record drops what this round
        // left behind.
        m_frame->Destroy();
        m_frame = nullptr;
        ui().Disconnect();
        m_lobby.ClearReceived();
    }
}

TEST_F(PlayerMenuTest, TheBonusOpensAtTheHandicapAndACancelledColourOrBonusSendsNothing)
{
    struct Case
    {
        int button;
        int value;
        std::string host;
        std::string guest;
    };
    // A bonus of 0 confirmed with OK is a real choice and is sent, while the same 0 with Cancel
    // sends nothing. Cancelling must therefore not be read as a bonus of 0.
    const Case cases[] = {
        {wxID_CANCEL, 0, "", ""},
        {wxID_OK, 0, "HANDICAP carol 0", "SAYBATTLEEX thinks carol should get a 0% resource bonus"},
        {wxID_OK, 100, "HANDICAP carol 100", "SAYBATTLEEX thinks carol should get a 100% resource bonus"},
    };
    for (bool host : {true, false}) {
        Battle& battle = InBattle(host);
        // Set once for all three cases. The dialog opens at 35 each time, so sending a bonus for
        // carol does not change her status on this side.
        battle.GetUser("carol").GetBattleStatus().handicap = 35;
        for (const Case& c : cases) {
            ASSERT_TRUE(m_list->PrepareMenu(Row("carol")));
            DialogAnswerer answer;
            // Has to be set up before Choose, which returns only after the dialog has closed. The
            // callback works on the open dialog before the button is pressed, so the value it
            // enters is the one confirmed.
            answer.Press(c.button, [&](wxDialog& shown) {
                for (wxWindow* child : shown.GetChildren())
                    if (auto* number = dynamic_cast<wxSpinCtrl*>(child)) {
                        EXPECT_EQ(number->GetValue(), 35);
                        EXPECT_EQ(number->GetMin(), 0);
                        EXPECT_EQ(number->GetMax(), 100);
                        number->SetValue(c.value);
                    }
                if (host && c.value == 100)
                    SaveScreenshot(&shown, "battleroomlistctrl_bonus");
            });
            Choose(BattleroomListCtrl::ID_HANDICAP);
            // Proves that the dialog really appeared. Without this, the cancelled case would also
            // pass if the entry did nothing at all.
            EXPECT_TRUE(answer.Done());
            const std::vector<std::string> sent = Sent();
            const std::string& expected = host ? c.host : c.guest;
            if (expected.empty())
                EXPECT_TRUE(sent.empty());
            else
                EXPECT_EQ(sent, std::vector<std::string>{expected});
        }
        // The bot's bonus is its own update.
        ASSERT_TRUE(m_list->PrepareMenu(Row("botty")));
        {
            DialogAnswerer answer;
            // OK is pressed without touching the value, and the bot's update is still sent.
            answer.Press(wxID_OK);
            Choose(BattleroomListCtrl::ID_HANDICAP);
        }
        const std::vector<std::string> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].rfind("UPDATEBOT botty", 0), 0u);

        // A cancelled colour chooser sends nothing.
        ASSERT_TRUE(m_list->PrepareMenu(Row("carol")));
        {
            DialogAnswerer answer;
            answer.Press(wxID_CANCEL);
            Choose(BattleroomListCtrl::ID_COLOUR);
            EXPECT_TRUE(answer.Done());
        }
        EXPECT_TRUE(Sent().empty());
        m_frame->Destroy();
        m_frame = nullptr;
        ui().Disconnect();
        m_lobby.ClearReceived();
    }
}

// Alice is the host here, so with a user behind the menu these entries would send real commands or
// open dialogs.
TEST_F(PlayerMenuTest, AUserWhoLeftWhileTheMenuWasOpenMakesEveryEntryDoNothing)
{
    Battle& battle = InBattle(true);
    ASSERT_TRUE(m_list->PrepareMenu(Row("carol")));
    // The room takes his row away as he leaves.
    m_list->RemoveUser(battle.GetUser("carol"));
    // carol is still in the battle. Removing her row alone is enough for the list to forget the
    // menu's user, and this null is what the entries have to cope with.
    EXPECT_EQ(m_list->GetMenuUser(), nullptr);
    DialogAnswerer none;  // no entry opens a dialog
    for (int id : std::initializer_list<int>{BattleroomListCtrl::ID_TEAM_FIRST, BattleroomListCtrl::ID_ALLY_FIRST + 1,
                   BattleroomListCtrl::ID_SIDE_FIRST, BattleroomListCtrl::ID_COLOUR, BattleroomListCtrl::ID_HANDICAP,
                   BattleroomListCtrl::ID_SPEC, BattleroomListCtrl::ID_KICK, BattleroomListCtrl::ID_RING,
                   VX_GENERIC::kUserMenuCreateGroupId, VX_GENERIC::kUserMenuRemoveFromGroupId})
        Choose(id);
    // Counts the dialogs that came up, which covers the colour, bonus and new group entries. The
    // sent lines below are then read once for the whole loop.
    EXPECT_EQ(none.Answered(), 0);
    EXPECT_EQ(Sent(), std::vector<std::string>{});
    EXPECT_FALSE(useractions().IsKnownUser("carol", false));
}

// Works as a guest with carol, who is in no group yet, so the entries for adding her are
// available.
TEST_F(PlayerMenuTest, CreateNewGroupAddsTheMenusUserAndOpensTheGroupPageButAnEmptyNameCreatesNothing)
{
    InBattle(false);
    ASSERT_TRUE(m_list->PrepareMenu(Row("carol")));
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& shown) {
            EXPECT_EQ(shown.GetTitle(), "Enter name");
            // The cast to a reference throws if a different dialog came up, so the empty name
            // cannot end up somewhere else.
            dynamic_cast<wxTextEntryDialog&>(shown).SetValue("");
        });
        Choose(VX_GENERIC::kUserMenuCreateGroupId);
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_FALSE(useractions().IsKnownUser("carol", false));
    // Looks for a group with an empty name as well, since the check on carol alone would miss one
    // created without a member.
    EXPECT_EQ(useractions().GetGroupNames().Index(""), wxNOT_FOUND);

    // The selected row is another one: the group is for the menu's user.
    m_list->SetItemState(Row("bob"), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [](wxDialog& shown) { dynamic_cast<wxTextEntryDialog&>(shown).SetValue("pals"); });
        Choose(VX_GENERIC::kUserMenuCreateGroupId);
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_TRUE(useractions().IsKnownUser("carol", false));
    EXPECT_NE(useractions().GetGroupNames().Index("pals"), wxNOT_FOUND);
    // Creating a group also turns the main window to its options page.
    EXPECT_EQ(ui().mw().GetNotebook().GetSelection(), MainWindow::PAGE_OPTIONS);

    // And out of it again; then into a listed group by its entry.
    ASSERT_TRUE(m_list->PrepareMenu(Row("carol")));
    // The menu was prepared again just before this, because carol now belongs to a group and the
    // group entries have to follow that.
    Choose(VX_GENERIC::kUserMenuRemoveFromGroupId);
    EXPECT_FALSE(useractions().IsKnownUser("carol", false));
    ASSERT_TRUE(m_list->PrepareMenu(Row("carol")));
    // Existing groups are entries of their own, labelled with the group's name. Their ids are not
    // fixed constants, so the entry is found by its label.
    const int friends = m_list->GetPlayerMenu()->FindItem("friends");
    ASSERT_NE(friends, wxNOT_FOUND);
    Choose(friends);
    EXPECT_TRUE(useractions().IsKnownUser("carol", false));
    // Takes carol out of "friends" again. TearDown deletes the groups themselves.
    useractions().RemoveUser("carol");
}

} // namespace
