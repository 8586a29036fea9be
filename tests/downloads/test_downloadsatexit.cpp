// The program's exit while the self-updater's release download and a file download still
// run: the global objects go first, as at the program's end, and the downloads' late
// outcomes are dropped. A process of its own, since it destroys the globals.
#include "core/eventposttarget.h"
#include "core/globalevthandler.h"
#include "core/globalobjectholder.h"
#include "core/platform.h"
#include "core/settings.h"
#include "downloads/httpdownloader.h"
#include "downloads/httpfetch.h"
#include "downloads/updater.h"
#include "downloads/updateversion.h"

#include "support/eventloop.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/fakeui/fakeui.h"
#include "support/releasekey/releasekey.h"
#include "support/temporaryhome.h"

#include <gtest/gtest.h>

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstdlib>
#include <memory>

namespace {

TEST(DownloadsAtExit, OutcomesAfterTheGlobalsAreGoneAreDropped)
{
    unsetenv("http_proxy");
    char pattern[] = "/tmp/vx-atexit-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const wxString folder = wxString(pattern) + "/";
    ASSERT_TRUE(wxFile().Create(folder + "vossmere"));
    SetRunningExecutablePath(folder + "vossmere");

    auto web = std::make_unique<FakeHttpServer>();
    web->SetBody("/latest.txt", "9.9\n");
    // After its first KiB an answer waits until the server stops.
    FakeHttpServer::Route held{200, std::string(4096, 'r'), -1};
    held.pace_bytes = 1024;
    held.pace_ms = 600000;
    const std::string release(ReleaseArchivePath("9.9").utf8_str());
    web->SetRoute(release, held);
    web->SetRoute("/file.zip", held);
    Settings& store = settings();
    store.SetUpdateVersionHost("127.0.0.1");
    store.SetUpdateVersionPort(web->Port());
    store.SetUpdateWebHost("127.0.0.1");
    store.SetUpdateWebPort(web->Port());
    store.SetUpdatePublicKey(MakeReleaseKeyPair().public_hex);
    // No stall time-out ends the answers before the globals go.
    SetHttpFetchStallSeconds(600);
    FakeUi::SetMessageBoxAnswer(wxYES);

    const std::weak_ptr<EventPostTarget> target = globalevthandler().PostTarget();
    // (Asked here, the query also links the real self-updater over the recording one.)
    ASSERT_EQ(GetLatestVersion(), "9.9\n");
    updater().CheckForUpdates();
    ASSERT_TRUE(updater().IsDownloading());
    { HttpDownloader file("127.0.0.1/file.zip", folder + "file.zip", true, "", "", web->Port()); }
    ASSERT_TRUE(PumpUntil([&] { return web->RequestCount(release) == 1 && web->RequestCount("/file.zip") == 1; },
                          20000));
    DestroyGlobals();
    EXPECT_THROW(globalevthandler(), GlobalDestroyedError);
    // The held answers end short: both downloads fail now and post to the handler gone.
    web.reset();
    EXPECT_TRUE(PumpUntil([&] { return target.expired(); }, 20000));
    EXPECT_FALSE(wxFileExists(folder + "file.zip"));
    SetHttpFetchStallSeconds(10);
    SetRunningExecutablePath(wxString());
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

} // namespace
