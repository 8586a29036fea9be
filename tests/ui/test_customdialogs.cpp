// The modal and non-modal message boxes, the choice dialog and the credits, driven through
// their real buttons.
#include "ui/uitest.h"

#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"
#include "ui/creditsdialog.h"
#include "ui/customdialogs.h"
#include "ui/custommessagebox.h"
#include "ui/programicons.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include <set>

namespace {

// Opens the real dialogs and checks their results, buttons, pictures, icons, parents and
// positions. A modal call returns only when its box has ended, so the answer is queued in a
// DialogAnswerer first; its callback looks at the live box and copies what it finds into locals,
// which are compared after the call. Non-modal boxes are found among the top-level windows and
// pressed directly. The helpers here search the child windows, ButtonIds through all levels by
// calling itself. The parents registered for lobby and editor boxes are held outside the tests and
// used by the calls that follow.
std::set<int> ButtonIds(wxWindow* window)
{
    std::set<int> ids;
    for (wxWindow* child : window->GetChildren()) {
        if (dynamic_cast<wxButton*>(child))
            ids.insert(child->GetId());
        for (int id : ButtonIds(child))
            ids.insert(id);
    }
    return ids;
}

// Looks at direct children only and returns the first picture; one inside a nested panel would
// give nullptr.
wxStaticBitmap* Picture(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
        if (auto* picture = dynamic_cast<wxStaticBitmap*>(child))
            return picture;
    return nullptr;
}

bool HasIcon(wxTopLevelWindow& window, const wxIcon& icon)
{
    return SamePicture(WindowIcon(window), icon);
}

using MessageBoxTest = UiTest;

} // namespace

TEST_F(MessageBoxTest, ModalBoxGivesTheFlagOfThePressedButton)
{
    // A button id goes in and a style flag comes out: with wxYES_NO | wxCANCEL and wxID_CANCEL
    // pressed, the call returns wxCANCEL, not wxID_CANCEL. A null screenshot means none is taken.
    struct Case
    {
        long style;
        int press;
        std::set<int> buttons;
        int result;
        const char* screenshot;
    };
    const Case cases[] = {
        {wxYES_NO | wxICON_QUESTION, wxID_YES, {wxID_YES, wxID_NO}, wxYES, "messagebox_question"},
        {wxYES_NO, wxID_NO, {wxID_YES, wxID_NO}, wxNO, nullptr},
        {wxOK | wxICON_INFORMATION, wxID_OK, {wxID_OK}, wxOK, "messagebox_information"},
        {wxYES_NO | wxCANCEL | wxICON_QUESTION, wxID_CANCEL, {wxID_YES, wxID_NO, wxID_CANCEL}, wxCANCEL, nullptr},
        {wxOK | wxCANCEL | wxHELP, wxID_CANCEL, {wxID_OK, wxID_CANCEL, wxID_HELP}, wxCANCEL, nullptr},
    };
    SetLobbyBoxParent(MakeFrame());
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("style %#lx", c.style).ToStdString());
        std::set<int> shown;
        wxString title;
        DialogAnswerer answer;
        answer.Press(c.press, [&](wxDialog& box) {
            shown = ButtonIds(&box);
            title = box.GetTitle();
            if (c.screenshot) {
                EXPECT_FALSE(SaveScreenshot(&box, c.screenshot).empty());
            }
        });
        EXPECT_EQ(ShowCustomMessageBox(BOX_KIND_LOBBY, "Do you want to join the battle?", "Join", c.style), c.result);
        EXPECT_TRUE(answer.Done());
        EXPECT_EQ(shown, c.buttons);
        EXPECT_EQ(title, "Join");
    }
}

TEST_F(MessageBoxTest, AnyOtherEndGivesMinusOne)
{
    DialogAnswerer answer;
    // wxID_APPLY belongs to none of the box's buttons, so there is no flag to translate it to and
    // -1 is returned.
    answer.EndWith(wxID_APPLY);
    EXPECT_EQ(ShowCustomMessageBox(BOX_KIND_LOBBY, "Text", "Caption", wxOK), -1);
    EXPECT_TRUE(answer.Done());
}

// Escape and the close box answer a question without Cancel with No, never with Yes.
TEST_F(MessageBoxTest, ClosingAQuestionAnswersNo)
{
    DialogAnswerer answer;
    answer.CloseWindow();
    EXPECT_EQ(ShowCustomMessageBox(BOX_KIND_LOBBY, "Delete the replay?", "Delete", wxYES_NO | wxICON_QUESTION), wxNO);
    answer.CloseWindow();
    // With Cancel among the buttons, closing counts as Cancel instead of No.
    EXPECT_EQ(ShowCustomMessageBox(BOX_KIND_LOBBY, "Leave?", "Leave", wxYES_NO | wxCANCEL), wxCANCEL);
    EXPECT_TRUE(answer.Done());
}

