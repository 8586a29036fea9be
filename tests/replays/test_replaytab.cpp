// The Replays page of the real main window: the selected replay's details, Watch with the
// engine profiles' versions, Delete, Reload and the filter.
#include "replays/replaytab.h"

#include "replays/replaylist.h"
#include "replays/replaylistctrl.h"
#include "replays/replayfilterprofile.h"
#include "replays/replaylistfilter.h"
#include "battleroom/battleroomlistctrl.h"
#include "replays/replaytest.h"

#include "content/icorvane.h"
#include "core/conversion.h"
#include "core/settings.h"
#include "mapview/mapctrl.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/faketorrent/faketorrent.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "support/tarnel/tarnelrecord.h"
#include "ui/custommessagebox.h"
#include "ui/gui/windowactions.h"
#include "ui/lobby/lobbytest.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "widgets/listctrlcommon.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/tipwin.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A replay's start script on the map and game with the installed hashes where they are
// installed, so that the replay counts as present.
std::string InstalledScript(const std::string& map = "Cinder Reach v2", const std::string& game = "Veldt Wars 3.1")
{
    std::string script = SimpleScript(map, game);
    // Replaces the text from the first "field=" up to the next ';', leaving the semicolon in
    // place: "ModHash=1;" becomes "ModHash=" with the new number and then ';'. The script must
    // already hold the field, since replacing at npos throws.
    const auto put = [&script](const std::string& field, const wxString& hash) {
        const std::size_t at = script.find(field + "=");
        const std::size_t end = script.find(';', at);
        script.replace(at, end - at, field + "=" + HashToSignedText(hash).ToStdString());
    };
    // A game or map that is not installed keeps the hash SimpleScript gave it. Tests use this for
    // replays whose content is missing: "Nowhere Flats" stays absent while "Veldt Wars 3.1" gets
    // its real hash.
    if (corvane().ModExists(game))
        put("ModHash", corvane().GetMod(game).hash);
    if (corvane().MapExists(map))
        put("MapHash", corvane().GetMapEx(map).hash);
    return script;
}

// Fixture for the page inside the real main window. Each test starts with the Replays page in
// front and the writable demos cleared, and TearDown puts back what tests change in the settings
// and the filter's activation. The helpers split in two: Select drives the pointer for real, Press
// sends a button's event straight to its handlers.
class ReplayTabTest : public LobbyControllerTest
{
protected:
    void SetUp() override
    {
        LobbyControllerTest::SetUp();
        ClearWritableDemos();
        // Remembered before a test can switch profiles. Watch may change the current one, and
        // TearDown needs the name to go back to.
        m_profile = settings().GetCurrentTarnelIndex();
        const auto versions = settings().GetTarnelVersionList();
        // at() throws for a profile that reports no version, so its presence is asserted first.
        // Tests put m_version into demo names to get replays the current profile can play without
        // a switch.
        ASSERT_EQ(versions.count(m_profile), 1u);
        m_version = versions.at(m_profile);
        wxAuiNotebook& notebook = ui().mw().GetNotebook();
        // Load waits for the list to be shown on screen and Select clicks it with the real
        // pointer, so the page has to be the notebook's open one.
        notebook.SetSelection(notebook.GetPageIndex(&Page()));
    }

    void TearDown() override
    {
        Settings& store = settings();
        // An empty path takes an added profile out of the version matching, as
        // WatchWalksTheVersionList shows with "zz-a". This happens before the libraries themselves
        // are removed with m_root.
        for (const wxString& added : m_added)
            store.SetCorvanePath(added, "");
        store.SetCurrentTarnelIndex(m_profile);
        // WatchWithoutSelectionOrVersions points this profile at a missing library for a while.
        // Setting the path here gives the same end state however a test finished.
        store.SetCorvanePath(m_profile, CORVANE_STANDIN_FULL);
        // SetValue on a check box sends no event, so the filter is switched off by a call of its
        // own. Left on, it would hide rows, and Load's wait for nine of them might not be met.
        if (Page().GetFilterActivCheck().GetValue()) {
            Page().GetFilterActivCheck().SetValue(false);
            Page().GetFilter().SetActive(false);
        }
        ClearWritableDemos();
        // m_root is empty unless AddProfile ran. wxLogNull silences the toolkit's messages for the
        // rest of this block.
        if (!m_root.empty()) {
            wxLogNull quiet;
            wxFileName::Rmdir(m_root, wxPATH_RMDIR_RECURSIVE);
        }
        LobbyControllerTest::TearDown();
    }

    ReplayTab& Page() { return ui().mw().GetReplaysTab(); }
    ReplayListCtrl& Ctrl() { return Page().GetListCtrl(); }

