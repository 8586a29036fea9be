// The room's player list and how the room follows its members, through the real road:
// the lines of a lobby server of the test's own, the client, the controller, the page.
#include "battleroomtest.h"

#include "battleroom/addbotdialog.h"
#include "core/settings.h"
#include "support/dialoganswerer.h"
#include "support/screenshot.h"
#include "ui/iconimagelist.h"

#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The settings key for the join and leave lines in a battle's chat. The bot test switches the
// lines on, off and on again under this one key.
const char* const kBattleJoinLines = "game/battle";

// Compares the whole text of the nick cell, so a bot is found only together with its owner:
// "Ironclad (carol)" matches, "Ironclad" alone does not.
bool HasRow(BattleroomListCtrl& list, const wxString& nick)
{
    const std::vector<wxString> nicks = RowNicks(list);
    return std::find(nicks.begin(), nicks.end(), nick) != nicks.end();
}

// Looks for a part of a line in all that the chat view holds, old lines included. A check that
// something is absent therefore needs a name or text the chat has not yet shown.
bool ChatHas(BattleRoomTab& room, const wxString& text)
{
    for (const wxString& line : ViewLines(room.GetChatPanel()))
        if (line.Contains(text))
            return true;
    return false;
}

// Every cell of every row by the row's nick, for comparing a list before and after.
std::map<wxString, std::vector<wxString>> Cells(BattleroomListCtrl& list)
{
    // Keyed by nick and not by row number, so that two snapshots can be compared even when a sort
    // has moved the rows between them.
    std::map<wxString, std::vector<wxString>> rows;
    for (long row = 0; row < list.GetItemCount(); ++row) {
        std::vector<wxString> cells;
        for (int column = 0; column < BattleroomListCtrl::kColumnCount; ++column)
            cells.push_back(list.GetItemText(row, column));
        rows[list.GetItemText(row, BattleroomListCtrl::kColumnNick)] = cells;
    }
    return rows;
}

// Asks for the image alone. A cell that cannot be read gives -2, which keeps it apart from -1, the
// value wxWidgets uses for no image.
int CellImage(BattleroomListCtrl& list, long row, int column)
{
    wxListItem item;
    item.SetId(row);
    item.SetColumn(column);
    item.SetMask(wxLIST_MASK_IMAGE);
    return list.GetItem(item) ? item.GetImage() : -2;
}

// The place in the nick list is taken as the row number, and a missing nick gives -1. The number
// holds only until the next sort or the next change of members.
long RowOf(BattleroomListCtrl& list, const wxString& nick)
{
    const std::vector<wxString> nicks = RowNicks(list);
    const auto found = std::find(nicks.begin(), nicks.end(), nick);
    return found == nicks.end() ? -1 : static_cast<long>(found - nicks.begin());
}

TEST_F(BattleRoomTest, EveryMemberHasARowAndTheOwnRowIsSelectedOnJoining)
{
    LogInAsAlice(m_lobby);
    // A user has to be announced before a line can name him as the founder of a battle.
    m_lobby.SendLine("ADDUSER carol XX 1");
    m_lobby.SendLine(BattleOpenedLine(4, "carol"));
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    // The lobby's consent opens the room, while alice's own JOINEDBATTLE is held back until later.
    // This makes a moment in which the list holds the two others and not her.
    m_lobby.SendLine("JOINBATTLE 4 1");
    ASSERT_TRUE(PumpUntil([this] { return Join().GetCurrentBattle() != nullptr; }));
    BattleroomListCtrl& list = Room().GetPlayers();
    // The members there before the room: each has its row at once.
    EXPECT_EQ(list.GetItemCount(), 2);
    EXPECT_TRUE(HasRow(list, "carol"));
    EXPECT_TRUE(HasRow(list, "bob"));
    // With no own row yet there is nothing to select: neither the founder nor bob may be taken for
    // the own player.
    EXPECT_EQ(list.GetSelectedItemCount(), 0);

    m_lobby.SendLine("JOINEDBATTLE 4 alice");
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 3; }));
    const long own = RowOf(list, "alice");
    // Stops here if the row is missing, since the state calls below need a real row number.
    ASSERT_GE(own, 0);
    EXPECT_TRUE(list.GetItemState(own, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);
    EXPECT_EQ(list.GetSelectedItemCount(), 1);

    // Another player's join adds his row and leaves the selection alone.
    m_lobby.SendLine("ADDUSER dave XX 1");
    m_lobby.SendLine("JOINEDBATTLE 4 dave");
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 4; }));
    EXPECT_EQ(list.GetSelectedItemCount(), 1);
    EXPECT_TRUE(list.GetItemState(RowOf(list, "alice"), wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED);
}

