// What the host sends of the battle: battle information, options, start boxes,
// restrictions and start positions, directly or through the relay host.
#include "test_naxserver_support.h"

#include "content/icorvane.h"
#include "core/conversion.h"
#include "support/filledoptions.h"
#include "support/logcapture.h"

#include <wx/filefn.h>

namespace {

using Lines = std::vector<std::string>;

// Each line as the relay bot receives it: a private message with the lower-case word.
Lines Relayed(const Lines& lines)
{
    Lines relayed;
    for (const std::string& line : lines) {
        // "DISABLEUNITS a b " becomes "SAYPRIVATE RelayBot7 !disableunits a b ": only the first
        // word is lowered, the rest keeps its case and blanks. For a line without a blank, find
        // gives npos, so the whole line is the word and nothing is appended.
        const std::size_t blank = line.find(' ');
        const std::string word = wxString::FromUTF8(line.substr(0, blank)).Lower().utf8_string();
        relayed.push_back("SAYPRIVATE RelayBot7 !" + word + (blank == std::string::npos ? "" : line.substr(blank)));
    }
    return relayed;
}

class HostInfo : public WireTest
{
protected:
    void SetUp() override
    {
        WireTest::SetUp();
        Battle& b = CurrentBattle(7, "alice");
        b.SetSpectators(2);
        b.SetIsLocked(true);
        // The options are put in mixed order, and unit "b" is restricted before "a". The expected
        // lines have map, game and engine options in turn and the units sorted, so they do not
        // just repeat the order of entry.
        b.GetOptionsWrapper() = FilledOptions()
                                    .Put(EngineOptions, "gamemode", "1")
                                    .Put(MapOptions, "size", "8")
                                    .Put(ModOptions, "speed", "3")
                                    .Put(MapOptions, "water", "0");
        b.RestrictUnit("b", 2);
        b.RestrictUnit("a", 0);
        Player(b, "bob").GetBattleStatus().team = 3;
        server.GetUser("bob").GetBattleStatus().pos.x = 120;
        server.GetUser("bob").GetBattleStatus().pos.y = 456;
    }

    // Looks the battle up by its fixed id, so it still works after a test has pointed the server's
    // current battle elsewhere.
    Battle& battle() { return server.GetBattle(7); }