    void Load()
    {
        Page().ReloadList();
        ASSERT_TRUE(PumpUntil([this] { return Ctrl().IsShownOnScreen() && Ctrl().GetItemCount() >= 9; }));
    }

    // Looks through the rows as they stand now, in the current sort order, and gives the first
    // match or -1. A replay that is filtered out or deleted is not found. Positions go stale as
    // soon as rows come or go, so callers look them up again after a change.
    long RowOf(const std::function<bool(const Replay&)>& match)
    {
        for (long row = 0; row < Ctrl().GetRowCount(); ++row)
            if (match(*Ctrl().GetRow(row)))
                return row;
        return -1;
    }

    // The name is the one WriteDemo returns, folder included, as in
    // "demos/20250101_101010_Cinder_Reach_v2_9.1.trp".
    long RowOfFile(const wxString& file)
    {
        return RowOf([&](const Replay& r) { return r.filename == file; });
    }

    // A real click on the row. The pointer is aimed at the row until the rows report it
    // over that row: after a change of layout (the filter panel shown) the toolkit moves
    // the rows only when it gets to it, and a click aimed before would land elsewhere.
    void Select(long row)
    {
        // Stops a -1 from RowOf here, before it is used as a row number.
        ASSERT_GE(row, 0);
        Ctrl().EnsureVisible(row);
        wxWindow* rows = listctrl::RowsWindow(Ctrl());
        ASSERT_NE(rows, nullptr);
        long under = -1;
        // Notes the row the list itself finds under the pointer at every motion. Skip lets the
        // list's own handlers see the event as well.
        const auto seen = [&](wxMouseEvent& event) {
            int flags = 0;
            under = Ctrl().HitTest(event.GetPosition(), flags);
            event.Skip();
        };
        rows->Bind(wxEVT_MOTION, seen);
        wxUIActionSimulator sim;
        // A position no target should equal, so the first pass of the wait moves the pointer.
        wxPoint aimed(-1, -1);
        // Asks for the row's place again on every turn and moves the pointer when that place has
        // changed. Forgetting `under` at each move keeps a report from the old place from counting
        // for the new one.
        const bool over = PumpUntil([&] {
            wxRect rect;
            if (Ctrl().GetItemRect(row, rect)) {
                // Aims 30 pixels in from the left edge at half the row's height. With the list
                // scrolled sideways rect.x is negative and is taken as 0: a rect at x -40, y 100
                // and height 20 gives the point (30, 110).
                const wxPoint target = Ctrl().ClientToScreen(wxPoint(std::max(rect.x, 0) + 30, rect.y + rect.height / 2));
                if (target != aimed) {
                    aimed = target;
                    under = -1;
                    // From beside it: a pointer already there would report no motion.
                    sim.MouseMove(target + wxPoint(0, 1));
                    sim.MouseMove(target);
                }
            }
            return under == row;
        });
        // The handler refers to locals of this call, so it must be gone before the ASSERT below
        // can return. Unbind finds it by the functor object, which is why `seen` has a name and is
        // not written inline twice.
        rows->Unbind(wxEVT_MOTION, seen);
        ASSERT_TRUE(over);
        // A cell's tip shows beside the pointer of the last click and takes the next press
        // for itself (the toolkit's transient popup): it goes before the click.
        Ctrl().CancelTooltipTimer();
        if (wxTipWindow* tip = Ctrl().GetTipWindow())
            tip->Close();
        ASSERT_TRUE(PumpUntil([this] { return Ctrl().GetTipWindow() == nullptr; }));
        // While the list still loads in steps, rows sorted in above move the selection on
        // with its replay: either place shows the click was taken.
        const wxString file = Ctrl().GetRow(row)->filename;
        sim.MouseClick();
        // The selected index alone is not enough: Watch being enabled shows that the page has
        // handled the selection too, so callers may press its buttons at once.
        ASSERT_TRUE(PumpUntil([&] {
            const long selected = Ctrl().GetSelectedIndex();
            const bool taken = selected == row || (selected >= 0 && Ctrl().GetRow(selected)->filename == file);
            return taken && Page().GetWatchButton().IsEnabled();
        }));
    }