TEST_F(BattleRoomTest, ABotComesAndGoesWithoutAChatLineAPlayerWithOne)
{
    // Set before the battle is joined, so that the outcome does not hang on whatever the settings
    // held.
    settings().SetDisplayJoinLeave(true, kBattleJoinLines);
    JoinedBattle("carol");
    BattleRoomTab& room = Room();
    BattleroomListCtrl& list = room.GetPlayers();
    ASSERT_TRUE(PumpUntil([&] { return HasRow(list, "alice"); }));

    // The line names the battle, the bot, its owner, its packed status, its colour and its AI. The
    // row's nick joins the second and the third of these.
    m_lobby.SendLine("ADDBOT 4 Ironclad carol 4195398 11829830 DemoAI");
    ASSERT_TRUE(PumpUntil([&] { return HasRow(list, "Ironclad (carol)"); }));
    m_lobby.SendLine("REMOVEBOT 4 Ironclad");
    ASSERT_TRUE(PumpUntil([&] { return !HasRow(list, "Ironclad (carol)"); }));
    // Looked at only after the bot has come and gone, so that one check covers both a line for its
    // arrival and one for its leaving.
    EXPECT_FALSE(ChatHas(room, "Ironclad"));

    m_lobby.SendLine("ADDUSER dave XX 1");
    m_lobby.SendLine("JOINEDBATTLE 4 dave");
    ASSERT_TRUE(PumpUntil([&] { return HasRow(list, "dave"); }));
    // Read without pumping further: the chat line has to be there by the time the row is.
    EXPECT_TRUE(ChatHas(room, "dave joined"));
    m_lobby.SendLine("LEFTBATTLE 4 dave");
    ASSERT_TRUE(PumpUntil([&] { return !HasRow(list, "dave"); }));
    EXPECT_TRUE(ChatHas(room, "dave left"));

    // With the join lines off, a player comes and goes silently too.
    settings().SetDisplayJoinLeave(false, kBattleJoinLines);
    // A new nick is needed here, because the chat still holds the lines about dave and would make
    // a check for his absence fail.
    m_lobby.SendLine("ADDUSER erin XX 1");
    m_lobby.SendLine("JOINEDBATTLE 4 erin");
    ASSERT_TRUE(PumpUntil([&] { return HasRow(list, "erin"); }));
    EXPECT_FALSE(ChatHas(room, "erin"));
    settings().SetDisplayJoinLeave(true, kBattleJoinLines);
}

TEST_F(BattleRoomTest, AnotherMembersEchoChangesOnlyHisRowAndTheSortWaitsForAChange)
{
    Battle& battle = JoinedBattle("carol");
    BattleRoomTab& room = Room();
    BattleroomListCtrl& list = room.GetPlayers();
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 3; }));
    // A copy taken before bob's echo. It is what the rows of alice and carol are held against
    // afterwards.
    const std::map<wxString, std::vector<wxString>> before = Cells(list);
    const wxString own_team = Control<wxComboBox>(room, BattleRoomTab::BROOM_TEAMSEL).GetValue();

    UserBattleStatus status;
    // Teams and allies count from 0 in the status and from 1 in the list, so team 5 shows as "6"
    // and ally 2 as "3". The handicap is shown as it is, with a percent sign.
    status.team = 5;
    status.ally = 2;
    status.handicap = 15;
    Echo("bob", status);
    ASSERT_TRUE(PumpUntil([&] { return Cells(list)["bob"][BattleroomListCtrl::kColumnTeam] == "6"; }));
    // The wait looked at the team cell alone. Ally and bonus are read at once from here, so a
    // single echo must have filled the whole row. The map is not const because looking up by
    // operator[] needs it so.
    std::map<wxString, std::vector<wxString>> after = Cells(list);
    for (const auto& [nick, cells] : before) {
        if (nick != "bob") {
            EXPECT_EQ(after[nick], cells) << nick;
        }
    }
    EXPECT_EQ(after["bob"][BattleroomListCtrl::kColumnAlly], "3");
    EXPECT_EQ(after["bob"][BattleroomListCtrl::kColumnBonus], "15%");
    // The own controls keep their values.
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_TEAMSEL).GetValue(), own_team);

    // Sorted by team, bob goes last; what changed in the model alone moves nothing until
    // a row is marked.
    room.SortPlayerList();
    EXPECT_EQ(RowNicks(list).back(), "bob");
    const std::vector<wxString> sorted = RowNicks(list);
    // Written straight into the model, past the room. By these values carol (9) would go behind
    // bob (0), so an order that stays the same shows that the sort was skipped.
    battle.GetUser("bob").GetBattleStatus().team = 0;
    battle.GetUser("carol").GetBattleStatus().team = 9;
    room.SortPlayerList();
    EXPECT_EQ(RowNicks(list), sorted);
    // Marks carol's row as changed, and that is enough for the next sort to run over the whole
    // list and bring her to the end with team 9.
    room.UpdateUser(battle.GetUser("carol"));
    room.SortPlayerList();
    EXPECT_EQ(RowNicks(list).back(), "carol");
}

