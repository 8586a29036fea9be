// The demo lobby's answers, line by line, over the stand-in's content.

#include "support/demolobby/demolobby.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>

namespace {

// Drives a DemoLobby from inside the test process: Say hands it one client line and returns the
// lines it answers with, which the tests compare in full or by prefix. What the passing of time
// brings is asked for by hand, through BattleTraffic with a second's number or through Beat, so
// those tests don't wait for a clock; one test runs the lobby behind a real loopback socket
// instead. The lobby keeps its state between calls (who is logged in, which battle he is in, where
// the beats stand), so the order of the calls in a test is part of what it checks, and a login
// comes before nearly everything.
class DemoLobbyTest : public testing::Test
{
protected:
    DemoLobbyTest() : m_lobby(LoadDemoContent(VX_STANDIN_DIR))
    {
        // Set in the constructor's body because m_log is declared after m_lobby: only here are
        // both members constructed, and the callback may write to the list.
        m_lobby.SetLog([this](const std::string& entry) { m_log.push_back(entry); });
    }

    // The connection number stands for the client's socket: a login under another number is a new
    // client to the lobby, and lines under a number that has not logged in go unanswered. Only the
    // direct answer is returned; lines that come later have to be fetched with BattleTraffic or
    // Beat.
    std::vector<std::string> Say(const std::string& text, int connection = 1)
    {
        FakeLobbyLine line;
        line.text = text;
        line.connection = connection;
        return m_lobby.Answer(line);
    }

    // Compares whole lines, so a wrong or additional field at the end makes it false. Where only
    // the start is known the tests use rfind(start, 0) == 0.
    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    DemoLobby m_lobby;
    std::vector<std::string> m_log;
};

// Gives a reference into the lobby's own list, so a later change of the battle shows through it.
// An unknown id throws, which gtest reports as a failure of the running test. Battles opened by a
// client are looked up through BattleMode().Battle(id) instead.
const DemoBattle& BattleOf(const DemoLobby& lobby, int id)
{
    for (const DemoBattle& battle : lobby.Battles())
        if (battle.id == id)
            return battle;
    throw std::runtime_error("no battle " + std::to_string(id));
}

bool IsDemoUser(const DemoLobby& lobby, const std::string& nick)
{
    // Users() is called once for the beginning and once for the end, which works only while it
    // returns a reference to one and the same container.
    return std::any_of(lobby.Users().begin(), lobby.Users().end(), [&](const DemoUser& u) { return u.nick == nick; });
}

TEST_F(DemoLobbyTest, ADozenBattlesOfEveryKindOnEveryStandInMapAndGame)
{
    // A second load of the same directory the fixture's lobby was built from, used as the
    // reference the lobby's battles are held against.
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    ASSERT_GE(content.maps.size(), 2u);
    ASSERT_GE(content.games.size(), 2u);
    ASSERT_EQ(m_lobby.Battles().size(), 12u);
    std::set<std::string> maps, games, countries;
    std::set<int> ranks;
    // Collects the distinct maps and games of the battles and the countries and ranks of their
    // founders; being sets, their sizes below count different values, not battles.
    for (const DemoBattle& battle : m_lobby.Battles()) {
        maps.insert(battle.map);
        games.insert(battle.game);
        EXPECT_TRUE(IsDemoUser(m_lobby, battle.founder)) << battle.founder;
        for (const std::string& player : battle.players)
            EXPECT_TRUE(IsDemoUser(m_lobby, player)) << player;
        for (const DemoUser& user : m_lobby.Users())
            if (user.nick == battle.founder) {
                countries.insert(user.country);
                // The shift binds tighter than the mask, so this is (status >> 2) & 7: the rank
                // sits in bits 2 to 4. A status of 50 (32 + 16 + 2) gives 50 >> 2 = 12, and 12 & 7
                // = rank 4.
                ranks.insert(user.status >> 2 & 7);
            }
    }
    // Checked in this direction only: whatever the content has must be played somewhere, but a
    // battle may name something the content lacks, as battles 10 and 11 do.
    for (const auto& [map, hash] : content.maps)
        EXPECT_EQ(maps.count(map), 1u) << map;
    for (const std::string& game : content.games)
        EXPECT_EQ(games.count(game), 1u) << game;
    EXPECT_GE(countries.size(), 8u);
    EXPECT_GE(ranks.size(), 4u);
    EXPECT_EQ(m_lobby.Battles()[0].map_hash, content.maps[0].second);

    // Open, passworded, full, locked, in game, rank-limited, with spectators, with bots,
    // locked and passworded; one on a map and one on a game that nobody has.
    EXPECT_FALSE(BattleOf(m_lobby, 1).passworded || BattleOf(m_lobby, 1).locked);
    EXPECT_TRUE(BattleOf(m_lobby, 2).passworded);
    // The founder is not in the players list yet takes a seat, hence the + 1: a battle for 4 is
    // full with three listed players.
    EXPECT_EQ(BattleOf(m_lobby, 4).players.size() + 1, static_cast<size_t>(BattleOf(m_lobby, 4).max_players));
    EXPECT_TRUE(BattleOf(m_lobby, 5).locked);
    EXPECT_EQ(BattleOf(m_lobby, 6).founder, "Dunmore");
    EXPECT_EQ(BattleOf(m_lobby, 7).rank, 4);
    EXPECT_EQ(BattleOf(m_lobby, 8).spectators, 2);
    EXPECT_EQ(BattleOf(m_lobby, 9).bots.size(), 2u);
    EXPECT_EQ(maps.count(BattleOf(m_lobby, 10).map), 1u);
    EXPECT_EQ(std::count_if(content.maps.begin(), content.maps.end(),
                            [&](const auto& m) { return m.first == BattleOf(m_lobby, 10).map; }),
              0);
    // The map is missing from the content, yet the battle still announces a hash for it, so the
    // hash can't have come from a lookup there.
    EXPECT_NE(BattleOf(m_lobby, 10).map_hash, 0u);
    EXPECT_EQ(std::count(content.games.begin(), content.games.end(), BattleOf(m_lobby, 11).game), 0);
    EXPECT_TRUE(BattleOf(m_lobby, 12).locked && BattleOf(m_lobby, 12).passworded);
    EXPECT_EQ(DemoLobby::Greeting().Line(), "NaxServer 0.37 0.82.6 8201 0");
}

TEST_F(DemoLobbyTest, TheLoginAnnouncesEachBattleWithItsMembersBotsAndState)
{
    const std::vector<std::string> login = Say("LOGIN somebody x 0 *");
    EXPECT_EQ(std::count_if(login.begin(), login.end(),
                            [](const std::string& l) { return l.rfind("BATTLEOPENED ", 0) == 0; }),
              12);
    // That battle 6 is in game shows in its founder's status, not in a field of the battle: rank 4
    // is 4 << 2 = 16, and the in-game bit makes it 17.
    EXPECT_TRUE(Has(login, "CLIENTSTATUS Dunmore " + std::to_string((4 << 2) | 1)));
    const DemoBattle& veterans = BattleOf(m_lobby, 7);
    // Before the hash stand the seats (8), the password flag (0) and the rank (4). The hash goes
    // out as a signed number, so a value with its top bit set is written negative. Map, title and
    // game contain spaces, which is why tabs part them.
    EXPECT_TRUE(Has(login, "BATTLEOPENED 7 0 0 Ansgar 127.0.0.1 8452 8 0 4 " +
                               std::to_string(static_cast<int32_t>(veterans.map_hash)) + " " + veterans.map +
                               "\tExperienced players only\t" + veterans.game));
    EXPECT_TRUE(Has(login, "JOINEDBATTLE 8 Rowan"));
    EXPECT_TRUE(Has(login, "ADDBOT 9 Ironclad Brannoch 4195398 11829830 DemoAI"));
    const DemoBattle& clan = BattleOf(m_lobby, 5);
    // The lock is not part of BATTLEOPENED; it follows in this line, as the 1 after the number of
    // spectators.
    EXPECT_TRUE(Has(login, "UPDATEBATTLEINFO 5 0 1 " + std::to_string(static_cast<int32_t>(clan.map_hash)) + " " +
                               clan.map));
    EXPECT_EQ(login.back(), "LOGININFOEND");
}

TEST_F(DemoLobbyTest, TheBattleTrafficComesAndGoesForALoggedInClient)
{
    // The same second is asked again after the login and then has its line, so asking too early
    // must not use the event up.
    EXPECT_TRUE(m_lobby.BattleTraffic(4).empty());
    Say("LOGIN somebody x 0 *");
    const std::string xenia = DemoLobby::kPassingUser;
    EXPECT_EQ(m_lobby.BattleTraffic(4), std::vector<std::string>{"JOINEDBATTLE 3 " + xenia});
    EXPECT_TRUE(m_lobby.BattleTraffic(5).empty());
    // Battle 8 begins with two spectators, so the 1 in the expected line says that one of them has
    // gone; the 0 after it says not locked.
    const std::vector<std::string> seventh = m_lobby.BattleTraffic(7);
    ASSERT_EQ(seventh.size(), 1u);
    EXPECT_EQ(seventh[0].rfind("UPDATEBATTLEINFO 8 1 0 ", 0), 0u);
    EXPECT_EQ(m_lobby.BattleTraffic(8), std::vector<std::string>{"LEFTBATTLE 3 " + xenia});
    // The passing battle opens at half a minute and closes a minute later; a client
    // logging in meanwhile sees it.
    const std::vector<std::string> opening = m_lobby.BattleTraffic(30);
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.front().rfind("BATTLEOPENED 13 0 0 Yorick ", 0), 0u);
    const std::vector<std::string> again = Say("LOGIN another x 0 *", 2);
    EXPECT_EQ(std::count_if(again.begin(), again.end(),
                            [](const std::string& l) { return l.rfind("BATTLEOPENED ", 0) == 0; }),
              13);
    // Opened at second 30 and open for 60, so the close is due at 90. No call between this one and
    // the next opens the battle again, so at 210 there is nothing to close.
    EXPECT_TRUE(Has(m_lobby.BattleTraffic(90), "BATTLECLOSED 13"));
    EXPECT_FALSE(Has(m_lobby.BattleTraffic(210), "BATTLECLOSED 13"));
}

