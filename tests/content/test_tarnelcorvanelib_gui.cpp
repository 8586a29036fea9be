// Loading inside a graphical application: the loader's temporary log target comes
// and goes without taking over the program's log. (A library that fails to open
// shows the loader's message in a dialog here, so no failing load is tried.)

#include "content/tarnelcorvanelib.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>

namespace {

TEST(TarnelCorvaneLibGui, LoadRestoresTheActiveLogTarget)
{
    const wxString cwd = wxGetCwd();
    {
        LogCapture log;
        TarnelCorvaneLib lib;
        lib.Load(wxString::FromUTF8(CORVANE_STANDIN_NOERRORLOG));
        EXPECT_TRUE(lib.IsLoaded());
        EXPECT_EQ(wxLog::GetActiveTarget(), &log);
        // Lines of the binding itself still reach the program's log.
        EXPECT_TRUE(log.Has("Couldn't load lpErrorLog from corvane library"));
    }
    wxSetWorkingDirectory(cwd);
}

} // namespace
