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
#include "ui/iconimagelist.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include "downloads/downloadstest.h"
#include "support/demolobby/demohttpsource.h"
#include "support/fakehttp/fakehttpserver.h"
#include "support/programrun.h"
#include "downloads/downloadswindowtest.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <functional>
#include <set>

// The shared window fixture clears the recording download system; the real one here has
// nothing of that kind to forget.
namespace FakeTorrent {
void Clear()
{
}
} // namespace FakeTorrent

namespace {

// Gives tests the P2P options page of the real main window and finds its controls by id. Window
// and settings are shared between tests, so a test that changes a stored value puts it back at its
// end.
class P2PPage : public DownloadsWindowTest
{
protected:
    // Opens the options, looks for the tab by its title, brings it to the front and returns its
    // page. When the tab is missing it throws, since there is no page to return a reference to.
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
            // A child counts toward nth only when both id and type match, because seen is raised
            // last in the condition. The radio buttons of a group share one id, so nth 1 is the
            // second button of the group.
            if (child->GetId() == id && dynamic_cast<T*>(child) && seen++ == nth)
                return *dynamic_cast<T*>(child);
        }
        throw std::runtime_error("no such control");
    }

    wxTextCtrl& Field(TorrentOptionsPanel& page, int id) { return Control<wxTextCtrl>(page, id); }
    wxRadioButton& Radio(TorrentOptionsPanel& page, int id, int nth) { return Control<wxRadioButton>(page, id, nth); }
};

// Calls the handler directly with an empty event, which reloads the controls from the stored
// settings without a click.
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
    // Mode 0 is set so that the first button is the one expected to be chosen; the test's last
    // line goes back to 2, which other tests here rely on.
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
    // Lets the window paint before it is captured.
    PumpFor(100);
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "p2p-options-page").empty());
    store.SetTorrentAutoStartMode(2);
}

TEST_F(P2PPage, ApplyStoresTheFieldsAsNumbers)
{
    Settings& store = settings();
    TorrentOptionsPanel& page = Page();
    Restore(page);
    // Leading digits count and the rest is dropped, so "12abc" is stored as 12. Text without
    // digits, such as "none" below, is stored as 0.
    Field(page, TorrentOptionsPanel::ID_MAXUP).SetValue("12abc");
    Field(page, TorrentOptionsPanel::ID_MAXDOWN).SetValue("none");
    Radio(page, TorrentOptionsPanel::ID_SUSPEND_RADIO, 1).SetValue(true);
    Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 1).SetValue(true);
    Apply(page);
    EXPECT_EQ(store.GetTorrentUploadRate(), 12);
    EXPECT_EQ(store.GetTorrentDownloadRate(), 0);
    EXPECT_EQ(store.GetTorrentSuspendMode(), 1);
    EXPECT_EQ(store.GetTorrentAutoStartMode(), 1);
    // The setting is in KiB a second and libtorrent's limit in bytes a second: 12 * 1024 = 12288.
    // The value is read from the session, so Apply must have handed it on.
    EXPECT_EQ(TorrentSession(torrent()).get_settings().get_int(libtorrent::settings_pack::upload_rate_limit), 12288);

    // A mode outside the three shows the first button, and Apply stores 0.
    store.SetTorrentAutoStartMode(7);
    Restore(page);
    EXPECT_TRUE(Radio(page, TorrentOptionsPanel::ID_AUTOSTART_RADIO, 0).GetValue());
    Apply(page);
    EXPECT_EQ(store.GetTorrentAutoStartMode(), 0);

    // Puts the stored values back, then loads them into the page and applies them, so the running
    // session gets the old limits too.
    store.SetTorrentUploadRate(-1);
    store.SetTorrentDownloadRate(-1);
    store.SetTorrentSuspendMode(0);
    store.SetTorrentAutoStartMode(2);
    Restore(page);
    Apply(page);
}

// Nothing is applied between the edits and the second Restore, so the values expected at the end
// can only come from the settings.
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
    // The session may take up the new port after Apply has returned, so the event loop runs until
    // it does. The connection on the next line shows that the port really accepts clients.
    ASSERT_TRUE(PumpUntil([&] { return session.listen_port() == port; }));
    EXPECT_TRUE(AcceptsOnLoopback(port));
}

TEST_F(P2PPage, TheToolsMenuStartsAndStopsTheLink)
{
    MainWindow& window = ui().mw();
    ChooseMenu(window, MainWindow::ID_MENU_START_TORRENT);
    ASSERT_TRUE(PumpUntil([] { return torrent().IsConnectedToTorrentSystem(); }));
    ASSERT_TRUE(Tracker().WaitForClient());
    // Starting by hand must leave the stored automatic start mode as it was.
    EXPECT_EQ(settings().GetTorrentAutoStartMode(), 2);
    wxMenuBar* bar = window.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    window.UpdateTorrentMenu();
    // The menu shows either the start or the stop item, so one of the two lookups must give null;
    // the check after the stop is the reverse.
    EXPECT_NE(bar->FindItem(MainWindow::ID_MENU_STOP_TORRENT), nullptr);
    EXPECT_EQ(bar->FindItem(MainWindow::ID_MENU_START_TORRENT), nullptr);

    ChooseMenu(window, MainWindow::ID_MENU_STOP_TORRENT);
    // The link counts as down as soon as the menu command returns, while the tracker may notice
    // the closed connection later and is waited for.
    EXPECT_FALSE(torrent().IsConnectedToTorrentSystem());
    EXPECT_TRUE(Tracker().WaitForNoClient());
    window.UpdateTorrentMenu();
    EXPECT_NE(bar->FindItem(MainWindow::ID_MENU_START_TORRENT), nullptr);
}

