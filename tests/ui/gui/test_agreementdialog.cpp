// The terms agreement dialog: its answers through its real buttons and close box, the
// agreement shown as plain text, and its size, which the text does not change.
#include "ui/agreementdialog.h"

#include "ui/gui/windowactions.h"
#include "ui/uitest.h"
#include "ui/uiutils.h"

#include "support/dialoganswerer.h"
#include "support/eventloop.h"
#include "support/screenshot.h"

#include <wx/button.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

// Holds a font table, bold switches and an empty paragraph, so a converter that leaks control
// words or the font name into the text is noticed.
const char* const kRtfAgreement =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
    "\\viewkind4\\uc1\\pard\\b\\f0\\fs20 Terms of use\\b0\\par\n"
    "\\par\n"
    "1. Be kind to other players.\\par\n"
    "2. No cheating.\\par\n"
    "}\n";

using AgreementDialogTest = UiTest;

// Searches direct children only and gives the first text control, or nullptr if there is none.
wxTextCtrl* TextOf(wxDialog& dialog)
{
    for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            return text;
    return nullptr;
}

TEST_F(AgreementDialogTest, AnswersByButton)
{
    wxFrame* frame = MakeFrame();
    struct Case
    {
        const char* name;
        std::function<void(DialogAnswerer&)> answer;
        // The expected ShowModal result. Closing the window gives wxID_CANCEL, which differs from
        // both the 1 of Yes and the 0 of No.
        int result;
    } cases[] = {
        {"yes", [](DialogAnswerer& a) { a.Press(AgreementDialog::ID_YES); }, 1},
        {"no", [](DialogAnswerer& a) { a.Press(AgreementDialog::ID_NO); }, 0},
        {"close box", [](DialogAnswerer& a) { a.CloseWindow(); }, wxID_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgreementDialog dialog(frame, kRtfAgreement);
        DialogAnswerer answer;
        // The answer has to be arranged before ShowModal, which blocks until the dialog ends.
        c.answer(answer);
        EXPECT_EQ(dialog.ShowModal(), c.result);
        EXPECT_TRUE(answer.Done());
    }
}

TEST_F(AgreementDialogTest, ShowsThePlainTextAndAsksWithNoAsDefault)
{
    wxFrame* frame = MakeFrame();
    AgreementDialog dialog(frame, kRtfAgreement);
    DialogAnswerer answer;
    // These checks run while ShowModal is showing the dialog. A failed ASSERT in here leaves only
    // the lambda, not the test body.
    answer.Press(AgreementDialog::ID_NO, [](wxDialog& shown) {
        EXPECT_EQ(shown.GetTitle(), "Accept Agreement");
        wxTextCtrl* text = TextOf(shown);
        ASSERT_NE(text, nullptr);
        // This proves only that the dialog shows what the converter gives. The literal checks that
        // follow catch a converter that is itself wrong, which would agree with itself here.
        EXPECT_EQ(text->GetValue(), PlainTextFromRtf(kRtfAgreement));
        EXPECT_TRUE(text->GetValue().StartsWith("Terms of use\n"));
        EXPECT_NE(text->GetValue().Find("2. No cheating."), wxNOT_FOUND);
        // No backslash or brace may be left, as these are the characters that mark RTF control
        // words and groups.
        EXPECT_EQ(text->GetValue().find_first_of("\\{}"), wxString::npos);
        EXPECT_TRUE(text->IsMultiLine());
        EXPECT_TRUE(text->IsEditable());
        EXPECT_EQ(TextsOf(&shown), "Do you accept the terms of this agreement?");
        auto* yes = dynamic_cast<wxButton*>(shown.FindWindow(AgreementDialog::ID_YES));
        auto* no = dynamic_cast<wxButton*>(shown.FindWindow(AgreementDialog::ID_NO));
        ASSERT_TRUE(yes && no);
        EXPECT_EQ(yes->GetLabel(), "Yes");
        EXPECT_EQ(no->GetLabel(), "No");
        // With No as the default, pressing Enter without reading does not accept the terms.
        EXPECT_EQ(shown.GetDefaultItem(), no);
        // Yes at the left edge, No at the right, under the text.
        EXPECT_LT(yes->GetScreenPosition().x, no->GetScreenPosition().x);
        // The right edge of No must lie within 20 pixels of the dialog's right edge.
        EXPECT_GT(no->GetScreenRect().GetRight(), shown.GetScreenRect().GetRight() - 20);
        EXPECT_GT(yes->GetScreenPosition().y, text->GetScreenRect().GetBottom());
        // Typing changes only what is shown.
        EXPECT_TRUE(TypeInto(text, "I changed it"));
        // Typing and the picture come last because the checks above read the original text; the
        // picture therefore includes the typed words.
        SaveScreenshot(&shown, "agreementdialog");
    });
    EXPECT_EQ(dialog.ShowModal(), 0);
}

TEST_F(AgreementDialogTest, LongAgreementScrollsInsteadOfGrowingTheWindow)
{
    wxFrame* frame = MakeFrame();
    wxString longer;
    for (int i = 0; i < 400; ++i)
        longer += wxString::Format("Paragraph %d of a very long agreement that goes on and on.\\par\n", i);
    // Declared outside the two blocks so that both sizes outlive their dialogs and can be compared
    // at the end.
    wxSize short_size, long_size;
    {
        AgreementDialog dialog(frame, "{\\rtf1 Short.}");
        DialogAnswerer answer;
        answer.Press(AgreementDialog::ID_NO, [&](wxDialog& shown) { short_size = shown.GetSize(); });
        dialog.ShowModal();
    }
    {
        // The 400 paragraphs, numbered 0 to 399, are wrapped in one RTF group, like the short
        // text.
        AgreementDialog dialog(frame, "{\\rtf1 " + longer + "}");
        DialogAnswerer answer;
        answer.Press(AgreementDialog::ID_NO, [&](wxDialog& shown) {
            long_size = shown.GetSize();
            // Makes sure the long text really arrived; an empty control would also leave the size
            // unchanged.
            EXPECT_TRUE(TextOf(shown)->GetValue().StartsWith("Paragraph 0 of"));
        });
        dialog.ShowModal();
    }
    EXPECT_EQ(long_size, short_size);
    // Equal sizes alone would also pass if both dialogs were taller than the screen.
    EXPECT_LT(long_size.y, wxGetDisplaySize().y);
}

} // namespace
