// "Host new battle" driven on the X server: what it opens with, the NAT rule, the game
// picked ignoring case, what "Host" stores and that "Cancel" stores nothing, and its size
// when it opens again under a window manager.
#include "battlelist/hostbattledialog.h"

#include "battlelist/battlelisttest.h"
#include "core/settings.h"
#include "engine-settings-app/xwindows.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/logcapture.h"
#include "support/screenshot.h"
#include "ui/ui.h"
#include "ui/mainwindow.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/ffile.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// What the process writes to its standard error while the object lives (GTK's warnings
// among it), kept in a file of its own.
class StandardErrorCapture
{
public:
    // Descriptor 2 itself is pointed at the file, not just the C stream, so text that libraries
    // write straight to the descriptor is caught too. The stream is flushed first, or text
    // buffered before the capture would land in the file.
    StandardErrorCapture()
    {
        std::fflush(stderr);
        m_saved = dup(2);
        std::FILE* file = std::tmpfile();
        m_file = file;
        // Without a temporary file, descriptor 2 stays where it was and Text() returns an empty
        // string.
        if (file != nullptr)
            dup2(fileno(file), 2);
    }
    ~StandardErrorCapture() { Restore(); }

    // Ends the capture before reading, so whatever is written after this call goes to the real
    // standard error. A second call finds nothing left to restore, rewinds and returns the same
    // text again.
    std::string Text()
    {
        Restore();
        std::string text;
        if (m_file == nullptr)
            return text;
        // The duplicated descriptor shares its file position with m_file, so after the writes the
        // position stands at the end. Without the rewind the loop below would read nothing.
        std::rewind(m_file);
        char chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, m_file)) > 0;)
            text.append(chunk, got);
        return text;
    }

private:
    // Runs from both Text() and the destructor. The first run resets m_saved to -1, which turns
    // the second into a no-op instead of closing a descriptor number that may by then belong to
    // something else.
    void Restore()
    {
        if (m_saved < 0)
            return;
        // Flushed while descriptor 2 still leads to the file. After the dup2 below, the buffered
        // rest would go to the real standard error and be missing from Text().
        std::fflush(stderr);
        dup2(m_saved, 2);
        close(m_saved);
        m_saved = -1;
    }

    // Duplicate of the original descriptor 2; a negative value means there is nothing to restore.
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

class HostBattleDialogTest : public BattleListTest
{
protected:
    // Shows the dialog modally, lets the inspector look and change it, then presses the
    // button of that id; returns the modal result.
    int Run(int button, const std::function<void(HostBattleDialog&)>& inspect)
    {
        HostBattleDialog dialog(&ui().mw());
        DialogAnswerer answer;
        // Queued before ShowModal(), which blocks until the dialog ends, so the inspector runs
        // inside the modal loop. It captures by reference, which holds because the dialog, the
        // answerer and the caller's inspector all outlive that loop.
        answer.Press(button, [&](wxDialog&) { inspect(dialog); });
        const int result = dialog.ShowModal();
        EXPECT_TRUE(answer.Done());
        return result;
    }