using SmallFile = TorrentedFile;

// The Downloads page, refreshed as the controller does every 2 seconds.
class DownloadsPage : public P2PPage
{
protected:
    // Brings the Downloads page to the front of the main notebook before returning it, so what a
    // test does there happens on the visible page.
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

    // Finds the line by its beginning and not by an id. An empty text means that no label starts
    // that way.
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
        // The highest 32-bit hash, sent in unsigned form. As a signed 32-bit number it would be
        // -1, the value that stands for no selection, so it shows whether the two are kept apart.
        Tracker().SendLine("T+|4294967295|Highest Hash|MAP");
        Tracker().SendLine("PING");
        // The line is handled while the event loop runs, so the row is waited for; callers can
        // request the file right after this helper.
        ASSERT_TRUE(PumpUntil([] { return torrent().GetTorrentTable().RowByHash("4294967295").ok(); }));
    }
};

TEST_F(DownloadsPage, ShowsAQueuedTransferAndTheLinksState)
{
    Announce();
    // The request only puts the transfer in the queue. Nothing has been fetched yet, so the size
    // shown below is 0.000 and the time left infinite.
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
    // Stored as a positive long and not as -1, which would look like an empty selection.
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
    // The announced file keeps its row in the table with no status; the visible list loses it at
    // the next refresh.
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash("4294967295")->status, ROW_NONE);
    tab.OnUpdate();
    EXPECT_EQ(list.GetItemCount(), 0);
}

// The transfer is queued before the game begins, so the empty list below is due to the game and
// not to a lack of transfers.
TEST_F(DownloadsPage, InAGameTheListIsEmptyAndTheSquareBlue)
{
    Announce();
    ASSERT_EQ(torrent().RequestFileByHash("4294967295"), 6);
    torrent().SetIngameStatus(true);
    MainTorrentTab& tab = Tab();
    tab.OnUpdate();
    EXPECT_EQ(tab.GetList().GetItemCount(), 0);
    EXPECT_EQ(StatusLine(), "Status: throttled or paused (ingame)");
    // The download system is shared with the tests that follow, which must not find it still in a
    // game.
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
    // The dialog may open after the click has been handled, so the loop runs until a shown
    // top-level window has the expected title.
    ASSERT_TRUE(PumpUntil([&] {
        for (wxWindow* win : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(win); d && d->IsShown() && d->GetTitle() == "Search and download files")
                dialog = d;
        return dialog != nullptr;
    }));
    // Hidden so that the dialog neither stays in view nor counts as shown for later tests that
    // look for it.
    dialog->Hide();
}

TEST_F(DownloadsPage, AHeaderClickMakesItsColumnFirstWithTheOppositeDirection)
{
    TorrentListCtrl& list = Tab().GetList();
    const SortOrder before = list.GetSortOrder();
    EXPECT_EQ(before.at(0).col, 0);
    EXPECT_EQ(before.at(1).col, 5);
    EXPECT_EQ(before.at(2).col, 2);
    // Built by hand and given to the list's own handler, so no mouse and no screen position is
    // involved.
    wxListEvent click(wxEVT_LIST_COL_CLICK, TorrentListCtrl::ID_LIST);
    click.m_col = 4;
    list.GetEventHandler()->ProcessEvent(click);
    const SortOrder after = list.GetSortOrder();
    EXPECT_EQ(after.at(0).col, 4);
    // The new first column takes the direction opposite to that of the old first criterion. A
    // second click on the same column turns it round again, from 0 to 1.
    EXPECT_EQ(after.at(0).direction, 0);
    EXPECT_EQ(after.at(1).col, 0);
    list.GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(list.GetSortOrder().at(0).direction, 1);
}

// A transfers list of its own, fresh for each case, over records of the test.
class TipProbe : public TorrentListCtrl
{
public:
    using TorrentListCtrl::TorrentListCtrl;
    // Makes the tip text the list keeps for itself readable to the test.
    wxString Tip() const { return m_tiptext; }
};

// Tests a list in a frame of its own over the records in m_infos, which it reads through a pointer
// shared by the lists of this class. A test fills m_infos first and then calls Fill with the keys;
// Click, Order and Criteria then drive the sorting and read its result.
class TransferList : public P2PPage
{
protected:
    void SetUp() override
    {
        P2PPage::SetUp();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Transfers");
        m_frame->SetSize(1000, 300);
        m_frame->Show();
        Renew();
    }

    void TearDown() override
    {
        // The list goes with its frame, and then the shared pointer is cleared, because m_infos
        // belongs to this fixture and is gone after the test.
        DestroyAndWait(m_frame);
        TorrentListCtrl::SetInfoMap(nullptr);
        P2PPage::TearDown();
    }

