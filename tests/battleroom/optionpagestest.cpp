#include "optionpagestest.h"

#include "battlelist/mainjoinbattletab.h"
#include "content/icorvane.h"
#include "content/standinpaths.h"
#include "core/platform.h"
#include "model/battle.h"
#include "net/server.h"
#include "net/socket.h"
#include "support/eventloop.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "widgets/wxspinctrldbl.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <cstdlib>

// These have to equal the name entries in the texts below, since battles refer to the content by
// name.
const wxString kBench = "Option Bench 1.0";
const wxString kBare = "Option Bench Bare 1.0";
const wxString kField = "Option Field";

namespace {

// Covers the option types and the odd cases: zeta is declared before alpha and b_two before a_one,
// so declared and alphabetical order differ; hollow has no options; stray names an undeclared
// section; loose names none; void is a list without items or default; and motto is limited to 8
// characters while title has no limit.
const char* const kBenchInfo = R"([game]
name = Option Bench 1.0
shortname = OB
version = 1.0
game = Option Bench
depends = tarnel_base.sdd

[side]
name = Meridian

[units]
unit = fgun | Field Gun
unit = rbuggy | Rocket Buggy
unit = htank | Tank (heavy)

[option]
key = zeta
name = Zeta rules
type = section

[option]
key = alpha
name = Alpha rules
type = section

[option]
key = words
name = Words
type = section

[option]
key = hollow
name = Hollow
type = section

[option]
key = b_two
name = Second switch
desc = The second switch.
type = bool
section = zeta
default = 0

[option]
key = a_one
name = First switch
desc = The first switch.
type = bool
section = zeta
default = 1

[option]
key = alphaflag
name = Alpha flag
desc = A switch of its own section.
type = bool
section = alpha
default = 0

[option]
key = speed
name = Speed
desc = How fast.
type = number
section = alpha
default = 2.5
min = 0
max = 10
step = 0.5

[option]
key = mode
name = Mode
desc = Pick a mode.
type = list
section = alpha
default = easy
item = easy | Easy | Gentle.
item = hard | Hard | Brutal.

[option]
key = motto
name = Motto
desc = A short motto.
type = string
section = words
default = hi
maxlen = 8

[option]
key = title
name = Title
desc = The game's title.
type = string
section = words
default = Bench

[option]
key = stray
name = Stray switch
desc = Of a section nobody declared.
type = bool
section = nowhere
default = 0

[option]
key = loose
name = Loose number
desc = Of no section.
type = number
default = 1
min = 0
max = 5
step = 1

[option]
key = void
name = Empty list
desc = A list without items.
type = list
)";

// The counterpart without a single option, for pages that have nothing to show from the game.
const char* const kBareInfo = R"([game]
name = Option Bench Bare 1.0
shortname = OBB
version = 1.0
game = Option Bench Bare
depends = tarnel_base.sdd

[side]
name = Meridian

[units]
unit = fgun | Field Gun
)";

// The map's options include one inside a section, fog, and one outside any, tide.
const char* const kFieldInfo = R"([map]
name = Option Field
description = A flat field for the options pages.
size = 8 8
depends = tarnel_mapassets.sdd

[terrain]
seed = 7
style = plains

[start]
position = 500 500
position = 3500 3500

[option]
key = terrain
name = Terrain
type = section

[option]
key = fog
name = Fog
desc = Fog over the field.
type = bool
section = terrain
default = 0

[option]
key = tide
name = Tide
desc = How high the water comes.
type = number
default = 2
min = 0
max = 5
step = 1
)";