TEST_F(DemoLobbyTest, AnyNickLogsInAndSeesTheWorld)
{
    EXPECT_EQ(Say("REGISTER somebody c2VjcmV0"), std::vector<std::string>{"REGISTRATIONACCEPTED"});
    // The 2400 comes back as the last field of the client's own ADDUSER line. The password field
    // is the text that the log is searched for at the end of the test.
    const std::vector<std::string> login = Say("LOGIN somebody c2VjcmV0 2400 * Vossmere 0.0.1\t123\ta");
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login.front(), "ACCEPTED somebody");
    EXPECT_EQ(login.back(), "LOGININFOEND");
    EXPECT_TRUE(Has(login, "ADDUSER somebody XX 2400"));
    for (const DemoUser& user : m_lobby.Users())
        EXPECT_TRUE(Has(login, "ADDUSER " + user.nick + " " + user.country + " 2400")) << user.nick;
    // The channels' and the battles' people overlap: each comes online once.
    std::set<std::string> added;
    // Cuts the nick out of the line: "ADDUSER " is 8 characters long, so in "ADDUSER somebody XX
    // 2400" the next space is at 16 and 16 - 8 = 8 characters are taken. insert().second is false
    // for a nick already seen, which is how a repeat fails.
    for (const std::string& line : login)
        if (line.rfind("ADDUSER ", 0) == 0)
            EXPECT_TRUE(added.insert(line.substr(8, line.find(' ', 8) - 8)).second) << line;
    // Rank 6 gives 6 << 2 = 24, and the moderator bit 32 makes it 56.
    EXPECT_TRUE(Has(login, "CLIENTSTATUS Ansgar " + std::to_string((6 << 2) | 32)));

    // The join goes through with a key although main needs none; the key is one of the words that
    // must not turn up in the log.
    const std::vector<std::string> join = Say("JOIN main secretkey");
    ASSERT_EQ(join.size(), 3u);
    EXPECT_EQ(join[0], "JOIN main");
    EXPECT_EQ(join[1].rfind("CHANNELTOPIC main Ansgar ", 0), 0u);
    EXPECT_EQ(join[2].rfind("CLIENTS main Ansgar Brannoch Cirila Dunmore Marshal [XY]Pilot ", 0), 0u);
    // The client's own nick is added at the end of the member list; " somebody" with its space is
    // 9 characters.
    EXPECT_EQ(join[2].substr(join[2].size() - 9), " somebody");
    // The "#4 " in front is a message number and not part of the command: SAY is still recognised,
    // and the SAID line comes without it.
    EXPECT_EQ(Say("#4 SAY main hello there"), std::vector<std::string>{"SAID main somebody hello there"});
    EXPECT_EQ(Say("SAYEX main waves"), std::vector<std::string>{"SAIDEX main somebody waves"});
    // A channel the lobby doesn't have is made by joining it: no topic line, and the client as its
    // one member.
    EXPECT_EQ(Say("JOIN elsewhere"), (std::vector<std::string>{"JOIN elsewhere", "CLIENTS elsewhere somebody"}));

    const std::vector<std::string> channels = Say("CHANNELS");
    // The 40 channels and the closing line. The client has joined main by now, yet main is still
    // listed with 25: the count covers the demo members without him.
    ASSERT_EQ(channels.size(), 41u);
    EXPECT_EQ(channels[0].rfind("CHANNEL main 25 Welcome", 0), 0u);
    EXPECT_EQ(channels[40], "ENDOFCHANNELS");
    EXPECT_EQ(Say("MYSTATUS 3"), std::vector<std::string>{"CLIENTSTATUS somebody 3"});

    // One demo user answers in private; the others keep quiet.
    const std::vector<std::string> to_talker = Say("SAYPRIVATE Brannoch hi");
    // The first line is the client's own message sent back to him, which he gets from a silent
    // user as well; the second is the answer.
    ASSERT_EQ(to_talker.size(), 2u);
    EXPECT_EQ(to_talker[0], "SAYPRIVATE Brannoch hi");
    EXPECT_EQ(to_talker[1].rfind("SAIDPRIVATE Brannoch Hello somebody,", 0), 0u);
    EXPECT_EQ(Say("SAYPRIVATE Eskel hi"), std::vector<std::string>{"SAYPRIVATE Eskel hi"});
    EXPECT_EQ(Say("JOINBATTLE 1 ").front().rfind("JOINBATTLE 1 ", 0), 0u);

    // The log names what was asked, never a password, hash or channel key.
    for (const std::string& entry : m_log) {
        EXPECT_EQ(entry.find("c2VjcmV0"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("secretkey"), std::string::npos) << entry;
    }
    // The indexes rely on the first three lines said in this test and on each of them leaving one
    // entry. A line said before them moves the entries along.
    EXPECT_EQ(m_log[0], "REGISTER somebody");
    EXPECT_EQ(m_log[1], "LOGIN somebody");
    EXPECT_EQ(m_log[2], "JOIN main");
}