    void Renew()
    {
        if (m_list != nullptr)
            m_list->Destroy();
        // A new list starts with the initial sort order and no selection. The frame gets a size
        // event so that it lays out its new child, and the shared pointer is set to the test's
        // records again.
        m_list = new TipProbe(m_frame, ui());
        m_frame->SendSizeEvent();
        TorrentListCtrl::SetInfoMap(&m_infos);
    }

    // Rows whose item data are these keys, in this order, then sorted.
    void Fill(const std::vector<uint32_t>& keys)
    {
        // The rows refer to m_infos by key, so the records have to be in place before this call.
        m_list->SetRows(keys);
    }

    // Gives the keys from the top row down, so a comparison with a list of keys checks the order
    // on screen.
    std::vector<uint32_t> Order() const
    {
        std::vector<uint32_t> keys;
        for (long i = 0; i < m_list->GetItemCount(); ++i)
            keys.push_back(static_cast<uint32_t>(m_list->GetItemData(i)));
        return keys;
    }

    void Click(int column)
    {
        wxListEvent click(wxEVT_LIST_COL_CLICK, TorrentListCtrl::ID_LIST);
        click.m_col = column;
        m_list->GetEventHandler()->ProcessEvent(click);
    }

    // Walks the sort order by level, so the first entry is the column that leads the sort.
    std::vector<int> Criteria() const
    {
        std::vector<int> columns;
        for (const auto& [level, entry] : m_list->GetSortOrder())
            columns.push_back(entry.col);
        return columns;
    }

    int HeaderImage(int column) const
    {
        wxListItem item;
        // GetColumn fills in just what the mask asks for; without this the image would not be set.
        item.SetMask(wxLIST_MASK_IMAGE);
        m_list->GetColumn(column, item);
        return item.GetImage();
    }

    wxFrame* m_frame = nullptr;
    TipProbe* m_list = nullptr;
    TransferInfoMap m_infos;
};

TEST_F(TransferList, EachColumnComparesByItsType)
{
    using Set = std::function<void(TransferInfo&, TransferInfo&)>;
    // Each row sets one field of two records so that the first is the smaller by that column's
    // type. 4000000000 downloaded bytes would be negative as a signed 32-bit number, so only an
    // unsigned comparison puts them above 5. "Zeta" comes before "alpha" because capitals have the
    // lower character codes.
    const struct {
        const char* what;
        int column;
        Set set;
    } cases[] = {
        {"names by character code, upper case first", 0, [](auto& a, auto& b) { a.name = "Zeta"; b.name = "alpha"; }},
        {"copies as floats", 1, [](auto& a, auto& b) { a.numcopies = 0.5f; b.numcopies = 2.25f; }},
        {"downloaded bytes unsigned", 2, [](auto& a, auto& b) { a.downloaded = 5; b.downloaded = 4000000000u; }},
        {"uploaded bytes unsigned", 3, [](auto& a, auto& b) { a.uploaded = 1; b.uploaded = 3000000000u; }},
        {"status signed", 4, [](auto& a, auto& b) { a.downloadstatus = ROW_QUEUED; b.downloadstatus = ROW_SEEDING; }},
        {"progress as floats", 5, [](auto& a, auto& b) { a.progress = 0.25f; b.progress = 0.75f; }},
        {"upload rate", 6, [](auto& a, auto& b) { a.outspeed = 10.5f; b.outspeed = 11.0f; }},
        {"download rate", 7, [](auto& a, auto& b) { a.inspeed = 0.0f; b.inspeed = 0.001f; }},
        {"ETA signed, infinite first", 8, [](auto& a, auto& b) { a.eta = -1; b.eta = 5; }},
        {"size unsigned", 9, [](auto& a, auto& b) { a.filesize = 100; b.filesize = 4294967295u; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh list for each case, since columns clicked earlier stay in the sort order as
        // later criteria.
        Renew();
        m_infos.clear();
        // Apart from the column, the larger record sorts first by every initial criterion.
        TransferInfo low, high;
        low.name = high.name = "same";
        c.set(low, high);
        m_infos[1] = low;
        m_infos[2] = high;
        Fill({1, 2});
        // The initial order is ascending, so the first click sorts the clicked column downwards
        // and the larger record, key 2, comes first. The second click turns it round. This holds
        // for column 0 too, which already leads.
        Click(c.column);
        EXPECT_EQ(Order(), (std::vector<uint32_t>{2, 1}));
        Click(c.column);
        EXPECT_EQ(Order(), (std::vector<uint32_t>{1, 2}));
    }
    // A row without a record counts as all zero.
    Renew();
    m_infos.clear();
    // Key 3 gets no record, so it counts as 0 bytes against 7: last when sorted downwards, first
    // when sorted upwards.
    m_infos[1].downloaded = 7;
    Fill({1, 3});
    Click(2);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{1, 3}));
    Click(2);
    EXPECT_EQ(Order(), (std::vector<uint32_t>{3, 1}));
}

