// Starting the engine with the launcher, under both launch methods, with the stand-in engine.
#include "engine/tarnel.h"
#include "engine/tarnelprocess.h"
#include "tarnelfixture.h"

#include "ui/ui.h"

#include <memory>

namespace {

class LaunchTest : public TarnelTest, public testing::WithParamInterface<bool>
{
protected:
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

    bool WaitForWatcherGone()
    {
        const wxString gone = GetParam() ? "~wxTarnelProcess (  )" : "~TarnelProcess (  )";
        return PumpUntil([&] { return log.Has(gone); });
    }

    size_t WatchersMade()
    {
        const wxString made = GetParam() ? "wxTarnelProcess (  )" : "TarnelProcess (  )";
        size_t count = 0;
        for (const LogLine& line : log.Lines())
            count += line.text == made ? 1 : 0;
        return count;
    }

    LogCapture log;
    std::unique_ptr<Tarnel> tarnel = std::make_unique<Tarnel>(ui());
};

INSTANTIATE_TEST_SUITE_P(Methods, LaunchTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OldMethod" : "ThreadMethod";
                         });

} // namespace

TEST_P(LaunchTest, ReplayPathReachesTheEngineAsOneArgumentUntouched)
{
    const wxString replay = m_root + "/my \"best\" game $(x) `id` 'q'.trp";
    WriteBytes(replay, std::string("TARNELDEMO\0\x01\xFF", 13));

    ASSERT_TRUE(tarnel->RunReplay(replay));
    EXPECT_TRUE(tarnel->IsRunning());
    EXPECT_TRUE(log.Has("launching tarnel with replay: " + replay, wxLOG_Message));
    EXPECT_TRUE(log.Has("tarnel call params: \"" + wxString(TARNEL_STANDIN) + "\" \"" + replay + "\"", wxLOG_Message));

    TarnelRecord record;
    ASSERT_TRUE(WaitForRecord(record));
    ASSERT_TRUE(WaitForEnd());
    EXPECT_FALSE(tarnel->IsRunning());
    EXPECT_EQ(record.program, TARNEL_STANDIN);
    EXPECT_EQ(record.args, Args({replay}));
    EXPECT_TRUE(SameFolder(record.workdir, DataDir())) << record.workdir;
    EXPECT_EQ(record.bytes, std::string("TARNELDEMO\0\x01\xFF", 13));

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
    ASSERT_TRUE(tarnel->RunReplay(m_root + "/two.trp"));
    ASSERT_TRUE(WaitForRecord(record));
    EXPECT_EQ(record.args, Args({m_root + "/two.trp"}));
    ASSERT_TRUE(PumpUntil([&] { return Terminations() == 2; }));
    EXPECT_FALSE(tarnel->IsRunning());
}

TEST_P(LaunchTest, MissingEngineNeverLeavesTheLauncherRunning)
{
    SetEngine(m_root + "/no engine here/tarnel");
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

class FailingThreadTarnel : public Tarnel
{
public:
    using Tarnel::Tarnel;

protected:
    wxThreadError RunThreadWatcher(TarnelProcess&) override { return wxTHREAD_NO_RESOURCE; }
};

} // namespace

TEST_F(TarnelTest, WatcherThreadThatCannotRunIsReportedAndFreed)
{
    LogCapture log;
    {
        FailingThreadTarnel tarnel(ui());
        EXPECT_FALSE(tarnel.RunReplay(m_root + "/one.trp"));
        EXPECT_FALSE(tarnel.IsRunning());
        EXPECT_TRUE(log.Has("Couldn't start the thread that watches the engine.", wxLOG_Error));
        EXPECT_TRUE(log.Has("~TarnelProcess (  )"));
    }
    // A working launcher starts at once afterwards.
    Tarnel tarnel(ui());
    ASSERT_TRUE(tarnel.RunReplay(m_root + "/one.trp"));
    ASSERT_TRUE(PumpUntil([&] { return Terminations() == 1; }));
}