TEST_F(DemoLobbyTest, ADemoUsersNickIsRefusedAndTheNextClientStartsAfresh)
{
    // A refusal leaves the connection usable: two lines further on the same connection logs in
    // under a free nick. Talk in between gets no answer at all, not an error.
    EXPECT_EQ(Say("LOGIN Ansgar x 0 *").front().rfind("DENIED ", 0), 0u);
    EXPECT_TRUE(Say("SAY main before login").empty());
    EXPECT_EQ(Say("LOGIN first x 0 *").front(), "ACCEPTED first");
    // No JOIN came before this: the lobby passes on what is said to a channel without asking
    // whether the client is in it.
    EXPECT_EQ(Say("SAY main hi"), std::vector<std::string>{"SAID main first hi"});
    // A new connection is not logged in.
    EXPECT_TRUE(Say("SAY main hi", 2).empty());
    EXPECT_EQ(Say("LOGIN second x 0 *", 2).front(), "ACCEPTED second");
    EXPECT_EQ(Say("SAY main hi", 2), std::vector<std::string>{"SAID main second hi"});
}

TEST_F(DemoLobbyTest, MainIsCrowdedAndTheChannelListHasThreeDevRooms)
{
    ASSERT_EQ(m_lobby.Channels().size(), 40u);
    EXPECT_EQ(std::count_if(m_lobby.Channels().begin(), m_lobby.Channels().end(),
                            [](const DemoChannel& c) { return c.name.find("dev") != std::string::npos; }),
              3);
    const DemoChannel& main = m_lobby.Channels().front();
    ASSERT_EQ(main.name, "main");
    EXPECT_EQ(main.members.size(), 25u);
    // Every status, a nick with brackets for completion.
    int bots = 0, moderators = 0, in_game = 0, away = 0;
    std::set<int> ranks;
    std::set<std::string> countries;
    // A channel holds only the nicks of its members; status and country are in the user list, so
    // the loop goes through all users and skips those who are not in main.
    for (const DemoUser& user : m_lobby.Users()) {
        if (std::find(main.members.begin(), main.members.end(), user.nick) == main.members.end())
            continue;
        // The status bits: 1 in game, 2 away, 4 to 16 the rank, 32 moderator, 64 bot. Thus 73 (64
        // + 8 + 1) is a bot of rank 2 in a game. Each comparison adds 0 or 1 to its count.
        bots += (user.status & 64) != 0;
        moderators += (user.status & 32) != 0;
        in_game += (user.status & 1) != 0;
        away += (user.status & 2) != 0;
        ranks.insert((user.status >> 2) & 7);
        countries.insert(user.country);
    }
    EXPECT_GE(bots, 2);
    EXPECT_GE(moderators, 1);
    EXPECT_GE(in_game, 2);
    EXPECT_GE(away, 2);
    // Three bits hold the ranks 0 to 7, so eight different ones means that none is missing.
    EXPECT_EQ(ranks.size(), 8u);
    EXPECT_GE(countries.size(), 20u);
    // Codes no flag is drawn for, so the lists show their fallback icon.
    for (const char* code : {"QQ", "ZZ", "de"})
        EXPECT_EQ(countries.count(code), 1u) << code;
    EXPECT_NE(std::find(main.members.begin(), main.members.end(), "[XY]Pilot"), main.members.end());
}

TEST_F(DemoLobbyTest, TheClubhouseTakesOnlyItsKey)
{
    Say("LOGIN somebody x 0 *");
    // No key, a wrong key, and the right one in another case. None of the refusals keeps the
    // client from joining with the right key afterwards.
    for (const char* join : {"JOIN clubhouse", "JOIN clubhouse wrong", "JOIN clubhouse Demo"}) {
        const std::vector<std::string> refused = Say(join);
        ASSERT_EQ(refused.size(), 1u) << join;
        EXPECT_EQ(refused[0].rfind("JOINFAILED clubhouse ", 0), 0u) << join;
    }
    const std::vector<std::string> joined = Say("JOIN clubhouse demo");
    ASSERT_FALSE(joined.empty());
    EXPECT_EQ(joined[0], "JOIN clubhouse");
}