TEST_F(TransferList, AHeaderClickLeadsAndTheOldCriteriaFollow)
{
    m_infos[1].name = "c";
    m_infos[1].downloadstatus = ROW_SEEDING;
    m_infos[2].name = "b";
    m_infos[2].downloadstatus = ROW_LEECHING;
    m_infos[3].name = "a";
    m_infos[3].downloadstatus = ROW_QUEUED;
    m_infos[4].name = "a";
    m_infos[4].downloadstatus = ROW_SEEDING;
    Fill({1, 2, 3, 4});
    // Name, % complete, MB downloaded, ascending.
    EXPECT_EQ(Criteria(), (std::vector<int>{0, 5, 2}));
    // Records 3 and 4 have the same name, progress and downloaded size. They tie in the three
    // criteria and keep the order in which they were filled in.
    EXPECT_EQ(Order(), (std::vector<uint32_t>{3, 4, 2, 1}));
    EXPECT_EQ(HeaderImage(0), ICON_EMPTY);

    // Status first, against the old first criterion's direction; then the name.
    Click(4);
    EXPECT_EQ(Criteria(), (std::vector<int>{4, 0, 5, 2}));
    // Seeding is the highest status, then leeching, then queued. Records 1 and 4 are both seeding,
    // so the name decides, still ascending: 4 ("a") before 1 ("c").
    EXPECT_EQ(Order(), (std::vector<uint32_t>{4, 1, 2, 3}));
    EXPECT_EQ(HeaderImage(4), ICON_DOWN);
    Click(4);
    // Only the status turns round. The name below it stays ascending, so 4 remains before 1.
    EXPECT_EQ(Order(), (std::vector<uint32_t>{3, 2, 4, 1}));
    EXPECT_EQ(HeaderImage(4), ICON_UP);
    Click(6);
    EXPECT_EQ(HeaderImage(6), ICON_DOWN);
    // The arrow belongs to the leading column, so the column that led before loses it.
    EXPECT_EQ(HeaderImage(4), ICON_EMPTY);

    // Five more columns: the last four clicked are the criteria.
    for (int column : {1, 2, 3, 7, 9})
        Click(column);
    // The newest click comes first and four criteria are kept: of the clicks 1, 2, 3, 7, 9 the
    // oldest, column 1, has dropped out along with the earlier ones.
    EXPECT_EQ(Criteria(), (std::vector<int>{9, 7, 3, 2}));
    for (int column = 0; column < TorrentListCtrl::kColumnCount; ++column)
        EXPECT_EQ(HeaderImage(column), column == 9 ? HeaderImage(9) : ICON_EMPTY) << column;
    // The loop above compares column 9 with itself, so this check is what demands an arrow there.
    EXPECT_NE(HeaderImage(9), ICON_EMPTY);

    // Beside the columns nothing changes.
    const std::vector<uint32_t> before = Order();
    // One value below the first column and one past the last; neither the criteria nor the order
    // may change.
    for (int column : {-1, TorrentListCtrl::kColumnCount}) {
        Click(column);
        EXPECT_EQ(Criteria(), (std::vector<int>{9, 7, 3, 2}));
        EXPECT_EQ(Order(), before);
    }
}

