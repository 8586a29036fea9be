// The P2P page in the real main window's options notebook, the Tools menu's start and stop
// of the download system and the Downloads page, with the real download system and a fake
// tracker.
#include "downloads/maintorrenttab.h"
#include "downloads/torrentlistctrl.h"
#include "downloads/torrentoptionspanel.h"
#include "downloads/torrentsession.h"
#include "downloads/torrentwrapper.h"

#include "core/settings.h"
#include "options/mainoptionstab.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include "downloads/downloadstest.h"
#include "downloads/downloadswindowtest.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

// The shared window fixture clears the recording download system; the real one here has
// nothing of that kind to forget.
namespace FakeTorrent {
void Clear()
{
}
} // namespace FakeTorrent

namespace {

class P2PPage : public DownloadsWindowTest
{
protected:
    TorrentOptionsPanel& Page()
    {
        MainWindow& window = ui().mw();
        window.ShowConfigure(0);
        wxAuiNotebook& notebook = window.GetOptionsTab().GetNotebook();
        for (size_t i = 0; i < notebook.GetPageCount(); ++i) {
            if (notebook.GetPageText(i) == "P2P") {
                notebook.SetSelection(i);
                return *dynamic_cast<TorrentOptionsPanel*>(notebook.GetPage(i));
            }
        }
        ADD_FAILURE() << "no P2P page";
        throw std::runtime_error("no P2P page");
    }

    template <class T>
    T& Control(TorrentOptionsPanel& page, int id, int nth = 0)
    {
        int seen = 0;
        for (wxWindow* child : page.GetChildren()) {
            if (child->GetId() == id && dynamic_cast<T*>(child) && seen++ == nth)
                return *dynamic_cast<T*>(child);
        }
        throw std::runtime_error("no such control");
    }

    wxTextCtrl& Field(TorrentOptionsPanel& page, int id) { return Control<wxTextCtrl>(page, id); }
    wxRadioButton& Radio(TorrentOptionsPanel& page, int id, int nth) { return Control<wxRadioButton>(page, id, nth); }
};

void Restore(TorrentOptionsPanel& page)
{
    wxCommandEvent event;
    page.OnRestore(event);
}

void Apply(TorrentOptionsPanel& page)
{
    wxCommandEvent event;
    page.OnApply(event);
}

TEST_F(P2PPage, ShowsTheDefaults)
{
    Settings& store = settings();
    store.SetTorrentAutoStartMode(0);
    TorrentOptionsPanel& page = Page();
    Restore(page);
    EXPECT_TRUE(Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 0).GetValue());
    EXPECT_EQ(Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 0).GetLabel(), "at lobby connection (default)");
    EXPECT_TRUE(Radio(page, TorrentOptionsPanel::ID_SUSPEND_RADIO, 0).GetValue());
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_THROTTLE_UP).GetValue(), "0");
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_THROTTLE_DOWN).GetValue(), "0");
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_MAXUP).GetValue(), "-1");
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_MAXDOWN).GetValue(), "-1");
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_P2PPORT).GetValue(), wxString::Format("%d", store.GetTorrentPort()));
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_MAXCONN).GetValue(), "250");
    PumpFor(100);
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "p2p-options-page").empty());
    store.SetTorrentAutoStartMode(2);
}

TEST_F(P2PPage, ApplyStoresTheFieldsAsNumbers)
{
    Settings& store = settings();
    TorrentOptionsPanel& page = Page();
    Restore(page);
    Field(page, TorrentOptionsPanel::ID_MAXUP).SetValue("12abc");
    Field(page, TorrentOptionsPanel::ID_MAXDOWN).SetValue("none");
    Radio(page, TorrentOptionsPanel::ID_SUSPEND_RADIO, 1).SetValue(true);
    Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 1).SetValue(true);
    Apply(page);
    EXPECT_EQ(store.GetTorrentUploadRate(), 12);
    EXPECT_EQ(store.GetTorrentDownloadRate(), 0);
    EXPECT_EQ(store.GetTorrentSuspendMode(), 1);
    EXPECT_EQ(store.GetTorrentAutoStartMode(), 1);
    EXPECT_EQ(TorrentSession(torrent()).get_settings().get_int(libtorrent::settings_pack::upload_rate_limit), 12288);

    // A mode outside the three shows the first button, and Apply stores 0.
    store.SetTorrentAutoStartMode(7);
    Restore(page);
    EXPECT_TRUE(Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 0).GetValue());
    Apply(page);
    EXPECT_EQ(store.GetTorrentAutoStartMode(), 0);

    store.SetTorrentUploadRate(-1);
    store.SetTorrentDownloadRate(-1);
    store.SetTorrentSuspendMode(0);
    store.SetTorrentAutoStartMode(2);
    Restore(page);
    Apply(page);
}