// The own-status controls over a lobby that echoes the status as a server does.
TEST_F(ServedRoomTest, EachOwnStatusControlSendsItsStatusAndTheEchoShowsIt)
{
    Battle& battle = JoinedBattle("carol");
    BattleRoomTab& room = Room();
    BattleroomListCtrl& list = room.GetPlayers();
    ASSERT_TRUE(PumpUntil([&] { return HasRow(list, "alice"); }));
    User& me = battle.GetMe();
    // Found afresh each time: a periodic sort may move the row.
    const auto own = [&] { return RowOf(list, "alice"); };
    const wxString game = battle.GetHostModName();
    // Worked out at each call and not once, because the icon depends on the sync value that the
    // own status holds at that moment.
    const auto ready_icon = [&] {
        return icons().GetReadyIcon(false, true, static_cast<unsigned>(me.GetBattleStatus().sync), false);
    };
    // What each control sends, and how its echo shows on the own row.
    const struct Case
    {
        const char* what;
        int id;
        wxEventType type;
        // The index to select or the state of the checkbox, also passed along as the event's
        // number. Indexes count from 0, so "team 4" is 3 and "ally 16" is 15.
        int value;
        // Used twice: on the status unpacked from the sent line, and on the own status in the
        // model after the echo.
        std::function<bool(const UserBattleStatus&)> sent;
        // Polled while events are pumped, so it reads the list anew at each call and must not keep
        // a row number.
        std::function<bool()> shown;
    } cases[] = {
        {"ready", BattleRoomTab::BROOM_IMREADY, wxEVT_CHECKBOX, 1, [](const UserBattleStatus& s) { return s.ready; },
         [&] { return CellImage(list, own(), BattleroomListCtrl::kColumnStatus) == ready_icon(); }},
        {"team 4", BattleRoomTab::BROOM_TEAMSEL, wxEVT_COMBOBOX, 3, [](const UserBattleStatus& s) { return s.team == 3; },
         [&] { return list.GetItemText(own(), BattleroomListCtrl::kColumnTeam) == "4"; }},
        {"ally 16", BattleRoomTab::BROOM_ALLYSEL, wxEVT_COMBOBOX, 15,
         [](const UserBattleStatus& s) { return s.ally == 15; },
         [&] { return list.GetItemText(own(), BattleroomListCtrl::kColumnAlly) == "16"; }},
        {"side 2", BattleRoomTab::BROOM_SIDESEL, wxEVT_COMBOBOX, 1, [](const UserBattleStatus& s) { return s.side == 1; },
         [&] { return CellImage(list, own(), BattleroomListCtrl::kColumnSide) == icons().GetSideIcon(game, 1); }},
        {"spectator", BattleRoomTab::BROOM_SPEC, wxEVT_CHECKBOX, 1,
         [](const UserBattleStatus& s) { return s.spectator; },
         [&] { return list.GetItemText(own(), BattleroomListCtrl::kColumnTeam).empty(); }},
    };
    // The cases build on each other, as nothing is reset between them. The spectator comes last
    // because it empties the team cell that an earlier case reads, and the part after the loop
    // counts on the ready, team, ally and side values set here.
    for (const Case& c : cases) {
        // Without this the wait below would be met by the status line of the case before.
        m_lobby.ClearReceived();
        wxWindow& control = *FindOwn(room, c.id);
        // Setting a value from code raises no event in wxWidgets. The control is therefore given
        // its new value first and the event is sent after it, which leaves both in agreement for
        // the handler. The bitmap box has a branch of its own because it does not derive from
        // wxComboBox on every platform.
        if (auto* box = dynamic_cast<wxComboBox*>(&control))
            box->SetSelection(c.value);
        else if (auto* sides = dynamic_cast<wxBitmapComboBox*>(&control))
            sides->SetSelection(c.value);
        else if (auto* check = dynamic_cast<wxCheckBox*>(&control))
            check->SetValue(c.value != 0);
        Click(control, c.type, c.value);
        const std::optional<std::string> line = WaitForSent(m_lobby, "MYBATTLESTATUS");
        ASSERT_TRUE(line) << c.what;
        EXPECT_TRUE(c.sent(SentStatus(*line))) << c.what << ": " << *line;
        // The row changes only with the echo.
        ASSERT_TRUE(PumpUntil(c.shown)) << c.what;
        EXPECT_TRUE(c.sent(me.GetBattleStatus())) << c.what;
    }
    // A spectator's row shows no team; the controls say spectator, ready and disabled.
    EXPECT_EQ(list.GetItemText(own(), BattleroomListCtrl::kColumnTeam), "");
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_SPEC).GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).IsEnabled());

    // Back to playing: the row shows team 4 and ally 16, the controls the same.
    m_lobby.ClearReceived();
    wxCheckBox& spectator = Control<wxCheckBox>(room, BattleRoomTab::BROOM_SPEC);
    // Only the spectator flag is taken back. Team 3, ally 15, side 1 and ready must have outlived
    // the time as a spectator, or the checks below would not find "4", "16", the second side and
    // the ready icon.
    spectator.SetValue(false);
    Click(spectator, wxEVT_CHECKBOX, 0);
    ASSERT_TRUE(PumpUntil([&] { return !me.GetBattleStatus().spectator; }));
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemText(own(), BattleroomListCtrl::kColumnTeam) == "4"; }));
    EXPECT_EQ(list.GetItemText(own(), BattleroomListCtrl::kColumnAlly), "16");
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_TEAMSEL).GetValue(), "4");
    EXPECT_EQ(Control<wxComboBox>(room, BattleRoomTab::BROOM_ALLYSEL).GetValue(), "16");
    EXPECT_EQ(Control<wxBitmapComboBox>(room, BattleRoomTab::BROOM_SIDESEL).GetSelection(), 1);
    EXPECT_TRUE(Control<wxCheckBox>(room, BattleRoomTab::BROOM_IMREADY).IsEnabled());
    EXPECT_EQ(CellImage(list, own(), BattleroomListCtrl::kColumnStatus), ready_icon());
    // Gives pending events and painting time to run before the picture is taken.
    PumpFor(200);
    SaveScreenshot(&ui().mw(), "battleroom_players");
}