TEST_F(MessageBoxTest, PictureFollowsTheIconFlagsAndNoFlagMeansNoButton)
{
    struct Case
    {
        long style;
        wxArtID picture;
        bool buttons;
    };
    // The last row has no icon flag and still expects the information picture, the fallback.
    const Case cases[] = {
        {wxICON_EXCLAMATION, wxART_WARNING, false},
        {wxICON_ERROR, wxART_ERROR, false},
        {wxOK | wxICON_QUESTION, wxART_QUESTION, true},
        {wxOK | wxICON_INFORMATION, wxART_INFORMATION, true},
        {wxOK, wxART_INFORMATION, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wxString::Format("style %#lx", c.style).ToStdString());
        wxBitmap shown;
        // Starts as true, so a box without buttons passes only if the callback really ran and set
        // it to false.
        bool had_buttons = true;
        DialogAnswerer answer;
        auto look = [&](wxDialog& box) {
            wxStaticBitmap* picture = Picture(&box);
            ASSERT_NE(picture, nullptr);
            shown = picture->GetBitmap();
            had_buttons = !ButtonIds(&box).empty();
        };
        // A box without buttons is closed from its frame.
        if (c.buttons)
            answer.Press(wxID_OK, look);
        else
            answer.CloseWindow(look);
        const int result = ShowCustomMessageBox(BOX_KIND_LOBBY, "Message", "Caption", c.style);
        // With no button to name the result, closing the frame gives wxCANCEL.
        EXPECT_EQ(result, c.buttons ? wxOK : wxCANCEL);
        EXPECT_EQ(had_buttons, c.buttons);
        EXPECT_TRUE(SamePicture(shown, wxArtProvider::GetBitmap(c.picture, wxART_MESSAGE_BOX)));
    }
}

TEST_F(MessageBoxTest, KindChoosesIconAndParentAndEveryBoxIsCentred)
{
    // The requested centres of the two frames are (390, 310) and (550, 400), for example 40 + 700
    // / 2 = 390. That is far enough apart to tell which one a box was centred on.
    wxFrame* lobby = MakeFrame("Lobby", wxRect(40, 60, 700, 500));
    wxFrame* editor = MakeFrame("Editor", wxRect(300, 200, 500, 400));
    const wxRect screen = wxDisplay(0u).GetGeometry();

    // Filled while the box is open, since the box can't be examined after the call. The defaults
    // are those of a box without parent or icon.
    struct Seen
    {
        wxWindow* parent = nullptr;
        bool lobby_icon = false;
        bool editor_icon = false;
        bool any_icon = false;
        wxPoint centre;
    };
    auto show = [](int kind, int x, int y) {
        Seen seen;
        DialogAnswerer answer;
        answer.Press(wxID_OK, [&](wxDialog& box) {
            seen.parent = box.GetParent();
            seen.lobby_icon = HasIcon(box, LobbyIcon());
            seen.editor_icon = HasIcon(box, EditorIcon());
            seen.any_icon = !box.GetIcons().IsEmpty();
            seen.centre = Centre(box.GetScreenRect());
        });
        ShowCustomMessageBox(kind, "Message", "Caption", wxOK, x, y);
        EXPECT_TRUE(answer.Done());
        return seen;
    };
    // Allows 2 pixels on each axis, enough for rounding when odd sizes are halved: 390 and 392
    // match, 390 and 393 do not.
    auto near = [](wxPoint a, wxPoint b) { return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2; };

    // No parent registered yet: centred on the screen.
    Seen seen = show(BOX_KIND_LOBBY, 0, -1);
    EXPECT_EQ(seen.parent, nullptr);
    EXPECT_TRUE(seen.lobby_icon);
    EXPECT_TRUE(near(seen.centre, Centre(screen))) << seen.centre.x << "," << seen.centre.y;

    SetLobbyBoxParent(lobby);
    SetEditorBoxParent(editor);
    EXPECT_EQ(GetLobbyBoxParent(), lobby);
    EXPECT_EQ(GetEditorBoxParent(), editor);

    seen = show(BOX_KIND_LOBBY, 0, -1);
    EXPECT_EQ(seen.parent, lobby);
    EXPECT_TRUE(seen.lobby_icon);
    EXPECT_TRUE(near(seen.centre, Centre(lobby->GetScreenRect()))) << seen.centre.x << "," << seen.centre.y;

    // The position 5, 5 has no effect: the box is still centred on its parent.
    seen = show(BOX_KIND_EDITOR, 5, 5);
    EXPECT_EQ(seen.parent, editor);
    EXPECT_TRUE(seen.editor_icon);
    EXPECT_TRUE(near(seen.centre, Centre(editor->GetScreenRect())));

    // 7 is neither kind, so the box gets no parent and no icon although both parents are
    // registered.
    seen = show(7, 0, 0);
    EXPECT_EQ(seen.parent, nullptr);
    EXPECT_FALSE(seen.any_icon);
    EXPECT_TRUE(near(seen.centre, Centre(screen)));

    // A destroyed parent leaves its slot empty.
    editor->Destroy();
    // Destroy puts off the deletion of a top-level window, so the slot empties only once the event
    // loop has run.
    PumpUntil([] { return GetEditorBoxParent() == nullptr; });
    EXPECT_EQ(GetEditorBoxParent(), nullptr);
}