    // Runs the button's handlers before returning, without the pointer and without the event
    // queue. A modal box opened by a handler therefore holds Press up until it is answered, and
    // its answer has to be arranged beforehand.
    static void Press(wxButton& button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button.GetId());
        click.SetEventObject(&button);
        button.ProcessWindowEvent(click);
    }

    // A copy of the stand-in library reporting the version, as profile `name`.
    void AddProfile(const wxString& name, const wxString& version)
    {
        // The first call makes the folder and later calls add to it, so one removal in TearDown
        // covers all added profiles. mkdtemp writes the final name over the X's, hence a char
        // array and not a pointer to a literal.
        if (m_root.empty()) {
            char pattern[] = "/tmp/vx-replaytab-XXXXXX";
            ASSERT_NE(mkdtemp(pattern), nullptr);
            m_root = pattern;
        }
        const wxString dir = m_root + "/" + name;
        ASSERT_TRUE(wxFileName::Mkdir(dir));
        ASSERT_TRUE(wxCopyFile(CORVANE_STANDIN_FULL, dir + "/corvane.so"));
        // The library finds its content beside itself: the install's, so the replays'
        // maps and games are present there too.
        const wxString install = wxFileName(CORVANE_STANDIN_FULL).GetPath();
        for (const char* folder : {"maps", "games", "base", "demos"})
            ASSERT_EQ(symlink((install + "/" + folder).utf8_string().c_str(), (dir + "/" + folder).utf8_string().c_str()), 0);
        // Gives the copied library its version, "version = 9.1" for example. The file is closed
        // before the profile is registered, so the text is on disk by the time the settings learn
        // of the library.
        wxFFile engine(dir + "/engine.txt", "w");
        ASSERT_TRUE(engine.Write("[engine]\nname = Tarnel\nversion = " + version + "\n"));
        engine.Close();
        settings().SetCorvanePath(name, dir + "/corvane.so");
        settings().SetTarnelBinPath(name, TARNEL_STANDIN);
        // Listed last: the assertions above return before any setting is touched, so a name in
        // here is one whose path TearDown has to clear.
        m_added.push_back(name);
    }

    // Counts the lines that are exactly this text, each comparison adding 0 or 1. The tests take
    // one such line as one switch of profile.
    static int Reloads(LogCapture& log)
    {
        int count = 0;
        for (const LogLine& line : log.Lines())
            count += line.text == "Reloading join tab";
        return count;
    }

    // The profile in use when the test began.
    wxString m_profile;
    // The version that profile reports, used at the end of demo names.
    wxString m_version;
    // Temporary folder of the added profiles' libraries, empty until AddProfile makes it.
    wxString m_root;
    // Names of the profiles AddProfile registered.
    std::vector<wxString> m_added;
};

TEST_F(ReplayTabTest, SelectingShowsTheReplaysDetails)
{
    Load();
    EXPECT_FALSE(Page().GetWatchButton().IsEnabled());
    EXPECT_FALSE(Page().GetDeleteButton().IsEnabled());
    EXPECT_FALSE(Page().GetFilter().IsShown());
    EXPECT_EQ(Page().GetWatchButton().GetId(), 5999);
    EXPECT_EQ(Page().GetFilterButton().GetLabel(), " Filter ");
    EXPECT_EQ(Page().GetFilterActivCheck().GetLabel(), "Activated");

    LogCapture log;
    // Four users or more, so that the two-player replay chosen later has a shorter list and
    // leftover players would show in the count.
    const long team = RowOf([](const Replay& r) { return r.battle.GetNumUsers() >= 4; });
    Select(team);
    const Replay& replay = *Ctrl().GetRow(team);
    // The first selection finds no battle shown yet, which is no fault.
    EXPECT_FALSE(log.HasContaining("runtime assertion"));
    // The logged text ends in a blank, and the comparison needs it.
    EXPECT_TRUE(log.Has(wxString::Format("Selected replay %d ", replay.id)));
    EXPECT_EQ(Page().GetMapText().GetLabel(), replay.battle.GetHostMapName());
    EXPECT_EQ(Page().GetModText().GetLabel(), replay.battle.GetHostModName());
    // Addresses are compared, not contents: the minimap and the player list work on the record's
    // own battle. That is why both must let go of it when the record is deleted or its row is
    // filtered out.
    EXPECT_EQ(Page().GetMinimap().GetBattle(), &replay.battle);
    EXPECT_EQ(Page().GetPlayers().GetItemCount(), replay.battle.GetNumUsers());
    EXPECT_EQ(&Page().GetPlayers().GetBattle(), &replay.battle);
    EXPECT_TRUE(Page().GetDeleteButton().IsEnabled());
    // Lets the window paint the new details before its picture is taken.
    PumpFor(300);
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "replays_tab_selected").empty());

    // A second selection empties the list of the first battle's players.
    log.Clear();
    const long other = RowOf([&](const Replay& r) { return &r != &replay && r.battle.GetNumUsers() == 2; });
    Select(other);
    EXPECT_FALSE(log.HasContaining("m_battle == 0"));
    EXPECT_EQ(Page().GetPlayers().GetItemCount(), 2);
}

