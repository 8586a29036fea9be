// "Search and download files", opened from the real Downloads page of the main window,
// over the real download system with the tracker's files announced by a fake tracker and
// the stand-in content library answering what is on disk.
#include "downloads/filelistctrl.h"
#include "downloads/filelistdialog.h"
#include "downloads/filelistfilter.h"
#include "downloads/maintorrenttab.h"
#include "downloads/torrentlistctrl.h"
#include "downloads/torrenttable.h"
#include "downloads/torrentwrapper.h"

#include "content/icorvane.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"

#include "downloads/downloadstest.h"
#include "downloads/downloadswindowtest.h"
#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/lobby/lobbytest.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

// The shared window fixture clears the recording download system; the real one here has
// nothing of that kind to forget.
namespace FakeTorrent {
void Clear()
{
}
} // namespace FakeTorrent

namespace {

using PRow = TorrentTable::PRow;

// The tracker protocol lines are byte strings, so a library name with non-ASCII letters has to go
// out as UTF-8 to arrive unchanged.
std::string Utf8(const wxString& text)
{
    return std::string(text.utf8_str());
}

// Each test starts with seven announced files and no dialog; Open() has to come before any helper
// that reads or drives it, as they use m_dialog without a check. The helpers work through the
// dialog's own controls and events, so a test exercises the same handlers a user would reach.
class FileSearch : public DownloadsWindowTest
{
protected:
    void SetUp() override
    {
        DownloadsWindowTest::SetUp();
        torrent().ConnectToTorrentSystem(0);
        ASSERT_TRUE(PumpUntil([] { return torrent().IsConnectedToTorrentSystem(); }));
        ASSERT_TRUE(Tracker().WaitForClient());
        // One map and one game that the content library really has are announced under their own
        // hashes, next to five files it doesn't know. The on-disk checks rest on this difference.
        m_map = corvane().GetMapList()[0];
        m_game = corvane().GetModList()[0];
        m_map_hash = corvane().GetMap(m_map).hash;
        m_game_hash = corvane().GetMod(m_game).hash;
        // A line reads T+, signed hash, name, type. The hash travels as a signed number, so -1
        // stands for the highest 32-bit value and shows up in the dialog as 4294967295.
        for (const std::string& line :
             {std::string("T+|1000|Ridge_Valley_2|MAP"), std::string("T+|200|alpha Mod|MOD"),
              std::string("T+|999|Bravo map|MAP"), std::string("T+|-1|Highest Hash|MAP"),
              "T+|" + Utf8(HashToSignedText(m_map_hash)) + "|" + Utf8(m_map) + "|MAP",
              "T+|" + Utf8(HashToSignedText(m_game_hash)) + "|" + Utf8(m_game) + "|MOD",
              std::string("T+|77|Bracket [test]|MAP")})
            Tracker().SendLine(line);
        // The file with hash 77 is sent last, so once its row exists the six before it have been
        // taken in too. Waiting for any earlier one could let a test open the dialog on a partial
        // table.
        ASSERT_TRUE(PumpUntil([] { return torrent().GetTorrentTable().RowByHash("77").ok(); }));
    }

    void TearDown() override
    {
        // The page deletes the dialog it opened last, with the main window.
        if (m_dialog != nullptr) {
            // The dialog outlives this fixture object, so the handler has to go first; otherwise
            // clearing the list later would call into a destroyed test.
            m_dialog->GetList().Unbind(wxEVT_LIST_DELETE_ALL_ITEMS, &FileSearch::CountRefill, this);
            m_dialog->Hide();
        }
        DownloadsWindowTest::TearDown();
        Tracker().WaitForNoClient();
    }

    // Opens the dialog with the page's "Search file".
    FileListDialog& Open()
    {
        MainWindow& window = ui().mw();
        window.GetNotebook().SetSelection(window.GetNotebook().GetPageIndex(&window.GetDownloadsTab()));
        MainTorrentTab& tab = window.GetDownloadsTab();
        tab.OnUpdate();
        EXPECT_TRUE(PressButton(&tab, MainTorrentTab::ID_SEARCH_BUTTON));
        // The page doesn't hand out its dialog, so it is looked up among the top-level windows.
        // Hidden ones are passed over, which is why TearDown hides the dialog: one left from an
        // earlier test can't be taken for the new one.
        EXPECT_TRUE(PumpUntil([this] {
            for (wxWindow* top : wxTopLevelWindows)
                if (auto* dialog = dynamic_cast<FileListDialog*>(top); dialog && dialog->IsShown())
                    m_dialog = dialog;
            return m_dialog != nullptr;
        }));
        // A function returning a reference can't use ASSERT, and the EXPECT above lets the code
        // run on, so the exception is what ends the test here.
        if (m_dialog == nullptr)
            throw std::runtime_error("no file dialog");
        // Bound only now, so m_refills counts from the opened dialog onward.
        m_dialog->GetList().Bind(wxEVT_LIST_DELETE_ALL_ITEMS, &FileSearch::CountRefill, this);
        return *m_dialog;
    }

