// Starting the engine with the launcher, under both launch methods, with the stand-in engine.
#include "battleroom/singleplayerbattle.h"
#include "engine/tarnel.h"
#include "engine/tarnelprocess.h"
#include "model/battle.h"
#include "model/testserver.h"
#include "tarnelfixture.h"
#include "ui/ui.h"

#include <memory>

namespace {

// Runs each test under both launch methods. The parameter selects the old method when true,
// watched by a wxTarnelProcess, and the thread method when false, watched by a TarnelProcess.
class LaunchTest : public TarnelTest, public testing::WithParamInterface<bool>
{
protected:
    // The base set-up turns the old method off, so the parameter has to be applied after it.
    void SetUp() override
    {
        TarnelTest::SetUp();
        settings().SetUseOldTarnelLaunchMethod(GetParam());
    }

    // Waits for the run to end: the user interface told, the watcher gone.
    bool WaitForEnd()
    {
        return PumpUntil([&] { return Terminations() > 0; }) && WaitForWatcherGone();
    }

    // Recognises the end of the watcher by the line its destructor logs, so changing that text
    // breaks the wait.
    bool WaitForWatcherGone()
    {
        const wxString gone = GetParam() ? "~wxTarnelProcess (  )" : "~TarnelProcess (  )";
        return PumpUntil([&] { return log.Has(gone); });
    }

    // Compares whole lines, since the constructor's text is also contained in the destructor's,
    // which only adds a ~ in front.
    size_t WatchersMade()
    {
        const wxString made = GetParam() ? "wxTarnelProcess (  )" : "TarnelProcess (  )";
        size_t count = 0;
        for (const LogLine& line : log.Lines())
            count += line.text == made ? 1 : 0;
        return count;
    }

    // Declared before the launcher, and so destroyed after it and still there for what the
    // launcher's destructor logs.
    LogCapture log;
    // Built before SetUp has chosen the engine and the method, so the launcher must read those
    // settings when it starts a run. Held by pointer so that a test can destroy it early.
    std::unique_ptr<Tarnel> tarnel = std::make_unique<Tarnel>(ui());
};

INSTANTIATE_TEST_SUITE_P(Methods, LaunchTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OldMethod" : "ThreadMethod";
                         });

} // namespace

TEST_P(LaunchTest, ReplayPathReachesTheEngineAsOneArgumentUntouched)
{
    // Shell and format directives alike reach the engine and the log as they stand.
    const wxString replay = m_root + "/my \"best\" game $(x) `id` 'q' percent %s%d%x%%.trp";
    // The length is given because the text holds a zero byte: 10 letters and 3 more bytes make 13,
    // while without it the string would end after the letters.
    WriteBytes(replay, std::string("TARNELDEMO\0\x01\xFF", 13));

    ASSERT_TRUE(tarnel->RunReplay(replay));
    EXPECT_TRUE(tarnel->IsRunning());
    EXPECT_TRUE(log.Has("launching tarnel with replay: " + replay, wxLOG_Message));
    // The log puts quotes around the path without escaping those inside it; the argument list
    // checked below is what shows that the path stayed whole.
    EXPECT_TRUE(log.Has("tarnel call params: \"" + wxString(TARNEL_STANDIN) + "\" \"" + replay + "\"", wxLOG_Message));

    TarnelRecord record;
    ASSERT_TRUE(WaitForRecord(record));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(tarnel->IsRunning());
    EXPECT_EQ(record.program, TARNEL_STANDIN);
    EXPECT_EQ(record.args, Args({replay}));
    EXPECT_TRUE(SameFolder(record.workdir, DataDir())) << record.workdir;
    EXPECT_EQ(record.bytes, std::string("TARNELDEMO\0\x01\xFF", 13));

    // Keeps handling events a little longer, so that a second notice of the end would be counted.
    PumpFor(100);
    const std::vector<FakeUiCall> ends = FakeUi::CallsTo("Ui::OnTarnelTerminated");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].number, 1);
    EXPECT_TRUE(log.Has("OnTerminated (  )", wxLOG_Info));
}