TEST_F(DemoLobbyTest, TheHeartbeatMovesTheWorld)
{
    EXPECT_TRUE(m_lobby.Beat().empty()); // nobody logged in
    Say("LOGIN somebody x 0 *");
    Say("JOIN main");
    // The lines of six beats, put together in the order they came, so that the order can be
    // checked across beats as well as within one.
    std::vector<std::string> turn;
    for (int beat = 0; beat < 6; ++beat)
        for (const std::string& line : m_lobby.Beat())
            turn.push_back(line);
    // The index of the first such line, or turn.size() when there is none. A missing line would
    // thus count as the latest, which the two ASSERT_TRUE checks rule out for Wystan's going and
    // coming before the two are compared.
    const auto at = [&](const std::string& line) {
        return std::find(turn.begin(), turn.end(), line) - turn.begin();
    };
    const auto starting = [&](const std::string& start) {
        return std::count_if(turn.begin(), turn.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
    };
    ASSERT_TRUE(Has(turn, "REMOVEUSER Wystan"));
    ASSERT_TRUE(Has(turn, "ADDUSER Wystan US 2400"));
    EXPECT_LT(at("REMOVEUSER Wystan"), at("ADDUSER Wystan US 2400"));
    EXPECT_LT(at("ADDUSER Wystan US 2400"), at("JOINED main Wystan"));
    // Joramund goes into a game and out of it again.
    EXPECT_TRUE(Has(turn, "CLIENTSTATUS Joramund " + std::to_string(2 << 2)));
    // Rank 2 alone is 2 << 2 = 8; in a game it is 8 | 1 = 9.
    EXPECT_TRUE(Has(turn, "CLIENTSTATUS Joramund " + std::to_string((2 << 2) | 1)));
    EXPECT_GE(starting("SAID main "), 2);

    // While Wystan is away the channel does not list him; a new client starts afresh.
    for (int beat = 0; beat < 3; ++beat)
        m_lobby.Beat();
    // The member list is the last line of the answer. Searching with a space on both sides works
    // because the client's own nick ends that list, so a demo user in it has something after him.
    EXPECT_EQ(Say("JOIN main").back().find(" Wystan "), std::string::npos);
    // A login on the same connection leaves the world where the beats have brought it, with Wystan
    // still away. The login from connection 2 on the next line sets it back, and he is online
    // again.
    EXPECT_FALSE(Has(Say("LOGIN somebody x 0 *"), "ADDUSER Wystan US 2400"));
    EXPECT_TRUE(Has(Say("LOGIN again x 0 *", 2), "ADDUSER Wystan US 2400"));
}

TEST_F(DemoLobbyTest, TheHeartbeatSendsThroughTheServer)
{
    FakeLobbyServer server(DemoLobby::Greeting());
    // Uses a lobby of its own, with a beat every 5 milliseconds, so the turn passes quickly. It is
    // declared after the server its beats send through, and is therefore destroyed before it.
    DemoLobby lobby(LoadDemoContent(VX_STANDIN_DIR), std::chrono::milliseconds(5));
    lobby.Serve(server);

    const int client = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(client, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Two commands in one send: TCP keeps no message borders, so the server has to split what it
    // reads at the newlines.
    const std::string login = "LOGIN somebody x 0 *\n#7 JOIN main\n";
    ASSERT_EQ(send(client, login.data(), login.size(), 0), static_cast<ssize_t>(login.size()));
    // Applies to each recv: after five seconds without data it returns -1, so a line that never
    // comes ends the loop below and fails the checks instead of hanging the test.
    timeval timeout{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::string received;
    char buffer[4096];
    // Searches all that has been received so far, not the last piece, since a line may be split
    // between two reads. The newline in the first text makes sure that line has arrived whole.
    while (received.find("REMOVEUSER Wystan\n") == std::string::npos ||
           received.find("SAID main ") == std::string::npos) {
        const ssize_t got = recv(client, buffer, sizeof(buffer), 0);
        if (got <= 0)
            break;
        received.append(buffer, static_cast<size_t>(got));
    }
    close(client);
    // Ends the beats before the checks and before the server goes out of scope.
    lobby.StopHeartbeat();
    EXPECT_NE(received.find("REMOVEUSER Wystan\n"), std::string::npos);
    EXPECT_NE(received.find("SAID main "), std::string::npos);
    // The beats must not get in among the lines of the login: the first change of the world comes
    // after its closing line.
    EXPECT_LT(received.find("LOGININFOEND"), received.find("REMOVEUSER Wystan"));
    // The number the client put in front of his JOIN comes back on the answer, which lets him
    // match the two.
    EXPECT_NE(received.find("#7 JOIN main\n"), std::string::npos);
}

// Writes a hash as the protocol carries it, as a signed 32-bit decimal: 0x9abcdef0 is 2596069104
// unsigned and becomes 2596069104 - 4294967296 = -1698898192.
std::string Signed(uint32_t hash)
{
    return std::to_string(static_cast<int32_t>(hash));
}

// With position 0, rfind can match only at the very start, so a line that holds the text further
// on doesn't count.
bool StartsWith(const std::string& line, const std::string& start)
{
    return line.rfind(start, 0) == 0;
}

TEST_F(DemoLobbyTest, JoiningABattleAnswersAsAServerAndLeavingLeavesIt)
{
    Say("LOGIN somebody x 0 *");
    const DemoBattle& open = BattleOf(m_lobby, 1);
    ASSERT_NE(open.game_hash, 0u);
    const std::vector<std::string> joined = Say("JOINBATTLE 1 ");
    // The order is fixed: the confirmation with the game's hash, the client's own entry, the
    // host's settings, the statuses of those already there, and last the request for the client's
    // status. An additional setting of the host shifts the indexes below.
    ASSERT_EQ(joined.size(), 9u);
    EXPECT_EQ(joined[0], "JOINBATTLE 1 " + Signed(open.game_hash));
    EXPECT_EQ(joined[1], "JOINEDBATTLE 1 somebody");
    // The host's restricted unit, his script tags with the start-position type first, and
    // his start boxes.
    EXPECT_TRUE(StartsWith(joined[2], "DISABLEUNITS ")) << joined[2];
    EXPECT_TRUE(StartsWith(joined[3], "SETSCRIPTTAGS game/startpostype=2\t")) << joined[3];
    EXPECT_EQ(joined[4], "ADDSTARTRECT 0 0 0 60 60");
    EXPECT_EQ(joined[5], "ADDSTARTRECT 1 140 140 200 200");
    EXPECT_EQ(joined[6], "CLIENTBATTLESTATUS Marshal " + std::to_string(FakeBattleMode::PlayerStatus(0, 0)) + " " +
                             std::to_string(0x2040E0));
    EXPECT_TRUE(StartsWith(joined[7], "CLIENTBATTLESTATUS Eskel " + std::to_string(FakeBattleMode::PlayerStatus(1, 1))));
    EXPECT_EQ(joined[8], "REQUESTBATTLESTATUS");
    EXPECT_EQ(m_lobby.BattleMode().ClientBattle(), 1);

    // One battle at a time; leaving frees the client for the next.
    EXPECT_EQ(Say("JOINBATTLE 3 "), std::vector<std::string>{"JOINBATTLEFAILED You are already in a battle."});
    EXPECT_EQ(Say("LEAVEBATTLE"), std::vector<std::string>{"LEFTBATTLE 1 somebody"});
    // -1 means in no battle. Leaving a second time, on the next line, is silently ignored.
    EXPECT_EQ(m_lobby.BattleMode().ClientBattle(), -1);
    EXPECT_TRUE(Say("LEAVEBATTLE").empty());
    EXPECT_EQ(Say("JOINBATTLE 3 ")[0], "JOINBATTLE 3 " + Signed(BattleOf(m_lobby, 3).game_hash));

    // The walker of battle 3 comes with his status now that the client is in there.
    const std::vector<std::string> walking = m_lobby.BattleTraffic(4);
    ASSERT_EQ(walking.size(), 2u);
    EXPECT_EQ(walking[0], "JOINEDBATTLE 3 " + std::string(DemoLobby::kPassingUser));
    EXPECT_TRUE(StartsWith(walking[1], "CLIENTBATTLESTATUS " + std::string(DemoLobby::kPassingUser) + " "));
    EXPECT_EQ(m_lobby.BattleTraffic(8), std::vector<std::string>{"LEFTBATTLE 3 " + std::string(DemoLobby::kPassingUser)});
    // The seconds needn't rise from call to call: 3 is asked after 8. The client is in battle 3
    // here, so battle 1's visitor comes without a status line.
    EXPECT_EQ(m_lobby.BattleTraffic(3), std::vector<std::string>{"JOINEDBATTLE 1 " + std::string(DemoLobby::kVisitingUser)});
    EXPECT_EQ(m_lobby.BattleTraffic(9), std::vector<std::string>{"LEFTBATTLE 1 " + std::string(DemoLobby::kVisitingUser)});
}

TEST_F(DemoLobbyTest, TheDemoHostTakesAGuestsMapSuggestionAMomentLater)
{
    Say("LOGIN somebody x 0 *");
    Say("JOINBATTLE 1 ");
    const DemoBattle& open = BattleOf(m_lobby, 1);
    // Battle 1 has to start on another map, or the switch could not be seen.
    ASSERT_NE(open.map, "Hollow Spire v1");
    uint32_t hash = 0;
    for (const auto& map : LoadDemoContent(VX_STANDIN_DIR).maps)
        if (map.first == "Hollow Spire v1")
            hash = map.second;
    ASSERT_NE(hash, 0u);
    // The action comes back as the server shows it; the switch follows at the next second.
    EXPECT_EQ(Say("SAYBATTLEEX suggests Hollow Spire v1"),
              std::vector<std::string>{"SAIDBATTLEEX somebody suggests Hollow Spire v1"});
    EXPECT_EQ(m_lobby.BattleTraffic(1),
              std::vector<std::string>{"UPDATEBATTLEINFO 1 0 0 " + Signed(hash) + " Hollow Spire v1"});
    EXPECT_EQ(BattleOf(m_lobby, 1).map, "Hollow Spire v1");
    // The battle is held twice, in the lobby's list and in BattleMode, and the switch has to reach
    // both. The empty second after it shows that one suggestion is taken once.
    EXPECT_EQ(m_lobby.BattleMode().Battle(1)->map_hash, hash);
    EXPECT_TRUE(m_lobby.BattleTraffic(2).empty());

    // A map nobody has, another action, or the client's own battle: no switch.
    for (const char* action : {"SAYBATTLEEX suggests Nowhere Flats", "SAYBATTLEEX waves", "SAYBATTLE suggests Cinder Reach v2"})
        Say(action);
    // The third line sent is plain talk: its words are those of a suggestion, but only the action
    // form SAYBATTLEEX counts as one.
    EXPECT_TRUE(m_lobby.BattleTraffic(5).empty());
    Say("LEAVEBATTLE");
    Say("OPENBATTLE 0 0 * 8453 6 -5 2 " + Signed(0x9abcdef0u) + " Some Map\tMy first game\tGame");
    Say("SAYBATTLEEX suggests Hollow Spire v1");
    // In the client's own battle this second may bring other traffic, so only a change of battle
    // info is ruled out, not every line.
    for (const std::string& line : m_lobby.BattleTraffic(5))
        EXPECT_FALSE(StartsWith(line, "UPDATEBATTLEINFO")) << line;
}

TEST_F(DemoLobbyTest, TheHostsOwnStartBoxesAreTakenWithoutAnAnswer)
{
    Say("LOGIN somebody x 0 *");
    // In no battle, and in someone else's, boxes are ignored.
    EXPECT_TRUE(Say("ADDSTARTRECT 0 1 2 3 4").empty());
    Say("JOINBATTLE 1 ");
    EXPECT_TRUE(Say("REMOVESTARTRECT 0").empty());
    // Battle 1 still has the boxes it began with: the guest's REMOVESTARTRECT changed nothing.
    EXPECT_EQ(m_lobby.BattleMode().Battle(1)->start_rects, DemoLobby::DemoStartRects());
    Say("LEAVEBATTLE");

    Say("OPENBATTLE 0 0 * 8453 6 -5 2 " + Signed(0x9abcdef0u) + " Some Map\tMy first game\tGame");
    const int own = m_lobby.BattleMode().HostedBattle();
    ASSERT_NE(own, -1);
    // Traced: box 0 is added, then box 1, then box 0 is removed, and the second box 1 replaces the
    // first instead of standing beside it. That leaves the one entry "1 90 90 200 200".
    EXPECT_TRUE(Say("ADDSTARTRECT 0 20 30 60 70").empty());
    EXPECT_TRUE(Say("ADDSTARTRECT 1 100 100 200 200").empty());
    EXPECT_TRUE(Say("REMOVESTARTRECT 0").empty());
    EXPECT_TRUE(Say("ADDSTARTRECT 1 90 90 200 200").empty());
    EXPECT_EQ(m_lobby.BattleMode().Battle(own)->start_rects, std::vector<std::string>{"1 90 90 200 200"});
}

TEST_F(DemoLobbyTest, PasswordedAndLockedBattlesTakeOnlyTheirPassword)
{
    Say("LOGIN somebody x 0 *");
    // The title names the password, so a user can read it off the battle list.
    EXPECT_NE(BattleOf(m_lobby, 2).title.find(DemoLobby::kBattlePassword), std::string::npos);
    // The password is compared in full, so another case or a space at its end is wrong. A locked
    // battle refuses even the right password, and an id that is no number counts as unknown. The
    // row that succeeds has to stay last: after it the client is in a battle, and any further join
    // would be refused for that reason.
    const struct
    {
        const char* line;
        const char* answer;
    } cases[] = {
        {"JOINBATTLE 2 ", "JOINBATTLEFAILED Wrong password."},
        {"JOINBATTLE 2 Demo", "JOINBATTLEFAILED Wrong password."},
        {"JOINBATTLE 2 demo ", "JOINBATTLEFAILED Wrong password."},
        {"JOINBATTLE 12 demo", "JOINBATTLEFAILED The battle is locked."},
        {"JOINBATTLE 55 ", "JOINBATTLEFAILED No such battle."},
        {"JOINBATTLE x ", "JOINBATTLEFAILED No such battle."},
        {"JOINBATTLE 2 demo", "JOINBATTLE 2 "},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> answer = Say(c.line);
        ASSERT_FALSE(answer.empty()) << c.line;
        EXPECT_TRUE(StartsWith(answer[0], c.answer)) << c.line << " -> " << answer[0];
    }
    // Before a login nothing is joined.
    EXPECT_TRUE(Say("JOINBATTLE 1 ", 2).empty());
}

TEST_F(DemoLobbyTest, AnOpenedBattleIsAnnouncedThenConfirmedAndGetsTwoPlayers)
{
    Say("LOGIN somebody x 0 *");
    // The tab inside the title makes one field too many. The refusal opens nothing, as the next
    // request goes through and its battle gets the id 100.
    const std::string open = "OPENBATTLE 0 0 * 8453 6 -5 2 " + Signed(0x9abcdef0u) + " Some Map\tMy\tfirst game\tGame";
    EXPECT_EQ(Say(open), std::vector<std::string>{"OPENBATTLEFAILED Bad parameters."});
    const std::vector<std::string> opened =
        Say("OPENBATTLE 0 0 * 8453 6 -5 2 " + Signed(0x9abcdef0u) + " Some Map\tMy first game\tGame");
    ASSERT_EQ(opened.size(), 3u);
    // Of the request's fields the password "*" is announced as the flag 0, meaning none, and the
    // game hash -5 is left out. The announcement precedes the confirmation, so the client knows
    // battle 100 by the time he is told it is his.
    EXPECT_EQ(opened[0], "BATTLEOPENED 100 0 0 somebody 127.0.0.1 8453 6 0 2 " + Signed(0x9abcdef0u) +
                             " Some Map\tMy first game\tGame");
    EXPECT_EQ(opened[1], "OPENBATTLE 100");
    EXPECT_EQ(opened[2], "REQUESTBATTLESTATUS");
    ASSERT_TRUE(m_lobby.BattleMode().Battle(100).has_value());
    // The -5 of the request is kept as the unsigned value with the same bits, 4294967291.
    EXPECT_EQ(m_lobby.BattleMode().Battle(100)->game_hash, static_cast<uint32_t>(-5));
    EXPECT_EQ(m_lobby.BattleMode().HostedBattle(), 100);
    EXPECT_EQ(Say("OPENBATTLE 0 0 * 8453 6 1 2 3 M\tT\tG"),
              std::vector<std::string>{"OPENBATTLEFAILED You are already in a battle."});

    // A few traffic seconds later two demo users join as players.
    std::vector<std::string> traffic;
    // Declared outside the loop because the last check of the test goes on from the second reached
    // here.
    int second = 1;
    for (; second <= DemoLobby::kGuestDelaySeconds + 1; ++second) {
        const std::vector<std::string> lines = m_lobby.BattleTraffic(second);
        traffic.insert(traffic.end(), lines.begin(), lines.end());
        // The guests come in the second after the delay: nothing in seconds 1 to
        // kGuestDelaySeconds, both of them in kGuestDelaySeconds + 1.
        if (second <= DemoLobby::kGuestDelaySeconds) {
            EXPECT_FALSE(Has(traffic, "JOINEDBATTLE 100 Galen")) << second;
        }
    }
    EXPECT_TRUE(Has(traffic, "JOINEDBATTLE 100 Galen"));
    EXPECT_TRUE(Has(traffic, "JOINEDBATTLE 100 Morwen"));
    // They come unready (and get ready a few seconds later).
    const int unready = FakeBattleMode::PlayerStatus(1, 1) & ~static_cast<int>(BattleRoomAnswers::kReady);
    EXPECT_TRUE(Has(traffic, "CLIENTBATTLESTATUS Galen " + std::to_string(unready) + " " + std::to_string(0x20A0E0)));
    ASSERT_EQ(m_lobby.BattleMode().Battle(100)->members.size(), 3u);

    // The host leaving closes it, the guests with it.
    EXPECT_EQ(Say("LEAVEBATTLE"), std::vector<std::string>{"BATTLECLOSED 100"});
    EXPECT_FALSE(m_lobby.BattleMode().Battle(100).has_value());
    // The guests were still due to get ready; with the battle closed, that must not be sent for
    // them any more.
    for (int i = 0; i < 5; ++i)
        for (const std::string& line : m_lobby.BattleTraffic(second++))
            EXPECT_EQ(line.find("Galen"), std::string::npos) << line;
}

TEST_F(DemoLobbyTest, TheFounderOfBattleOneWelcomesTheClientAfterHeJoinsAndOnlyAHostsTagsAreRelayed)
{
    Say("LOGIN somebody x 0 *");
    const std::vector<std::string> welcome = DemoHostWelcome(BattleOf(m_lobby, DemoLobby::kOptionBattle));
    ASSERT_FALSE(welcome.empty());
    // Counts how many of the lines belong to the founder's welcome, so other traffic of the same
    // second doesn't disturb the check.
    const auto welcomed = [&](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return Has(welcome, l); });
    };
    // Nothing while the client is elsewhere.
    for (int second = 1; second <= 2 * DemoLobby::kOptionDelaySeconds; ++second)
        EXPECT_EQ(welcomed(m_lobby.BattleTraffic(second)), 0) << second;

    ASSERT_FALSE(Say("JOINBATTLE 1 ").empty());
    // A guest's tags are not his to set: the server says nothing.
    EXPECT_TRUE(Say("SETSCRIPTTAGS game/modoptions/startmetal=1").empty());
    std::vector<std::string> traffic;
    // The wait runs from the client's joining and not from second 1: the numbers now start at 101,
    // and the welcome comes with the call for 101 + kOptionDelaySeconds, not before.
    for (int second = 1; second <= DemoLobby::kOptionDelaySeconds + 1; ++second) {
        const std::vector<std::string> lines = m_lobby.BattleTraffic(100 + second);
        if (second <= DemoLobby::kOptionDelaySeconds)
            EXPECT_EQ(welcomed(lines), 0) << second;
        traffic.insert(traffic.end(), lines.begin(), lines.end());
    }
    EXPECT_EQ(welcomed(traffic), static_cast<long>(welcome.size()));
    // Once only.
    for (int second = 1; second <= 2 * DemoLobby::kOptionDelaySeconds; ++second)
        EXPECT_EQ(welcomed(m_lobby.BattleTraffic(200 + second)), 0) << second;

    // A host's tags are kept and come back to him, as the server relays them to the room.
    Say("LEAVEBATTLE");
    ASSERT_EQ(Say("OPENBATTLE 0 0 * 8453 6 -5 2 3 Some Map\tMy game\tGame").size(), 3u);
    // Tabs part the tags, so a value may contain a space. Tag a is given twice: the echo repeats
    // the line as sent, while the battle keeps one entry for it, with the later value 2 in the
    // earlier place.
    const std::string tags = "game/modoptions/a=1\tgame/mapoptions/b=x y\tgame/modoptions/a=2";
    EXPECT_EQ(Say("SETSCRIPTTAGS " + tags), std::vector<std::string>{"SETSCRIPTTAGS " + tags});
    ASSERT_TRUE(m_lobby.BattleMode().Battle(100).has_value());
    EXPECT_EQ(m_lobby.BattleMode().Battle(100)->script_tags,
              (std::vector<std::string>{"game/modoptions/a=2", "game/mapoptions/b=x y"}));
}

TEST_F(DemoLobbyTest, RelayHostingSpawnsABotThatOpensTheBattle)
{
    const std::vector<std::string> login = Say("LOGIN somebody x 0 *");
    EXPECT_TRUE(Has(login, "ADDUSER RelayHostManagerList XX 0"));
    EXPECT_TRUE(Has(login, "ADDUSER RelayManager XX 0"));
    EXPECT_EQ(login.back(), "LOGININFOEND");
    EXPECT_EQ(Say("SAYPRIVATE RelayHostManagerList !listmanagers"),
              (std::vector<std::string>{"SAYPRIVATE RelayHostManagerList !listmanagers",
                                        "SAIDPRIVATE RelayHostManagerList managerlist RelayManager"}));
    // The manager's answer names the new bot before the bot comes online; its status 64 is the bot
    // bit alone.
    EXPECT_EQ(Say("SAYPRIVATE RelayManager !spawn"),
              (std::vector<std::string>{"SAYPRIVATE RelayManager !spawn", "SAIDPRIVATE RelayManager RelayBot1",
                                        "ADDUSER RelayBot1 XX 0", "CLIENTSTATUS RelayBot1 64"}));
    // The same fields as an OPENBATTLE: password sesame, port 8452, 4 seats, game hash 7, rank 0,
    // then the map's hash. The announcement below shows the password only as the flag 1.
    const std::string params = "0 0 sesame 8452 4 7 0 " + Signed(0xfeedbeefu) + " Map\tRelayed\tGame";
    const std::vector<std::string> opened = Say("SAYPRIVATE RelayBot1 !openbattle " + params);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "SAYPRIVATE RelayBot1 !openbattle " + params);
    EXPECT_EQ(opened[1], "BATTLEOPENED 100 0 0 RelayBot1 127.0.0.1 8452 4 1 0 " + Signed(0xfeedbeefu) +
                             " Map\tRelayed\tGame");
    // The battle counts as the client's although the bot is its founder. He is not in it yet,
    // though: he has to join with the password like anyone else, and when he leaves, it closes.
    EXPECT_EQ(m_lobby.BattleMode().HostedBattle(), 100);
    EXPECT_EQ(Say("JOINBATTLE 100 wrong")[0], "JOINBATTLEFAILED Wrong password.");
    const std::vector<std::string> joined = Say("JOINBATTLE 100 sesame");
    ASSERT_GE(joined.size(), 3u);
    EXPECT_EQ(joined[0], "JOINBATTLE 100 7");
    EXPECT_TRUE(Has(joined, "CLIENTBATTLESTATUS RelayBot1 0 0"));
    // A relayed command to the bot is echoed; leaving closes the bot's battle.
    EXPECT_EQ(Say("SAYPRIVATE RelayBot1 !cleanscript"), std::vector<std::string>{"SAYPRIVATE RelayBot1 !cleanscript"});
    EXPECT_EQ(Say("LEAVEBATTLE"), std::vector<std::string>{"BATTLECLOSED 100"});

    // Every line of the battle side was recorded; the password reaches no log entry.
    const std::vector<std::string> received = m_lobby.BattleMode().Received();
    EXPECT_TRUE(Has(received, "JOINBATTLE 100 sesame"));
    EXPECT_TRUE(Has(m_lobby.BattleMode().Answered(), "BATTLECLOSED 100"));
    for (const std::string& entry : m_log)
        EXPECT_EQ(entry.find("sesame"), std::string::npos) << entry;
}