    // Stands for one refill per emptying of the list. Skip() passes the event on, so counting
    // doesn't keep it from other handlers.
    void CountRefill(wxListEvent& event)
    {
        ++m_refills;
        event.Skip();
    }

    // Reads the texts in display order, top to bottom. Column 0 holds the name, 1 the type and 2
    // the hash.
    std::vector<wxString> Column(int column)
    {
        std::vector<wxString> texts;
        FileListCtrl& list = m_dialog->GetList();
        for (long row = 0; row < list.GetItemCount(); ++row)
            texts.push_back(list.GetItemText(row, column));
        return texts;
    }

    // Looks at the filter's direct children only, and both id and class must match. A control
    // moved into a nested panel would end in the exception.
    template <class T>
    T& Control(int id)
    {
        for (wxWindow* child : m_dialog->GetFilter().GetChildren())
            if (child->GetId() == id && dynamic_cast<T*>(child))
                return *dynamic_cast<T*>(child);
        throw std::runtime_error("no such filter control");
    }

    void TypeName(const wxString& text)
    {
        wxTextCtrl& field = Control<wxTextCtrl>(FileListFilter::ID_NAME_TEXT);
        // ChangeValue sends no text event while SetValue does, so the filter hears of the new text
        // but not of the blank in between.
        field.ChangeValue(wxString());
        field.SetValue(text);
    }

    // What choosing the entry or ticking the box sends.
    template <class T>
    void Fire(int id, wxEventType type, int value)
    {
        // Setting a choice or check box from code sends no event, so the callers set the state
        // first and then send the event by hand. It is handled before this returns, and the list
        // can be read right after.
        T& control = Control<T>(id);
        wxCommandEvent event(type, id);
        event.SetInt(value);
        event.SetEventObject(&control);
        control.ProcessWindowEvent(event);
    }

    // Index 0 is any type, 1 maps and 2 games.
    void ChooseType(int index)
    {
        Control<wxChoice>(FileListFilter::ID_TYPE_CHOICE).SetSelection(index);
        Fire<wxChoice>(FileListFilter::ID_TYPE_CHOICE, wxEVT_CHOICE, index);
    }

    void SetOnDisk(bool on)
    {
        Control<wxCheckBox>(FileListFilter::ID_ONDISK_CHECK).SetValue(on);
        Fire<wxCheckBox>(FileListFilter::ID_ONDISK_CHECK, wxEVT_CHECKBOX, on);
    }

    void ClickHeader(int column)
    {
        wxListEvent click(wxEVT_LIST_COL_CLICK, FileListCtrl::ID_LIST);
        click.m_col = column;
        click.SetEventObject(&m_dialog->GetList());
        m_dialog->GetList().GetEventHandler()->ProcessEvent(click);
    }