TEST_F(ServedRoomTest, TheHostsForceCommandsComeBackOnTheTargetsRow)
{
    // Alice hosts here, and that is what makes the calls below commands. As a guest she would only
    // send suggestions, as the last test of this group shows.
    Battle& battle = JoinedBattle("alice");
    BattleRoomTab& room = Room();
    BattleroomListCtrl& list = room.GetPlayers();
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    UserBattleStatus status;
    // Bob starts on team 1 and ally 1, shown as "2" and "2", so that the forced values "7" and "4"
    // cannot be there beforehand.
    status.team = 1;
    status.ally = 1;
    Echo("bob", status);
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemCount() == 2 && battle.GetUser("bob").GetBattleStatus().team == 1; }));
    User& bob = battle.GetUser("bob");

    battle.ForceTeam(bob, 6);
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemText(RowOf(list, "bob"), BattleroomListCtrl::kColumnTeam) == "7"; }));
    battle.ForceAlly(bob, 3);
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemText(RowOf(list, "bob"), BattleroomListCtrl::kColumnAlly) == "4"; }));
    battle.SetHandicap(bob, 25);
    ASSERT_TRUE(PumpUntil([&] { return list.GetItemText(RowOf(list, "bob"), BattleroomListCtrl::kColumnBonus) == "25%"; }));
    // Checked in the status and not in the list, since the colour cell holds a picture and no
    // text.
    battle.ForceColour(bob, wxColour(0, 128, 255));
    ASSERT_TRUE(PumpUntil([&] { return bob.GetBattleStatus().colour == wxColour(0, 128, 255); }));
    battle.ForceSpectator(bob, true);
    ASSERT_TRUE(PumpUntil([&] { return bob.GetBattleStatus().spectator; }));
    EXPECT_EQ(list.GetItemText(RowOf(list, "bob"), BattleroomListCtrl::kColumnTeam), "");
    // The reference to bob must not be used once the kick has taken effect, so the checks after it
    // go by his nick.
    battle.KickPlayer(bob);
    ASSERT_TRUE(PumpUntil([&] { return !HasRow(list, "bob"); }));
    EXPECT_FALSE(battle.UserExists("bob"));
}