    // SetSelection() changes the box without sending an event, so the handler a real click would
    // reach has to be fed by hand. ProcessEvent() runs it synchronously, and callers can check its
    // effect on the next line without pumping.
    static void SelectRadio(wxRadioBox& box, int index)
    {
        box.SetSelection(index);
        wxCommandEvent event(wxEVT_RADIOBOX, box.GetId());
        event.SetInt(index);
        event.SetEventObject(&box);
        box.GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(HostBattleDialogTest, WithNothingStoredItOpensWithTheDefaults)
{
    const int result = Run(HostBattleDialog::kCancelId, [](HostBattleDialog& d) {
        EXPECT_EQ(d.GetTitle(), "Host new battle");
        EXPECT_EQ(d.Description().GetValue(), "");
        EXPECT_EQ(d.Password().GetValue(), "");
        EXPECT_TRUE(d.Password().HasFlag(wxTE_PASSWORD));
        EXPECT_EQ(d.Port().GetValue(), "8452");
        EXPECT_FALSE(d.TestFirewall().GetValue());
        EXPECT_FALSE(d.Relayed().GetValue());
        EXPECT_EQ(d.Players().GetValue(), 4);
        EXPECT_EQ(d.Players().GetMin(), 2);
        EXPECT_EQ(d.Players().GetMax(), 32);
        EXPECT_EQ(d.Nat().GetSelection(), 0);
        EXPECT_TRUE(d.Port().IsEnabled());
        EXPECT_TRUE(d.TestFirewall().IsEnabled());
        EXPECT_TRUE(d.RankButton(0).GetValue());
        // Two games are on offer but none is picked when no name is stored: the dialog leaves the
        // choice open instead of falling back to the first entry.
        EXPECT_EQ(d.Mod().GetSelection(), wxNOT_FOUND);
        EXPECT_EQ(d.Mod().GetCount(), 2u);
        // Focus is settled through window system events after the dialog shows, so it is waited
        // for instead of being read once.
        EXPECT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == d.FindWindow(HostBattleDialog::kHostId); }));
        SaveScreenshot(&d, "hostbattledialog");
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(HostBattleDialogTest, HolePunchingDisablesThePortAndItsTest)
{
    Run(HostBattleDialog::kCancelId, [this](HostBattleDialog& d) {
        SelectRadio(d.Nat(), 1);
        EXPECT_FALSE(d.Port().IsEnabled());
        EXPECT_FALSE(d.TestFirewall().IsEnabled());
        SelectRadio(d.Nat(), 0);
        EXPECT_TRUE(d.Port().IsEnabled());
        EXPECT_TRUE(d.TestFirewall().IsEnabled());
    });
    // The first run went through the radio event. This one covers the other way in: with hole
    // punching already stored, the constructor or the showing of the dialog has to disable both
    // controls, since no event is sent.
    settings().SetLastHostNATSetting(1);
    Run(HostBattleDialog::kCancelId, [](HostBattleDialog& d) {
        EXPECT_EQ(d.Nat().GetSelection(), 1);
        EXPECT_FALSE(d.Port().IsEnabled());
        EXPECT_FALSE(d.TestFirewall().IsEnabled());
    });
    // The tests after it in the program open the dialog with nothing stored.
    settings().SetLastHostNATSetting(0);
}

TEST_F(HostBattleDialogTest, HostStoresEveryChoiceAndCancelStoresNothing)
{
    Settings& store = settings();
    // Spelled in another case than the installed game; the first opening must still select
    // kStandinGame. The description is seeded too, so that an unchanged value can be told from a
    // default.
    store.SetLastHostMod("veldt WARS 3.1");
    store.SetLastHostDescription("kept");
    // Cancel after changing everything.
    EXPECT_EQ(Run(HostBattleDialog::kCancelId,
                  [](HostBattleDialog& d) {
                      EXPECT_EQ(d.Mod().GetStringSelection(), kStandinGame);
                      d.Description().SetValue("changed");
                      d.Password().SetValue("pw");
                      d.Port().SetValue("9000");
                      d.TestFirewall().SetValue(true);
                      d.Relayed().SetValue(true);
                      d.Players().SetValue(10);
                      d.RankButton(3).SetValue(true);
                  }),
              wxID_CANCEL);
    // The form held port 9000, 10 players and rank 3 when it was cancelled. The store must still
    // give the seeded description and the defaults 8452, 4 and 0.
    EXPECT_EQ(store.GetLastHostDescription(), "kept");
    EXPECT_EQ(store.GetLastHostPassword(), "");
    EXPECT_EQ(store.GetLastHostPort(), 8452);
    EXPECT_FALSE(store.GetTestHostPort());
    EXPECT_FALSE(store.GetLastHostRelayedMode());
    EXPECT_EQ(store.GetLastHostPlayerNum(), 4);
    EXPECT_EQ(store.GetLastHostRank(), 0);

    EXPECT_EQ(Run(HostBattleDialog::kHostId,
                  [](HostBattleDialog& d) {
                      d.Description().SetValue("");
                      d.Mod().SetStringSelection("Iron Tide 1.4");
                      d.Password().SetValue("secret");
                      // Unreadable as a number, so 8452 is expected below. That was also the port
                      // stored before, so this case alone doesn't tell a fallback from a value
                      // left alone; OnlyAPortASocketCanTakeIsStored does, by seeding another one.
                      d.Port().SetValue("not a port");
                      d.TestFirewall().SetValue(true);
                      d.Relayed().SetValue(true);
                      d.Players().SetValue(12);
                      d.RankButton(2).SetValue(true);
                  }),
              wxID_OK);
    EXPECT_EQ(store.GetLastHostDescription(), "(none)");
    EXPECT_EQ(store.GetLastHostMod(), "Iron Tide 1.4");
    EXPECT_EQ(store.GetLastHostPassword(), "secret");
    EXPECT_EQ(store.GetLastHostPort(), 8452);
    EXPECT_TRUE(store.GetTestHostPort());
    EXPECT_TRUE(store.GetLastHostRelayedMode());
    EXPECT_EQ(store.GetLastHostPlayerNum(), 12);
    EXPECT_EQ(store.GetLastHostNATSetting(), 0);
    EXPECT_EQ(store.GetLastHostRank(), 2);

    // The next opening shows the stored choices, the rank back at the first button.
    Run(HostBattleDialog::kCancelId, [](HostBattleDialog& d) {
        EXPECT_EQ(d.Description().GetValue(), "(none)");
        EXPECT_EQ(d.Mod().GetStringSelection(), "Iron Tide 1.4");
        EXPECT_EQ(d.Password().GetValue(), "secret");
        EXPECT_EQ(d.Port().GetValue(), "8452");
        EXPECT_TRUE(d.RankButton(0).GetValue());
        EXPECT_FALSE(d.RankButton(2).GetValue());
    });
}

TEST_F(HostBattleDialogTest, OnlyAPortASocketCanTakeIsStored)
{
    // Both ends of the range and their neighbours: 1 and 65535 are taken, 0 and 65536 give the
    // default. "84x" must not be read as 84; text that is not wholly a number counts as no port.
    const struct
    {
        const char* typed;
        int stored;
    } cases[] = {{"8453", 8453}, {"1", 1}, {"65535", 65535}, {"0", 8452}, {"65536", 8452}, {"-5", 8452},
                 {"70000", 8452}, {"84x", 8452}, {"", 8452}};
    // "Host" closes the dialog only when a game is selected; otherwise it answers with a message
    // box and stays open, and Run() would not get its wxID_OK.
    settings().SetLastHostMod(kStandinGame);
    for (const auto& c : cases) {
        // Seeded anew for each case with a port that is neither typed nor the default. A result of
        // 8452 then proves the default was written, where 1234 would show that the old value was
        // merely kept.
        settings().SetLastHostPort(1234);
        EXPECT_EQ(Run(HostBattleDialog::kHostId, [&](HostBattleDialog& d) { d.Port().SetValue(c.typed); }), wxID_OK);
        EXPECT_EQ(settings().GetLastHostPort(), c.stored) << c.typed;
    }
}

TEST_F(HostBattleDialogTest, ThePasswordIsKeptProtectedAndCancelLeavesTheFileByteForByte)
{
    settings().SetLastHostMod(kStandinGame);
    settings().SaveSettings();
    const wxString path = settings().GetChosenPath();
    // Reads the file afresh on each call. ISO 8859-1 turns every byte into one character, so
    // comparing two results compares the files byte for byte, whatever encoding they hold.
    const auto bytes = [&path] {
        wxString text;
        wxFFile(path, "rb").ReadAll(&text, wxConvISO8859_1);
        return text;
    };
    // Spans both openings, so the check at the end covers the storing of the password as well as
    // its reading back.
    LogCapture log;
    EXPECT_EQ(Run(HostBattleDialog::kHostId, [](HostBattleDialog& d) { d.Password().SetValue("typed s3cret"); }),
              wxID_OK);
    const wxString stored = bytes();
    EXPECT_FALSE(stored.Contains("typed s3cret")) << stored;
    // The key has to be there, or the check above would also pass when the password was never
    // saved at all. The test doesn't save after "Host", so the dialog's own path has to write the
    // file.
    EXPECT_TRUE(stored.Contains("LastPassword=")) << stored;

    // A new dialog shows it masked; Cancel after changing everything writes nothing.
    EXPECT_EQ(Run(HostBattleDialog::kCancelId,
                  [this](HostBattleDialog& d) {
                      EXPECT_TRUE(d.Password().HasFlag(wxTE_PASSWORD));
                      EXPECT_EQ(d.Password().GetValue(), "typed s3cret");
                      d.Description().SetValue("changed");
                      d.Password().SetValue("other");
                      d.Port().SetValue("9001");
                      d.TestFirewall().SetValue(true);
                      d.Relayed().SetValue(true);
                      d.Players().SetValue(20);
                      SelectRadio(d.Nat(), 1);
                      d.RankButton(5).SetValue(true);
                  }),
              wxID_CANCEL);
    EXPECT_EQ(bytes(), stored);
    for (const LogLine& line : log.Lines())
        EXPECT_FALSE(line.text.Contains("s3cret")) << line.text;

    // The fifth rank button is rank 4.
    Run(HostBattleDialog::kHostId, [](HostBattleDialog& d) { d.RankButton(4).SetValue(true); });
    EXPECT_EQ(settings().GetLastHostRank(), 4);
}

TEST_F(HostBattleDialogTest, TooltipsOnlyWhileTheyAreSwitchedOn)
{
    for (const bool shown : {true, false}) {
        settings().SetShowTooltips(shown);
        Run(HostBattleDialog::kCancelId, [shown](HostBattleDialog& d) {
            // The element type is spelled out because the controls are of different classes, from
            // which a plain braced list could not deduce one.
            for (wxWindow* control : std::initializer_list<wxWindow*>{&d.Description(), &d.Mod(), &d.Password(),
                                                                      &d.Port(), &d.Players(), &d.Nat()})
                EXPECT_EQ(!control->GetToolTipText().empty(), shown) << control->GetName();
        });
    }
    // The settings outlive this test, so the switch is put back for those that run later in the
    // same process.
    settings().SetShowTooltips(true);
}

TEST_F(HostBattleDialogTest, HostWithoutAGameSaysSoAndKeepsTheDialogOpen)
{
    settings().SetLastHostMod("Not Installed 9");
    settings().SetLastHostDescription("kept");
    // Shown without a modal loop of its own: the message box is then the one modal dialog.
    auto* dialog = new HostBattleDialog(&ui().mw());
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return dialog->IsShownOnScreen(); }));
    EXPECT_EQ(dialog->Mod().GetSelection(), wxNOT_FOUND);
    dialog->Description().SetValue("changed");
    wxString message;
    LogCapture log;
    {
        // Must be in place before the press: the button's handler shows a modal box, so
        // PressButton() returns only once that box has been answered.
        DialogAnswerer answer;
        answer.Press(wxID_OK, [&](wxDialog& box) { message = DialogText(box); });
        EXPECT_TRUE(PressButton(dialog, HostBattleDialog::kHostId));
        EXPECT_TRUE(answer.Done());
    }
    EXPECT_NE(message.Find("You have to select a mod first."), wxNOT_FOUND) << message;
    EXPECT_TRUE(log.Has("no mod selected"));
    EXPECT_TRUE(dialog->IsShown());
    // The form said "changed" when "Host" was pressed, so the check for a game has to come before
    // anything is stored.
    EXPECT_EQ(settings().GetLastHostDescription(), "kept");
    DestroyAndWait(dialog);
}

