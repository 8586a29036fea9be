// The demo lobby's answers, line by line, over the stand-in's content.

#include "support/demolobby/demolobby.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class DemoLobbyTest : public testing::Test
{
protected:
    DemoLobbyTest() : m_lobby(LoadDemoContent(VX_STANDIN_DIR))
    {
        m_lobby.SetLog([this](const std::string& entry) { m_log.push_back(entry); });
    }

    std::vector<std::string> Say(const std::string& text, int connection = 1)
    {
        FakeLobbyLine line;
        line.text = text;
        line.connection = connection;
        return m_lobby.Answer(line);
    }

    static bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    DemoLobby m_lobby;
    std::vector<std::string> m_log;
};

TEST_F(DemoLobbyTest, TheBattlesAreOnTheStandInsContent)
{
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    ASSERT_GE(content.maps.size(), 2u);
    ASSERT_GE(content.games.size(), 2u);
    ASSERT_EQ(m_lobby.Battles().size(), 2u);
    EXPECT_EQ(m_lobby.Battles()[0].map, content.maps[0].first);
    EXPECT_EQ(m_lobby.Battles()[0].map_hash, content.maps[0].second);
    EXPECT_NE(m_lobby.Battles()[0].map_hash, 0u);
    EXPECT_FALSE(m_lobby.Battles()[0].passworded);
    EXPECT_TRUE(m_lobby.Battles()[1].passworded);
    EXPECT_EQ(DemoLobby::Greeting().Line(), "NaxServer 0.37 0.82.6 8201 0");
}

TEST_F(DemoLobbyTest, AnyNickLogsInAndSeesTheWorld)
{
    EXPECT_EQ(Say("REGISTER somebody c2VjcmV0"), std::vector<std::string>{"REGISTRATIONACCEPTED"});
    const std::vector<std::string> login = Say("LOGIN somebody c2VjcmV0 2400 * Vossmere 0.0.1\t123\ta");
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login.front(), "ACCEPTED somebody");
    EXPECT_EQ(login.back(), "LOGININFOEND");
    EXPECT_TRUE(Has(login, "ADDUSER somebody XX 2400"));
    for (const DemoUser& user : m_lobby.Users())
        EXPECT_TRUE(Has(login, "ADDUSER " + user.nick + " " + user.country + " 2400")) << user.nick;
    EXPECT_TRUE(Has(login, "CLIENTSTATUS Ansgar " + std::to_string((6 << 2) | 32)));
    EXPECT_EQ(std::count_if(login.begin(), login.end(),
                            [](const std::string& l) { return l.rfind("BATTLEOPENED ", 0) == 0; }),
              2);

    const std::vector<std::string> join = Say("JOIN main secretkey");
    ASSERT_EQ(join.size(), 3u);
    EXPECT_EQ(join[0], "JOIN main");
    EXPECT_EQ(join[1].rfind("CHANNELTOPIC main Ansgar ", 0), 0u);
    EXPECT_EQ(join[2], "CLIENTS main Ansgar Brannoch Cirila Dunmore Marshal somebody");
    EXPECT_EQ(Say("#4 SAY main hello there"), std::vector<std::string>{"SAID main somebody hello there"});
    EXPECT_EQ(Say("SAYEX main waves"), std::vector<std::string>{"SAIDEX main somebody waves"});
    EXPECT_EQ(Say("JOIN elsewhere"), (std::vector<std::string>{"JOIN elsewhere", "CLIENTS elsewhere somebody"}));

    const std::vector<std::string> channels = Say("CHANNELS");
    ASSERT_EQ(channels.size(), 4u);
    EXPECT_EQ(channels[0].rfind("CHANNEL main 5 Welcome", 0), 0u);
    EXPECT_EQ(channels[3], "ENDOFCHANNELS");
    EXPECT_EQ(Say("MYSTATUS 3"), std::vector<std::string>{"CLIENTSTATUS somebody 3"});

    // One demo user answers in private; the others keep quiet.
    const std::vector<std::string> to_talker = Say("SAYPRIVATE Brannoch hi");
    ASSERT_EQ(to_talker.size(), 2u);
    EXPECT_EQ(to_talker[0], "SAYPRIVATE Brannoch hi");
    EXPECT_EQ(to_talker[1].rfind("SAIDPRIVATE Brannoch Hello somebody,", 0), 0u);
    EXPECT_EQ(Say("SAYPRIVATE Eskel hi"), std::vector<std::string>{"SAYPRIVATE Eskel hi"});
    EXPECT_EQ(Say("JOINBATTLE 1").front().rfind("JOINBATTLEFAILED ", 0), 0u);

    // The log names what was asked, never a password, hash or channel key.
    for (const std::string& entry : m_log) {
        EXPECT_EQ(entry.find("c2VjcmV0"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("secretkey"), std::string::npos) << entry;
    }
    EXPECT_EQ(m_log[0], "REGISTER somebody");
    EXPECT_EQ(m_log[1], "LOGIN somebody");
    EXPECT_EQ(m_log[2], "JOIN main");
}

TEST_F(DemoLobbyTest, ADemoUsersNickIsRefusedAndTheNextClientStartsAfresh)
{
    EXPECT_EQ(Say("LOGIN Ansgar x 0 *").front().rfind("DENIED ", 0), 0u);
    EXPECT_TRUE(Say("SAY main before login").empty());
    EXPECT_EQ(Say("LOGIN first x 0 *").front(), "ACCEPTED first");
    EXPECT_EQ(Say("SAY main hi"), std::vector<std::string>{"SAID main first hi"});
    // A new connection is not logged in.
    EXPECT_TRUE(Say("SAY main hi", 2).empty());
    EXPECT_EQ(Say("LOGIN second x 0 *", 2).front(), "ACCEPTED second");
    EXPECT_EQ(Say("SAY main hi", 2), std::vector<std::string>{"SAID main second hi"});
}

} // namespace