TEST_F(MessageBoxTest, NonModalBoxReturnsAtOnceAndGoesWhenClosed)
{
    SetLobbyBoxParent(MakeFrame());
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, "Download complete: Red Rock Valley", "Download complete",
                                wxOK | wxICON_INFORMATION);
    // A weak reference turns null when the window is destroyed, which the waits below rely on; a
    // plain pointer would be left dangling.
    wxWeakRef<CustomMessageBox> first = FindTopLevel<CustomMessageBox>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(PumpUntil([&] { return first->IsShownOnScreen(); }));
    EXPECT_FALSE(first->IsModal());

    // A second box opens beside the first.
    ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, "Shall we?", "Question", wxYES_NO);
    wxWeakRef<CustomMessageBox> second = FindTopLevel<CustomMessageBox>();
    ASSERT_TRUE(second);
    // Both boxes are of the same type, so this makes sure the search found the new one and not the
    // first again.
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(first->IsShown());

    // Its buttons close it, No included, and a closed box is gone.
    EXPECT_TRUE(PumpUntil([&] { return second->IsShownOnScreen(); }));
    EXPECT_TRUE(PressButton(second, wxID_NO));
    EXPECT_TRUE(PumpUntil([&] { return !second; }));
    EXPECT_TRUE(first);
    EXPECT_TRUE(PressButton(first, wxID_OK));
    EXPECT_TRUE(PumpUntil([&] { return !first; }));
}

TEST_F(MessageBoxTest, SingleChoicePreselectsTheInitialEntry)
{
    const wxArrayString choices = Strings({"Default", "Deutsch", "Français", "Suomi"});
    // -2 is a value the list never reports, as wxNOT_FOUND is -1; if it stays, no list was looked
    // at.
    int selected = -2;
    DialogAnswerer answer;
    auto look = [&](wxDialog& dialog) {
        for (wxWindow* child : dialog.GetChildren())
            if (auto* list = dynamic_cast<wxListBox*>(child))
                selected = list->GetSelection();
    };
    answer.Press(wxID_CANCEL, look);
    EXPECT_EQ(GetSingleChoiceIndex("Select the language", "Language", choices, 2), -1);
    EXPECT_EQ(selected, 2);

    answer.Press(wxID_OK);
    EXPECT_EQ(ShowSingleChoiceDialog("Select the language", "Language", choices, 2, nullptr, -1, -1, true), 2);

    // An initial index the list does not have selects nothing.
    selected = -2;
    answer.Press(wxID_OK, look);
    EXPECT_EQ(GetSingleChoiceIndex("Select the language", "Language", choices, 9), 0);
    EXPECT_TRUE(answer.Done());
}

TEST_F(MessageBoxTest, CreditIsABoldNameAndItsPlainDescription)
{
    wxFrame* frame = MakeFrame();
    auto* credits = new CreditsDialog(frame, "Credits", BOX_KIND_EDITOR);
    credits->AddCredit("Mira Halden", "settings editor pages");
    credits->AddCredit("Tove Ekberg", "");
    EXPECT_TRUE(HasIcon(*credits, EditorIcon()));

    wxTextCtrl* text = nullptr;
    for (wxWindow* child : credits->GetChildren())
        if (auto* t = dynamic_cast<wxTextCtrl*>(child))
            text = t;
    ASSERT_NE(text, nullptr);
    // An empty description still leaves the colon and the space, and a blank line follows each
    // credit.
    EXPECT_EQ(text->GetValue(), "Mira Halden: settings editor pages\n\nTove Ekberg: \n\n");
    EXPECT_FALSE(text->IsEditable());

    wxTextAttr name;
    wxTextAttr description;
    // Position 2 lies in the name. The string up to "s" has 14 characters, so position 14 is the
    // second letter of the description, clear of the border between the two styles.
    ASSERT_TRUE(text->GetStyle(2, name));
    ASSERT_TRUE(text->GetStyle(wxString("Mira Halden: s").length(), description));
    EXPECT_EQ(name.GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(description.GetFontWeight(), wxFONTWEIGHT_NORMAL);

    credits->SetSize(400, 300);
    DialogAnswerer answer;
    answer.Press(wxID_OK, [](wxDialog& dialog) { SaveScreenshot(&dialog, "credits"); });
    EXPECT_EQ(credits->ShowModal(), wxID_OK);
    // A modal dialog is only hidden when it ends, so one made with new has to be destroyed
    // explicitly.
    credits->Destroy();
}