    // Adds to the current selection; rows already selected stay so.
    void Select(const std::vector<long>& rows)
    {
        FileListCtrl& list = m_dialog->GetList();
        for (long row : rows)
            list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    // Gives the first row with this name, or -1. The number holds only until the next sort or
    // refill.
    long RowOf(const wxString& name)
    {
        const std::vector<wxString> names = Column(0);
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return static_cast<long>(i);
        return -1;
    }

    // Null until Open() has found the dialog; TearDown relies on that for tests that fail earlier.
    FileListDialog* m_dialog = nullptr;
    int m_refills = 0;
    wxString m_map;
    wxString m_game;
    wxString m_map_hash;
    wxString m_game_hash;
};

// The hash texts in character order, as the dialog's copy of the table holds them.
std::vector<wxString> InTextOrder(std::vector<wxString> hashes)
{
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

TEST_F(FileSearch, ListsTheFilesInHashTextOrderAfterEveryRefill)
{
    FileListDialog& dialog = Open();
    EXPECT_EQ(dialog.GetTitle(), "Search and download files");
    const std::vector<wxString> all = InTextOrder({"1000", "200", "999", "4294967295", m_map_hash, m_game_hash, "77"});
    EXPECT_EQ(Column(2), all);
    EXPECT_EQ(dialog.GetCountText(), "7 files displayed");
    auto position = [&](const wxString& hash) { return std::find(all.begin(), all.end(), hash) - all.begin(); };
    // As numbers 1000 would come after 200 and 999, but as text the first character decides: "1"
    // before "2" before "9".
    EXPECT_LT(position("1000"), position("200"));
    EXPECT_LT(position("200"), position("999"));

    // The header click reorders the rows, and the refill set off by the type choice has to bring
    // back the text order.
    ClickHeader(2);
    ChooseType(0);
    EXPECT_EQ(Column(2), all);
    TypeName("a");
    // The library's names may or may not contain an "a", so the count is compared with the rows
    // shown instead of a fixed number.
    EXPECT_EQ(dialog.GetCountText(), wxString::Format("%zu files displayed", Column(0).size()));
    // A file the tracker announces later is not in this dialog.
    Tracker().SendLine("T+|55|Late Map|MAP");
    // With the late file known to be in the table before the next refill, its absence from the
    // dialog can't be a matter of timing.
    ASSERT_TRUE(PumpUntil([] { return torrent().GetTorrentTable().RowByHash("55").ok(); }));
    TypeName("");
    EXPECT_EQ(Column(2), all);
}

TEST_F(FileSearch, TheFilterAsTable)
{
    FileListDialog& dialog = Open();
    // A seeding file counts as on disk and is hidden by the last case, while the queued 999 and
    // the leeching 77 are downloads and stay listed.
    torrent().GetTorrentTable().SetRowStatus(torrent().GetTorrentTable().RowByHash(m_game_hash), ROW_SEEDING);
    ASSERT_EQ(torrent().RequestFileByHash("999"), 6);
    torrent().GetTorrentTable().SetRowStatus(torrent().GetTorrentTable().RowByHash("77"), ROW_LEECHING);
    // Announced as on disk, but nothing of it is there: the next refill turns it to none.
    const PRow vanished = torrent().GetTorrentTable().RowByHash("1000");
    torrent().GetTorrentTable().SetRowStatus(vanished, ROW_STORED);
    // The cases depend on their order: -1 leaves the choice as it was, so the three text cases run
    // before any type is chosen.
    const struct {
        const char* what;
        const char* name;
        int type;  // choice index, -1 untouched
        bool on_disk;
        std::vector<wxString> names;
    } cases[] = {
        {"a text in mixed letter case", "mAP", -1, false, {"Bravo map"}},
        {"an expression passes what the text does not", "^ridge.+[0-9]$", -1, false, {"Ridge_Valley_2"}},
        {"an expression that does not compile passes only names holding it", "[", -1, false, {"Bracket [test]"}},
        {"maps only", "", 1, false, {"Ridge_Valley_2", "Bravo map", "Highest Hash", m_map, "Bracket [test]"}},
        {"games only", "", 2, false, {"alpha Mod", m_game}},
        {"any type", "", 0, false, {"Ridge_Valley_2", "alpha Mod", "Bravo map", "Highest Hash", m_map, m_game,
                                    "Bracket [test]"}},
        {"files on disk hidden, downloads kept", "", 0, true,
         {"Ridge_Valley_2", "alpha Mod", "Bravo map", "Highest Hash", "Bracket [test]"}},
    };
    LogCapture log;
    for (const auto& c : cases) {
        if (c.type >= 0)
            ChooseType(c.type);
        SetOnDisk(c.on_disk);
        // Typing comes last because its refill is the one checked; the refills before it still run
        // with the previous case's text.
        TypeName(c.name);
        std::vector<wxString> names = Column(0);
        std::vector<wxString> expected = c.names;
        // Both sides are sorted, since the cases are about which files pass and not about their
        // order.
        std::sort(names.begin(), names.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected) << c.what;
        EXPECT_EQ(dialog.GetCountText(), wxString::Format("%zu files displayed", expected.size())) << c.what;
    }
    EXPECT_TRUE(log.HasContaining("[")) << "the compile error is logged";
    // Ridge_Valley_2 was marked stored without being in the library and is reset by the refill.
    // The library's map keeps its stored status, and the seeding game isn't touched either.
    EXPECT_EQ(vanished->status, ROW_NONE);
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash(m_map_hash)->status, ROW_STORED);
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash(m_game_hash)->status, ROW_SEEDING);

