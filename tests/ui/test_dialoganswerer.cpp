// The test helper that answers modal dialogs: the toolkit's native message box and
// choosers, and its time-outs.
#include "ui/uitest.h"

#include "support/dialoganswerer.h"
#include "ui/customdialogs.h"

#include <gtest/gtest-spi.h>

#include <wx/dirdlg.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <cstdlib>

namespace {

// Opens real modal dialogs and checks that queued answers drive them. A test queues an answer with
// Press, PressLabel or Choose before the blocking call that opens the dialog, then checks what
// that call returned and which message or path the dialog held. The fixture gives each test a new
// folder holding one small map file for the choosers, and removes it afterwards. The last test
// expects the failures that an unanswered dialog or an unused answer must raise.
class DialogAnswererTest : public UiTest
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vx-answer-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
        ASSERT_TRUE(wxFileName::Mkdir(m_dir + "/maps"));
        wxFFile(m_dir + "/maps/Red_Rock-Valley.smf", "w").Write("map");
    }

    void TearDown() override
    {
        UiTest::TearDown();
        // Silences wx logging until the end of the scope, so a failed removal prints nothing.
        wxLogNull quiet;
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    }

    wxString m_dir;
};

} // namespace

TEST_F(DialogAnswererTest, PressesTheButtonsOfTheNativeMessageBox)
{
    wxString message;
    DialogAnswerer answer;
    // The callback sees the dialog while it is open. The message stays empty unless the dialog is
    // a wxMessageDialog, so the later comparison also proves that the native box was shown.
    answer.Press(wxID_NO, [&](wxDialog& dialog) {
        if (auto* box = dynamic_cast<wxMessageDialog*>(&dialog))
            message = box->GetMessage();
    });
    // Answers are queued by button id (wxID_NO), but wxMessageBox returns the style flag (wxNO).
    EXPECT_EQ(wxMessageBox("Welcome to Vossmere!", "Welcome", wxYES_NO), wxNO);
    EXPECT_EQ(message, "Welcome to Vossmere!");
    answer.PressLabel("Yes");
    EXPECT_EQ(wxMessageBox("Again?", "Welcome", wxYES_NO), wxYES);
    answer.Press(wxID_OK);
    EXPECT_EQ(wxMessageBox("Done.", "Welcome", wxOK), wxOK);
    EXPECT_EQ(answer.Answered(), 3);
    EXPECT_TRUE(answer.Done());
}

TEST_F(DialogAnswererTest, ChoosesPathsInTheNativeChoosers)
{
    wxFrame* frame = MakeFrame();
    const wxString map = m_dir + "/maps/Red_Rock-Valley.smf";
    DialogAnswerer answer;

    wxFileDialog open(frame, "Browse", m_dir, wxEmptyString, "*", wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    answer.Choose(map);
    ASSERT_EQ(open.ShowModal(), wxID_OK);
    EXPECT_EQ(open.GetPath(), map);

    wxFileDialog save(frame, "Save replay", m_dir, wxEmptyString, "*", wxFD_SAVE);
    // This file does not exist yet, which a save dialog without wxFD_FILE_MUST_EXIST accepts.
    answer.Choose(m_dir + "/maps/new.sdf");
    ASSERT_EQ(save.ShowModal(), wxID_OK);
    EXPECT_EQ(save.GetPath(), m_dir + "/maps/new.sdf");

    wxDirDialog folder(frame, "Engine data folder", m_dir);
    answer.Choose(m_dir + "/maps");
    ASSERT_EQ(folder.ShowModal(), wxID_OK);
    EXPECT_EQ(folder.GetPath(), m_dir + "/maps");

    wxFileDialog cancelled(frame, "Browse", m_dir, wxEmptyString, "*", wxFD_OPEN);
    answer.Press(wxID_CANCEL);
    EXPECT_EQ(cancelled.ShowModal(), wxID_CANCEL);
    EXPECT_TRUE(answer.Done());
}

TEST_F(DialogAnswererTest, TimeOutsFailTheTestInsteadOfHanging)
{
    int result = 0;
    // The macro wants exactly one non-fatal failure containing the text. The answerer lives inside
    // the block, so failures from its destruction are caught too.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogAnswerer answer(200);
            result = ShowCustomMessageBox(BOX_KIND_LOBBY, "Nobody expects this", "Surprise", wxOK);
        },
        "no answer queued for the modal dialog \"Surprise\"");
    EXPECT_EQ(result, wxCANCEL);

    EXPECT_NONFATAL_FAILURE(
        {
            DialogAnswerer answer(200);
            answer.Press(wxID_YES);
            result = ShowCustomMessageBox(BOX_KIND_LOBBY, "Only OK here", "Wrong button", wxOK);
        },
        "could not answer the modal dialog \"Wrong button\"");
    EXPECT_EQ(result, wxCANCEL);

    // No dialog opens here, so the failure has to come from the answerer still holding its answer.
    EXPECT_NONFATAL_FAILURE(
        {
            DialogAnswerer answer(200);
            answer.Press(wxID_OK);
        },
        "1 expected modal dialog(s) never opened");
}