// Creates the missing parent folders first, because opening a file for writing does not. A failed
// assertion returns from this function only, and the caller carries on.
void WriteFile(const wxString& path, const char* text)
{
    ASSERT_TRUE(wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxFFile file(path, "w");
    ASSERT_TRUE(file.IsOpened());
    ASSERT_TRUE(file.Write(wxString::FromUTF8(text)));
}

// The stand-in's content and the fixture's, in a folder of the run's own.
class FixtureContent : public testing::Environment
{
public:
    void SetUp() override
    {
        // Creating the temporary file reserves a unique name; the file is then removed so that a
        // folder can take its place.
        m_folder = wxFileName::CreateTempFileName("vx-optcontent");
        wxRemoveFile(m_folder);
        ASSERT_TRUE(CopyDirectory(wxString::FromUTF8(CORVANE_STANDIN_CONTENT), m_folder, true));
        WriteFile(m_folder + "/games/option_bench_v1.0.sdd/modinfo.txt", kBenchInfo);
        WriteFile(m_folder + "/games/option_bench_bare_v1.0.sdd/modinfo.txt", kBareInfo);
        WriteFile(m_folder + "/maps/option_field.sdd/mapinfo.txt", kFieldInfo);
        // The 1 overwrites a value already in the environment. This has to happen before the
        // content is first read.
        setenv("CORVANE_CONTENT_DIR", m_folder.utf8_str(), 1);
    }
    void TearDown() override { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

private:
    wxString m_folder;
};

// Registered during static initialisation, ahead of the test run. GoogleTest owns the object and
// deletes it, so nothing else may.
testing::Environment* const fixture_content = testing::AddGlobalTestEnvironment(new FixtureContent);

// Setting a value from code does not raise the user's event, so it is built here. The handlers
// have finished by the time this returns.
void Send(wxWindow& control, wxEventType type, int value)
{
    wxCommandEvent event(type, control.GetId());
    event.SetEventObject(&control);
    event.SetInt(value);
    control.ProcessWindowEvent(event);
}

}  // namespace

void Tick(wxCheckBox& box, bool on)
{
    box.SetValue(on);
    Send(box, wxEVT_CHECKBOX, on ? 1 : 0);
}

// The event carries the index of the chosen entry. A text missing from the list stops the helper
// before any event is sent.
void Choose(wxComboBox& box, const wxString& text)
{
    ASSERT_TRUE(box.SetStringSelection(text)) << text;
    Send(box, wxEVT_COMBOBOX, box.GetSelection());
}

// ChangeValue raises no text event, so the page's handlers see the Enter key alone.
void Enter(wxTextCtrl& field, const wxString& text)
{
    field.ChangeValue(text);
    Send(field, wxEVT_TEXT_ENTER, 0);
}

// Types into the text field inside the spin control, then makes the control take the value over
// from its text.
void Spin(wxSpinCtrlDbl& spin, const wxString& text)
{
    wxTextCtrl* field = nullptr;
    for (wxWindow* child : spin.GetChildren())
        if (auto* found = dynamic_cast<wxTextCtrl*>(child))
            field = found;
    ASSERT_NE(field, nullptr);
    field->ChangeValue(text);
    spin.SyncSpinToText(true);
}

void Click(wxWindow& button)
{
    Send(button, wxEVT_BUTTON, 0);
}

// For carol, "Option Field" and kBench the line ends in "Option Field", tab, "by carol", tab,
// "Option Bench 1.0"; the tabs keep names with spaces apart.
std::string BattleOpenedLine(int id, const std::string& founder, const std::string& map, const std::string& game)
{
    return "BATTLEOPENED " + std::to_string(id) + " 0 0 " + founder + " 10.0.0.1 8452 8 0 0 0 " + map + "\tby " +
           founder + "\t" + game;
}

void OptionPagesTest::TearDown()
{
    if (m_frame != nullptr) {
        // Destroy only schedules the deletion of a top-level window, so the loop is pumped for a
        // moment to let the frame go before the base fixture tears down.
        m_frame->Destroy();
        m_frame = nullptr;
        PumpFor(20);
    }
    LobbyChatTest::TearDown();
}

// Created on first use and then shared for the rest of the test; TearDown destroys it.
wxFrame& OptionPagesTest::Frame()
{
    if (m_frame == nullptr) {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Options", wxPoint(40, 40), wxSize(900, 900));
        m_frame->Show();
    }
    return *m_frame;
}

namespace {

void LogIn(FakeLobbyServer& lobby)
{
    LogInAsAlice(lobby);
    // The program's timer refills the send budget, and the tests run without it: a page
    // that sends all options would stall behind it.
    ui().GetServer().GetSocket()->SetSendRateLimit();
}

}  // namespace

// Naming alice as founder makes the battle her own. The checks are EXPECT because ASSERT needs a
// function that returns void.
Battle& OptionPagesTest::HostedBattle(const std::string& map, const std::string& game)
{
    LogIn(m_lobby);
    m_lobby.SendLine(BattleOpenedLine(4, "alice", map, game));
    m_lobby.SendLine("OPENBATTLE 4");
    EXPECT_TRUE(PumpUntil([] { return ui().mw().GetJoinTab().GetCurrentBattle() != nullptr; }));
    // What hosting itself sends is no page's doing.
    EXPECT_TRUE(WaitForSent(m_lobby, "SETSCRIPTTAGS"));
    m_lobby.ClearReceived();
    return dynamic_cast<Battle&>(*ui().mw().GetJoinTab().GetCurrentBattle());
}

// Here carol is the founder and has to be online before the battle names her; alice then joins as
// a guest.
Battle& OptionPagesTest::GuestBattle(const std::string& map, const std::string& game)
{
    LogIn(m_lobby);
    m_lobby.SendLine("ADDUSER carol XX 1");
    m_lobby.SendLine(BattleOpenedLine(4, "carol", map, game));
    m_lobby.SendLine("JOINBATTLE 4 1");
    m_lobby.SendLine("JOINEDBATTLE 4 alice");
    EXPECT_TRUE(PumpUntil([] { return ui().mw().GetJoinTab().GetCurrentBattle() != nullptr; }));
    ui().mw().GetNotebook().SetSelection(MainWindow::PAGE_MULTIPLAYER);
    m_lobby.ClearReceived();
    return dynamic_cast<Battle&>(*ui().mw().GetJoinTab().GetCurrentBattle());
}

// Keeps the sent order. Lines shorter than the prefix do not match, and an empty prefix returns
// every line.
std::vector<std::string> OptionPagesTest::Sent(const std::string& prefix)
{
    std::vector<std::string> lines;
    for (const std::string& line : SentLines(m_lobby))
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(line);
    return lines;
}
