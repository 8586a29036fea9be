// kelvane's own start-up in a test program. Each test here is one session of the program,
// run by test_kelvane as a process of its own on a HOME and an engine settings folder that
// its sessions share; it drives the editor as a user would and quits it through its menu.

#include "content/standinpaths.h"
#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "engine-settings-app/kelvane.h"
#include "engine-settings/editordriving.h"
#include "engine-settings/editorutils.h"
#include "engine-settings/enginevalues.h"
#include "engine-settings/pagetest.h"
#include "engine-settings/settings_frame.h"
#include "engine-settings/settingtables.h"
#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/toplevel.h>

namespace {

// The tests start the program themselves, one session each.
class KelvaneUnderTest : public Kelvane
{
public:
    // The screenshots are PNG files; the program itself writes none.
    bool OnInit() override
    {
        wxImage::AddHandler(new wxPNGHandler);
        return true;
    }
    bool StartUp() { return Kelvane::OnInit(); }
};

settings_frame* StartProgram()
{
    auto& app = static_cast<KelvaneUnderTest&>(*wxTheApp);
    EXPECT_TRUE(app.StartUp());
    auto* frame = dynamic_cast<settings_frame*>(app.GetTopWindow());
    EXPECT_NE(frame, nullptr);
    if (frame) {
        EXPECT_TRUE(PumpUntil([frame] { return frame->IsShownOnScreen(); }));
    }
    PumpFor(50);
    EXPECT_TRUE(IsEditorStandalone());
    return frame;
}

// Quits through the File menu and ends as the program ends: the frame gone, then the exit.
void QuitProgram(settings_frame* frame, StandinCalls& calls)
{
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuQuit));
    EXPECT_TRUE(PumpUntil([] { return wxTopLevelWindows.empty(); }));
    EXPECT_EQ(wxTheApp->OnExit(), 0);
    EXPECT_FALSE(corvanelib().IsLoaded());
    const std::vector<std::string> names = calls.CallNames(CORVANE_STANDIN_FULL);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "UnInit");
}

wxCheckBox* FirstSwitch(settings_frame* frame)
{
    wxWindow* page = PageById(frame, kUiPageId);
    return page ? dynamic_cast<wxCheckBox*>(page->FindWindow(UI_CBOX[0].id)) : nullptr;
}

bool DefaultOfFirstSwitch()
{
    return ToLongDecimal(UI_CBOX[0].default_value) != 0;
}

wxComboBox* Choice(settings_frame* frame, int id)
{
    wxWindow* page = PageById(frame, kSimplePageId);
    return page ? dynamic_cast<wxComboBox*>(page->FindWindow(id)) : nullptr;
}

class Session : public testing::Test
{
protected:
    // Joined before the program loads the library, so its calls are recorded.
    void SetUp() override { m_calls.Attach(CORVANE_STANDIN_FULL); }

    StandinCalls m_calls;
};

TEST_F(Session, ChangesAControlSavesSwitchesAndQuits)
{
    settings_frame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Kelvane (simple mode)");
    EditorNotebook(frame)->SetSelection(1);
    ASSERT_EQ(SelectedPageLabel(frame), "UI options");
    PumpFor(50);
    wxCheckBox* first = FirstSwitch(frame);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetValue(), DefaultOfFirstSwitch());
    Click(first);
    EXPECT_NE(first->GetValue(), DefaultOfFirstSwitch());
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuSaveSettings));
    EXPECT_FALSE(engine_settings_changed);
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuExpertMode));
    // The expert pages count as a change: the closing question, answered No.
    DialogAnswerer answer;
    answer.Press(wxID_NO);
    QuitProgram(frame, m_calls);
    EXPECT_TRUE(answer.Done());
}

TEST_F(Session, ShowsTheSavedControlInTheModeLeft)
{
    settings_frame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Kelvane (expert mode)");
    EXPECT_EQ(SelectedPageLabel(frame), "UI options");
    wxCheckBox* first = FirstSwitch(frame);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first->GetValue(), DefaultOfFirstSwitch());
    DialogAnswerer none;
    QuitProgram(frame, m_calls);
    EXPECT_EQ(none.Answered(), 0);
}

TEST_F(Session, ChoosesTheSimpleLevels)
{
    settings_frame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(SelectEntry(Choice(frame, kQualityLevelChoiceId), "high"));
    ASSERT_TRUE(SelectEntry(Choice(frame, kDetailLevelChoiceId), "low"));
    ASSERT_TRUE(SelectEntry(Choice(frame, kResolutionChoiceId), "1280 x 1024"));
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuSaveSettings));
    DialogAnswerer none;
    QuitProgram(frame, m_calls);
    EXPECT_EQ(none.Answered(), 0);
}

TEST_F(Session, ShowsTheSavedLevels)
{
    settings_frame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Choice(frame, kQualityLevelChoiceId)->GetValue(), "high");
    EXPECT_EQ(Choice(frame, kDetailLevelChoiceId)->GetValue(), "low");
    EXPECT_EQ(Choice(frame, kResolutionChoiceId)->GetValue(), "1280 x 1024 (current)");
    QuitProgram(frame, m_calls);
}