TEST_F(ReplayTabTest, WatchWithoutSelectionOrVersions)
{
    Load();
    Select(0);
    Page().Deselect();
    // With nothing selected, Watch is enabled by hand to get its handler to run in that state. The
    // handler is expected to disable the button again and to show no box.
    Page().GetWatchButton().Enable(true);
    Press(Page().GetWatchButton());
    EXPECT_FALSE(Page().GetWatchButton().IsEnabled());
    EXPECT_EQ(FindTopLevel<CustomMessageBox>(), nullptr);

    // No profile's library reports a version.
    Select(1);
    // The path is wrong just for this press and is restored before the checks, so a failing one
    // cannot leave the profile without its library.
    settings().SetCorvanePath(m_profile, "/nonexistent/corvane.so");
    Press(Page().GetWatchButton());
    settings().SetCorvanePath(m_profile, CORVANE_STANDIN_FULL);
    CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
    ASSERT_NE(box, nullptr);
    // Since the box is not modal, Press has already returned and the box is still open to be found
    // and read.
    EXPECT_FALSE(box->IsModal());
    EXPECT_EQ(box->GetTitle(), "Tarnel error");
    EXPECT_EQ(TextsOf(box), "Couldn't get your tarnel versions from any corvane library.");
    EXPECT_EQ(settings().GetCurrentTarnelIndex(), m_profile);
}

TEST_F(ReplayTabTest, WatchWalksTheVersionList)
{
    // The order matters: "zz-a" comes before "zz-b" in the version list, and the checks below
    // depend on which match is visited last.
    AddProfile("zz-a", "9.1");
    AddProfile("zz-b", "9.2");
    // Both files hold the same bytes, so the versions 9.1 and 7.7 can come from nothing but their
    // names.
    WriteDemo("20250101_101010_Cinder_Reach_v2_9.1.trp", ReplayBytes(standin::ReplayHeader(), InstalledScript()));
    WriteDemo("20250101_101011_Cinder_Reach_v2_7.7.trp", ReplayBytes(standin::ReplayHeader(), InstalledScript()));
    Load();
    ASSERT_TRUE(PumpUntil([this] { return Ctrl().GetItemCount() == 11; }));

    // No profile has it: the versions in profile order, a blank before each.
    Select(RowOfFile("demos/20250101_101011_Cinder_Reach_v2_7.7.trp"));
    Press(Page().GetWatchButton());
    CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetTitle(), "Tarnel error");
    const auto versions = settings().GetTarnelVersionList();
    wxString listed;
    // Built as the message builds it, with the blank in front: 9.1 followed by 9.2 gives " 9.1
    // 9.2". The expected text thus has no blank of its own after the colon.
    for (const auto& [name, version] : versions)
        listed += " " + version;
    EXPECT_EQ(TextsOf(box), "No compatible installed tarnel version has been found, this replay requires version: 7.7\n"
                            "Your current installed versions are:" +
                                listed);
    // An open box could lie over the row that Select clicks next, and a later FindTopLevel could
    // find it again.
    DestroyAndWait(box);

    // Two matches, neither in use: both switched to, the later stays.
    settings().SetCorvanePath("zz-b", settings().GetCorvanePath("zz-a"));
    LogCapture log;
    Select(RowOfFile("demos/20250101_101010_Cinder_Reach_v2_9.1.trp"));
    Press(Page().GetWatchButton());
    // The walk starts from the original profile. It meets "zz-a", which is not in use, and
    // switches, then meets "zz-b", again not in use, and switches once more.
    EXPECT_EQ(Reloads(log), 2);
    EXPECT_EQ(settings().GetCurrentTarnelIndex(), "zz-b");
    PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000);

    // The earlier in use: one switch. Then the one in use alone: none.
    settings().SetCurrentTarnelIndex("zz-a");
    log.Clear();
    // The replay is still selected from before, so no new click is needed. "zz-a" is in use and
    // passed without a switch, and "zz-b" accounts for the one reload.
    Press(Page().GetWatchButton());
    EXPECT_EQ(Reloads(log), 1);
    EXPECT_EQ(settings().GetCurrentTarnelIndex(), "zz-b");
    PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000);
    // With its path empty "zz-a" no longer matches. "zz-b" is the one match left and already in
    // use, so the profile stays as it is.
    settings().SetCorvanePath("zz-a", "");
    log.Clear();
    Press(Page().GetWatchButton());
    EXPECT_EQ(Reloads(log), 0);
    EXPECT_FALSE(log.HasContaining("switching to profile"));
    PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000);
}

