#ifndef VX_TESTS_DOWNLOADS_DOWNLOADSWINDOWTEST_H
#define VX_TESTS_DOWNLOADS_DOWNLOADSWINDOWTEST_H

// The real main window over the real download system. The download system is made on
// first use: the store names the run's fake tracker, its torrent files' host and a free
// loopback port before that, once for the run.

#include "core/settings.h"
#include "downloads/torrentwrapper.h"

#include "downloads/downloadstest.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/loopback.h"
#include "ui/lobby/lobbytest.h"

class DownloadsWindowTest : public LobbyControllerTest
{
protected:
    static FakeDownloadTracker& Tracker()
    {
        static FakeDownloadTracker tracker;
        return tracker;
    }

    // The torrent files' host, and the web seeds'.
    static FakeHttpServer& Http()
    {
        static FakeHttpServer http;
        return http;
    }

    void SetUp() override
    {
        Settings& store = settings();
        for (int i = 0; i < 3; ++i)
            store.SetTorrentTracker(i, "127.0.0.1");
        store.SetTorrentTrackerPort(Tracker().Port());
        store.SetTorrentFilePort(Http().Port());
        store.SetTorrentLoopbackOnly(true);
        if (!m_made) {
            store.SetTorrentPort(FreeLoopbackPort());
            m_made = true;
        }
        LobbyControllerTest::SetUp();
        torrent();
    }

    void TearDown() override
    {
        torrent().DisconnectFromTorrentSystem();
        LobbyControllerTest::TearDown();
    }

    static inline bool m_made = false;
};

#endif
