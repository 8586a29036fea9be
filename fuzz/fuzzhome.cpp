#include "fuzzhome.h"

#include "core/globalobjectholder.h"
#include "support/fakeui/fakeui.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/thread.h>

#include <cstdlib>
#include <string>

namespace {

std::string g_home;

void RemoveHome()
{
    DestroyGlobals();
    if (!g_home.empty())
        wxFileName::Rmdir(g_home, wxPATH_RMDIR_RECURSIVE);
}

class LoggingThread : public wxThread
{
public:
    LoggingThread() : wxThread(wxTHREAD_JOINABLE) {}

protected:
    ExitCode Entry() override
    {
        wxLogMessage("fuzzing with globals");
        return nullptr;
    }
};

} // namespace

void UseOwnHomeOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    char pattern[] = "/tmp/vx-fuzz-home-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_home = pattern;
    setenv("HOME", pattern, 1);
    wxAppConsole::GetInstance()->SetAppName("vossmere");
    FakeUi::SetRecording(false);
    // Content access's worker logs as it stops. The toolkit makes its list of the threads'
    // log states when a thread first logs; made here, it outlives the handler.
    LoggingThread first;
    first.Run();
    first.Wait();
    std::atexit(RemoveHome);
}