TEST_F(TransferList, TheSelectionFollowsItsTransferThroughSortsAndGoesWithNewRows)
{
    m_infos[1].name = "b";
    m_infos[2].name = "a";
    m_infos[3].name = "c";
    Fill({1, 2, 3});
    ASSERT_EQ(Order(), (std::vector<uint32_t>{2, 1, 3}));
    EXPECT_EQ(m_list->GetItemText(0, 0), "a");
    m_list->SetItemState(m_list->GetIndexFromData(3), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // Collects the selected rows from top to bottom, so a second row left selected by mistake
    // would fail the comparison too.
    const auto selected_rows = [this] {
        std::vector<long> rows;
        for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
             row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            rows.push_back(row);
        return rows;
    };
    // The first click sorts names downwards, c, b, a, which puts key 3 in row 0. The second sorts
    // upwards again and puts it in row 2. The selection must move with the key and not stay at its
    // row number.
    for (const auto& [order, row] : {std::pair{std::vector<uint32_t>{3, 1, 2}, 0l}, {{2, 1, 3}, 2l}}) {
        Click(0);
        EXPECT_EQ(Order(), order);
        EXPECT_EQ(selected_rows(), std::vector<long>{row});
        EXPECT_EQ(m_list->GetSelectedData(), 3);
        EXPECT_EQ(m_list->GetItemText(row, 0), "c");
    }
    // New rows start without a selection; the restore point brings it back by item data.
    m_list->SetSelectionRestorePoint();
    m_infos[4].name = "0";
    // The new name "0" sorts before the letters, giving the keys 4, 2, 1, 3, so the transfer
    // selected before is now in row 3.
    Fill({4, 3, 2, 1});
    EXPECT_TRUE(selected_rows().empty());
    EXPECT_EQ(m_list->GetSelectedData(), -1);
    m_list->RestoreSelection();
    EXPECT_EQ(selected_rows(), std::vector<long>{3});
    EXPECT_EQ(m_list->GetSelectedData(), 3);
    // Past the rows there is no item data and no text.
    EXPECT_EQ(m_list->GetItemData(4), 0u);
    EXPECT_EQ(m_list->GetItemData(-1), 0u);
}

TEST_F(DownloadsPage, ThePagesRowsOutliveAnotherPage)
{
    MainTorrentTab& tab = Tab();
    TransferInfo info;
    info.name = "Kept Map";
    // The record under the totals key supplies the sums and gets no row, so the list holds one row
    // for key 5.
    tab.ShowTransfers({{kTransferTotalsKey, TransferInfo()}, {5, info}});
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Another downloads page");
    new MainTorrentTab(frame, ui());
    frame->Show();
    EXPECT_TRUE(DestroyAndWait(frame));
    // The other page pointed the lists' records at its own and took them away.
    ASSERT_EQ(tab.GetList().GetItemCount(), 1);
    EXPECT_EQ(tab.GetList().GetItemText(0, 0), "Kept Map");
    // Sorting while the shared pointer leads to no other page's records must still find this
    // page's own text.
    tab.GetList().Sort();
    EXPECT_EQ(tab.GetList().GetItemText(0, 0), "Kept Map");
    // The main window's page lives on after the test, so its list is emptied again.
    tab.ShowTransfers({});
}

TEST_F(TransferList, HeadersWidthsAndNoTip)
{
    const char* const headers[] = {"Name", "numcopies", "MB downloaded", "MB uploaded", "status",
                                   "% complete", "KB/s up", "KB/s down", "ETA (s)", "Filesize (MB)"};
    ASSERT_EQ(m_list->GetColumnCount(), TorrentListCtrl::kColumnCount);
    for (int column = 0; column < TorrentListCtrl::kColumnCount; ++column) {
        wxListItem item;
        item.SetMask(wxLIST_MASK_TEXT);
        m_list->GetColumn(column, item);
        EXPECT_EQ(item.GetText(), headers[column]) << column;
    }
    EXPECT_EQ(m_list->GetColumnWidth(0), 250);
    // A width the user dragged is kept under the list's name for the next list.
    m_list->wxListCtrl::SetColumnWidth(3, 137);
    wxListEvent dragged(wxEVT_LIST_COL_END_DRAG, TorrentListCtrl::ID_LIST);
    dragged.m_col = 3;
    m_list->GetEventHandler()->ProcessEvent(dragged);
    // The new list has to read the width from the stored settings, as nothing else carries it over
    // from the destroyed one.
    Renew();
    EXPECT_EQ(m_list->GetColumnWidth(3), 137);
    // Stores 100 for this column again through a second drag event, so later lists do not open
    // with the test's width.
    m_list->wxListCtrl::SetColumnWidth(3, 100);
    m_list->GetEventHandler()->ProcessEvent(dragged);

    m_infos[1].name = "hovered";
    Fill({1});
    m_list->SetTipWindowText(0, wxPoint(10, 10));
    EXPECT_TRUE(m_list->Tip().empty());
}

// Gives the page one made-up record at a time and reads back a single cell, so conversions and
// special texts are checked without a download. The last number of each row is the time left in
// seconds, with -1 for infinite; a missing rate or missing progress gives that.
TEST_F(DownloadsPage, CellTextsOfCraftedRecords)
{
    using Set = std::function<void(TransferInfo&)>;
    const struct {
        const char* what;
        Set set;
        int column;
        const char* text;
        int eta;
    } cases[] = {
        {"a size of 5 MiB", [](auto& i) { i.filesize = 5242880; }, 9, "5.000", -1},
        {"1 MiB downloaded", [](auto& i) { i.downloaded = 1048576; }, 2, "1", -1},
        {"2.5 MiB uploaded", [](auto& i) { i.uploaded = 2621440; }, 3, "2.5", -1},
        {"1536 bytes a second in", [](auto& i) { i.inspeed = 1536; }, 7, "1.5", -1},
        {"512 bytes a second out", [](auto& i) { i.outspeed = 512; }, 6, "0.5", -1},
        {"half done", [](auto& i) { i.progress = 0.5f; }, 5, "50", -1},
        {"3000000 bytes left at 700000 a second",
         [](auto& i) {
             // A tenth is done, so 2700000 bytes are left; divided by 700000 that is about 3.86
             // seconds, shown as 4.
             i.filesize = 3000000;
             i.progress = 0.1f;
             i.inspeed = 700000;
         },
         8, "4 s", 4},
        {"no progress", [](auto& i) { i.filesize = 1000; i.inspeed = 100; }, 8, "inf. s", -1},
        {"no rate", [](auto& i) { i.filesize = 1000; i.progress = 0.5f; }, 8, "inf. s", -1},
        {"a huge size over a tiny rate",
         [](auto& i) {
             // About 4.25 billion bytes at 0.0001 a second give some 4.25e13 seconds, far more
             // than an int holds, so the result stops at 2147483647.
             i.filesize = 4294967295u;
             i.progress = 0.01f;
             i.inspeed = 0.0001f;
         },
         8, "2147483647 s", 2147483647},
        {"no copies", [](auto& i) { i.numcopies = 0; }, 1, "not available", -1},
        {"copies unknown", [](auto& i) { i.numcopies = -1; }, 1, "not available", -1},
        {"two and a half copies", [](auto& i) { i.numcopies = 2.5f; }, 1, "2.5", -1},
        {"seeding", [](auto& i) { i.downloadstatus = ROW_SEEDING; }, 4, "seeding", -1},
        {"leeching", [](auto& i) { i.downloadstatus = ROW_LEECHING; }, 4, "leeching", -1},
        {"queued", [](auto& i) { i.downloadstatus = ROW_QUEUED; }, 4, "queued", -1},
        {"stored", [](auto& i) { i.downloadstatus = ROW_STORED; }, 4, "", -1},
        {"the name", [](auto& i) { i.name = "Thornwood Vale v2"; }, 0, "Thornwood Vale v2", -1},
    };
    MainTorrentTab& tab = Tab();
    TorrentListCtrl& list = tab.GetList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TransferInfo info;
        c.set(info);
        tab.ShowTransfers({{kTransferTotalsKey, TransferInfo()}, {7, info}});
        ASSERT_EQ(list.GetItemCount(), 1);
        EXPECT_EQ(list.GetItemData(0), 7u);
        EXPECT_EQ(list.GetItemText(0, c.column), c.text);
        // Read from the page's own records, because the page works out the time left when it is
        // given the transfers; the test never sets it.
        EXPECT_EQ(tab.GetTransfers().at(7).eta, c.eta);
    }
    tab.ShowTransfers({});
}