TEST_F(DemoLobbyTest, ANewClientFindsTheBattleOfTheOneBeforeClosed)
{
    Say("LOGIN first x 0 *");
    Say("OPENBATTLE 0 0 * 8452 4 1 0 2 M\tT\tG");
    ASSERT_EQ(m_lobby.BattleMode().HostedBattle(), 100);
    // The login from another connection is what ends the first client's battle; he sent no
    // LEAVEBATTLE.
    Say("LOGIN second x 0 *", 2);
    EXPECT_FALSE(m_lobby.BattleMode().Battle(100).has_value());
    EXPECT_EQ(m_lobby.BattleMode().Client(), "second");
    EXPECT_EQ(Say("JOINBATTLE 1 ", 2)[1], "JOINEDBATTLE 1 second");
}

TEST_F(DemoLobbyTest, InTheAutohostsBattleStatusesComeBackAndEveryoneReadyStartsTheGame)
{
    Say("LOGIN somebody x 0 *");
    ASSERT_EQ(Say("JOINBATTLE 1 ")[0].rfind("JOINBATTLE 1 ", 0), 0u);
    // The player bit alone, 1024; with the ready bit 2 beside it the status below is 1026.
    const std::string playing = std::to_string(1 << 10);
    const std::string ready = std::to_string(1 << 10 | 1 << 1);
    EXPECT_EQ(Say("MYBATTLESTATUS " + playing + " 255"), std::vector<std::string>{"CLIENTBATTLESTATUS somebody " + playing + " 255"});
    EXPECT_EQ(Say("SAYBATTLE !help"), (std::vector<std::string>{"SAIDBATTLE somebody !help",
                                                                std::string("SAIDBATTLE Marshal ") +
                                                                    BattleRoomAnswers::kAutohostHelp}));
    EXPECT_EQ(Say("SAYBATTLEEX waves"), std::vector<std::string>{"SAIDBATTLEEX somebody waves"});
    // A guest's force command is nobody's business.
    EXPECT_TRUE(Say("FORCETEAMNO Eskel 3").empty());

    // Perrin walks in unready and gets ready a few seconds later; until he is, the client's
    // ready status starts nothing.
    const std::vector<std::string> walked_in = m_lobby.BattleTraffic(3);
    ASSERT_FALSE(walked_in.empty());
    EXPECT_EQ(walked_in[0], "JOINEDBATTLE 1 " + std::string(DemoLobby::kVisitingUser));
    EXPECT_EQ(Say("MYBATTLESTATUS " + ready + " 255"), std::vector<std::string>{"CLIENTBATTLESTATUS somebody " + ready + " 255"});
    // The traffic of these seconds also carries the other battles, such as the passing user
    // entering battle 3 at second 4, so only lines naming the visitor or Marshal are kept.
    const auto of_battle_one = [](const std::vector<std::string>& lines) {
        std::vector<std::string> kept;
        for (const std::string& line : lines)
            if (line.find(DemoLobby::kVisitingUser) != std::string::npos || line.find("Marshal") != std::string::npos)
                kept.push_back(line);
        return kept;
    };
    // The visitor came at second 3 and gets ready at 3 + kReadySeconds. He leaves again at second
    // 9, so a kReadySeconds of 6 or more would bring his leaving into these checks.
    for (int second = 4; second < 3 + DemoLobby::kReadySeconds; ++second) {
        const std::vector<std::string> nothing = of_battle_one(m_lobby.BattleTraffic(second));
        // The message is built only when the check fails, that is when there is a line, so front()
        // is not called on an empty list.
        EXPECT_TRUE(nothing.empty()) << second << ": " << nothing.front();
    }
    const std::vector<std::string> start = of_battle_one(m_lobby.BattleTraffic(3 + DemoLobby::kReadySeconds));
    ASSERT_EQ(start.size(), 3u);
    EXPECT_EQ(start[0].rfind("CLIENTBATTLESTATUS " + std::string(DemoLobby::kVisitingUser) + " ", 0), 0u);
    EXPECT_EQ(start[1], std::string("SAIDBATTLE Marshal ") + BattleRoomAnswers::kAutohostStarting);
    // Marshal is a bot account of rank 2, now in game.
    EXPECT_EQ(start[2], "CLIENTSTATUS Marshal " + std::to_string(2 << 2 | 64 | 1));
    // The client's game over, Marshal's is too.
    EXPECT_EQ(Say("MYSTATUS 1"), std::vector<std::string>{"CLIENTSTATUS somebody 1"});
    EXPECT_EQ(Say("MYSTATUS 0"),
              (std::vector<std::string>{"CLIENTSTATUS somebody 0", "CLIENTSTATUS Marshal " + std::to_string(2 << 2 | 64)}));
}

