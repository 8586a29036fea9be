// The battle room's player list over model battles: its columns, the cells of players,
// spectators and bots, the sort comparisons and header clicks, tooltips, the read-only
// form the replay view uses.
#include "battleroom/battleroomlistctrl.h"

#include "battlelist/battlelisttest.h"
#include "chat/mainchattab.h"
#include "content/icorvane.h"
#include "core/checks.h"
#include "model/user.h"
#include "net/server.h"
#include "support/eventloop.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/flags.h"
#include "ui/iconimagelist.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include <wx/frame.h>

namespace {

// Checks the list control by building it over an offline battle, feeding it that battle's own
// users and reading the cells, icons, row order and tooltips back. A test first fills the battle
// with Add and AddBot, then calls MakeList, and only after that Image, Text, Nicks or ClickHeader,
// which work on the list kept in m_list. Rows appear when the test adds them to the list, not when
// a user joins the battle. Sorting needs a server, so the tests about row order log in first,
// while the others rely on rows staying in the order they were added.
class BattleroomListCtrlTest : public BattleListTest
{
protected:
    // Points m_list at the new list, so the helpers below read whichever list was made last. The
    // battle may be null, as it is for the read-only form before SetBattle.
    BattleroomListCtrl& MakeList(IBattle* battle, bool readonly = false)
    {
        m_list = static_cast<BattleroomListCtrl*>(&Framed(
            [&](wxFrame* frame) { return new BattleroomListCtrl(frame, battle, &ui(), readonly); }, wxSize(900, 300)));
        return *m_list;
    }

    // A battle of founder "host" (player of team 0) with the members the test adds.
    OfflineBattle& Battle()
    {
        BattleSetup setup;
        return m_battles.Make(setup);
    }

    // The change runs on the user before the battle gets him, so he joins with his team, side or
    // colour already set.
    static User& Add(OfflineBattle& battle, const wxString& nick, const std::function<void(User&)>& change = {})
    {
        User user(nick, "SE", 2400);
        if (change)
            change(user);
        battle.AddUser(user);
        // The local user ends with this function, so the battle is asked for its own one. Tests
        // later change that object and compare its address with what a row returns.
        return battle.GetUser(nick);
    }

    // Bots come in through OnBotAdded with a status that names library, version and owner. The
    // owner is the founder, which is why the name cell reads "botty (host)".
    static User& AddBot(OfflineBattle& battle, const wxString& nick, const wxString& library, const wxString& version)
    {
        UserBattleStatus status;
        status.ai_library = library;
        status.ai_version = version;
        status.owner = "host";
        battle.OnBotAdded(nick, status);
        return battle.GetUser(nick);
    }

    // Asks for the image alone through the item's mask. A cell without a picture gives -1, which
    // is how the tests tell an absent side or colour box from a blank icon.
    int Image(long row, int column) const
    {
        wxListItem item;
        item.SetId(row);
        item.SetColumn(column);
        item.SetMask(wxLIST_MASK_IMAGE);
        m_list->GetItem(item);
        return item.GetImage();
    }

    wxString Text(long row, int column) const { return m_list->GetItemText(row, column); }

    // Goes through the user behind each row and not the cell text, because a bot's name cell also
    // carries its owner.
    std::vector<wxString> Nicks() const
    {
        std::vector<wxString> nicks;
        for (long row = 0; row < m_list->GetItemCount(); ++row)
            nicks.push_back(m_list->GetRowUser(row)->GetNick());
        return nicks;
    }

    // Delivers the header click straight to the list's handler, so any sorting is finished when
    // this returns. The column is passed on unchecked, which lets a test send -1.
    void ClickHeader(int column)
    {
        wxListEvent event(wxEVT_LIST_COL_CLICK, BattleroomListCtrl::kListId);
        event.SetEventObject(m_list);
        event.m_col = column;
        m_list->GetEventHandler()->ProcessEvent(event);
    }

