#ifndef VX_TESTS_CONTENT_CORVANELIBTEST_H
#define VX_TESTS_CONTENT_CORVANELIBTEST_H

// The fixture of the binding's suites: a TarnelCorvaneLib of its own, the stand-ins'
// hooks and the log, and the working directory put back after each test.

#include "content/corvaneassert.h"
#include "content/tarnelcorvanelib.h"
#include "core/checks.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

#include <string>
#include <vector>

#include "standinpaths.h"

inline const wxString kFull = wxString::FromUTF8(CORVANE_STANDIN_FULL);

// The lines of the binding's own assertion format, by message.
inline std::vector<wxString> AssertionLines(LogCapture& log, const wxString& message)
{
    std::vector<wxString> found;
    for (const LogLine& line : log.Lines())
        if (line.text.StartsWith("corvane runtime assertion ( ") && line.text.EndsWith("): " + message))
            found.push_back(line.text);
    return found;
}

inline std::vector<wxString> LinesStartingWith(LogCapture& log, const wxString& prefix)
{
    std::vector<wxString> found;
    for (const LogLine& line : log.Lines())
        if (line.text.StartsWith(prefix))
            found.push_back(line.text);
    return found;
}

// The message of the exception of type E that the call raises.
template <class E, class F>
wxString RaisedMessage(F&& call)
{
    try {
        call();
    } catch (const E& e) {
        return wxString::FromUTF8(e.what());
    }
    return "<nothing raised>";
}

// The content library's own assertion, and the program's runtime assertion.
template <class F>
wxString CorvaneFailure(F&& call)
{
    return RaisedMessage<corvane_assert>(call);
}

template <class F>
wxString RuntimeFailure(F&& call)
{
    return RaisedMessage<assert_exception>(call);
}

class TarnelCorvaneLibTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_cwd = wxGetCwd();
        calls.Attach(kFull);
    }
    void TearDown() override
    {
        lib.Unload();
        wxSetWorkingDirectory(m_cwd);
    }

    // Loads a variant and clears its hooks.
    void LoadVariant(const wxString& path)
    {
        calls.Attach(path);
        lib.Load(path);
        ASSERT_TRUE(lib.IsLoaded()) << path;
    }

    LogCapture log;
    TarnelCorvaneLib lib;
    StandinCalls calls;

private:
    wxString m_cwd;
};

#endif