    // Each typed character refills the list once.
    TypeName("");
    wxTextCtrl& field = Control<wxTextCtrl>(FileListFilter::ID_NAME_TEXT);
    // The on-disk box is still ticked from the last case, so the library's two names can't disturb
    // the counts. "b", "br" and "bra" match Bravo map and Bracket [test]; "brav" leaves only the
    // first.
    const std::vector<std::pair<wxString, size_t>> typed = {{"b", 2}, {"r", 2}, {"a", 2}, {"v", 1}};
    for (const auto& [letter, count] : typed) {
        const int before = m_refills;
        field.AppendText(letter);
        EXPECT_EQ(m_refills, before + 1) << letter;
        EXPECT_EQ(dialog.GetCountText(), wxString::Format("%zu files displayed", count)) << field.GetValue();
    }
    PumpFor(100);
    EXPECT_FALSE(SaveScreenshot(&dialog, "file-search-dialog").empty());
    // The leeching status was set by hand with no transfer requested for it, so it is taken back
    // before teardown.
    torrent().GetTorrentTable().SetRowStatus(torrent().GetTorrentTable().RowByHash("77"), ROW_NONE);
}

TEST_F(FileSearch, HeaderClicksSort)
{
    Open();
    ClickHeader(0);  // Name, descending: the first click flips the ascending name criterion
    ClickHeader(0);  // Name, ascending
    std::vector<wxString> names = Column(0);
    std::vector<wxString> by_upper = names;
    // Compared in upper case because plain character order would put "Bravo map" before "alpha
    // Mod".
    std::sort(by_upper.begin(), by_upper.end(),
              [](const wxString& a, const wxString& b) { return a.Upper() < b.Upper(); });
    EXPECT_EQ(names, by_upper);
    EXPECT_EQ(names.front(), "alpha Mod");

    ClickHeader(1);
    const std::vector<wxString> descending = Column(1);
    EXPECT_EQ(descending.front(), "Mod");
    ClickHeader(1);
    const std::vector<wxString> ascending = Column(1);
    EXPECT_EQ(ascending.front(), "Map");
    EXPECT_EQ(ascending.back(), "Mod");
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    // The column sorted by before, here the name, stays on as the second criterion and orders rows
    // of equal type.
    EXPECT_EQ(m_dialog->GetList().GetSortOrder().at(1).col, 0);

    ClickHeader(2);
    ClickHeader(2);
    // Compared as numbers, since this column sorts by value once clicked: 4294967295 comes last,
    // though as text it would stand before "999".
    std::vector<unsigned long> hashes;
    for (const wxString& text : Column(2)) {
        unsigned long value = 0;
        text.ToULong(&value);
        hashes.push_back(value);
    }
    EXPECT_TRUE(std::is_sorted(hashes.begin(), hashes.end()));
    EXPECT_EQ(Column(2).back(), "4294967295");
}

TEST_F(FileSearch, DownloadSelectedRequestsEveryChosenRow)
{
    FileListDialog& dialog = Open();
    FileListCtrl& list = dialog.GetList();
    const long highest = RowOf("Highest Hash");
    ASSERT_GE(highest, 0);
    // The row's item data carries the hash as an unsigned value; a sign extension would give -1
    // here.
    EXPECT_EQ(list.GetItemData(highest), 4294967295l);
    const long upper = RowOf("alpha Mod");
    const long lower = RowOf("Bravo map");
    // Selected in an order unrelated to the display. The hashes come back from top to bottom, so
    // the expected pairs are sorted by row number.
    Select({lower, upper, highest});
    wxArrayString hashes;
    list.GetSelectedHashes(hashes);
    std::vector<std::pair<long, wxString>> expected = {{upper, "200"}, {lower, "999"}, {highest, "4294967295"}};
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(hashes.size(), 3u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(hashes[i], expected[i].second);

    // One of them already queued, another withdrawn by the tracker since the dialog opened.
    ASSERT_EQ(torrent().RequestFileByHash("999"), 6);
    Tracker().SendLine("T-|200");
    // The file is gone from the table, yet its row is still in the dialog, which works on its own
    // copy. That is how an unknown hash can be requested.
    ASSERT_TRUE(PumpUntil([] { return !torrent().GetTorrentTable().RowByHash("200").ok(); }));
    LogCapture log;
    ASSERT_TRUE(PressButton(&dialog, FileListDialog::ID_DOWNLOAD_BUTTON));
    EXPECT_TRUE(log.Has("unknown hash 200"));
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash("4294967295")->status, ROW_QUEUED);
    EXPECT_EQ(torrent().GetTorrentTable().RowByHash("999")->status, ROW_QUEUED);
    size_t errors = 0;
    for (const LogLine& line : log.Lines())
        errors += line.level == wxLOG_Error;
    // Only the withdrawn file may log an error: requesting the already queued 999 again passes
    // quietly, and the failure doesn't stop the other rows.
    EXPECT_EQ(errors, 1u);

    // The Downloads page shows the new transfers.
    MainTorrentTab& tab = ui().mw().GetDownloadsTab();
    tab.OnUpdate();
    std::vector<wxString> shown;
    for (long row = 0; row < tab.GetList().GetItemCount(); ++row)
        shown.push_back(tab.GetList().GetItemText(row, 0));
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Highest Hash"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Bravo map"), shown.end());
    // Removes the two queued transfers so that none is left when the fixture shuts down.
    for (const wxString& hash : {"999", "4294967295"})
        torrent().RemoveTorrentByHash(hash);
}

} // namespace
