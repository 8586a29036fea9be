// The fake lobby's answers inside a battle room: the room tests and the demo lean on them.
#include "net/socket.h"
#include "support/eventloop.h"
#include "support/fakelobby/battleroomanswers.h"
#include "support/fakelobby/fakelobbyserver.h"
#include "test_socketowner.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

constexpr uint32_t kPlayer = BattleRoomAnswers::kPlayer;
constexpr uint32_t kReady = BattleRoomAnswers::kReady;

// A client logged in as alice, in battle 4 of carol with dave, and bob's battle 5 beside.
class BattleRoomAnswersTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Say("LOGIN alice x 0 * client");
        m_answers.Observe("ACCEPTED alice");
        m_answers.Observe("BATTLEOPENED 4 0 0 carol 127.0.0.1 8452 8 0 0 -12 Cinder Reach v2\tcome\tVeldt Wars 3.1");
        m_answers.Observe("BATTLEOPENED 5 0 0 bob 127.0.0.1 8452 8 0 0 77 Cinder Reach v2\tother\tVeldt Wars 3.1");
        m_answers.Observe("JOINEDBATTLE 4 dave");
        m_answers.Observe("JOINBATTLE 4 1\nJOINEDBATTLE 4 alice\n");
        m_answers.Observe("CLIENTBATTLESTATUS dave " + std::to_string(kPlayer) + " 255");
    }

    Lines Say(const std::string& text) { return m_answers.Answer({text, {}, 1}); }

    // Alice hosts battle 6 with dave and carol in it.
    void Host()
    {
        m_answers.Observe("LEFTBATTLE 4 alice");
        m_answers.Observe("BATTLEOPENED 6 0 0 alice 127.0.0.1 8452 8 0 0 9 Cinder Reach v2\tmine\tVeldt Wars 3.1");
        m_answers.Observe("OPENBATTLE 6");
        m_answers.Observe("JOINEDBATTLE 6 dave\nJOINEDBATTLE 6 carol");
        m_answers.Observe("CLIENTBATTLESTATUS dave " + std::to_string(kPlayer) + " 255");
    }

    BattleRoomAnswers m_answers;
};

TEST_F(BattleRoomAnswersTest, TheOwnStatusAndTheChatComeBackAsTheServersForms)
{
    EXPECT_EQ(m_answers.ClientBattle(), 4);
    EXPECT_EQ(Say("MYBATTLESTATUS 1030 16711680"), Lines{"CLIENTBATTLESTATUS alice 1030 16711680"});
    EXPECT_EQ(Say("SAYBATTLE hello all"), Lines{"SAIDBATTLE alice hello all"});
    EXPECT_EQ(Say("SAYBATTLEEX waves"), Lines{"SAIDBATTLEEX alice waves"});
    // A ring reaches only this client; nobody else is connected to hear it.
    EXPECT_EQ(Say("RING alice"), Lines{"RING alice"});
    EXPECT_TRUE(Say("RING dave").empty());
    // Malformed and foreign lines get nothing.
    for (const char* line : {"MYBATTLESTATUS", "MYBATTLESTATUS x 1", "MYBATTLESTATUS -4 0", "JOIN main", "PING"})
        EXPECT_TRUE(Say(line).empty()) << line;
    const std::optional<BattleRoomAnswers::Room> room = m_answers.GetRoom(4);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->map, "Cinder Reach v2");
    ASSERT_EQ(room->members.size(), 3u);
    EXPECT_EQ(room->members[2].status, 1030u);
    // Out of the battle, nothing is echoed.
    m_answers.Observe("LEFTBATTLE 4 alice");
    EXPECT_EQ(m_answers.ClientBattle(), -1);
    EXPECT_TRUE(Say("MYBATTLESTATUS 1030 0").empty());
}