    // Gives ui() a server. Without one, SortIfDirty and header clicks leave the rows as they are.
    void LogIn() { LogInAsAlice(m_lobby); }

    BattleroomListCtrl* m_list = nullptr;
    FakeLobbyServer m_lobby{AnyEngineGreeting()};
};

// Two pairs tie on both team and ally, host with zed and abe with amy, so the name has to decide
// within each pair.
TEST_F(BattleroomListCtrlTest, ANewListShowsItsColumnsAndSortsByTeamThenAllyThenName)
{
    LogIn();
    OfflineBattle& battle = Battle();
    Add(battle, "zed", [](User& u) { u.GetBattleStatus().team = 0; u.GetBattleStatus().ally = 0; });
    Add(battle, "amy", [](User& u) { u.GetBattleStatus().team = 1; u.GetBattleStatus().ally = 0; });
    Add(battle, "bea", [](User& u) { u.GetBattleStatus().team = 1; u.GetBattleStatus().ally = 1; });
    Add(battle, "abe", [](User& u) { u.GetBattleStatus().team = 1; u.GetBattleStatus().ally = 0; });
    BattleroomListCtrl& list = MakeList(&battle);

    // The position here is the column number used throughout these tests: 5 is the nickname, 6 the
    // team, 7 the ally, 8 the cpu and 9 the bonus.
    const char* headers[] = {"r", "s", "c", "f", "r", "Nickname", "t", "a", "cpu", "Resource Bonus"};
    ASSERT_EQ(list.GetColumnCount(), 10);
    for (int column = 0; column < 10; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(column, item);
        EXPECT_EQ(item.GetText(), headers[column]) << column;
    }
    EXPECT_EQ(list.GetColumnWidth(BattleroomListCtrl::kColumnBonus), 130);

    // The rows go in out of order, so the expected order can only come from the sort.
    for (const char* nick : {"zed", "amy", "bea", "host", "abe"})
        list.AddUser(battle.GetUser(nick));
    list.SortIfDirty();
    // host: team 0 ally 0; zed team 0 ally 0; abe, amy team 1 ally 0; bea team 1 ally 1.
    EXPECT_EQ(Nicks(), (std::vector<wxString>{"host", "zed", "abe", "amy", "bea"}));
    SaveScreenshot(m_frame, "battleroomlistctrl");
}

TEST_F(BattleroomListCtrlTest, CellsOfAPlayerASpectatorAndABot)
{
    OfflineBattle& battle = Battle();
    User& player = Add(battle, "pia", [](User& u) {
        UserBattleStatus& s = u.GetBattleStatus();
        s.team = 0, s.ally = 1, s.handicap = 5, s.side = 1, s.ready = true, s.sync = 1;
    });
    User& spectator = Add(battle, "watcher", [](User& u) { u.GetBattleStatus().spectator = true; });
    User& bot = AddBot(battle, "botty", "AIs/KaiBot.so", "0.9");
    User& farside = Add(battle, "far", [](User& u) { u.GetBattleStatus().side = 5; });
    BattleroomListCtrl& list = MakeList(&battle);
    // Has to exist before the rows are added, since both the AddUser line and the failed side
    // check are logged while the cells are filled.
    LogCapture log;
    for (User* user : {&battle.GetUser("host"), &player, &spectator, &bot, &farside})
        list.AddUser(*user);
    // The founder went in first and holds row 0, so pia lands in row 1.
    EXPECT_TRUE(log.Has("BattleroomListCtrl::AddUser index=1 name=pia"));
    IconImageList& icons_ = icons();

    const long host = list.GetUserIndex(battle.GetUser("host"));
    EXPECT_EQ(Image(host, 0), icons_.GetHostIcon(false));

    const long p = list.GetUserIndex(player);
    // The helper Add gives each user a speed of 2400, which the cell shows divided by 1000 with
    // its unit.
    EXPECT_EQ(Text(p, BattleroomListCtrl::kColumnCpu), "2.4 GHz");
    // Team and ally count from 0 in the status and from 1 on screen: team 0 reads "1" and ally 1
    // reads "2". The bonus is shown as stored, with a percent sign.
    EXPECT_EQ(Text(p, BattleroomListCtrl::kColumnTeam), "1");
    EXPECT_EQ(Text(p, BattleroomListCtrl::kColumnAlly), "2");
    EXPECT_EQ(Text(p, BattleroomListCtrl::kColumnBonus), "5%");
    EXPECT_EQ(Text(p, BattleroomListCtrl::kColumnNick), "pia");
    EXPECT_EQ(Image(p, 0), icons_.GetReadyIcon(false, true, 1, false));
    EXPECT_EQ(Image(p, BattleroomListCtrl::kColumnCountry), icons_.GetFlagIcon("SE"));
    EXPECT_EQ(Image(p, BattleroomListCtrl::kColumnRank), icons_.GetRankIcon(0, true));
    // The stand-in game has two sides; each has a picture or its name.
    const bool side_shown = Image(p, BattleroomListCtrl::kColumnSide) >= 0 ||
                            Text(p, BattleroomListCtrl::kColumnSide) == "Ashfall";
    EXPECT_TRUE(side_shown);

    const long s = list.GetUserIndex(spectator);
    EXPECT_EQ(Image(s, 0), icons_.GetReadyIcon(true, false, 0, false));
    EXPECT_EQ(Image(s, BattleroomListCtrl::kColumnSide), -1);
    EXPECT_EQ(Image(s, BattleroomListCtrl::kColumnColour), -1);
    // Side, team, ally and bonus stay empty for a spectator whatever numbers his status holds.
    for (int column : {1, 6, 7, 9})
        EXPECT_EQ(Text(s, column), "") << column;

    const long b = list.GetUserIndex(bot);
    EXPECT_EQ(Image(b, 0), icons_.IconBot);
    // A bot has the blank icon for flag and rank, whereas a spectator's side and colour have no
    // image at all.
    EXPECT_EQ(Image(b, BattleroomListCtrl::kColumnCountry), icons_.IconBlank);
    EXPECT_EQ(Image(b, BattleroomListCtrl::kColumnRank), icons_.IconBlank);
    EXPECT_EQ(Text(b, BattleroomListCtrl::kColumnNick), "botty (host)");
    // The expected text depends on whether the loaded library supports the skirmish interface, so
    // it is worked out by the same function. The exact forms have their own test below.
    EXPECT_EQ(Text(b, BattleroomListCtrl::kColumnCpu),
              BattleroomListCtrl::BotAiText(bot, corvane().SupportsFeature(kCorvaneSkirmishAI)));

    // A side beyond the game's: the numbered fallback, and the check logged.
    EXPECT_EQ(Text(list.GetUserIndex(farside), BattleroomListCtrl::kColumnSide), "s6");
    EXPECT_TRUE(log.HasContaining("Side index too high"));

    // Turning spectator clears the side, colour box, team, ally and bonus.
    player.GetBattleStatus().spectator = true;
    // The status was changed on the battle's own user, and the row shows it once UpdateUser
    // rewrites the cells. Index p still means pia, because nothing sorts without a login.
    list.UpdateUser(player);
    EXPECT_EQ(Text(p, BattleroomListCtrl::kColumnSide), "");
    EXPECT_EQ(Image(p, BattleroomListCtrl::kColumnSide), -1);
    EXPECT_EQ(Image(p, BattleroomListCtrl::kColumnColour), -1);
    EXPECT_EQ(Text(p, BattleroomListCtrl::kColumnTeam), "");
    // Only the spectator flag differs from the icon asked for earlier: ready and sync are still
    // taken from the status as they were.
    EXPECT_EQ(Image(p, 0), icons_.GetReadyIcon(true, true, 1, false));
}

// Both players have team 0, so a colour box kept per team would paint one player's colour on the
// other's row.
TEST_F(BattleroomListCtrlTest, PlayersOfOneTeamEachShowTheirOwnColourBox)
{
    OfflineBattle& battle = Battle();
    User& a = Add(battle, "a", [](User& u) { u.GetBattleStatus().team = 0, u.GetBattleStatus().colour = *wxRED; });
    User& b = Add(battle, "b", [](User& u) { u.GetBattleStatus().team = 0, u.GetBattleStatus().colour = *wxGREEN; });
    BattleroomListCtrl& list = MakeList(&battle);
    list.AddUser(a);
    list.AddUser(b);
    // Follows the row's image index to the bitmap in the shared icon list and takes the pixel at
    // (7, 7), inside the box. Without an image it returns the null colour, which matches none of
    // the expected ones.
    const auto fill = [&](const User& user) {
        const int box = Image(list.GetUserIndex(const_cast<User&>(user)), BattleroomListCtrl::kColumnColour);
        if (box < 0)
            return wxNullColour;
        const wxImage picture = icons().GetBitmap(box).ConvertToImage();
        return wxColour(picture.GetRed(7, 7), picture.GetGreen(7, 7), picture.GetBlue(7, 7));
    };
    EXPECT_EQ(fill(a), *wxRED);
    EXPECT_EQ(fill(b), *wxGREEN);
    // Each one's next fill, in either order, and a change of colour, show on that row alone.
    for (User* user : {&a, &b, &a}) {
        // The bonus has nothing to do with the colour, but changing it makes the row be filled
        // again. Player a goes to 5 and later to 10, with b's update in between.
        user->GetBattleStatus().handicap += 5;
        list.UpdateUser(*user);
        EXPECT_EQ(fill(a), *wxRED) << user->GetNick();
        EXPECT_EQ(fill(b), *wxGREEN) << user->GetNick();
    }
    b.GetBattleStatus().colour = *wxBLUE;
    list.UpdateUser(b);
    EXPECT_EQ(fill(a), *wxRED);
    EXPECT_EQ(fill(b), *wxBLUE);
}

// With the skirmish interface, library and version are shown whole. Without it, the folders, the
// prefix up to the colon and whatever follows the dot are cut away. An empty version adds no
// trailing space.
TEST_F(BattleroomListCtrlTest, BotAiTextIsCutToTheBareNameWithoutTheSkirmishInterface)
{
    struct Case
    {
        const char* library;
        const char* version;
        bool skirmish;
        const char* expected;
    };
    // The version is joined on before the cut, so "Kai" with "0.9" becomes "Kai 0.9" and then
    // loses everything from its dot, leaving "Kai 0". In "AIs/Bots/KaiBot.so" the same cut removes
    // the extension.
    const Case cases[] = {
        {"AIs/Bots/KaiBot.so", "", false, "KaiBot"},
        {"AIs\\KaiBot.dll", "", false, "KaiBot"},
        {"LuaAI:Swarm", "", false, "Swarm"},
        {"Kai", "0.9", false, "Kai 0"},
        {"AIs/KaiBot.so", "0.9", true, "AIs/KaiBot.so 0.9"},
        {"Kai", "", true, "Kai"},
    };
    for (const Case& c : cases) {
        User bot("b", "", 0);
        bot.GetBattleStatus().ai_library = c.library;
        bot.GetBattleStatus().ai_version = c.version;
        EXPECT_EQ(BattleroomListCtrl::BotAiText(bot, c.skirmish), c.expected) << c.library << " " << c.version;
    }
}

// CompareUsers is static and takes the battle as an argument, so neither a list nor a login is
// needed. Column 0 compares a weight worked out from founder, bot, ready, sync and spectator, and
// the lower weight comes first.
TEST_F(BattleroomListCtrlTest, ComparisonsOrderStatusColourSpectatorsAndBotsAsTheColumnsSay)
{
    OfflineBattle& battle = Battle();
    User& founder = battle.GetUser("host");
    User& ready = Add(battle, "ready", [](User& u) {
        u.GetBattleStatus().ready = true, u.GetBattleStatus().sync = 1, u.GetBattleStatus().colour = wxColour(10, 10, 10);
    });
    User& spectator = Add(battle, "watcher", [](User& u) { u.GetBattleStatus().spectator = true, u.GetBattleStatus().sync = 1; });
    User& bright = Add(battle, "bright", [](User& u) {
        u.GetBattleStatus().colour = wxColour(250, 250, 250), u.GetBattleStatus().team = 2, u.GetBattleStatus().side = 1;
    });
    User& bot = AddBot(battle, "bot", "Kai", "1");
    // The lower-case library name matters: as plain characters "alpha" would come after "Kai",
    // since 'a' is 97 and 'K' is 75. In upper case ALPHA comes before KAI, which is the order
    // expected for column 8.
    User& bot2 = AddBot(battle, "bot2", "alpha", "");
    struct Case
    {
        const char* what;
        const User& a;
        const User& b;
        int column;
        int sign;
    };
    const Case cases[] = {
        {"founder 0 before bot 9", founder, bot, 0, -1},
        {"bot 9 before ready synced 13", bot, ready, 0, -1},
        {"ready synced 13 before synced spectator 18", ready, spectator, 0, -1},
        {"spectator before any colour", spectator, ready, 2, -1},
        {"dark before bright", ready, bright, 2, -1},
        {"spectators equal in colour", spectator, spectator, 2, 0},
        {"spectators last by side", spectator, bright, 1, 1},
        {"spectators last by team", spectator, bright, 6, 1},
        {"spectators last by ally", spectator, bright, 7, 1},
        {"spectators last by bonus", spectator, ready, 9, 1},
        {"bots last by rank", bot, founder, 4, 1},
        {"player before bot by cpu", bot, ready, 8, 1},
        {"bots by upper-cased AI text", bot2, bot, 8, -1},
        {"nick ignores case", bright, ready, 5, -1},
        {"team", ready, bright, 6, -1},
    };
    for (const Case& c : cases) {
        const int r = BattleroomListCtrl::CompareUsers(&battle, c.a, c.b, c.column);
        // Reduces the result to -1, 0 or 1, because only its sign is promised and not its size.
        EXPECT_EQ(r < 0 ? -1 : (r > 0 ? 1 : 0), c.sign) << c.what;
    }
    // A founder who is not a member: nobody weighs 0.
    battle.SetFounder("gone");
    EXPECT_EQ(BattleroomListCtrl::CompareUsers(&battle, founder, bot, 0), -1);
    User plain("x", "", 0);
    // Once he is no longer the founder, host weighs the same as a newly made user, and by the
    // comparison before this one that is still less than a bot's 9.
    EXPECT_EQ(BattleroomListCtrl::CompareUsers(&battle, founder, plain, 0), 0);
}

TEST_F(BattleroomListCtrlTest, HeaderClicksMoveTheSortKeysAndSortAtOnce)
{
    // Needed for the row checks below, since the clicks would otherwise not reorder anything.
    LogIn();
    OfflineBattle& battle = Battle();
    Add(battle, "slow", [](User& u) { u.SetCpu(1000); });
    AddBot(battle, "kb", "Kai", "");
    Add(battle, "fast", [](User& u) { u.SetCpu(3000); });
    AddBot(battle, "ab", "Alpha", "");
    BattleroomListCtrl& list = MakeList(&battle);
    for (const char* nick : {"slow", "kb", "host", "fast", "ab"})
        list.AddUser(battle.GetUser(nick));

    // The three sort levels from first to third, each as column and direction, where 1 is
    // ascending and -1 descending.
    const auto keys = [&] {
        std::vector<std::pair<int, int>> out;
        for (int level = 0; level < 3; ++level)
            out.emplace_back(list.GetSortOrder().at(level).col, list.GetSortOrder().at(level).direction);
        return out;
    };
    using Keys = std::vector<std::pair<int, int>>;
    // The starting keys are team, ally and nickname, all ascending.
    EXPECT_EQ(keys(), (Keys{{6, 1}, {7, 1}, {5, 1}}));
    // A column that is no key: first, with the former first key's direction reversed; the
    // former third key is dropped.
    ClickHeader(8);
    EXPECT_EQ(keys(), (Keys{{8, -1}, {6, 1}, {7, 1}}));
    // Descending: bots by AI text from the top, then players by speed (the host has 2000).
    EXPECT_EQ(Nicks(), (std::vector<wxString>{"kb", "ab", "fast", "host", "slow"}));
    // The first key again reverses it.
    ClickHeader(8);
    EXPECT_EQ(keys(), (Keys{{8, 1}, {6, 1}, {7, 1}}));
    // The exact reverse of the previous order: speeds 1000, 2000 and 3000, then the bots with
    // Alpha before Kai.
    EXPECT_EQ(Nicks(), (std::vector<wxString>{"slow", "host", "fast", "ab", "kb"}));
    // The third key: the first and second move down.
    ClickHeader(7);
    // Column 7 takes the reverse of the former first key's direction, so 1 gives -1, while 8 and 6
    // keep the directions they had.
    EXPECT_EQ(keys(), (Keys{{7, -1}, {8, 1}, {6, 1}}));
    // An event without a column changes nothing.
    ClickHeader(-1);
    EXPECT_EQ(keys(), (Keys{{7, -1}, {8, 1}, {6, 1}}));
}

// The chosen order would betray any sort: by team, amy with 5 would go last, and by nickname in
// either direction host would stand between the other two.
TEST_F(BattleroomListCtrlTest, WithoutAServerRowsKeepTheirOrder)
{
    ASSERT_FALSE(ui().HasServer());
    OfflineBattle& battle = Battle();
    Add(battle, "zed", [](User& u) { u.GetBattleStatus().team = 0; });
    Add(battle, "amy", [](User& u) { u.GetBattleStatus().team = 5; });
    BattleroomListCtrl& list = MakeList(&battle);
    for (const char* nick : {"amy", "zed", "host"})
        list.AddUser(battle.GetUser(nick));
    list.SortIfDirty();
    ClickHeader(5);
    EXPECT_EQ(Nicks(), (std::vector<wxString>{"amy", "zed", "host"}));
}

TEST_F(BattleroomListCtrlTest, RowsGoAndComeBackWithTheirUsersAndSelection)
{
    LogIn();
    OfflineBattle& battle = Battle();
    User& a = Add(battle, "a", [](User& u) { u.GetBattleStatus().team = 1; });
    User& b = Add(battle, "b", [](User& u) { u.GetBattleStatus().team = 2; });
    BattleroomListCtrl& list = MakeList(&battle);
    list.AddUser(b);
    list.AddUser(a);
    // b is selected while in row 0. The sort moves him to row 1, and the selection has to go with
    // him and not stay on the row number.
    list.SetItemState(list.GetUserIndex(b), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    list.SortIfDirty();
    EXPECT_EQ(Nicks(), (std::vector<wxString>{"a", "b"}));
    EXPECT_EQ(list.GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);

    LogCapture log;
    list.RemoveUser(a);
    EXPECT_EQ(Nicks(), (std::vector<wxString>{"b"}));
    // The lookup answers -1 for a user without a row and logs it, so callers must be ready for a
    // negative index.
    EXPECT_EQ(list.GetUserIndex(a), -1);
    EXPECT_TRUE(log.Has("GetUserIndex didn't find the user in this battle."));
    // Updating a user who has no row changes nothing and says so.
    log.Clear();
    list.UpdateUser(a);
    EXPECT_TRUE(log.HasContaining("index = -1"));
    // A row added after a removal still finds its own user.
    list.AddUser(a);
    // Compares addresses, not nicks: a row leads to the very user it was added with. Removing a
    // moved b from row 1 to row 0, so a row number remembered from before would now be wrong.
    EXPECT_EQ(list.GetRowUser(list.GetUserIndex(a)), &a);
    EXPECT_EQ(list.GetRowUser(list.GetUserIndex(b)), &b);
}

TEST_F(BattleroomListCtrlTest, TooltipsOfTheCells)
{
    OfflineBattle& battle = Battle();
    User& bot = AddBot(battle, "bot", "Kai", "0.9");
    User& spectator = Add(battle, "watcher", [](User& u) { u.GetBattleStatus().spectator = true; });
    User& player = Add(battle, "pia", [](User& u) { u.GetBattleStatus().side = 1; });
    BattleroomListCtrl& list = MakeList(&battle);
    for (User* user : {&bot, &spectator, &player})
        list.AddUser(*user);
    const long b = list.GetUserIndex(bot);
    const long s = list.GetUserIndex(spectator);
    const long p = list.GetUserIndex(player);
    EXPECT_EQ(list.GetTipText(b, 3), "This bot is from nowhere particluar");
    EXPECT_EQ(list.GetTipText(b, 4), "This bot has no rank");
    EXPECT_EQ(list.GetTipText(b, 0), "This is an AI controlled Player (bot)");
    // The tip gives library and version in full, where the cell may be cut to "Kai 0" without the
    // skirmish interface.
    EXPECT_EQ(list.GetTipText(b, 8), "Kai 0.9");
    EXPECT_EQ(list.GetTipText(s, 0), "Spectator");
    EXPECT_EQ(list.GetTipText(s, 1), "Spectators have no side");
    EXPECT_EQ(list.GetTipText(p, 0), "Human Player");
    EXPECT_EQ(list.GetTipText(p, 1), "Ashfall");
    EXPECT_EQ(list.GetTipText(p, 3), GetFullCountryName("SE"));
    EXPECT_EQ(list.GetTipText(p, 4), User::GetRankName(0));
    EXPECT_EQ(list.GetTipText(p, 5), "pia");
    EXPECT_EQ(list.GetTipText(p, 6), "Team number");
    EXPECT_EQ(list.GetTipText(p, 8), "CPU speed (might not be accurate)");
    // The columns run from 0 to 9, so 10 is past the last one. That, like the missing row 99
    // below, gives an empty tip and no failure.
    EXPECT_EQ(list.GetTipText(p, 10), "");
    EXPECT_EQ(list.GetTipText(99, 6), "");
}

TEST_F(BattleroomListCtrlTest, TheReadOnlyListHasNoBattleUntilOneIsSetAndOpensNoChat)
{
    LogIn();
    BattleroomListCtrl& list = MakeList(nullptr, true);
    LogCapture log;
    // Asking for the battle while none is set trips a check that throws and logs, so a null battle
    // never reaches the caller as a reference.
    EXPECT_THROW(list.GetBattle(), assert_exception);
    EXPECT_TRUE(log.HasContaining("m_battle == 0"));
    OfflineBattle& battle = Battle();
    list.SetBattle(&battle);
    EXPECT_EQ(&list.GetBattle(), &battle);

    // The server's own bob, so the private chat could open for him.
    User& bob = ui().GetServer().GetUser("bob");
    // bob is not a member of this battle. The list takes any user it is given.
    list.AddUser(bob);
    // Selects row 0 and then delivers the event that a double click or Enter on a row produces.
    const auto activate = [](BattleroomListCtrl& target) {
        target.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, BattleroomListCtrl::kListId);
        event.SetEventObject(&target);
        event.m_itemIndex = 0;
        target.GetEventHandler()->ProcessEvent(event);
    };
    activate(list);
    EXPECT_EQ(ui().mw().GetChatTab().GetUserChatPanel("bob"), nullptr);

    // The battle room's list opens it.
    Unframe();
    // The battle, the user and the login are the same as before, so the read-only flag alone
    // decides whether the chat opens.
    BattleroomListCtrl& room = MakeList(&battle, false);
    room.AddUser(bob);
    activate(room);
    EXPECT_NE(ui().mw().GetChatTab().GetUserChatPanel("bob"), nullptr);
}

} // namespace