TEST_P(LaunchTest, SecondStartWhileRunningIsRefusedWithoutASecondWatcher)
{
    ASSERT_TRUE(tarnel->RunReplay(m_root + "/one.trp"));
    EXPECT_FALSE(tarnel->RunReplay(m_root + "/two.trp"));
    EXPECT_TRUE(log.Has("Tarnel already running!", wxLOG_Error));
    EXPECT_TRUE(tarnel->IsRunning());
    EXPECT_EQ(WatchersMade(), 1u);

    TarnelRecord record;
    ASSERT_TRUE(WaitForRecord(record));
    EXPECT_EQ(record.args, Args({m_root + "/one.trp"}));
    ASSERT_TRUE(WaitForEnd());
    PumpFor(100);
    EXPECT_EQ(Terminations(), 1u);
    EXPECT_FALSE(tarnel->IsRunning());

    // Idle again: the next start goes ahead.
    ASSERT_TRUE(wxRemoveFile(m_record));
    // With the first record removed, the wait below can end only on the record of this run.
    ASSERT_TRUE(tarnel->RunReplay(m_root + "/two.trp"));
    ASSERT_TRUE(WaitForRecord(record));
    EXPECT_EQ(record.args, Args({m_root + "/two.trp"}));
    ASSERT_TRUE(PumpUntil([&] { return Terminations() == 2; }));
    EXPECT_FALSE(tarnel->IsRunning());
}

TEST_P(LaunchTest, MissingEngineNeverLeavesTheLauncherRunning)
{
    SetEngine(m_root + "/no engine here/tarnel");
    // A missing program can show in two ways: the start is accepted and one end is reported later,
    // or it is refused at once, which is allowed under the old method alone. Either way the
    // launcher must end up idle.
    if (tarnel->RunReplay(m_root + "/one.trp")) {
        ASSERT_TRUE(PumpUntil([&] { return Terminations() > 0; }));
        PumpFor(100);
        EXPECT_EQ(Terminations(), 1u);
    } else {
        // Only the toolkit may refuse outright.
        EXPECT_TRUE(GetParam());
    }
    EXPECT_FALSE(tarnel->IsRunning());
    EXPECT_FALSE(wxFileExists(m_record));
}

TEST_P(LaunchTest, LauncherDestroyedWhileTheEngineRuns)
{
    // Without the wait, the engine could be gone before the launcher is destroyed, and the test
    // would no longer cover a running engine.
    m_env->Set("TARNEL_STANDIN_WAIT_MS", "300");
    ASSERT_TRUE(tarnel->RunReplay(m_root + "/one.trp"));
    TarnelRecord record;
    ASSERT_TRUE(WaitForRecord(record));
    tarnel.reset();

    // The watcher outlives the launcher, and tells nobody.
    ASSERT_TRUE(WaitForWatcherGone());
    PumpFor(100);
    EXPECT_EQ(Terminations(), 0u);
}

namespace {

// Fails at the step that sets the watcher going, under either method: the thread reports that it
// has no resources, or the execution returns 0, as wxExecute does when it can't start a process.
// The rest of the launcher runs as usual.
class FailingTarnel : public Tarnel
{
public:
    using Tarnel::Tarnel;

protected:
    wxThreadError RunThreadWatcher(TarnelProcess&) override { return wxTHREAD_NO_RESOURCE; }
    long ExecuteWithWatcher(const wxArrayString&, wxTarnelProcess&) override { return 0; }
};

} // namespace

TEST_F(TarnelTest, WatcherThreadThatCannotRunIsReportedAndFreed)
{
    LogCapture log;
    {
        FailingTarnel tarnel(ui());
        EXPECT_FALSE(tarnel.RunReplay(m_root + "/one.trp"));
        EXPECT_FALSE(tarnel.IsRunning());
        EXPECT_TRUE(log.Has("Couldn't start the thread that watches the engine.", wxLOG_Error));
        // Checked while the launcher still exists, so the watcher is freed by the failed start
        // itself and not by the launcher's destructor.
        EXPECT_TRUE(log.Has("~TarnelProcess (  )"));
    }
    // A working launcher starts at once afterwards.
    Tarnel tarnel(ui());
    ASSERT_TRUE(tarnel.RunReplay(m_root + "/one.trp"));
    ASSERT_TRUE(PumpUntil([&] { return Terminations() == 1; }));
}

TEST_F(TarnelTest, RefusedStartKeepsItsWatcherForTheNextAttemptAndFreesItAtTheEnd)
{
    settings().SetUseOldTarnelLaunchMethod(true);
    LogCapture log;
    {
        FailingTarnel tarnel(ui());
        EXPECT_FALSE(tarnel.RunReplay(m_root + "/one.trp"));
        EXPECT_FALSE(tarnel.RunReplay(m_root + "/one.trp"));
        EXPECT_FALSE(tarnel.IsRunning());
        // Under the old method a refused start keeps its watcher. The second attempt uses the same
        // one, so two attempts log one constructor, and the destructor's line appears when the
        // launcher goes.
        EXPECT_FALSE(log.Has("~wxTarnelProcess (  )"));
    }
    size_t made = 0;
    for (const LogLine& line : log.Lines())
        made += line.text == "wxTarnelProcess (  )" ? 1 : 0;
    EXPECT_EQ(made, 1u);
    EXPECT_TRUE(log.Has("~wxTarnelProcess (  )"));
    PumpFor(50);
    EXPECT_EQ(Terminations(), 0u);
}