TEST_F(P2PPage, RestoreBringsBackTheStoredValues)
{
    TorrentOptionsPanel& page = Page();
    Restore(page);
    Field(page, TorrentOptionsPanel::ID_MAXCONN).SetValue("3");
    Field(page, TorrentOptionsPanel::ID_THROTTLE_DOWN).SetValue("44");
    Radio(page, TorrentOptionsPanel::ID_SUSPEND_RADIO, 1).SetValue(true);
    Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 0).SetValue(true);
    Restore(page);
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_MAXCONN).GetValue(), "250");
    EXPECT_EQ(Field(page, TorrentOptionsPanel::ID_THROTTLE_DOWN).GetValue(), "0");
    EXPECT_TRUE(Radio(page, TorrentOptionsPanel::ID_SUSPEND_RADIO, 0).GetValue());
    EXPECT_TRUE(Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 2).GetValue());
}

TEST_F(P2PPage, ApplyListensOnANewPortAtOnce)
{
    TorrentOptionsPanel& page = Page();
    Restore(page);
    const int port = FreeLoopbackPort();
    Field(page, TorrentOptionsPanel::ID_P2PPORT).SetValue(wxString::Format("%d", port));
    Apply(page);
    EXPECT_EQ(settings().GetTorrentPort(), port);
    libtorrent::session& session = TorrentSession(torrent());
    ASSERT_TRUE(PumpUntil([&] { return session.listen_port() == port; }));
    EXPECT_TRUE(AcceptsOnLoopback(port));
}

TEST_F(P2PPage, TheToolsMenuStartsAndStopsTheLink)
{
    MainWindow& window = ui().mw();
    ChooseMenu(window, MainWindow::ID_MENU_START_TORRENT);
    ASSERT_TRUE(PumpUntil([] { return torrent().IsConnectedToTorrentSystem(); }));
    ASSERT_TRUE(Tracker().WaitForClient());
    EXPECT_EQ(settings().GetTorrentAutoStartMode(), 2);
    wxMenuBar* bar = window.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    window.UpdateTorrentMenu();
    EXPECT_NE(bar->FindItem(MainWindow::ID_MENU_STOP_TORRENT), nullptr);
    EXPECT_EQ(bar->FindItem(MainWindow::ID_MENU_START_TORRENT), nullptr);

    ChooseMenu(window, MainWindow::ID_MENU_STOP_TORRENT);
    EXPECT_FALSE(torrent().IsConnectedToTorrentSystem());
    EXPECT_TRUE(Tracker().WaitForNoClient());
    window.UpdateTorrentMenu();
    EXPECT_NE(bar->FindItem(MainWindow::ID_MENU_START_TORRENT), nullptr);
}

// The Downloads page, refreshed as the controller does every 2 seconds.
class DownloadsPage : public P2PPage
{
protected:
    MainTorrentTab& Tab()
    {
        MainWindow& window = ui().mw();
        window.GetNotebook().SetSelection(window.GetNotebook().GetPageIndex(&window.GetDownloadsTab()));
        return window.GetDownloadsTab();
    }

    template <class T>
    T& Child(int id)
    {
        for (wxWindow* child : Tab().GetChildren())
            if (child->GetId() == id && dynamic_cast<T*>(child))
                return *dynamic_cast<T*>(child);
        throw std::runtime_error("no such control");
    }

    wxString StatusLine()
    {
        for (wxWindow* child : Tab().GetChildren()) {
            auto* text = dynamic_cast<wxStaticText*>(child);
            if (text && text->GetLabel().StartsWith("Status: "))
                return text->GetLabel();
        }
        return wxString();
    }

    void Announce()
    {
        torrent().ConnectToTorrentSystem(0);
        ASSERT_TRUE(PumpUntil([] { return torrent().IsConnectedToTorrentSystem(); }));
        ASSERT_TRUE(Tracker().WaitForClient());
        Tracker().SendLine("T+|4294967295|Highest Hash|MAP");
        Tracker().SendLine("PING");
        ASSERT_TRUE(PumpUntil([] { return torrent().GetTorrentTable().RowByHash("4294967295").ok(); }));
    }
};

