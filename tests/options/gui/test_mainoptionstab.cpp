// The options page: its pages, Restore and Apply over all of them, the groups page.
#include "options/gui/optionspagetest.h"

#include "core/checks.h"
#include "core/settings.h"
#include "options/chatoptionstab.h"
#include "options/groupoptionspanel.h"
#include "options/lobbyoptionstab.h"
#include "options/mainoptionstab.h"
#include "options/tarneloptionstab.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "widgets/colorbutton.h"

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/textctrl.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

using MainOptionsTabTest = OptionsPageTest;

// Counts the times the configuration file is written in full (a temporary file renamed
// over it, or the file itself closed after writing).
class ConfigWrites
{
public:
    // The descriptor is non-blocking so that Count() can empty the queue and return in place of
    // waiting for the next event. Build the object right before the action to be measured: writes
    // made earlier are not seen, later ones are.
    ConfigWrites()
        : m_fd(inotify_init1(IN_NONBLOCK)), m_name(wxFileName(settings().GetChosenPath()).GetFullName().utf8_string())
    {
        // The folder is watched, not the file. A rename puts a new file under the old name, and a
        // watch on the old file would not report that.
        inotify_add_watch(m_fd, wxFileName(settings().GetChosenPath()).GetPath().utf8_string().c_str(),
                          IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    // Closing the descriptor also ends the watch and drops events that were not read.
    ~ConfigWrites() { close(m_fd); }

    // Reads whatever events are waiting and returns the total since construction. The counter is
    // not reset, so a second call gives the earlier writes plus the new ones.
    int Count()
    {
        // The events are read in place through a pointer to inotify_event, so the buffer needs
        // that type's alignment.
        alignas(inotify_event) char buffer[8192];
        // One read may return several events of different length. The loop ends when read gives -1
        // because the queue is empty.
        for (ssize_t got; (got = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // Other files in the folder raise events too, such as a temporary file being
                // closed before its rename, and must not count. An event without a name has len 0
                // and its name may not be read.
                if (event->len > 0 && m_name == event->name)
                    ++m_count;
                // The name is padded with zero bytes and len includes them, so the step is the
                // fixed part plus len: 16 bytes and a len of 16 put the next event 32 bytes on.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    int m_fd;
    // The bare file name without its folder, because events name files relative to the watched
    // folder.
    std::string m_name;
    int m_count = 0;
};

} // namespace

TEST_F(MainOptionsTabTest, HoldsItsPagesInOrderWithGroupsInFrontAfterConstruction)
{
    wxAuiNotebook& notebook = Options().GetNotebook();
    EXPECT_EQ(notebook.GetId(), MainOptionsTab::ID_OPTIONS_NOTEBOOK);
    EXPECT_EQ(notebook.GetWindowStyleFlag() & 0x1ff, 369);
    ASSERT_EQ(notebook.GetPageCount(), 5u);
    const char* labels[] = {"Tarnel", "P2P", "Chat", "General", "Groups"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(notebook.GetPageText(i), labels[i]) << i;
    EXPECT_NE(dynamic_cast<TarnelOptionsTab*>(notebook.GetPage(0)), nullptr);
    EXPECT_NE(dynamic_cast<ChatOptionsTab*>(notebook.GetPage(2)), nullptr);
    EXPECT_NE(dynamic_cast<LobbyOptionsTab*>(notebook.GetPage(3)), nullptr);
    // The getter must return the very object that sits in the notebook, not just one of the same
    // type.
    EXPECT_EQ(notebook.GetPage(4), &Options().GetGroupOptionsPanel());
    // The icon of the General page is larger than the other four, hence the separate check.
    EXPECT_EQ(notebook.GetPageBitmap(3).GetSize(), wxSize(16, 16));
    for (size_t i : {0, 1, 2, 4})
        EXPECT_EQ(notebook.GetPageBitmap(i).GetSize(), wxSize(12, 12)) << i;

    // A page of its own shows what construction selects.
    MainOptionsTab* fresh = new MainOptionsTab(&ui().mw().GetNotebook(), ui());
    // The shared page may have been switched by an earlier test, so the initial selection can be
    // seen only on a new one. It is never added to the main notebook and is destroyed by hand.
    EXPECT_EQ(fresh->GetNotebook().GetSelection(), MainOptionsTab::PAGE_GROUPS);
    fresh->Destroy();
}

TEST_F(MainOptionsTabTest, SetSelectionPastTheLastPageSelectsTheEnginePage)
{
    wxAuiNotebook& notebook = Options().GetNotebook();
    // The last valid index is 4, so 5 and 17 fall back to page 0, and so does -1. The valid 3
    // before -1 makes that last fallback a visible change, as the selection was already 0 after
    // 17.
    const struct
    {
        int asked;
        int selected;
    } cases[] = {{4, 4}, {2, 2}, {5, 0}, {17, 0}, {3, 3}, {-1, 0}};
    for (const auto& c : cases) {
        ui().mw().ShowConfigure(c.asked);
        EXPECT_EQ(notebook.GetSelection(), c.selected) << c.asked;
    }
    // ShowConfigure must also bring the options tab itself to the front of the main window, not
    // only choose a page inside it.
    EXPECT_EQ(ui().mw().GetNotebook().GetPage(size_t(ui().mw().GetNotebook().GetSelection())), &Options());
    for (int page = 0; page < 5; ++page) {
        ShowPage(page);
        SaveScreenshot(&ui().mw(), wxString::Format("options-page-%d", page));
        // The buttons stay in sight below every page.
        for (int id : {MainOptionsTab::ID_RESTORE, MainOptionsTab::ID_APPLY}) {
            wxWindow* button = Options().FindWindow(id);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(Options().GetScreenRect().Contains(button->GetScreenRect())) << page << " " << id;
        }
    }
}

TEST_F(MainOptionsTabTest, RestoreResetsEveryPageButGroups)
{
    ShowPage(MainOptionsTab::PAGE_CHAT);
    Settings& store = settings();
    store.SetAutoConnect(false);
    store.SetHighlightedWords("storm");
    wxCommandEvent restore;
    // A first Restore puts the values just stored on the pages, so the changes below are edits
    // against a known state.
    Options().OnRestore(restore);

    TarnelOptionsTab& engine = Options().GetTarnelPage();
    engine.GetExecField().SetValue("/nowhere/tarnel");
    engine.GetCorvaneField().SetValue("/nowhere/corvane.so");
    auto* words = Child<wxTextCtrl>(Options().GetChatPage(), ChatOptionsTab::ID_HIWORDS);
    ASSERT_NE(words, nullptr);
    words->SetValue("calm");
    Options().GetGeneralPage().GetAutoConnect().SetValue(true);
    // This field is looked up by id and may be absent. In that case both its edit and its check
    // are skipped and the rest of the test still counts.
    auto* port = dynamic_cast<wxTextCtrl*>(Options().GetNotebook().GetPage(MainOptionsTab::PAGE_P2P)->FindWindow(6002));
    if (port != nullptr)
        port->SetValue("1");
    // A child of the groups page stands for an edit there: Restore does not touch it.
    GroupOptionsPanel& groups = Options().GetGroupOptionsPanel();
    auto* marker = new wxTextCtrl(&groups, wxID_ANY, "kept");

    PressRestore();
    EXPECT_EQ(engine.GetExecField().GetValue(), TARNEL_STANDIN);
    EXPECT_EQ(engine.GetCorvaneField().GetValue(), CORVANE_STANDIN_FULL);
    // The value comes from the store, not from what the field held when the page was built.
    EXPECT_EQ(words->GetValue(), "storm");
    EXPECT_FALSE(Options().GetGeneralPage().GetAutoConnect().GetValue());
    if (port != nullptr) {
        EXPECT_EQ(port->GetValue(), wxString::Format("%d", store.GetTorrentPort()));
    }
    EXPECT_EQ(marker->GetValue(), "kept");
    // The groups panel is shared with other tests, so the extra child has to go.
    marker->Destroy();
}

TEST_F(MainOptionsTabTest, ApplyWritesTheFileOnceAfterAllPagesStored)
{
    ShowPage(MainOptionsTab::PAGE_TARNEL);
    // A copy of the library at a new path can be loaded and still differs from the path already
    // stored.
    const wxString library = PutFile("copy/corvane.so", CORVANE_STANDIN_FULL);
    Options().GetTarnelPage().GetCorvaneField().SetValue(library);
    // Three pages are edited before one Apply. Saving once for each page would give a count above
    // 1.
    Child<wxTextCtrl>(Options().GetChatPage(), ChatOptionsTab::ID_HIWORDS)->SetValue("applied;words");
    Options().GetGeneralPage().GetAutoConnect().SetValue(true);

    // Starts after all preparations, so that only writes caused by Apply are counted.
    ConfigWrites writes;
    PressApply();
    EXPECT_EQ(writes.Count(), 1);
    const wxString text = ConfigFileText();
    EXPECT_TRUE(text.Contains("CorvanePath=" + library)) << text;
    EXPECT_TRUE(text.Contains("HighlightedWords=applied;words")) << text;
    EXPECT_TRUE(text.Contains("Autoconnect=1")) << text;
    EXPECT_TRUE(text.Contains("firstrun=0")) << text;
}

TEST_F(MainOptionsTabTest, ApplyStillStoresTheLaterPagesAndSavesWhenTheLibraryFails)
{
    ShowPage(MainOptionsTab::PAGE_TARNEL);
    // This file is no library, so the first page fails to load it while the pages after it still
    // have edits waiting.
    Options().GetTarnelPage().GetCorvaneField().SetValue(CORVANE_STANDIN_NOTALIB);
    Child<wxTextCtrl>(Options().GetChatPage(), ChatOptionsTab::ID_HIWORDS)->SetValue("after;failure");
    Options().GetGeneralPage().GetReportStats().SetValue(false);

    ConfigWrites writes;
    // The loader's report, then the page's own box.
    wxString caption;
    // Both answers are queued before Apply is pressed, because the boxes hold up the call until
    // they are closed.
    DialogAnswerer answer;
    answer.Press(wxID_OK).Press(wxID_OK, [&](wxDialog& box) { caption = box.GetTitle(); });
    PressApply();
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(caption, "Tarnel error");
    // The failure neither prevents the save nor causes a second one. The path that could not be
    // loaded is stored as well.
    EXPECT_EQ(writes.Count(), 1);
    const wxString text = ConfigFileText();
    EXPECT_TRUE(text.Contains(wxString("CorvanePath=") + CORVANE_STANDIN_NOTALIB)) << text;
    EXPECT_TRUE(text.Contains("HighlightedWords=after;failure")) << text;
    EXPECT_TRUE(text.Contains("reportstats=0")) << text;
}

TEST_F(MainOptionsTabTest, WithoutAGroupsPageTheGetterRaises)
{
    // A page of its own is used because the groups page is deleted here, and the shared options
    // tab must keep its own.
    MainOptionsTab* fresh = new MainOptionsTab(&ui().mw().GetNotebook(), ui());
    EXPECT_NO_THROW(fresh->GetGroupOptionsPanel());
    // After this the getter has nothing to return and must raise an error, which the test
    // recognises by the failed condition in its text.
    fresh->GetNotebook().DeletePage(MainOptionsTab::PAGE_GROUPS);
    try {
        fresh->GetGroupOptionsPanel();
        // Reached only if the getter returned normally. Without it the test would pass when
        // nothing is raised.
        ADD_FAILURE() << "no error without a groups page";
    } catch (const assert_exception& e) {
        EXPECT_TRUE(wxString(e.what()).Contains("m_groups_opts == 0")) << e.what();
    }
    fresh->Destroy();
}