TEST_P(LaunchTest, SinglePlayerStartRunsTheEngineOnTheScriptInTheDataFolder)
{
    SinglePlayerBattle battle(ui(), nullptr);
    UserBattleStatus bot;
    bot.owner = battle.GetMe().GetNick();
    bot.ai_library = "KAI";
    bot.team = 1;
    // The name has a two-byte UTF-8 character, so the checks on the script's bytes also catch a
    // wrong encoding.
    battle.OnBotAdded(wxString::FromUTF8("J\xC3\xBCrgen"), bot);
    ASSERT_TRUE(tarnel->Run(battle));
    EXPECT_TRUE(tarnel->IsRunning());
    const wxString script = ScriptPath();
    // The data folder as the library reports it ends in a separator; the path has one.
    EXPECT_TRUE(DataDir().EndsWith("/")) << DataDir();
    EXPECT_FALSE(script.Contains("//")) << script;
    EXPECT_TRUE(log.Has("tarnel call params: \"" + wxString(TARNEL_STANDIN) + "\" \"" + script + "\"", wxLOG_Message));
    EXPECT_FALSE(log.HasContaining("Access denied"));

    TarnelRecord record;
    ASSERT_TRUE(WaitForRecord(record));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_EQ(record.args, Args({script}));
    EXPECT_TRUE(SameFolder(record.workdir, DataDir())) << record.workdir;
    EXPECT_FALSE(record.bom);
    EXPECT_EQ(record.bytes, ReadBytes(script));
    // Writing the script again after the run must give the same text, so it can't contain anything
    // that changes from call to call.
    EXPECT_EQ(record.bytes, Tarnel::WriteScriptTxt(battle).utf8_string());
    EXPECT_NE(record.bytes.find("Name=J\xC3\xBCrgen;"), std::string::npos);
    EXPECT_EQ(Terminations(), 1u);
    // Only an online game is announced to the download tracker.
    EXPECT_TRUE(FakeTorrent::Sent().empty());
}