TEST_F(DownloadsPage, BeforeTheFirstRefreshAndWithZeroRates)
{
    // A separate page, since the main window's own may have been refreshed by an earlier test. It
    // is a local object and leaves its parent when the test ends.
    MainTorrentTab page(&ui().mw(), ui());
    for (wxWindow* child : page.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            const wxString label = text->GetLabel();
            // Before the first refresh the labels hold their bare beginnings, with no numbers yet.
            EXPECT_TRUE(label == "unknown" || label == "Transfers in progress: " || label == "Total Outgoing: " ||
                        label == "Total Incoming: ")
                << label;
        }
        if (auto* button = dynamic_cast<wxButton*>(child)) {
            EXPECT_TRUE(button->IsEnabled()) << button->GetLabel();
        }
    }
    EXPECT_EQ(page.GetList().GetItemCount(), 0);
    Announce();
    page.OnUpdate();
    for (wxWindow* child : page.GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
            if (text->GetId() == MainTorrentTab::ID_INCOMING) {
                EXPECT_EQ(text->GetLabel(), "Total Incoming: 0.00 KB/s");
            }
            // The id alone does not settle which text is checked; the label must also begin with
            // "Total".
            if (text->GetId() == MainTorrentTab::ID_OUTGOING && text->GetLabel().StartsWith("Total")) {
                EXPECT_EQ(text->GetLabel(), "Total Outgoing: 0.00 KB/s");
            }
        }
    }
}

TEST_F(DownloadsPage, TheSelectionIsKeptAcrossRefreshesWhileItsTransferIsListed)
{
    Announce();
    // The controller's upkeep may start them at any time: their torrents are at hand.
    const SmallFile highest("highest.sd7", 20, 'a'), another("another.sd7", 20, 'b'), zero("zero.sd7", 20, 'c');
    // The three torrents are served by hash, so a transfer that the upkeep starts during the test
    // finds its torrent and does not fail.
    Http().SetBody("/torrents/4294967295.torrent", highest.torrent);
    Http().SetBody("/torrents/17.torrent", another.torrent);
    Http().SetBody("/torrents/0.torrent", zero.torrent);
    Tracker().SendLine("T+|17|Another Map|MAP");
    Tracker().SendLine("T+|0|Hash Zero|MAP");
    Tracker().SendLine("PING");
    ASSERT_TRUE(PumpUntil([] { return torrent().GetTorrentTable().RowByHash("0").ok(); }));
    // Empties the stored list, so no hash left by an earlier test adds a transfer to the three
    // expected below.
    settings().SetTorrentResumeList(wxArrayString());
    for (const char* hash : {"4294967295", "17", "0"})
        ASSERT_EQ(torrent().RequestFileByHash(hash), 6) << hash;
    MainTorrentTab& tab = Tab();
    tab.OnUpdate();
    TorrentListCtrl& list = tab.GetList();
    ASSERT_EQ(list.GetItemCount(), 3);
    // Finds the row that shows a transfer now, or -1. Rows can change places at a refresh, so the
    // number is looked up again each time.
    const auto row_of = [&](long data) {
        for (long i = 0; i < list.GetItemCount(); ++i)
            if (static_cast<long>(list.GetItemData(i)) == data)
                return i;
        return -1l;
    };
    const auto selected = [&] {
        return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    };
    // The highest hash value is its own item data, apart from -1.
    ASSERT_GE(row_of(4294967295l), 0);
    list.SetItemState(row_of(4294967295l), wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    PumpFor(20);
    // Each refresh puts new rows in the list, so the selection has to be restored by item data.
    // Several rounds show that it is not lost on the second or third.
    for (int refresh = 0; refresh < 3; ++refresh) {
        tab.OnUpdate();
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(selected(), row_of(4294967295l)) << refresh;
        EXPECT_EQ(list.GetSelectedData(), 4294967295l);
    }
    // Cancelled by its own text; at the next refresh it has gone, and nothing is selected.
    wxCommandEvent click(wxEVT_BUTTON, MainTorrentTab::ID_CANCEL_BUTTON);
    Child<wxButton>(MainTorrentTab::ID_CANCEL_BUTTON).GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash("4294967295")->status, ROW_NONE);
    tab.OnUpdate();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(selected(), -1);
    // With no row selected Cancel Download changes nothing.
    const int others = torrent().GetTorrentTable().RowByHash("17")->status;
    // The status was noted just before because the upkeep may already have started the transfer;
    // the click must leave it as it is, queued or running.
    Child<wxButton>(MainTorrentTab::ID_CANCEL_BUTTON).GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash("17")->status, others);
    EXPECT_NE(torrent().GetTorrentTable().RowByHash("0")->status, ROW_NONE);
    // The transfer of hash 0 has its row beside the totals.
    EXPECT_GE(row_of(0), 0);
    // Takes the remaining two requests out of the shared download system, so the next test starts
    // with an empty list.
    for (const char* hash : {"17", "0"})
        torrent().RemoveTorrentByHash(hash);
    tab.OnUpdate();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(DownloadsPage, SearchFileTwiceOpensTwoDialogsThatGoWithThePage)
{
    Announce();
    // In a frame of its own the page can be destroyed, which the main window's page cannot be
    // without harm to later tests.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Downloads page of its own");
    auto* page = new MainTorrentTab(frame, ui());
    frame->Show();
    page->OnUpdate();
    const auto search_dialogs = [] {
        int shown = 0;
        for (wxWindow* win : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(win); d && d->IsShown() && d->GetTitle() == "Search and download files")
                ++shown;
        return shown;
    };
    // Dialogs that are already open are counted first, so the test looks at the difference and not
    // at a total.
    const int before = search_dialogs();
    for (int i = 0; i < 2; ++i) {
        wxCommandEvent click(wxEVT_BUTTON, MainTorrentTab::ID_SEARCH_BUTTON);
        page->GetEventHandler()->ProcessEvent(click);
    }
    EXPECT_TRUE(PumpUntil([&] { return search_dialogs() == before + 2; }));
    EXPECT_TRUE(DestroyAndWait(frame));
    // The dialogs may close after the frame has gone, so the loop runs until the count is back at
    // its start.
    EXPECT_TRUE(PumpUntil([&] { return search_dialogs() == before; }));
}