TEST_F(BattleRoomAnswersTest, TheHostsForceCommandsChangeTheirTargetAndOthersAreIgnored)
{
    // A guest's force commands are ignored.
    for (const char* line : {"FORCETEAMNO dave 3", "FORCEALLYNO dave 2", "FORCETEAMCOLOR dave 65280",
                             "FORCESPECTATORMODE dave", "HANDICAP dave 20", "KICKFROMBATTLE dave",
                             "UPDATEBATTLEINFO 0 1 9 Cinder Reach v2"})
        EXPECT_TRUE(Say(line).empty()) << line;

    Host();
    const std::string player = std::to_string(kPlayer);
    const struct
    {
        const char* line;
        std::string echo;
    } cases[] = {
        {"FORCETEAMNO dave 3", "CLIENTBATTLESTATUS dave " + std::to_string(kPlayer | 3u << 2) + " 255"},
        {"FORCEALLYNO dave 2", "CLIENTBATTLESTATUS dave " + std::to_string(kPlayer | 3u << 2 | 2u << 6) + " 255"},
        {"FORCETEAMCOLOR dave 65280",
         "CLIENTBATTLESTATUS dave " + std::to_string(kPlayer | 3u << 2 | 2u << 6) + " 65280"},
        {"HANDICAP dave 20",
         "CLIENTBATTLESTATUS dave " + std::to_string(kPlayer | 3u << 2 | 2u << 6 | 20u << 11) + " 65280"},
        {"FORCESPECTATORMODE dave", "CLIENTBATTLESTATUS dave " + std::to_string(3u << 2 | 2u << 6 | 20u << 11) + " 65280"},
        {"KICKFROMBATTLE carol", "LEFTBATTLE 6 carol"},
        {"UPDATEBATTLEINFO 0 1 9 Cinder Reach v2", "UPDATEBATTLEINFO 6 0 1 9 Cinder Reach v2"},
    };
    for (const auto& c : cases) {
        const Lines answer = Say(c.line);
        ASSERT_EQ(answer.size(), 1u) << c.line;
        EXPECT_EQ(answer[0], c.echo) << c.line;
    }
    EXPECT_TRUE(m_answers.GetRoom(6)->locked);
    // Carol is gone; unknown targets and bad numbers get nothing.
    for (const char* line : {"FORCETEAMNO carol 1", "FORCETEAMNO nobody 1", "FORCEALLYNO dave x", "HANDICAP dave -1"})
        EXPECT_TRUE(Say(line).empty()) << line;
}

TEST_F(BattleRoomAnswersTest, BotsTakeTheServersFormsAndOnlyTheirOwnerOrTheHostChangesThem)
{
    EXPECT_EQ(Say("ADDBOT Bot1 4194374 255 DemoAI|0.1"), Lines{"ADDBOT 4 Bot1 alice 4194374 255 DemoAI|0.1"});
    // A taken nick is refused.
    EXPECT_TRUE(Say("ADDBOT dave 0 0 DemoAI").empty());
    EXPECT_TRUE(Say("ADDBOT Bot1 0 0 DemoAI").empty());
    EXPECT_EQ(Say("UPDATEBOT Bot1 4194378 255"), Lines{"UPDATEBOT 4 Bot1 4194378 255"});
    // Carol's bot: this guest may not touch it.
    m_answers.Observe("ADDBOT 4 Ironclad carol 4195398 11829830 DemoAI");
    EXPECT_TRUE(Say("UPDATEBOT Ironclad 0 0").empty());
    EXPECT_TRUE(Say("REMOVEBOT Ironclad").empty());
    EXPECT_EQ(Say("REMOVEBOT Bot1"), Lines{"REMOVEBOT 4 Bot1"});
    EXPECT_TRUE(Say("REMOVEBOT Bot1").empty());

    // The host may.
    Host();
    m_answers.Observe("ADDBOT 6 Ironclad carol 4195398 11829830 DemoAI");
    EXPECT_EQ(Say("UPDATEBOT Ironclad 4195402 11829830"), Lines{"UPDATEBOT 6 Ironclad 4195402 11829830"});
    EXPECT_EQ(Say("REMOVEBOT Ironclad"), Lines{"REMOVEBOT 6 Ironclad"});
}