TEST_F(DemoLobbyTest, TheHostsCommandsAndBotsInAHostedBattleAndItsGuestsGettingReady)
{
    Say("LOGIN somebody x 0 *");
    const std::vector<std::string> opened = Say("OPENBATTLE 0 0 * 8453 6 -5 2 7 Some Map\tMine\tGame");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(m_lobby.RoomAnswers().ClientBattle(), 100);
    std::vector<std::string> traffic;
    int second = 1;
    // They come in the traffic second after the delay's last.
    for (; second <= DemoLobby::kGuestDelaySeconds + 1 + DemoLobby::kReadySeconds; ++second)
        for (const std::string& line : m_lobby.BattleTraffic(second))
            traffic.push_back(line);
    // The guests came and got ready: each one's last status is ready.
    for (const char* guest : DemoLobby::kGuests) {
        // The space at the end keeps a longer nick with the same beginning from matching. Later
        // lines overwrite earlier ones, so what remains is the guest's last status.
        const std::string prefix = std::string("CLIENTBATTLESTATUS ") + guest + " ";
        std::string last;
        for (const std::string& line : traffic)
            if (line.rfind(prefix, 0) == 0)
                last = line;
        ASSERT_FALSE(last.empty()) << guest;
        // stoul stops at the space after the status, so the colour behind it is not read.
        EXPECT_NE(std::stoul(last.substr(prefix.size())) & BattleRoomAnswers::kReady, 0u) << last;
    }

    // The rows act on one room and build on each other: the bot is added, changed and then
    // removed, and Galen gets his team before he is made a spectator. The answers are compared as
    // beginnings, so the status numbers are left open here and looked at in the room afterwards.
    const struct
    {
        const char* line;
        std::string answer;
    } cases[] = {
        {"UPDATEBATTLEINFO 0 1 7 Some Map", "UPDATEBATTLEINFO 100 0 1 7 Some Map"},
        {"FORCETEAMNO Galen 5", "CLIENTBATTLESTATUS Galen "},
        {"FORCESPECTATORMODE Galen", "CLIENTBATTLESTATUS Galen "},
        {"KICKFROMBATTLE Morwen", "LEFTBATTLE 100 Morwen"},
        {"ADDBOT Ironclad 4195398 11829830 DemoAI", "ADDBOT 100 Ironclad somebody 4195398 11829830 DemoAI"},
        {"UPDATEBOT Ironclad 4195402 11829830", "UPDATEBOT 100 Ironclad 4195402 11829830"},
        {"REMOVEBOT Ironclad", "REMOVEBOT 100 Ironclad"},
        {"RING somebody", "RING somebody"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> answer = Say(c.line);
        ASSERT_EQ(answer.size(), 1u) << c.line;
        EXPECT_EQ(answer[0].rfind(c.answer, 0), 0u) << c.line << " -> " << answer[0];
    }
    const std::optional<BattleRoomAnswers::Room> room = m_lobby.RoomAnswers().GetRoom(100);
    ASSERT_TRUE(room);
    // The host and Galen remain, as Morwen was kicked. Galen still has team 5 as a spectator: that
    // command cleared his player bit and left the team alone.
    ASSERT_EQ(room->members.size(), 2u);
    EXPECT_EQ(BattleRoomAnswers::TeamOf(room->members[1].status), 5);
    EXPECT_EQ(room->members[1].status & BattleRoomAnswers::kPlayer, 0u);
}

} // namespace