// The fill of a row's colour box, read back from the icon list.
wxColour BoxColour(BattleroomListCtrl& list, const wxString& nick)
{
    // Goes from the row to the number of its picture and from there to the picture itself in the
    // shared icon list. The pixel at 7, 7 lies within the fill and not on the edge.
    const int box = CellImage(list, RowOf(list, nick), BattleroomListCtrl::kColumnColour);
    // A missing row or a cell without a picture gives the null colour. It equals none of the
    // expected colours, so a wait on this function simply goes on.
    if (box < 0)
        return wxNullColour;
    const wxImage picture = icons().GetBitmap(box).ConvertToImage();
    return wxColour(picture.GetRed(7, 7), picture.GetGreen(7, 7), picture.GetBlue(7, 7));
}

// As a lobby server does at a join: the joiner's status from before (team 0, his old
// colour) arrives beside the host's on team 0.
TEST_F(ServedRoomTest, PlayersOfOneTeamEachShowTheirOwnColour)
{
    Battle& battle = JoinedBattle("carol");
    BattleroomListCtrl& list = Room().GetPlayers();
    UserBattleStatus host;
    host.colour = *wxRED;
    Echo("carol", host);
    UserBattleStatus joiner;
    joiner.colour = *wxGREEN;
    Echo("alice", joiner);
    ASSERT_TRUE(PumpUntil([&] { return BoxColour(list, "alice") == *wxGREEN; }));
    // Carol's echo was sent first and has been handled by now. Her box must still be red after
    // alice, on the same team, turned green.
    EXPECT_EQ(BoxColour(list, "carol"), *wxRED);
    EXPECT_EQ(list.GetItemText(RowOf(list, "carol"), BattleroomListCtrl::kColumnTeam), "1");
    EXPECT_EQ(list.GetItemText(RowOf(list, "alice"), BattleroomListCtrl::kColumnTeam), "1");

    // Either one's next status keeps both colours.
    host.handicap = 10;
    Echo("carol", host);
    ASSERT_TRUE(PumpUntil(
        [&] { return list.GetItemText(RowOf(list, "carol"), BattleroomListCtrl::kColumnBonus) == "10%"; }));
    EXPECT_EQ(BoxColour(list, "carol"), *wxRED);
    EXPECT_EQ(BoxColour(list, "alice"), *wxGREEN);
    wxCheckBox& ready = Control<wxCheckBox>(Room(), BattleRoomTab::BROOM_IMREADY);
    ready.SetValue(true);
    Click(ready, wxEVT_CHECKBOX, 1);
    ASSERT_TRUE(PumpUntil([&] { return battle.GetMe().GetBattleStatus().ready; }));
    // The model may hold the new status before the list has been drawn from it, so the events get
    // a little longer before the colours are read.
    PumpFor(50);
    EXPECT_EQ(BoxColour(list, "alice"), *wxGREEN);
    EXPECT_EQ(BoxColour(list, "carol"), *wxRED);
}