TEST_F(BattleRoomAnswersTest, MembersGetReadyWhenTheirTimeComesAndTheAutohostStartsOnceAllAre)
{
    m_answers.SetAutohost(4);
    m_answers.SetReadyDelay(3);
    // Set after the join: dave gets ready after a join seen from now on, on the fourth tick
    // (the first counts for his join).
    m_answers.Observe("LEFTBATTLE 4 alice");
    m_answers.Observe("CLIENTSTATUS carol 72");
    m_answers.Observe("JOINBATTLE 4 1\nJOINEDBATTLE 4 alice");
    for (int tick = 0; tick < 3; ++tick)
        EXPECT_TRUE(m_answers.Tick().empty()) << tick;

    EXPECT_EQ(Say("SAYBATTLE !help"),
              (Lines{"SAIDBATTLE alice !help", std::string("SAIDBATTLE carol ") + BattleRoomAnswers::kAutohostHelp}));
    // Alice plays and gets ready before dave: nothing starts.
    const std::string ready = std::to_string(kPlayer | kReady);
    EXPECT_EQ(Say("MYBATTLESTATUS " + ready + " 0"), Lines{"CLIENTBATTLESTATUS alice " + ready + " 0"});
    const Lines due = m_answers.Tick();
    ASSERT_EQ(due.size(), 3u);
    EXPECT_EQ(due[0], "CLIENTBATTLESTATUS dave " + std::to_string(kPlayer | kReady | 1u << 22) + " 255");
    EXPECT_EQ(due[1], std::string("SAIDBATTLE carol ") + BattleRoomAnswers::kAutohostStarting);
    EXPECT_EQ(due[2], "CLIENTSTATUS carol 73");
    EXPECT_TRUE(m_answers.Tick().empty());

    // In game, a status change starts nothing more; the client's game end ends the autohost's.
    EXPECT_EQ(Say("MYBATTLESTATUS " + std::to_string(kPlayer) + " 0").size(), 1u);
    EXPECT_TRUE(Say("MYSTATUS 1").empty());
    EXPECT_EQ(Say("MYSTATUS 0"), Lines{"CLIENTSTATUS carol 72"});
    EXPECT_EQ(Say("MYBATTLESTATUS " + ready + " 0"),
              (Lines{"CLIENTBATTLESTATUS alice " + ready + " 0",
                     std::string("SAIDBATTLE carol ") + BattleRoomAnswers::kAutohostStarting, "CLIENTSTATUS carol 73"}));
}

TEST_F(BattleRoomAnswersTest, TheAutohostWaitsForTheClientsStatusAndNotForSpectators)
{
    m_answers.SetAutohost(4);
    m_answers.SetReadyDelay(0);
    // Who left before his time is not made ready.
    m_answers.Observe("JOINEDBATTLE 4 erin");
    m_answers.Observe("LEFTBATTLE 4 erin");
    EXPECT_TRUE(m_answers.Tick().empty());
    // Dave is ready, but the client has not told its status yet.
    m_answers.Observe("CLIENTBATTLESTATUS dave " + std::to_string(kPlayer | kReady) + " 255");
    EXPECT_TRUE(m_answers.Tick().empty());
    // A spectator holds nothing back.
    EXPECT_EQ(Say("MYBATTLESTATUS 0 0"),
              (Lines{"CLIENTBATTLESTATUS alice 0 0", std::string("SAIDBATTLE carol ") + BattleRoomAnswers::kAutohostStarting,
                     "CLIENTSTATUS carol 1"}));
    // A plain battle's founder says nothing to "!help".
    m_answers.Observe("LEFTBATTLE 4 alice");
    m_answers.Observe("JOINBATTLE 5 1\nJOINEDBATTLE 5 alice");
    EXPECT_EQ(Say("SAYBATTLE !help"), Lines{"SAIDBATTLE alice !help"});
}

TEST(BattleRoomAnswersServerTest, AttachedItAnswersTheClientAndLearnsFromEveryLineSent)
{
    FakeLobbyServer lobby;
    BattleRoomAnswers answers;
    answers.Attach(lobby);
    // The main responder still answers, before the room's answers.
    lobby.SetResponder([](const FakeLobbyLine& line) {
        return line.text.rfind("LOGIN", 0) == 0 ? Lines{"ACCEPTED alice"} : Lines{};
    });
    RecordingOwner owner;
    Socket sock{owner};
    sock.Connect("127.0.0.1", lobby.Port());
    ASSERT_TRUE(PumpUntil([&] { return owner.connected == 1; }));
    sock.Send("LOGIN alice x 0 * client\n");
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("ACCEPTED alice\n"); }));
    lobby.SendInPieces({"BATTLEOPENED 4 0 0 carol 127.0.0.1 8452 8 0 0 1 M\tt\tG\nJOIN", "BATTLE 4 1\n"});
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("JOINBATTLE 4 1\n"); }));
    EXPECT_EQ(answers.ClientBattle(), 4);
    sock.Send("#7 MYBATTLESTATUS 1024 0\n");
    ASSERT_TRUE(PumpUntil([&] { return owner.received.Contains("#7 CLIENTBATTLESTATUS alice 1024 0\n"); }));
    EXPECT_EQ(answers.ClientNick(), "alice");
}

}  // namespace