TEST_F(DownloadsPage, ARealDownloadRisesAcrossRefreshesAndLeavesOnceMoved)
{
    // 20 blocks from a web seed that sends one block every 100 ms.
    const SmallFile map("risingmap.sd7", 320, 'r');
    Http().SetBody("/torrents/31337.torrent", map.torrent);
    // 320 KiB in blocks of 16 KiB, one every 100 ms, take about two seconds. That leaves time for
    // several refreshes to see the download partly done.
    FakeHttpServer::Route seed{200, map.bytes, -1};
    seed.pace_bytes = 16 * 1024;
    seed.pace_ms = 100;
    Http().SetRoute("/files/risingmap.sd7", seed);
    const std::string web_seed = "http://127.0.0.1:" + std::to_string(Http().Port()) + "/files/risingmap.sd7";
    // The client reports the started download with N+ and gets the web seed's address back; other
    // lines get no answer. The address is copied into the lambda, as the tracker keeps it.
    Tracker().SetResponder([web_seed](const FakeLobbyLine& line) {
        return line.text == "N+|31337" ? std::vector<std::string>{"M+|31337|" + web_seed} : std::vector<std::string>();
    });
    Announce();
    Tracker().SendLine("T+|31337|Rising Map|MAP");
    Tracker().SendLine("PING");
    ASSERT_TRUE(PumpUntil([] { return torrent().GetTorrentTable().RowByHash("31337").ok(); }));
    const wxString target = settings().GetTarnelDataDir() + "/maps/risingmap.sd7";
    // A file left by an earlier run would make the arrival at the end meaningless.
    wxRemoveFile(target);
    ASSERT_EQ(torrent().RequestFileByHash("31337"), 6);
    MainTorrentTab& tab = Tab();
    TorrentListCtrl& list = tab.GetList();
    const auto row_of = [&] {
        for (long i = 0; i < list.GetItemCount(); ++i)
            if (list.GetItemData(i) == 31337)
                return i;
        return -1l;
    };
    std::vector<double> percents, megabytes;
    bool shot = false;
    // Refreshed while the upkeep starts, runs and finishes the download.
    const bool left = PumpUntil(
        [&] {
            // The condition does the work itself: each round runs the upkeep and then the refresh,
            // the same two steps the program repeats while it runs.
            torrent().OnUpdate();
            tab.OnUpdate();
            const long row = row_of();
            // A missing row means finished only when progress above 0 was seen before. Without
            // that, the round before the row first appears would already end the wait.
            if (row < 0)
                return !percents.empty() && percents.back() > 0;
            if (list.GetItemText(row, 4) == "leeching") {
                double percent = 0, mb = 0;
                EXPECT_TRUE(list.GetItemText(row, 5).ToCDouble(&percent)) << list.GetItemText(row, 5);
                EXPECT_TRUE(list.GetItemText(row, 2).ToCDouble(&mb)) << list.GetItemText(row, 2);
                percents.push_back(percent);
                megabytes.push_back(mb);
                // One picture is taken, at the first refresh that shows the download neither at 0
                // nor at 100.
                if (!shot && percents.back() > 0 && percents.back() < 100) {
                    shot = !SaveScreenshot(&ui().mw(), "downloads-page-transfer").empty();
                }
            }
            return false;
        },
        60000);
    // Cleared before the assertion, so the responder does not stay with the shared tracker when
    // the download fails.
    Tracker().SetResponder({});
    ASSERT_TRUE(left);
    EXPECT_TRUE(shot);
    // Neither the percentage nor the downloaded amount may ever go back between refreshes.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_TRUE(std::is_sorted(megabytes.begin(), megabytes.end()));
    const auto between = std::count_if(percents.begin(), percents.end(), [](double p) { return p > 0 && p < 100; });
    EXPECT_GE(between, 2);
    // At least three different percentages, so a display that jumps once from start to end does
    // not pass.
    EXPECT_EQ(std::set<double>(percents.begin(), percents.end()).size() > 2, true);
    EXPECT_TRUE(PumpUntil([&] { return wxFileExists(target); }));
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash("31337")->status, ROW_STORED);
    wxRemoveFile(target);
}