// A window manager frames the dialog as on a desktop: from the second window on GTK knows
// the frame's size before the dialog is shown, and the dialog must still open whole.
TEST_F(HostBattleDialogTest, OpensAgainAndAgainAtOneSizeWithItsButtonsInside)
{
    WindowManager manager;
    XWindows screen;
    // Declared last and so destroyed first: standard error is back in place before the X
    // connection and the window manager are torn down, also when an ASSERT leaves the test early.
    StandardErrorCapture errors;
    std::vector<wxSize> sizes;
    for (int opening = 0; opening < 3; ++opening) {
        Run(HostBattleDialog::kCancelId, [&](HostBattleDialog& d) {
            // Looked at once the window manager has framed it and the toolkit has taken the
            // size the X server gave it.
            if (manager.Running() && screen.IsOpen()) {
                EXPECT_TRUE(PumpUntil([&] {
                    const unsigned long window = screen.Find(d.GetTitle());
                    return window != 0 && screen.OuterGeometry(window) != screen.Geometry(window) &&
                           screen.Geometry(window).GetSize() == d.GetClientSize();
                }));
            }
            const wxRect inside(d.GetClientSize());
            for (const int id : {HostBattleDialog::kCancelId, HostBattleDialog::kHostId}) {
                wxWindow* button = d.FindWindow(id);
                // An ASSERT inside the lambda leaves only the lambda. That opening then adds no
                // size, and the count of three checked after the loop stops the test.
                ASSERT_NE(button, nullptr);
                EXPECT_TRUE(inside.Contains(button->GetRect())) << opening << " " << button->GetLabel();
                // Lying inside the dialog is not enough: a button squeezed flat to fit would pass
                // the check above, so its height is compared with the one it asks for.
                EXPECT_GE(button->GetSize().y, button->GetBestSize().y) << opening << " " << button->GetLabel();
            }
            sizes.push_back(d.GetClientSize());
            if (opening == 2)
                SaveScreenshot(&d, "hostbattledialog_again");
        });
    }
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_EQ(sizes[1], sizes[0]) << sizes[1].x << "x" << sizes[1].y << " after " << sizes[0].x << "x" << sizes[0].y;
    EXPECT_EQ(sizes[2], sizes[0]) << sizes[2].x << "x" << sizes[2].y << " after " << sizes[0].x << "x" << sizes[0].y;
    const std::string complaints = errors.Text();
    // GTK's messages carry their log domain as a prefix, as in "Gtk-WARNING", so one search finds
    // its warnings and its criticals alike.
    EXPECT_EQ(complaints.find("Gtk-"), std::string::npos) << complaints;
}

} // namespace