TEST_F(ServedRoomTest, AddBotTakesTheFirstFreeTeamAndColourAndItsRowComesWithTheEcho)
{
    Battle& battle = JoinedBattle("alice");
    BattleroomListCtrl& list = Room().GetPlayers();
    // With alice on team 0 these two take teams 1 and 2. Their colours differ as well: 40, 90, 200
    // for bob and 80, 90, 200 for carol.
    for (const auto& [nick, team] : {std::pair<std::string, int>{"bob", 1}, {"carol", 2}}) {
        m_lobby.SendLine("ADDUSER " + nick + " XX 1");
        m_lobby.SendLine("JOINEDBATTLE 4 " + nick);
        UserBattleStatus status;
        status.team = team;
        status.ally = team;
        status.colour = wxColour(40 * team, 90, 200);
        Echo(nick, status);
    }
    UserBattleStatus bot;
    // Team 4 leaves a gap at 3. The first free team is then 3, while counting on from the highest
    // would give 5.
    bot.team = 4;
    bot.ally = 4;
    m_lobby.SendLine("ADDBOT 4 Ironclad carol " + std::to_string(PackBattleStatus(bot)) + " 255 DemoAI");
    // Carol's status is the last of the players' echoes, so once it is in, bob's is too. The four
    // rows are alice, bob, carol and the bot.
    ASSERT_TRUE(PumpUntil([&] {
        return battle.UserExists("Ironclad") && battle.GetUser("carol").GetBattleStatus().team == 2 &&
               list.GetItemCount() == 4;
    }));
    ASSERT_EQ(battle.GetMe().GetBattleStatus().team, 0);
    // Asked before the dialog opens, because the new bot will itself take this colour once its
    // echo arrives.
    const wxColour free_colour = battle.GetFreeColour();
    m_lobby.ClearReceived();

    DialogAnswerer answer;
    // Arranged before the click: the dialog is modal, so the click does not return until something
    // has closed it.
    answer.Press(AddBotDialog::ADD_BUTTON);
    Click(Control<wxButton>(Room(), BattleRoomTab::BROOM_ADDBOT), wxEVT_BUTTON);
    EXPECT_TRUE(answer.Done());
    // Nothing added here: the row waits for the server.
    EXPECT_EQ(list.GetItemCount(), 4);
    const std::optional<std::string> line = WaitForSent(m_lobby, "ADDBOT");
    ASSERT_TRUE(line);
    // The 2 tells where the status stands in this line, which differs from its place in
    // MYBATTLESTATUS.
    const UserBattleStatus sent = SentStatus(*line, 2);
    EXPECT_EQ(sent.team, 3) << *line;
    EXPECT_EQ(sent.ally, 3) << *line;
    EXPECT_TRUE(sent.ready);
    EXPECT_EQ(sent.sync, 1);
    EXPECT_EQ(sent.colour, free_colour) << *line;
    // The list shows the new bot under alice as its owner, while the battle knows it by its bare
    // name.
    ASSERT_TRUE(PumpUntil([&] { return HasRow(list, "Bot2 (alice)"); }));
    EXPECT_EQ(battle.GetUser("Bot2").GetBattleStatus().team, 3);
}

TEST_F(BattleRoomTest, AutohostAnswersAMembersHelpOnlyWhileItIsOn)
{
    JoinedBattle("alice");
    BattleRoomTab& room = Room();
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(PumpUntil([&] { return HasRow(room.GetPlayers(), "bob"); }));
    const std::string answer = "SAYBATTLEEX The following commands are available:";
    wxToggleButton& autohost = Control<wxToggleButton>(room, BattleRoomTab::BROOM_AUTOHOST);
    m_lobby.ClearReceived();
    m_lobby.SendLine("SAIDBATTLE bob !help");
    ASSERT_TRUE(PumpUntil([&] { return ChatHas(room, "!help"); }));
    // The message has reached the chat by now. The extra time lets an unwanted answer arrive, as
    // its absence could not be told otherwise.
    PumpFor(300);
    EXPECT_TRUE(SentStartingWith(m_lobby, answer).empty());

    autohost.SetValue(true);
    Click(autohost, wxEVT_TOGGLEBUTTON, 1);
    m_lobby.SendLine("SAIDBATTLE bob !help");
    // The received lines need no clearing before this, since the check above found no such answer
    // among them.
    ASSERT_TRUE(WaitForSent(m_lobby, answer));
}

TEST_F(ServedRoomTest, AGuestsForceCommandsAreOnlySuggestions)
{
    Battle& battle = JoinedBattle("carol");
    m_lobby.SendLine("JOINEDBATTLE 4 bob");
    ASSERT_TRUE(PumpUntil([&] { return battle.UserExists("bob"); }));
    m_lobby.ClearReceived();
    // Kept to show at the end that the suggestion left bob's team as it was. The 6 passed below is
    // named as team #7 in the chat.
    const int team = battle.GetUser("bob").GetBattleStatus().team;
    battle.ForceTeam(battle.GetUser("bob"), 6);
    // Said in the battle, and echoed as said.
    ASSERT_TRUE(WaitForSent(m_lobby, "SAYBATTLEEX suggests that bob changes to team #7."));
    ASSERT_TRUE(PumpUntil([&] { return ChatHas(Room(), "suggests that bob changes to team #7."); }));
    EXPECT_EQ(battle.GetUser("bob").GetBattleStatus().team, team);
}

}  // namespace