TEST_F(DownloadsPage, ScreenshotDisconnected)
{
    MainTorrentTab& tab = Tab();
    tab.OnUpdate();
    EXPECT_EQ(StatusLine(), "Status: not connected");
    PumpFor(100);
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "downloads-page-disconnected").empty());
}

TEST_F(DownloadsPage, DownloadMapThroughTheControllerLinksFetchesAndReloads)
{
    const DemoContent content = LoadDemoContent(VX_STANDIN_DIR);
    const DemoFile* map = content.File(kDemoMissingMap);
    ASSERT_NE(map, nullptr);
    const wxString name = wxString::FromUTF8(kDemoMissingMap);
    // The program's side uses the unsigned form of the hash, while the tracker's lines below need
    // the signed one.
    const wxString hash = wxString::Format("%u", map->checksum);
    const std::string signed_hash = std::to_string(static_cast<int32_t>(map->checksum));
    Http().SetBody("/torrents/" + std::to_string(map->checksum) + ".torrent", DemoHttpSource::MakeTorrent(map->path));
    FakeHttpServer::Route seed{200, ReadFile(map->path), -1};
    seed.pace_bytes = 16 * 1024;
    seed.pace_ms = 20;
    Http().SetRoute("/files/thornwood_vale_v2.sdp", seed);
    const std::string web_seed = "http://127.0.0.1:" + std::to_string(Http().Port()) + "/files/thornwood_vale_v2.sdp";
    Tracker().SetResponder([web_seed, signed_hash](const FakeLobbyLine& line) {
        return line.text == "N+|" + signed_hash ? std::vector<std::string>{"M+|" + signed_hash + "|" + web_seed}
                                                : std::vector<std::string>();
    });
    // Starts from an empty list, because the check after the request expects this one hash and
    // nothing else on it.
    settings().SetTorrentResumeList(wxArrayString());
    const wxString target = settings().GetTarnelDataDir() + "/maps/thornwood_vale_v2.sdp";
    ASSERT_FALSE(wxFileExists(target));
    ASSERT_FALSE(corvane().MapExists(name, hash));
    // The request must be made with the link down, since this test is about the controller
    // connecting by itself.
    ASSERT_FALSE(torrent().IsConnectedToTorrentSystem());

    // With the link down the hash waits on the resume list, and the link connects.
    ui().DownloadMap(hash, name);
    // Builds an array with the hash as its one entry.
    EXPECT_EQ(settings().GetTorrentResumeList(), wxArrayString(1, &hash));
    ASSERT_TRUE(PumpUntil([] { return torrent().IsConnectedToTorrentSystem(); }));
    ASSERT_TRUE(Tracker().WaitForClient());
    // Announced after the request was made, so the hash has to wait on the resume list until the
    // tracker knows the file.
    Tracker().SendLine("T+|" + signed_hash + "|" + kDemoMissingMap + "|MAP");
    Tracker().SendLine("PING");

    // The controller's upkeep queues it, starts it and moves it into place; the reload
    // that follows lists the map under its hash.
    const bool arrived = PumpUntil(
        [&] {
            // Only the controller's update is called here; queueing, download, move and library
            // reload have to follow from it. The wait ends when the library lists the map under
            // the right hash.
            ui().OnUpdate(100);
            return corvane().MapExists(name, hash);
        },
        60000);
    Tracker().SetResponder({});
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(Tracker().WaitForLine("N+|" + signed_hash));
    EXPECT_TRUE(wxFileExists(target));
    // The hash leaves the list once it has been requested, so the map is not asked for again at
    // the next connection.
    EXPECT_TRUE(settings().GetTorrentResumeList().empty());
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash(hash)->status, ROW_STORED);
    // Deletes the file and reloads, then checks that the library has forgotten the map, so later
    // tests find it missing again.
    wxRemoveFile(target);
    ui().ReloadCorvane();
    EXPECT_FALSE(corvane().MapExists(name, hash));
}

} // namespace