TEST_F(ReplayTabTest, WatchPlaysThePathOrOffersTheDownloads)
{
    // The blank inside "Cinder Reach" is the point of this name. The version is the current
    // profile's, so Watch gets past the version check without a switch.
    const wxString blank = WriteDemo("20250101_101010_Cinder Reach_v2_" + m_version + ".trp",
                                     ReplayBytes(standin::ReplayHeader(), InstalledScript()));
    const wxString no_map = WriteDemo("20250101_101011_Nowhere_" + m_version + ".trp",
                                      ReplayBytes(standin::ReplayHeader(), InstalledScript("Nowhere Flats", "Veldt Wars 3.1")));
    const wxString neither = WriteDemo("20250101_101012_Nowhere_" + m_version + ".trp",
                                       ReplayBytes(standin::ReplayHeader(), InstalledScript("Nowhere Flats", "Nothing 0.1")));
    Load();
    ASSERT_TRUE(PumpUntil([this] { return Ctrl().GetItemCount() == 12; }));

    // The engine plays the path as one argument, blank and all.
    FakeTorrent::Clear();
    const long row = RowOfFile(blank);
    ASSERT_GE(row, 0);
    Select(row);
    // Removes the record of any earlier run, so that what is read below was written by this one.
    wxRemoveFile(EngineRecordPath());
    Press(Page().GetWatchButton());
    ASSERT_TRUE(PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000));
    TarnelRecord record;
    ASSERT_TRUE(ReadTarnelRecord(EngineRecordPath(), record));
    // Compares the whole argument list with a list of one element. A path split at its blank would
    // give at least two.
    EXPECT_EQ(record.args, wxArrayString(1, &blank));

    // Game and map missing: only the game question; No asks for nothing, Yes for the game.
    // (The engine's run told the download system of the game's start and end.)
    FakeTorrent::Clear();
    FakeTorrent::SetLinked(true);
    Select(RowOfFile(neither));
    const Replay& missing = *Ctrl().GetSelectedData();
    {
        DialogAnswerer answer;
        // The answer is arranged before Press, which comes back once the question has been dealt
        // with. Done then tells that the expected box did appear.
        answer.Press(wxID_NO, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Mod not available"); });
        Press(Page().GetWatchButton());
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_TRUE(FakeTorrent::Calls().empty());
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES, [](wxDialog& box) {
            // The box shows each line of its text apart, the empty one left out.
            EXPECT_EQ(TextsOf(&box), "You need to download the mod before you can watch this replay.\n"
                                     "Should i try to download it for you?\n"
                                     "You can see the progress in the \"Download Manager\" tab.");
        });
        Press(Page().GetWatchButton());
        EXPECT_TRUE(answer.Done());
    }
    // Exactly one request, for the game's hash, although the map is missing as well. The map would
    // be asked about on a later Watch, once the game is there.
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"RequestFileByHash " + missing.battle.GetHostModHash()});

    // Only the map missing: the map question.
    FakeTorrent::Clear();
    FakeTorrent::SetLinked(true);
    Select(RowOfFile(no_map));
    const Replay& no_map_replay = *Ctrl().GetSelectedData();
    {
        DialogAnswerer answer;
        answer.Press(wxID_YES, [](wxDialog& box) { EXPECT_EQ(box.GetTitle(), "Map not available"); });
        Press(Page().GetWatchButton());
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_EQ(FakeTorrent::Calls(), std::vector<wxString>{"RequestFileByHash " + no_map_replay.battle.GetHostMapHash()});
    // The fake keeps its state outside the fixture, so the link and the recorded calls are reset
    // for the next test.
    FakeTorrent::SetLinked(false);
    FakeTorrent::Clear();
}

TEST_F(ReplayTabTest, DeleteRemovesFileAndRowOrSaysWhyNot)
{
    const wxString kept = WriteDemo("20250101_101010_Cinder_Reach_v2_" + m_version + ".trp",
                                    ReplayBytes(standin::ReplayHeader(), SimpleScript()));
    const wxString gone = WriteDemo("20250101_101011_Cinder_Reach_v2_" + m_version + ".trp",
                                    ReplayBytes(standin::ReplayHeader(), SimpleScript()));
    Load();
    ASSERT_TRUE(PumpUntil([this] { return Ctrl().GetItemCount() == 11; }));

    Select(RowOfFile(gone));
    // Read before the delete, because the label keeps its text afterwards while the minimap and
    // the player list are emptied.
    const wxString map = Page().GetMapText().GetLabel();
    Press(Page().GetDeleteButton());
    EXPECT_EQ(RowOfFile(gone), -1);
    EXPECT_EQ(Ctrl().GetItemCount(), 10);
    EXPECT_EQ(Ctrl().GetSelectedIndex(), -1);
    EXPECT_FALSE(Page().GetWatchButton().IsEnabled());
    EXPECT_FALSE(Page().GetDeleteButton().IsEnabled());
    EXPECT_EQ(Page().GetMinimap().GetBattle(), nullptr);
    EXPECT_EQ(Page().GetPlayers().GetItemCount(), 0);
    EXPECT_EQ(Page().GetMapText().GetLabel(), map);
    // The row's name carries its folder, so the part after the last '/' is joined to the folder on
    // disk.
    EXPECT_FALSE(wxFileName::FileExists(WritableDemos() + gone.AfterLast('/')));

    // A file that cannot be removed: its folder is read-only.
    const long row = RowOfFile(kept);
    Select(row);
    // Removing a file needs write permission on its folder, not on the file, and mode 0500 takes
    // that away.
    ASSERT_EQ(chmod(WritableDemos().utf8_string().c_str(), 0500), 0);
    Press(Page().GetDeleteButton());
    // Restored before any check can return, since TearDown has to clear this folder.
    chmod(WritableDemos().utf8_string().c_str(), 0700);
    // A user whom permissions do not bind, root for one, deletes the file all the same, and then
    // there is no refusal to check.
    if (wxFileName::FileExists(WritableDemos() + kept.AfterLast('/'))) {
        CustomMessageBox* box = FindTopLevel<CustomMessageBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTitle(), "Error");
        EXPECT_EQ(TextsOf(box), "Could not delete Replay: " + kept);
        EXPECT_EQ(Ctrl().GetSelectedIndex(), row);
        EXPECT_EQ(RowOfFile(kept), row);
    }
}