TEST_F(DownloadsPage, ShowsAQueuedTransferAndTheLinksState)
{
    Announce();
    ASSERT_EQ(torrent().RequestFileByHash("4294967295"), 6);
    MainTorrentTab& tab = Tab();
    tab.OnUpdate();
    TorrentListCtrl& list = tab.GetList();
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "Highest Hash");
    EXPECT_EQ(list.GetItemText(0, 1), "not available");
    EXPECT_EQ(list.GetItemText(0, 4), "queued");
    EXPECT_EQ(list.GetItemText(0, 8), "inf. s");
    EXPECT_EQ(list.GetItemText(0, 9), "0.000");
    EXPECT_EQ(list.GetItemData(0), 4294967295l);
    EXPECT_EQ(StatusLine(), "Status: connected");
    EXPECT_EQ(Child<wxStaticText>(MainTorrentTab::ID_INCOMING).GetLabel(), "Total Incoming: 0.00 KB/s");
    EXPECT_TRUE(Child<wxButton>(MainTorrentTab::ID_CANCEL_BUTTON).IsEnabled());
    PumpFor(100);
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "downloads-page").empty());

    // Cancel Download on the selected row takes the request out of the queue.
    list.SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpFor(20);
    wxCommandEvent click(wxEVT_BUTTON, MainTorrentTab::ID_CANCEL_BUTTON);
    Child<wxButton>(MainTorrentTab::ID_CANCEL_BUTTON).GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash("4294967295")->status, ROW_NONE);
    tab.OnUpdate();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(DownloadsPage, InAGameTheListIsEmptyAndTheSquareBlue)
{
    Announce();
    ASSERT_EQ(torrent().RequestFileByHash("4294967295"), 6);
    torrent().SetIngameStatus(true);
    MainTorrentTab& tab = Tab();
    tab.OnUpdate();
    EXPECT_EQ(tab.GetList().GetItemCount(), 0);
    EXPECT_EQ(StatusLine(), "Status: throttled or paused (ingame)");
    torrent().SetIngameStatus(false);
}

TEST_F(DownloadsPage, WithoutTheLinkTheButtonsAreOff)
{
    MainTorrentTab& tab = Tab();
    tab.OnUpdate();
    EXPECT_EQ(StatusLine(), "Status: not connected");
    for (int id : {MainTorrentTab::ID_CANCEL_BUTTON, MainTorrentTab::ID_PUBLISH_BUTTON, MainTorrentTab::ID_SEARCH_BUTTON})
        EXPECT_FALSE(Child<wxButton>(id).IsEnabled()) << id;
    EXPECT_EQ(tab.GetList().GetItemCount(), 0);
}

TEST_F(DownloadsPage, SearchFileOpensTheFileDialog)
{
    Announce();
    MainTorrentTab& tab = Tab();
    tab.OnUpdate();
    wxCommandEvent click(wxEVT_BUTTON, MainTorrentTab::ID_SEARCH_BUTTON);
    Child<wxButton>(MainTorrentTab::ID_SEARCH_BUTTON).GetEventHandler()->ProcessEvent(click);
    wxDialog* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (wxWindow* win : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(win); d && d->IsShown() && d->GetTitle() == "Search and download files")
                dialog = d;
        return dialog != nullptr;
    }));
    dialog->Hide();
}

TEST_F(DownloadsPage, AHeaderClickMakesItsColumnFirstWithTheOppositeDirection)
{
    TorrentListCtrl& list = Tab().GetList();
    const SortOrder before = list.GetSortOrder();
    EXPECT_EQ(before.at(0).col, 0);
    EXPECT_EQ(before.at(1).col, 5);
    EXPECT_EQ(before.at(2).col, 2);
    wxListEvent click(wxEVT_LIST_COL_CLICK, TorrentListCtrl::ID_LIST);
    click.m_col = 4;
    list.GetEventHandler()->ProcessEvent(click);
    const SortOrder after = list.GetSortOrder();
    EXPECT_EQ(after.at(0).col, 4);
    EXPECT_EQ(after.at(0).direction, 0);
    EXPECT_EQ(after.at(1).col, 0);
    list.GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(list.GetSortOrder().at(0).direction, 1);
}

} // namespace