TEST_F(DemoLobbyTest, BattleOnesHostRestrictsAUnitAndSetsAnOptionAsAUserJoinsAndChangesAnotherLater)
{
    Say("LOGIN somebody x 0 *");
    const std::vector<std::string> joined = Say("JOINBATTLE 1 ");
    // Gives a copy of the first line with that start, or an empty string when there is none, which
    // the checks below take as missing.
    const auto line = [](const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.rfind(start, 0) == 0)
                return l;
        return std::string();
    };
    // The restricted unit's command and its tag name the same unit; an option beside it.
    const std::string units = line(joined, "DISABLEUNITS ");
    ASSERT_FALSE(units.empty()) << BattleOf(m_lobby, 1).game;
    // Takes the rest of the line as one name, so this holds while the host restricts a single
    // unit.
    const std::string unit = units.substr(std::string("DISABLEUNITS ").size());
    const std::string tags = line(joined, "SETSCRIPTTAGS ");
    EXPECT_NE(tags.find("\tgame/restrict/" + unit + "="), std::string::npos) << tags;
    // The search can begin with a tab because the start-position tag comes first, so any other tag
    // has a tab before it.
    const std::size_t option = tags.find("\tgame/modoptions/");
    ASSERT_NE(option, std::string::npos) << tags;
    // Takes the tag's name between the tab and its equals sign. In "SETSCRIPTTAGS
    // game/startpostype=2", a tab and "game/modoptions/x=1", the tab is at 33 and the sign at 51,
    // so 51 - 33 - 1 = 17 characters are taken: "game/modoptions/x".
    const std::string key = tags.substr(option + 1, tags.find('=', option) - option - 1);

    // The later change is of another option, alone.
    const std::vector<std::string> welcome = DemoHostWelcome(BattleOf(m_lobby, DemoLobby::kOptionBattle));
    ASSERT_EQ(welcome.size(), 1u);
    EXPECT_EQ(welcome[0].rfind("SETSCRIPTTAGS game/modoptions/", 0), 0u) << welcome[0];
    EXPECT_EQ(welcome[0].find(key + "="), std::string::npos) << welcome[0];
    EXPECT_EQ(welcome[0].find('\t'), std::string::npos) << welcome[0];
    // Nothing for the other battles.
    EXPECT_TRUE(DemoHostWelcome(BattleOf(m_lobby, 3)).empty());
}