TEST_F(ReplayTabTest, FilterPanelAndActivation)
{
    Load();
    const long rows = Ctrl().GetItemCount();
    Page().GetFilterButton().SetValue(true);
    // SetValue on a toggle button sends no event, so one is made here. It serves for showing and
    // for hiding alike, as the button's own state tells which is meant.
    wxCommandEvent toggled(wxEVT_TOGGLEBUTTON, ReplayTab::REPLAY_FILTER);
    toggled.SetEventObject(&Page().GetFilterButton());
    Page().GetFilterButton().ProcessWindowEvent(toggled);
    EXPECT_TRUE(Page().GetFilter().IsShown());
    EXPECT_FALSE(Page().GetFilter().IsActive());
    EXPECT_EQ(Ctrl().GetItemCount(), rows);
    PumpFor(200);
    EXPECT_FALSE(SaveScreenshot(&ui().mw(), "replays_tab_filter").empty());

    // On, with a rejected replay selected: its row goes and the view is reset.
    const long missing = RowOf([](const Replay& r) { return !r.battle.MapExists(); });
    Select(missing);
    // Kept to look the record up after filtering, when its old row number would mean another
    // replay.
    const Replay* rejected = Ctrl().GetRow(missing);
    auto* map_show = dynamic_cast<wxCheckBox*>(Page().GetFilter().FindWindow(ReplayListFilter::REPLAY_FILTER_MAP_SHOW));
    ASSERT_NE(map_show, nullptr);
    // Sends no event; the choice takes effect when "Activated" is ticked next.
    map_show->SetValue(true);
    ASSERT_TRUE(ClickCheckBox(&Page().GetFilterActivCheck()));
    ASSERT_TRUE(PumpUntil([this] { return Page().GetFilter().IsActive(); }));
    EXPECT_EQ(Ctrl().GetIndexFromData(rejected), -1);
    EXPECT_LT(Ctrl().GetItemCount(), rows);
    EXPECT_FALSE(Page().GetWatchButton().IsEnabled());
    EXPECT_EQ(Page().GetMinimap().GetBattle(), nullptr);

    // Hiding the panel keeps it on; off brings every row back.
    Page().GetFilterButton().SetValue(false);
    Page().GetFilterButton().ProcessWindowEvent(toggled);
    EXPECT_FALSE(Page().GetFilter().IsShown());
    EXPECT_TRUE(Page().GetFilter().IsActive());
    ASSERT_TRUE(ClickCheckBox(&Page().GetFilterActivCheck()));
    ASSERT_TRUE(PumpUntil([this] { return !Page().GetFilter().IsActive(); }));
    EXPECT_EQ(Ctrl().GetItemCount(), rows);
    // TearDown resets the activation but not this choice, so the test clears it itself.
    map_show->SetValue(false);
}

