/*
 * Posts events to the global handler, three from other threads and one from the main thread, then
 * runs the event loop and checks the user interface calls they cause. The fake interface records
 * those calls in a shared list, which the test clears first and reads by position afterwards.
 */
#include "core/globalevthandler.h"

#include "support/eventloop.h"
#include "support/fakeui/fakeui.h"

#include <gtest/gtest.h>

#include <wx/defs.h>

#include <thread>

namespace {

void PostFromAnotherThread(wxEventType type, const wxString& text, int number)
{
    VX_GlobalEvtHandler* handler = &globalevthandler();
    // The lambda copies its captures. Clone gives the event's string its own characters, so the
    // two threads share no string buffer.
    std::thread poster([=] {
        wxCommandEvent event(type, 42);
        event.SetString(text.Clone());
        event.SetInt(number);
        wxPostEvent(handler, event);
    });
    // Waiting here means the event is queued before the next one is posted, which fixes the order
    // of the recorded calls.
    poster.join();
}

TEST(GlobalEvtHandler, EventsFromAnotherThreadReachTheMainThread)
{
    FakeUi::Clear();
    PostFromAnotherThread(DownloadCompleteEvt, "Map Dunes was downloaded.", 0);
    PostFromAnotherThread(DownloadFailedEvt, "", 0);
    PostFromAnotherThread(ExeDownloadEvt, "", 3);
    wxCommandEvent reload(CorvaneReloadEvt, 0);
    wxPostEvent(&globalevthandler(), reload);

    EXPECT_TRUE(FakeUi::Calls().empty());  // nothing runs before the loop handles the events
    // ASSERT rather than EXPECT: with fewer than four calls, the indexing below would run past the
    // end.
    ASSERT_TRUE(PumpUntil([] { return FakeUi::Calls().size() == 4; }));

    const std::vector<FakeUiCall>& calls = FakeUi::Calls();
    EXPECT_EQ(calls[0].what, "ShowCustomMessageBoxNoModal");
    EXPECT_EQ(calls[0].message, "Map Dunes was downloaded.");
    EXPECT_EQ(calls[0].caption, "Download complete");
    EXPECT_EQ(calls[0].style, wxOK | wxICON_INFORMATION);
    EXPECT_EQ(calls[0].number, 1);  // the lobby's box
    EXPECT_EQ(calls[1].what, "ShowCustomMessageBoxNoModal");
    EXPECT_EQ(calls[1].caption, "Download failed");
    EXPECT_EQ(calls[1].message, "");
    EXPECT_EQ(calls[1].style, wxOK | wxICON_INFORMATION);
    EXPECT_EQ(calls[1].number, 1);
    EXPECT_EQ(calls[2].what, "UpdaterClass::OnDownloadEvent");
    EXPECT_EQ(calls[2].number, 3);
    EXPECT_EQ(calls[3].what, "Ui::ReloadCorvane");
}

} // namespace