TEST_F(DemoLobbyTest, InTheUsersOwnBattleHisRestrictionsAndTagsAreEchoed)
{
    Say("LOGIN somebody x 0 *");
    // Not hosting: the server takes nothing of it.
    EXPECT_TRUE(Say("SETSCRIPTTAGS game/modoptions/startmetal=10").empty());
    const std::vector<std::string> opened = Say("OPENBATTLE 0 0 * 8452 8 123 0 456 Cinder Reach v2\tMine\tVeldt Wars 3.1");
    ASSERT_FALSE(opened.empty());
    ASSERT_GE(m_lobby.BattleMode().HostedBattle(), 0) << opened.front();
    // The space after the last unit and the tab after the last tag are dropped in the echo; the
    // rest comes back as it was sent.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ENABLEALLUNITS", {"ENABLEALLUNITS"}},
        {"DISABLEUNITS ash_vulture mer_rover ", {"DISABLEUNITS ash_vulture mer_rover"}},
        {"SETSCRIPTTAGS game/restrict/ash_vulture=2\tgame/restrict/mer_rover=0\t",
         {"SETSCRIPTTAGS game/restrict/ash_vulture=2\tgame/restrict/mer_rover=0"}},
    };
    for (const auto& [sent, echo] : cases)
        EXPECT_EQ(Say(sent), echo) << sent;
}