TEST_F(ReplayTabTest, WatchAndDeleteActOnTheShownReplayAfterRowsAboveItGo)
{
    // Rows the filter takes out ("Only maps i have") on both sides of the one selected.
    std::vector<wxString> written;
    // Names differ in the last digit of the time, 101010 to 101012, and all lie before the shown
    // replay's 101020. The two written after it, 101030 and 101031, are for the other side.
    for (int i = 0; i < 3; ++i)
        written.push_back(WriteDemo(wxString::Format("20250101_10101%d_Nowhere_%s.trp", i, m_version),
                                    ReplayBytes(standin::ReplayHeader(), InstalledScript("Nowhere Flats"))));
    const wxString shown = WriteDemo("20250101_101020_Cinder_Reach_v2_" + m_version + ".trp",
                                     ReplayBytes(standin::ReplayHeader(), InstalledScript()));
    written.push_back(shown);
    for (int i = 0; i < 2; ++i)
        written.push_back(WriteDemo(wxString::Format("20250101_10103%d_Nowhere_%s.trp", i, m_version),
                                    ReplayBytes(standin::ReplayHeader(), InstalledScript("Nowhere Flats"))));
    written.push_back(WriteDemo("20250101_101040_Cinder_Reach_v2_" + m_version + ".trp",
                                ReplayBytes(standin::ReplayHeader(), InstalledScript())));
    Load();
    // Nine from the install and seven written: three, the shown one, two, and a last one that
    // stays.
    ASSERT_TRUE(PumpUntil([this] { return Ctrl().GetItemCount() == 16; }));

    const long row = RowOfFile(shown);
    // Counts the rows above that the filter will reject, the install's own included. The
    // comparison adds 1 for each missing map.
    long going_above = 0;
    for (long above = 0; above < row; ++above)
        going_above += !Ctrl().GetRow(above)->battle.MapExists();
    // With no rows going from above, the index would not move and the checks below would prove
    // nothing.
    ASSERT_GE(going_above, 3);
    Select(row);
    const Replay* record = Ctrl().GetSelectedData();
    ASSERT_EQ(record->filename, shown);

    auto* map_show = dynamic_cast<wxCheckBox*>(Page().GetFilter().FindWindow(ReplayListFilter::REPLAY_FILTER_MAP_SHOW));
    ASSERT_NE(map_show, nullptr);
    map_show->SetValue(true);
    LogCapture log;
    ASSERT_TRUE(ClickCheckBox(&Page().GetFilterActivCheck()));
    ASSERT_TRUE(PumpUntil([this] { return Page().GetFilter().IsActive(); }));
    // The filter has already been applied, so clearing the choice now changes no rows and leaves
    // the panel as later tests expect it.
    map_show->SetValue(false);
    ASSERT_EQ(RowOfFile(written[0]), -1);

    // The selection, the toolkit's mark and the details stay with the record.
    EXPECT_EQ(Ctrl().GetSelectedIndex(), row - going_above);
    EXPECT_EQ(Ctrl().GetSelectedData(), record);
    // Searching from -1 gives the first row the toolkit marks as selected. The list keeps an index
    // of its own besides this mark, and the two must agree.
    EXPECT_EQ(Ctrl().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), RowOfFile(shown));
    EXPECT_EQ(Ctrl().GetSelectedItemCount(), 1);
    EXPECT_EQ(Page().GetMinimap().GetBattle(), &record->battle);
    EXPECT_TRUE(Page().GetWatchButton().IsEnabled());
    // The replay was not selected anew: the index followed the record without the page's selection
    // code running again.
    EXPECT_FALSE(log.HasContaining("Selected replay"));

    // Watch plays it: the stand-in engine tells which file it was given.
    wxRemoveFile(EngineRecordPath());
    Press(Page().GetWatchButton());
    ASSERT_TRUE(PumpUntil([] { return !ui().IsTarnelRunning(); }, 15000));
    TarnelRecord played;
    ASSERT_TRUE(ReadTarnelRecord(EngineRecordPath(), played));
    EXPECT_EQ(played.args, wxArrayString(1, &shown));

    // Delete removes its file and no other.
    Press(Page().GetDeleteButton());
    // A file must exist exactly when it is not the shown one, so this catches both a file left
    // behind and a wrong one removed.
    for (const wxString& file : written)
        EXPECT_EQ(wxFileName::FileExists(WritableDemos() + file.AfterLast('/')), file != shown) << file;
    EXPECT_EQ(RowOfFile(shown), -1);
    EXPECT_EQ(Ctrl().GetSelectedIndex(), -1);
    EXPECT_EQ(Ctrl().GetSelectedItemCount(), 0);
}

TEST_F(ReplayTabTest, RowsGoingBelowOrAtTheSelection)
{
    Load();
    const long rows = Ctrl().GetItemCount();
    // Row 2 leaves rows on both sides. The records are fetched as pointers before the first
    // removal, since row numbers shift with each one.
    Select(2);
    const Replay* selected = Ctrl().GetSelectedData();
    const Replay* below = Ctrl().GetRow(rows - 1);
    const Replay* above = Ctrl().GetRow(0);

    // A row below: nothing moves. A row above: the selection moves up with its record.
    Page().RemoveReplay(*below);
    EXPECT_EQ(Ctrl().GetSelectedIndex(), 2);
    Page().RemoveReplay(*above);
    EXPECT_EQ(Ctrl().GetSelectedIndex(), 1);
    EXPECT_EQ(Ctrl().GetSelectedData(), selected);
    EXPECT_EQ(Ctrl().GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);

    // The selected row itself, taken out by the list alone: no selection is left.
    Ctrl().RemoveReplay(*selected);
    EXPECT_EQ(Ctrl().GetSelectedIndex(), -1);
    EXPECT_EQ(Ctrl().GetSelectedItemCount(), 0);
    EXPECT_EQ(Ctrl().GetItemCount(), rows - 3);
}

