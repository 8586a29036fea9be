// Test main for suites that need no display: a console application object with an
// event loop, so sockets, timers and queued events work as in the program.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new wxAppConsole);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "failed to initialise wxWidgets\n");
        return 1;
    }
    wxAppConsole::GetInstance()->CallOnInit();
    int rc = RUN_ALL_TESTS();
    wxEntryCleanup();
    return rc;
}