TEST_P(LaunchTest, ScriptThatCannotBeWrittenStartsNothing)
{
    // Even root cannot write a file where a folder is.
    ASSERT_TRUE(wxFileName::Mkdir(ScriptPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    SinglePlayerBattle battle(ui(), nullptr);
    EXPECT_FALSE(tarnel->Run(battle));
    EXPECT_FALSE(tarnel->IsRunning());
    EXPECT_TRUE(log.Has("Couldn't write script.txt", wxLOG_Error));
    EXPECT_EQ(WatchersMade(), 0u);
    PumpFor(100);
    EXPECT_FALSE(wxFileExists(m_record));
    EXPECT_EQ(Terminations(), 0u);
}

TEST_P(LaunchTest, DataFolderThatCannotBeMadeIsDeniedAndStartsNothing)
{
    // The library is loaded again to take up the changed folder. No folder can be made below a
    // plain file, whatever the user's rights.
    corvanelib().Unload();
    WriteBytes(m_root + "/plain file", "not a folder");
    m_env->Set("CORVANE_WRITABLE_DIR", m_root + "/plain file/data");
    corvanelib().Load(CORVANE_STANDIN_FULL);
    ASSERT_TRUE(DataDir().StartsWith(m_root + "/plain file/data")) << DataDir();

    SinglePlayerBattle battle(ui(), nullptr);
    EXPECT_FALSE(tarnel->Run(battle));
    EXPECT_FALSE(tarnel->IsRunning());
    EXPECT_TRUE(log.Has("Access denied to script.txt.", wxLOG_Error));
    EXPECT_TRUE(log.Has("Couldn't write script.txt", wxLOG_Error));
    PumpFor(100);
    EXPECT_FALSE(wxFileExists(m_record));
}


namespace {

// An online battle hosted by "Host" that Alice (me) joined: Alice in alliance 0, the
// host in alliance 1.
struct OnlineBattle
{
    OnlineBattle()
    {
        server.me = "Alice";
        battle.SetFounder("Host");
        battle.SetHostIp("10.1.2.3");
        battle.SetHostPort(8453);
        Join("Alice", 0);
        Join("Host", 1);
    }

    User& Join(const wxString& nick, int ally)
    {
        User& user = server._AddUser(nick);
        user.GetBattleStatus().ally = ally;
        battle.AddUser(user);
        return user;
    }

    // The battle is constructed from the server, so the server has to be declared first; it is
    // then also destroyed last.
    TestServer server;
    Battle battle{server, 7};
};

} // namespace

TEST_P(LaunchTest, OnlineStartTellsTheTrackerFirstAndRunsTheEngineOnTheScript)
{
    // Both rounds share one fixture, so the records and the log are cleared in each. Otherwise
    // WaitForEnd would return at once on the first round's end.
    for (const bool autohost : {false, true}) {
        SCOPED_TRACE(autohost ? "automatic host" : "no automatic host");
        OnlineBattle online;
        online.battle.GetAutoHost().SetEnabled(autohost);
        // Starts as true so that the check below fails if the callback never runs.
        bool started_before = true;
        FakeTorrent::SetOnSend([&](const wxString&) { started_before = tarnel->IsRunning() || wxFileExists(m_record); });
        FakeTorrent::Clear();
        FakeUi::Clear();
        log.Clear();

        ASSERT_TRUE(tarnel->Run(online.battle));
        // The line names the host, then gives an alliance number and a nick for each player: Alice
        // in 0, Host in 1.
        EXPECT_EQ(FakeTorrent::Sent(), std::vector<wxString>{"SCRIPT|Host|0|Alice|1|Host|"});
        EXPECT_FALSE(started_before);

        const wxString script = ScriptPath();
        // The spaces are part of the expected log text: in both rounds two of them stand before
        // the quoted script. The engine still gets no empty argument.
        const wxString params = autohost ? "/minimise /quit 1000000000  \"" + script + "\"" : " \"" + script + "\"";
        EXPECT_TRUE(log.Has("tarnel call params: \"" + wxString(TARNEL_STANDIN) + "\" " + params, wxLOG_Message));
        TarnelRecord record;
        ASSERT_TRUE(WaitForRecord(record));
        ASSERT_TRUE(WaitForEnd());
        EXPECT_EQ(record.args, autohost ? Args({"/minimise", "/quit", "1000000000", script}) : Args({script}));
        EXPECT_TRUE(SameFolder(record.workdir, DataDir())) << record.workdir;
        EXPECT_FALSE(record.bom);
        EXPECT_EQ(record.bytes, ReadBytes(script));
        EXPECT_EQ(record.bytes, Tarnel::WriteScriptTxt(online.battle).utf8_string());
        EXPECT_EQ(Terminations(), 1u);
        ASSERT_TRUE(wxRemoveFile(m_record));
    }
}

TEST_F(TarnelTest, OnlineStartOfARelayHostedBattleWritesTheClientScriptUnderMyName)
{
    OnlineBattle online;
    online.battle.SetFounder("RelayBot");
    online.Join("RelayBot", 2);
    online.battle.SetRelayHosted(true);
    Tarnel tarnel(ui());
    ASSERT_TRUE(tarnel.Run(online.battle));
    ASSERT_TRUE(PumpUntil([&] { return Terminations() == 1; }));

    const std::string script = ReadBytes(ScriptPath());
    // The host is another player here, yet the script must be a client's: IsHost is 0 and the name
    // is Alice's, not the relay host's.
    EXPECT_NE(script.find("\tIsHost=0;\n\tMyPlayerName=Alice;\n}"), std::string::npos) << script;
    EXPECT_EQ(FakeTorrent::Sent(), std::vector<wxString>{"SCRIPT|RelayBot|0|Alice|1|Host|2|RelayBot|"});
    // The flag is down again: the relay host's own script is the host's.
    EXPECT_TRUE(online.battle.IsFounderMe());
}

TEST_F(TarnelTest, TrackerLineCarriesNoLineBreakOfANick)
{
    OnlineBattle online;
    // The line break is dropped and the two parts are joined. Kept, it would split the tracker's
    // line in two, with the second starting as LEAVE.
    online.Join("Eve\r\nLEAVE|x", 0);
    Tarnel tarnel(ui());
    ASSERT_TRUE(tarnel.Run(online.battle));
    ASSERT_TRUE(PumpUntil([&] { return Terminations() == 1; }));
    EXPECT_EQ(FakeTorrent::Sent(), std::vector<wxString>{"SCRIPT|Host|0|Alice|0|EveLEAVE|x|1|Host|"});
}

TEST_F(TarnelTest, OnlineStartWhoseHostLeftStartsNothing)
{
    LogCapture log;
    OnlineBattle online;
    // Names a host that nobody in the battle has as a nick. The start must stop before the tracker
    // is told, so nothing is sent.
    online.battle.SetFounder("Gone");
    Tarnel tarnel(ui());
    EXPECT_FALSE(tarnel.Run(online.battle));
    EXPECT_FALSE(tarnel.IsRunning());
    EXPECT_TRUE(log.Has("Couldn't start the game: its host is not in the battle.", wxLOG_Error));
    EXPECT_TRUE(FakeTorrent::Sent().empty());
    PumpFor(100);
    EXPECT_FALSE(wxFileExists(m_record));
    EXPECT_EQ(Terminations(), 0u);
}
