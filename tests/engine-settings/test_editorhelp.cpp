// The editor's Info/Help menu: the about box, the credits, and the two web pages, which
// reach a recording browser launcher.

#include "engine-settings/browserlauncher.h"
#include "engine-settings/editorframetest.h"

#include "engine-settings/editorhelp.h"
#include "engine-settings/editorlinks.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/creditsdialog.h"

#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include <cstdlib>

namespace {

// Menu items are chosen in a real editor frame and their effects caught in three ways: GTK's about
// window is found among the top-level windows, the credits dialog is checked by an answerer set up
// beforehand, and web pages are read from the file a recording launcher writes. Each test opens
// its own frame and closes it at the end. PATH is saved before and put back after each test, so a
// change made to it in between does not reach the next one.
class EditorHelpTest : public EditorFrameTest
{
protected:
    void SetUp() override
    {
        EditorFrameTest::SetUp();
        // Read after the base set-up, so the value kept is the one that set-up leaves. It is
        // copied because getenv's pointer may not survive a later setenv, and null becomes an
        // empty string because std::string cannot be built from null.
        const char* path = getenv("PATH");
        m_path = path ? path : "";
    }
    void TearDown() override
    {
        // The 1 makes setenv replace the present value; with 0 an existing PATH would stay as it
        // is.
        setenv("PATH", m_path.c_str(), 1);
        EditorFrameTest::TearDown();
    }

private:
    std::string m_path;
};

// GTK's about windows on screen.
std::vector<GtkAboutDialog*> AboutWindows()
{
    std::vector<GtkAboutDialog*> found;
    // The caller owns the list but not the windows in it, so only the list is freed below and the
    // returned pointers last no longer than their windows. Hidden about windows are left out.
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next)
        if (GTK_IS_ABOUT_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found.push_back(GTK_ABOUT_DIALOG(item->data));
    g_list_free(windows);
    return found;
}

TEST_F(EditorHelpTest, TheAboutBoxNamesTheEditor)
{
    const wxAboutDialogInfo info = EditorAboutInfo();
    EXPECT_EQ(info.GetName(), "Kelvane");
    EXPECT_EQ(info.GetVersion(), "0.2.1");
    EXPECT_EQ(info.GetDescription(), "Kelvane is a graphical frontend to the Settings of the Tarnel engine");
    // Stops here without an icon, since the width below would mean nothing.
    ASSERT_TRUE(info.HasIcon());
    EXPECT_EQ(info.GetIcon().GetWidth(), 16);

    // The menu item shows it: GTK's own window, not modal.
    settings_frame* frame = Open();
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuAbout));
    std::vector<GtkAboutDialog*> shown;
    // The condition also fills shown, so the windows that ended the wait are the ones checked
    // below.
    ASSERT_TRUE(PumpUntil([&] { return !(shown = AboutWindows()).empty(); }));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_STREQ(gtk_about_dialog_get_program_name(shown[0]), "Kelvane");
    EXPECT_STREQ(gtk_about_dialog_get_version(shown[0]), "0.2.1");
    EXPECT_STREQ(gtk_about_dialog_get_comments(shown[0]),
                 "Kelvane is a graphical frontend to the Settings of the Tarnel engine");
    // The strings compared above belong to the window, so it is destroyed only after them. Waiting
    // for it to go keeps it out of a later search.
    gtk_widget_destroy(GTK_WIDGET(shown[0]));
    EXPECT_TRUE(PumpUntil([] { return AboutWindows().empty(); }));
    Close(frame);
}

TEST_F(EditorHelpTest, TheCreditsInTheirOrder)
{
    settings_frame* frame = Open();
    DialogAnswerer answer;
    // Set up before the menu item is chosen, because the checks must run while the dialog is open.
    answer.Press(wxID_OK, [](wxDialog& dialog) {
        EXPECT_NE(dynamic_cast<CreditsDialog*>(&dialog), nullptr);
        EXPECT_EQ(dialog.GetTitle(), "Credits");
        EXPECT_EQ(dialog.GetParent(), nullptr);
        wxTextCtrl* text = nullptr;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* field = dynamic_cast<wxTextCtrl*>(child))
                text = field;
        // A failure here leaves only this lambda, not the test.
        ASSERT_NE(text, nullptr);
        const wxString credits = text->GetValue();
        const size_t first = credits.find("The author of the earlier settings editor: Kelvane originated from");
        const size_t second = credits.find("The Vossmere developers: thanks for inviting me in, code to re-use, "
                                           "infrastructure and help in general\n\n");
        const size_t third = credits.find("everyone reporting bugs/suggestions: \n\n");
        EXPECT_EQ(first, 0u) << credits;
        // The order checks alone would not notice a missing text: npos is the largest size_t, so
        // first < npos holds.
        EXPECT_NE(second, wxString::npos) << credits;
        EXPECT_NE(third, wxString::npos) << credits;
        EXPECT_LT(first, second);
        EXPECT_LT(second, third);
        SaveScreenshot(&dialog, "engine_settings_credits");
    });
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuCredits));
    // Without this, a dialog that never opened would pass, as the checks in the lambda would not
    // have run.
    EXPECT_TRUE(answer.Done());
    Close(frame);
}

TEST_F(EditorHelpTest, TheHelpPagesReachTheBrowser)
{
    ASSERT_TRUE(kEditorContactUrl.StartsWith("https://"));
    EXPECT_TRUE(kEditorContactUrl.EndsWith("/wiki/Contact"));
    EXPECT_EQ(EditorNewTicketUrl(), "https://tracker.vossmere.example/newticket?component=kelvane&owner=kelvane-maintainer");

    settings_frame* frame = Open();
    const std::pair<int, wxString> cases[] = {{kMenuContact, kEditorContactUrl},
                                              {kMenuReportBug, EditorNewTicketUrl()}};
    for (const auto& [item, url] : cases) {
        SCOPED_TRACE(item);
        // The menu id in the name gives each item its own record, so the first page's file cannot
        // end the wait for the second.
        const std::string record = g_no_handlers.root + wxString::Format("/launched-%d.txt", item).utf8_string();
        ASSERT_TRUE(g_no_handlers.InstallRecordingLauncher(record));
        ASSERT_TRUE(ChooseMenuItem(frame, item));
        ASSERT_TRUE(PumpUntil([&] { return wxFileExists(record); })) << "the launcher never ran";
        wxFFile file(record);
        wxString launched;
        file.ReadAll(&launched);
        // The whole address must arrive, including the part after the & in the ticket address,
        // followed by just one newline.
        EXPECT_EQ(launched, url + "\n");
    }
    Close(frame);
}

} // namespace