TEST_F(ReplayTabTest, SelectingReplaysLogsNoError)
{
    Load();
    LogCapture log;
    for (long row = 0; row < 4; ++row)
        Select(row);
    for (const LogLine& line : log.Lines()) {
        // The toolkit's log levels grow as severity falls, so a value above wxLOG_Error means a
        // warning or something milder.
        EXPECT_GT(line.level, wxLOG_Error) << line.text;
        EXPECT_FALSE(line.text.Contains("runtime assertion")) << line.text;
    }
    EXPECT_EQ(Page().GetPlayers().GetItemCount(), Ctrl().GetSelectedData()->battle.GetNumUsers());
}

TEST_F(ReplayTabTest, ReloadDuringASteppedLoadResetsTheSelectionAndListsFromTheStart)
{
    // More than are read at once: the list fills in steps.
    for (int i = 0; i < 300; ++i)
        WriteDemo(wxString::Format("20250101_10%04d_Cinder_Reach_v2_%s.trp", i, m_version),
                  ReplayBytes(standin::ReplayHeader(), InstalledScript()));
    LogCapture log;
    // Load would be content with nine rows. Here the wait is for the first 50, to catch the list
    // partly filled, and the assertion after it makes sure that the load is not over.
    Page().ReloadList();
    ASSERT_TRUE(PumpUntil([this] { return Ctrl().IsShownOnScreen() && Ctrl().GetItemCount() >= 50; }));
    ASSERT_LT(Ctrl().GetItemCount(), 309);
    Select(0);
    // The first load has logged the same starting line, which would satisfy the search below.
    log.Clear();
    Press(Page().GetReloadButton());
    // No events are pumped between the press and these checks: the reset has to happen within the
    // Reload handler.
    EXPECT_EQ(Ctrl().GetSelectedIndex(), -1);
    EXPECT_FALSE(Page().GetWatchButton().IsEnabled());
    EXPECT_EQ(Page().GetMinimap().GetBattle(), nullptr);
    EXPECT_EQ(Page().GetPlayers().GetItemCount(), 0);
    ASSERT_FALSE(log.Lines().empty());
    bool from_start = false;
    // A load that starts over asks from position 0 for 50 replays; one that merely went on would
    // ask from a later position.
    for (const LogLine& line : log.Lines())
        from_start = from_start || line.text.StartsWith("ReplayList::LoadReplays(0,50)");
    EXPECT_TRUE(from_start);
    // The nine of the install and the 300 written. The steps run from the event loop, hence the
    // long limit.
    EXPECT_TRUE(PumpUntil([this] { return Ctrl().GetItemCount() == 309; }, 30000));
}

TEST_F(ReplayTabTest, ClosingATabStoresItsFilterAsTheDefaultProfile)
{
    Settings& store = settings();
    ReplayFilterProfile other;
    other.map = "kept elsewhere";
    // Storing under a name also makes that profile the last one used, and the tab built below
    // opens on it.
    store.SetReplayFilterValues(other, "other");
    // The tab gets a frame of its own and is destroyed along with it, so the main window's page is
    // not touched and neither object is deleted by hand.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "replays");
    auto* tab = new ReplayTab(frame, ui());
    auto* map = dynamic_cast<wxTextCtrl*>(tab->GetFilter().FindWindow(ReplayListFilter::REPLAY_FILTER_MAP_EDIT));
    ASSERT_NE(map, nullptr);
    // Opened on the profile stored last; closed, it is stored as "default".
    EXPECT_EQ(map->GetValue(), "kept elsewhere");
    map->SetValue("basin");
    LogCapture log;
    // The filter is stored while the tab is being destroyed, so the checks must wait for that.
    // From here on `tab` and `map` point to destroyed windows.
    DestroyAndWait(frame);
    EXPECT_TRUE(log.Has("ReplayTab::!ReplayTab()"));
    EXPECT_EQ(store.GetReplayFilterValues("default").map, "basin");
    EXPECT_EQ(store.GetLastReplayFilterProfileName(), "default");
    EXPECT_EQ(store.GetReplayFilterValues("other").map, "kept elsewhere");
}

} // namespace
