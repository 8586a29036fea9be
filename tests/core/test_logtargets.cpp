// The program's log on standard output against the toolkit's plain stream target fed the
// same records: the same bytes, whatever the level, the time stamp format or the text; and
// what is logged reaches standard output at the latest when the toolkit flushes the log.
#include "core/logtargets.h"
#include "core/loglevel.h"

#include <gtest/gtest.h>

#include <wx/log.h>
#include <wx/thread.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// While it lives: the toolkit's plain stream target (writing to Plain()) is the active
// target, the program's set-up chained after it, and standard output goes to Ours().
class BothTargets
{
public:
    BothTargets()
        : m_level(wxLog::GetLogLevel()), m_verbose(wxLog::GetVerbose()), m_timestamp(wxLog::GetTimestamp())
    {
        m_previous = wxLog::SetActiveTarget(new wxLogStream(&m_plain));
        m_stdout = std::cout.rdbuf(m_ours.rdbuf());
        SetupLogTargets();
    }
    ~BothTargets()
    {
        End();
        std::cout.rdbuf(m_stdout);
        delete wxLog::SetActiveTarget(m_previous);
        wxLog::SetLogLevel(m_level);
        wxLog::SetVerbose(m_verbose);
        wxLog::SetTimestamp(m_timestamp);
    }
    BothTargets(const BothTargets&) = delete;
    BothTargets& operator=(const BothTargets&) = delete;

    // The program's target goes as at the program's end: the chain frees it and puts the
    // plain one back.
    void End()
    {
        if (!m_ended)
            delete wxLog::GetActiveTarget();
        m_ended = true;
    }

    std::string Plain() const { return m_plain.str(); }
    std::string Ours() const { return m_ours.str(); }

private:
    wxLogLevel m_level;
    bool m_verbose;
    wxString m_timestamp;
    bool m_ended = false;
    wxLog* m_previous = nullptr;
    std::streambuf* m_stdout = nullptr;
    std::ostringstream m_plain;
    std::ostringstream m_ours;
};

TEST(ProgramLog, WritesTheBytesOfTheToolkitsStreamTarget)
{
    const wxString wide = wxString::FromUTF8("J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x98\x80");
    const wxString ends = "ends with its own break\n";
    const wxString empty;
    const wxString percent = "100%s %d %%";
    // Beyond ASCII only after a few dozen plain characters, and in the last of them.
    const wxString late = "thirty-two plain characters, then" + wxString::FromUTF8(" \xC3\xBC");
    const wxString last = wxString("sixteen chars ok") + wxUniChar(0x80);
    for (const char* stamp : {"%X", "", "%H:%M:%S.%l", "[%Y-%m-%d] %A"}) {
        SCOPED_TRACE(stamp);
        BothTargets both;
        wxLog::SetTimestamp(stamp);
        wxLogMessage("plain message");
        wxLogVerbose("verbose %d %s", 7, "words");
        wxLogWarning("a warning");
        wxLogError("an error: %s", wide);
        wxLogStatus("a status line");
        wxLogMessage("%s", ends);
        wxLogMessage("%s", empty);
        wxLogMessage("%s", wide);
        VX_LOG_MESSAGE("%s", percent);
        VX_LOG_MESSAGE("calling a plain text ");
        VX_LOG_MESSAGE("with %d %s", 3, "arguments");
        VX_LOG_MESSAGE("sent: %s", wide);
        VX_LOG_MESSAGE("%s", late);
        VX_LOG_MESSAGE("%s", last);
        VX_LOG_VERBOSE("OnNewUser (  )");
        VX_LOG_VERBOSE("%s", ends);
        wxLog::FlushActive();
        EXPECT_EQ(both.Plain(), both.Ours());
        EXPECT_NE(both.Ours().find("J\xC3\xBCrgen"), std::string::npos);
    }
}

// A time stamp switched off and on again within one second comes back.
TEST(ProgramLog, ATimeStampSwitchedOffAndOnAgain)
{
    BothTargets both;
    for (const char* stamp : {"%X", "", "%X", "[%H]", "%X"}) {
        wxLog::SetTimestamp(stamp);
        VX_LOG_MESSAGE("stamped %s", stamp);
    }
    wxLog::FlushActive();
    EXPECT_EQ(both.Plain(), both.Ours());
}

TEST(ProgramLog, ManyLinesInOrderAcrossItsBuffer)
{
    BothTargets both;
    for (int i = 0; i < 20000; ++i)
        VX_LOG_MESSAGE("line %d of many, with a few words to make it longer", i);
    wxLog::FlushActive();
    EXPECT_EQ(both.Plain(), both.Ours());
    EXPECT_NE(both.Ours().find("line 19999 of many"), std::string::npos);
}

TEST(ProgramLog, LinesOfOtherThreadsArriveWithTheFlush)
{
    BothTargets both;
    class Logger : public wxThread
    {
    public:
        Logger() : wxThread(wxTHREAD_JOINABLE) {}
        ExitCode Entry() override
        {
            for (int i = 0; i < 100; ++i)
                VX_LOG_MESSAGE("from a thread %d", i);
            return nullptr;
        }
    } logger;
    ASSERT_EQ(logger.Run(), wxTHREAD_NO_ERROR);
    logger.Wait();
    wxLog::FlushActive();
    EXPECT_EQ(both.Plain(), both.Ours());
    EXPECT_NE(both.Ours().find("from a thread 99"), std::string::npos);
}

// The toolkit flushes the active target whenever its event loop runs out of events; the
// program's target then writes what it holds, so nothing waits for a full buffer.
TEST(ProgramLog, AFlushWritesWhatIsHeldAndTheEndWritesTheRest)
{
    BothTargets both;
    VX_LOG_MESSAGE("the first line");
    wxLog::FlushActive();
    EXPECT_NE(both.Ours().find("the first line\n"), std::string::npos);
    VX_LOG_MESSAGE("the last line");
    both.End();
    EXPECT_NE(both.Ours().find("the last line\n"), std::string::npos);
    EXPECT_EQ(both.Plain(), both.Ours());
}

} // namespace