TEST_F(Session, AFatalErrorIsReported)
{
    DialogAnswerer answer;
    answer.Press(wxID_OK, [](wxDialog& dialog) {
        auto* box = dynamic_cast<wxMessageDialog*>(&dialog);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetCaption(), "Critical error");
        EXPECT_EQ(box->GetMessage(), "The application has generated a fatal error and will be terminated\n"
                                     "Generating a bug report is not possible\n\n"
                                     "please enable wxUSE_DEBUGREPORT");
        EXPECT_TRUE(box->GetMessageDialogStyle() & wxICON_ERROR);
        EXPECT_EQ(box->GetParent(), nullptr);
    });
    wxTheApp->OnFatalException();
    EXPECT_TRUE(answer.Done());
}

wxString RectText(const wxRect& rect)
{
    return wxString::Format("%d,%d %dx%d", rect.x, rect.y, rect.width, rect.height);
}

// Whether the rectangle's centre lies inside the other one.
bool CentredIn(const wxRect& inner, const wxRect& outer)
{
    return outer.Contains(inner.GetLeft() + inner.GetWidth() / 2, inner.GetTop() + inner.GetHeight() / 2);
}

// The controls below a page that are cut off: outside the part of the page that shows, or
// smaller than they need.
void CollectClipped(wxWindow& window, const wxRect& visible, std::vector<wxString>& clipped)
{
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        const wxRect rect = child->GetScreenRect();
        const wxSize needed = child->GetEffectiveMinSize();
        const wxString name = child->GetClassInfo()->GetClassName() + wxString(" ") +
                              (child->GetLabel().empty() ? wxString::Format("#%d", child->GetId()) : child->GetLabel());
        if (!visible.Contains(rect))
            clipped.push_back(name + wxString::Format(" at %d,%d %dx%d", rect.x, rect.y, rect.width, rect.height));
        else if (rect.width < needed.x || rect.height < needed.y)
            clipped.push_back(name + wxString::Format(" %dx%d, needs %dx%d", rect.width, rect.height, needed.x,
                                                      needed.y));
        // A control's own parts are its own affair.
        if (!dynamic_cast<wxControl*>(child))
            CollectClipped(*child, visible, clipped);
    }
}

// Every page of the frame shown in turn, each in a screenshot and none clipping a control.
void CheckEveryPageFits(settings_frame* frame, const wxString& mode)
{
    wxNotebook* book = EditorNotebook(frame);
    ASSERT_NE(book, nullptr);
    for (size_t index = 0; index < book->GetPageCount(); ++index) {
        book->SetSelection(index);
        wxWindow* page = book->GetPage(index);
        ASSERT_TRUE(PumpUntil([page] { return page->IsShownOnScreen(); }));
        PumpFor(100);
        const wxString label = book->GetPageText(index);
        SaveScreenshot(frame, "kelvane_" + mode + "_page_" + wxString::Format("%zu", index));
        wxRect visible(page->ClientToScreen(wxPoint(0, 0)), page->GetClientSize());
        // A page larger than the notebook shows only as far as the notebook and the frame.
        for (wxWindow* outer = page->GetParent(); outer != nullptr; outer = outer->GetParent()) {
            visible.Intersect(wxRect(outer->ClientToScreen(wxPoint(0, 0)), outer->GetClientSize()));
            if (outer->IsTopLevel())
                break;
        }
        std::vector<wxString> clipped;
        CollectClipped(*page, visible, clipped);
        EXPECT_TRUE(clipped.empty()) << label << " at " << frame->GetSize().x << "x" << frame->GetSize().y << ": "
                                     << wxJoin(wxArrayString(clipped.size(), clipped.data()), '\n', 0);
    }
}

// The whole editor on a fresh settings store: every page of both modes at the default
// frame size, the mode switches and the closing question; the boxes sit over the frame.
TEST_F(Session, ShowsEveryPageOfBothModesWhole)
{
    settings_frame* frame = StartProgram();
    ASSERT_NE(frame, nullptr);
    CheckEveryPageFits(frame, "simple");
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuExpertMode));
    PumpFor(100);
    CheckEveryPageFits(frame, "expert");
    {
        DialogAnswerer answer;
        answer.Press(wxID_OK, [frame](wxDialog& box) {
            EXPECT_EQ(box.GetTitle(), "Hint");
            EXPECT_EQ(box.GetParent(), frame);
            EXPECT_TRUE(CentredIn(box.GetScreenRect(), frame->GetScreenRect()))
                << RectText(box.GetScreenRect()) << " over " << RectText(frame->GetScreenRect());
            SaveScreenshot(&box, "kelvane_hint");
        });
        ASSERT_TRUE(ChooseMenuItem(frame, kMenuSimpleMode));
        EXPECT_TRUE(answer.Done());
    }
    PumpFor(100);
    CheckEveryPageFits(frame, "simple_again");
    ASSERT_TRUE(ChooseMenuItem(frame, kMenuExpertMode));
    DialogAnswerer answer;
    answer.Press(wxID_NO, [frame](wxDialog& box) {
        EXPECT_EQ(box.GetTitle(), "Confirmation needed");
        EXPECT_TRUE(CentredIn(box.GetScreenRect(), frame->GetScreenRect()))
            << RectText(box.GetScreenRect()) << " over " << RectText(frame->GetScreenRect());
    });
    QuitProgram(frame, m_calls);
    EXPECT_TRUE(answer.Done());
}

} // namespace

// Named as the executable names itself: the settings store's folder is ~/.kelvane.
wxApp* CreateTestApp()
{
    auto* app = new KelvaneUnderTest;
    app->SetAppName("kelvane");
    return app;
}
