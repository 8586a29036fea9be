#include "widgets/gui/listtestsupport.h"

#include <cstdlib>

#include <wx/app.h>
#include <wx/filename.h>

namespace {

// The process-wide store opens its file under HOME on first use: a fresh one per run.
class TemporaryHome : public testing::Environment
{
public:
    void SetUp() override
    {
        char pattern[] = "/tmp/vx-lists-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_root = pattern;
        setenv("HOME", pattern, 1);
        wxTheApp->SetAppName("vossmere");
    }

    void TearDown() override
    {
        wxLogNull quiet;
        wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
    }

private:
    wxString m_root;
};

testing::Environment* const g_home = testing::AddGlobalTestEnvironment(new TemporaryHome);

} // namespace
