// Chat, channel and moderation commands and the typed slash commands, as the server
// receives them.
#include "test_naxserver_support.h"

#include "core/settings.h"
#include "support/logcapture.h"

#include <functional>

namespace {

const char* const kSecretHash = "Xr3iwEcK8GOQv6kT6hwscZ=="; // MD5 of "secret", base64

using Lines = std::vector<std::string>;

// Each row calls one sender and compares the exact line, so doubled and trailing spaces count. An
// empty key or message still leaves the separating space ("JOIN main "), whereas the own in-game
// time request has none. A newline in a topic is sent as a backslash and an n, because a real one
// would end the protocol line.
TEST_F(WireTest, SendersPutTheirLinesOnTheWire)
{
    // Feeds the last row of the table: in_game contributes 1 and rank 2, shifted left by two bits,
    // contributes 8, which makes the 9 in MYSTATUS.
    server.GetMe().GetStatus().in_game = true;
    server.GetMe().GetStatus().rank = 2;
    const struct
    {
        const char* what;
        std::function<void()> call;
        std::string line;
    } cases[] = {
        {"join without key", [&] { server.JoinChannel("main", ""); }, "JOIN main "},
        {"join with key", [&] { server.JoinChannel("vault", "pw"); }, "JOIN vault pw"},
        {"part", [&] { server.PartChannel("main"); }, "LEAVE main"},
        {"action", [&] { server.DoActionChannel("main", "waves  twice "); }, "SAYEX main waves  twice "},
        {"say empty", [&] { server.SayChannel("main", ""); }, "SAY main "},
        {"private", [&] { server.SayPrivate("bob", "hi  there"); }, "SAYPRIVATE bob hi  there"},
        {"private action", [&] { server.DoActionPrivate("bob", "nods"); }, "SAYPRIVATEEX bob nods"},
        {"battle", [&] { server.SayBattle(3, "gl hf"); }, "SAYBATTLE gl hf"},
        {"battle id unused", [&] { server.SayBattle(99, "gl hf"); }, "SAYBATTLE gl hf"},
        {"battle action", [&] { server.DoActionBattle(3, "dances"); }, "SAYBATTLEEX dances"},
        {"ring", [&] { server.Ring("bob"); }, "RING bob"},
        {"topic", [&] { server.SetChannelTopic("main", "a\nb"); }, "CHANNELTOPIC main a\\nb"},
        {"channel key", [&] { server.SetChannelKey("main", "k"); }, "SETCHANNELKEY main k"},
        {"mute by address", [&] { server.MuteUser("main", "bob", 10, true); }, "MUTE main bob 10 ip"},
        {"mute", [&] { server.MuteUser("main", "bob", 10, false); }, "MUTE main bob 10"},
        {"unmute", [&] { server.UnmuteUser("main", "bob"); }, "UNMUTE main bob"},
        {"kick", [&] { server.KickUser("bob", "spam  and flood"); }, "KICKUSER bob spam  and flood"},
        {"ip", [&] { server.GetUserIP("bob"); }, "GETIP bob"},
        {"last login", [&] { server.GetUserLastLogin("bob"); }, "GETLASTLOGINTIME bob"},
        {"last ip", [&] { server.GetUserLastIP("bob"); }, "GETLASTIP bob"},
        {"find ip", [&] { server.FindUsersByIP("10.0.0.1"); }, "FINDIP 10.0.0.1"},
        {"bot mode on", [&] { server.SetBotMode("bob", true); }, "SETBOTMODE bob 1"},
        {"bot mode off", [&] { server.SetBotMode("bob", false); }, "SETBOTMODE bob 0"},
        {"raw", [&] { server.SendRaw("WHATEVER a  b"); }, "WHATEVER a  b"},
        {"in-game time", [&] { server.GetInGameTime("bob"); }, "GETINGAMETIME bob"},
        {"own in-game time", [&] { server.GetInGameTime(""); }, "GETINGAMETIME"},
        {"channels", [&] { server.RequestChannels(); }, "CHANNELS"},
        {"own status", [&] { server.SendMyUserStatus(); }, "MYSTATUS 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_EQ(Lines{c.line}, Sent());
    }
    // Joining stores the key it was given. SetChannelKey sent "k" for main above, yet the stored
    // key is still the empty one from the join.
    EXPECT_EQ("", server.GetChannelKey("main"));
    EXPECT_EQ("pw", server.GetChannelKey("vault"));

    // In code mode a raw text that is a protocol word goes out as its code.
    lobby.SendLine("8 switch to codes");
    ASSERT_TRUE(WaitForCall("OnServerMessage(switch to codes)"));
    server.SendRaw("CHANNELS");
    EXPECT_EQ(Lines{">"}, Sent());
}

// Command names are case-sensitive and need the slash. A false result goes with an empty wire, so
// a refused command never sends half a line.
TEST_F(WireTest, SlashCommands)
{
    const wxString hash = kSecretHash;
    // Argument handling differs by command. /kick passes its text on untouched, extra spaces
    // included, while /unmute splits into words and joins them with single spaces. /ring wants
    // exactly one word, /mute three or four, and /banlist drops whatever follows. In
    // /changepassword "secret" is hashed, but the second word already has the shape of a base64
    // MD5, 22 characters plus "==", and goes out as it is.
    const struct
    {
        const char* typed;
        bool done;
        Lines lines;
    } cases[] = {
        {"/ring bob", true, {"RING bob"}},
        {"/ring", false, {}},
        {"/ring bob carol", false, {}},
        {"/RING bob", false, {}},
        {"/ingame bob", true, {"GETINGAMETIME bob"}},
        {"/kick  bob  being rude", true, {"KICKUSER  bob  being rude"}},
        {"/kick", false, {}},
        {"/ban bob 1 day", true, {"BAN bob 1 day"}},
        {"/unban bob", true, {"UNBAN bob"}},
        {"/unban", false, {}},
        {"/banlist any words", true, {"BANLIST"}},
        {"/topic main a\nb", true, {"CHANNELTOPIC main a\\nb"}},
        {"/topic", true, {"CHANNELTOPIC"}},
        {"/chanmsg main notice", true, {"CHANNELMESSAGE main notice"}},
        {"/ip bob", true, {"GETIP bob"}},
        {"/mute main bob", false, {}},
        {"/mute main bob 10", true, {"MUTE main bob 10"}},
        {"/mute main bob 10 ip", true, {"MUTE main bob 10 ip"}},
        {"/mute main bob 10 ip x", false, {}},
        {"/unmute  main   bob", true, {"UNMUTE main bob"}},
        {"/unmute main", false, {}},
        {"/mutelist main", true, {"MUTELIST main"}},
        {"/lastlogin bob", true, {"GETLASTLOGINTIME bob"}},
        {"/findip 10.0.0.1", true, {"FINDIP 10.0.0.1"}},
        {"/lastip bob", true, {"GETLASTIP bob"}},
        {"/hook a  b", true, {"HOOK a  b"}},
        {"/quit", true, {"EXIT"}},
        {"/quit see you", true, {"EXIT see you"}},
        {"/changepassword secret abcdefghijklmnopqrstuv==", true,
         {"CHANGEPASSWORD " + std::string(kSecretHash) + " abcdefghijklmnopqrstuv=="}},
        {"/changepassword secret", false, {}},
        {"/nosuch bob", false, {}},
        {"ring bob", false, {}},
        {"   ", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(c.done, server.ExecuteSlashCommand(c.typed));
        EXPECT_EQ(c.lines, Sent());
    }
}

// The new nick is stored under the default server's name as soon as the request is sent; no answer
// from the server is played here. The default server must be set first, since it decides which
// account entry changes.
TEST_F(WireTest, RenameStoresTheDefaultServersNick)
{
    settings().SetDefaultServer("Home");
    EXPECT_TRUE(server.ExecuteSlashCommand("/rename alice2"));
    EXPECT_EQ(Lines{"RENAMEACCOUNT alice2"}, Sent());
    EXPECT_EQ("alice2", settings().GetServerAccountNick("Home"));
}

// The hash reaches the user through the server-message event alone. The capture starts before the
// command so that a log line written while hashing would be caught.
TEST_F(WireTest, TestMd5ShowsTheHashAndSendsAndLogsNothing)
{
    LogCapture log;
    EXPECT_TRUE(server.ExecuteSlashCommand("/testmd5 secret"));
    EXPECT_EQ(Lines{}, Sent());
    EXPECT_TRUE(events->Has("OnServerMessage(" + wxString(kSecretHash) + ")"));
    EXPECT_FALSE(log.HasContaining(kSecretHash));
}

TEST_F(WireTest, KeysAndPasswordsStayOutOfTheLog)
{
    LogCapture log;
    server.JoinChannel("vault", "chankey");
    server.SetChannelKey("vault", "newkey");
    EXPECT_TRUE(server.ExecuteSlashCommand("/changepassword hunter2 hunter3"));
    const Lines sent = Sent();
    // Fatal because the lines are indexed below; each of the three calls must have sent exactly
    // one.
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ("JOIN vault chankey", sent[0]);
    // Shows that the capture does record this call, so the missing secrets below mean they were
    // left out and not that logging was off.
    EXPECT_TRUE(log.Has("JoinChannel ( vault )"));
    for (const char* secret : {"chankey", "newkey", "hunter2", "hunter3"})
        EXPECT_FALSE(log.HasContaining(secret)) << secret;
    // Cuts off the command word and leaves the two hashes. They are taken from the line really
    // sent and must stay out of the log as well, since they stand in for the passwords on the
    // wire.
    const wxString words = wxString::FromUTF8(sent[2]).AfterFirst(' ');
    EXPECT_FALSE(log.HasContaining(words.BeforeFirst(' ')));
    EXPECT_FALSE(log.HasContaining(words.AfterFirst(' ')));
}

// A server object without a socket refuses every command tried here, even /testmd5, which would
// send nothing. The check for the socket therefore comes before the command is carried out.
TEST(NaxServerSlash, WithoutSocketNothingIsCarriedOut)
{
    NaxServer server;
    EXPECT_FALSE(server.ExecuteSlashCommand("/ring bob"));
    EXPECT_FALSE(server.ExecuteSlashCommand("/testmd5 x"));
}

} // namespace