    // Every kind of host information, as the server receives it directly.
    const Lines m_all = {
        // No host map: the local map record is the empty one.
        "UPDATEBATTLEINFO 2 1 0 ",
        "SETSCRIPTTAGS game/mapoptions/size=8\tgame/mapoptions/water=0\tgame/modoptions/speed=3\tgame/gamemode=1\t"
        "game/startpostype=0\t",
        "ENABLEALLUNITS",
        "DISABLEUNITS a b ",
        "SETSCRIPTTAGS game/restrict/a=0\tgame/restrict/b=2\t",
        "SETSCRIPTTAGS game/mapoptions/size=8",
        "SETSCRIPTTAGS game/Team3/StartPosX=120\tgame/Team3/StartPosY=456",
    };
    void SendAll()
    {
        // The three calls give the seven lines of m_all in order: five from the flags, then the
        // single option, then bob's position. HI_StartRects adds none because the fixture has no
        // start boxes.
        server.SendHostInfo(HI_Map | HI_Locked | HI_Spectators | HI_StartRects | HI_Restrictions | HI_Send_All_opts);
        server.SendHostInfo("1_size");
        server.SendUserPosition(server.GetUser("bob"));
    }
};

TEST_F(HostInfo, BattleInfoOncePerCallForAnyOfItsBits)
{
    // Spectators, lock and map share one line, so each bit alone sends it in full and all three
    // together still send it once.
    for (int mask : {int(HI_Map), int(HI_Locked), int(HI_Spectators), HI_Map | HI_Locked | HI_Spectators}) {
        SCOPED_TRACE(mask);
        server.SendHostInfo(mask);
        EXPECT_EQ(Lines{"UPDATEBATTLEINFO 2 1 0 "}, Sent());
    }
    server.SendHostInfo(0x8);
    server.SendHostInfo(HI_None);
    EXPECT_EQ(Lines{}, Sent());
}

// The battle information names the map as the local content knows it.
TEST_F(HostInfo, BattleInfoWithTheLocalMap)
{
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(corvane().LoadCorvaneLib(wxString::FromUTF8(CORVANE_STANDIN_FULL)));
    wxSetWorkingDirectory(cwd);
    // Held by value, so its name and hash can still be used for the expected line after the
    // library has been freed. The hash goes over the wire as a signed number.
    const CorvaneMap map = corvane().GetMap(wxString("Cinder Reach v2"));
    battle().SetHostMap(map.name, map.hash);
    server.SendHostInfo(HI_Map);
    corvane().FreeCorvaneLib();
    const std::string line = "UPDATEBATTLEINFO 2 1 " + HashToSignedText(map.hash).utf8_string() + " Cinder Reach v2";
    EXPECT_EQ(Lines{line}, Sent());
}

TEST_F(HostInfo, AllOptionsInGroupOrder)
{
    server.SendHostInfo(HI_Send_All_opts);
    EXPECT_EQ(Lines{m_all[1]}, Sent());
    battle().GetOptionsWrapper() = OptionsWrapper();
    server.SendHostInfo(HI_Send_All_opts);
    // A new wrapper holds the engine's start position type.
    EXPECT_EQ(Lines{"SETSCRIPTTAGS game/startpostype=0\t"}, Sent());
}

TEST_F(HostInfo, StartBoxesSentByTheirFlagsAndAcknowledged)
{
    Battle& b = battle();
    b.AddStartRect(0, 10, 20, 30, 40);  // to add
    b.AddStartRect(1, 1, 2, 3, 4);      // to resize
    // Acknowledging the box clears its pending addition, so that the resize is the only change
    // left. A resize is sent as a removal followed by an addition.
    b.StartRectAdded(1);
    b.ResizeStartRect(1);
    b.AddStartRect(2, 5, 5, 6, 6);      // to add and to delete: only removed
    b.RemoveStartRect(2);
    b.AddStartRect(3, 7, 7, 8, 8);      // no change pending
    b.StartRectAdded(3);
    b.AddStartRect(9, 50, 60, 70, 80);  // above the count of five
    // Five boxes exist, with 9 as the highest id. Counting ids from 0 to 4 would miss it, so its
    // line shows that the ids themselves are followed.
    server.SendHostInfo(HI_StartRects);
    EXPECT_EQ((Lines{"ADDSTARTRECT 0 10 20 30 40", "REMOVESTARTRECT 1", "ADDSTARTRECT 1 1 2 3 4", "REMOVESTARTRECT 2",
                     "ADDSTARTRECT 9 50 60 70 80"}),
              Sent());

    const std::map<unsigned int, BattleStartRect> rects = b.GetStartRects();
    // Sending also updates the battle: box 2 is gone for good and the flags of the others are
    // cleared, which is why the second call sends nothing.
    EXPECT_EQ((std::vector<unsigned int>{0, 1, 3, 9}), [&] {
        std::vector<unsigned int> keys;
        for (const auto& entry : rects)
            keys.push_back(entry.first);
        return keys;
    }());
    for (const auto& entry : rects)
        EXPECT_FALSE(entry.second.to_add || entry.second.to_resize || entry.second.to_delete) << entry.first;
    server.SendHostInfo(HI_StartRects);
    EXPECT_EQ(Lines{}, Sent());
}

TEST_F(HostInfo, Restrictions)
{
    // ENABLEALLUNITS goes first to wipe older limits at the receiver. Every restricted unit is
    // then disabled, even "b" with its limit of 2, and the last line gives the counts.
    server.SendHostInfo(HI_Restrictions);
    EXPECT_EQ((Lines{m_all[2], m_all[3], m_all[4]}), Sent());
    battle().UnrestrictAllUnits();
    server.SendHostInfo(HI_Restrictions);
    EXPECT_EQ(Lines{"ENABLEALLUNITS"}, Sent());
}

TEST_F(HostInfo, OneOptionByKey)
{
    // The digit before the first underscore picks the group: 0 game, 1 map, 2 engine. The rest is
    // the key and may hold underscores itself, as in "2_with_under". An unknown key is sent with
    // an empty value; an unknown group or a missing digit leaves the bare command word.
    const struct
    {
        const char* key;
        std::string line;
    } cases[] = {
        {"1_size", "SETSCRIPTTAGS game/mapoptions/size=8"},
        {"0_speed", "SETSCRIPTTAGS game/modoptions/speed=3"},
        {"2_gamemode", "SETSCRIPTTAGS game/gamemode=1"},
        {"2_startpostype", "SETSCRIPTTAGS game/startpostype=0"},
        {"1_absent", "SETSCRIPTTAGS game/mapoptions/absent="},
        {"2_with_under", "SETSCRIPTTAGS game/with_under="},
        {"7_x", "SETSCRIPTTAGS"},
        {"size", "SETSCRIPTTAGS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        server.SendHostInfo(wxString(c.key));
        EXPECT_EQ(Lines{c.line}, Sent());
    }
}

TEST_F(HostInfo, EveryLineThroughTheRelayHost)
{
    SendAll();
    EXPECT_EQ(m_all, Sent());

    // The relay needs both the battle's flag and the name of the bot. The direct run before it
    // gives the lines that the relayed ones are compared with.
    battle().SetRelayHosted(true);
    server.SetRelayBot("RelayBot7");
    SendAll();
    EXPECT_EQ(Relayed(m_all), Sent());
}

TEST_F(HostInfo, NothingForABattleOneDoesNotHost)
{
    // The three refusals are tried in turn: a battle of someone else, no current battle (-1) and
    // an id the server does not list (55). Each has its own log text, so one capture serves for
    // all.
    battle().SetFounder("bob");
    LogCapture log;
    SendAll();
    EXPECT_EQ(Lines{}, Sent());
    EXPECT_TRUE(log.HasContaining("I'm not founder"));

    server.SetBattleId(-1);
    SendAll();
    EXPECT_EQ(Lines{}, Sent());
    EXPECT_TRUE(log.HasContaining("invalid m_battle_id value"));

    server.SetBattleId(55);
    SendAll();
    EXPECT_EQ(Lines{}, Sent());
    EXPECT_TRUE(log.HasContaining("battle doesn't exists"));
}

TEST_F(HostInfo, ScriptToTheRelayHostWithoutEmptyLines)
{
    server.SetRelayBot("RelayBot7");
    // Each script line becomes one relayed command between CLEANSCRIPT and STARTGAME. Empty lines
    // are left out, while the tab before "Mapname" is kept.
    server.SendScriptToRelayHost("\n[GAME]\n\n{\n\tMapname=Small Map;\n}\n\n");
    EXPECT_EQ(Relayed({"CLEANSCRIPT", "APPENDSCRIPTLINE [GAME]", "APPENDSCRIPTLINE {",
                       "APPENDSCRIPTLINE \tMapname=Small Map;", "APPENDSCRIPTLINE }", "STARTGAME"}),
              Sent());

    // Without a relay bot every line is refused with a warning.
    server.SetRelayBot("");
    LogCapture log;
    server.SendScriptToRelayHost("a\nb");
    EXPECT_EQ(Lines{}, Sent());
    size_t warnings = 0;
    for (const LogLine& line : log.Lines())
        warnings += line.text == "Trying to send relayed commands but no relay bot is set!";
    // Two script lines plus the opening and the closing command make four, each refused
    // separately.
    EXPECT_EQ(4u, warnings);
}

} // namespace
