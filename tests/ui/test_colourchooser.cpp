// The colour chooser and its palette in the settings store.
#include "ui/uitest.h"

#include "core/settings.h"
#include "core/vx_winconf.h"
#include "support/dialoganswerer.h"
#include "support/logcapture.h"
#include "ui/uiutils.h"

#include <wx/dialog.h>

namespace {

// Runs GetColourFromUser with its real dialog and checks the colour returned and the sixteen
// palette entries, 0 to 15, kept under /CustomColors and the palette's name. SetUp deletes that
// whole group, so a test starts with no palette, writes the entries it needs, queues the answer
// and reads the result back through Stored.
class ColourChooserTest : public UiTest
{
protected:
    void SetUp() override
    {
        // The store's creation logs; no log window over the chooser.
        LogCapture quiet;
        m_store = &settings();
        m_store->Config().DeleteGroup("/CustomColors");
    }

    // Returns a marker for a missing key, so it can't be mistaken for a stored empty text.
    wxString Stored(const wxString& palette, int index)
    {
        const wxString key = wxString::Format("/CustomColors/%s/%d", palette, index);
        return m_store->Config().HasEntry(key) ? m_store->Config().Read(key, wxString()) : "<absent>";
    }

    Settings* m_store = nullptr;
};

} // namespace

TEST_F(ColourChooserTest, CancelGivesNoColourAndStillWritesThePaletteBack)
{
    m_store->Config().Write("/CustomColors/Default/3", "#102030");
    m_store->Config().Write("/CustomColors/Default/15", "#A0B0C0");
    wxFrame* frame = MakeFrame();

    wxString title;
    DialogAnswerer answer;
    answer.Press(wxID_CANCEL, [&](wxDialog& dialog) { title = dialog.GetTitle(); });
    const wxColour chosen = GetColourFromUser(frame, wxColour(10, 20, 30), "Choose color", "Default");
    EXPECT_TRUE(answer.Done());
    EXPECT_FALSE(chosen.IsOk());
    EXPECT_EQ(title, "Choose color");
    // The two stored colours survive, and the other fourteen entries, absent before, are written
    // as white even though the dialog was cancelled.
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Stored("Default", i), i == 3 ? "#102030" : i == 15 ? "#A0B0C0" : "#FFFFFF");
    }
}

TEST_F(ColourChooserTest, OkGivesThePresetColourAndANewPaletteIsWritten)
{
    wxFrame* frame = MakeFrame();
    DialogAnswerer answer;
    answer.Press(wxID_OK);
    const wxColour chosen = GetColourFromUser(frame, wxColour(200, 100, 50), wxEmptyString, "Team");
    EXPECT_TRUE(answer.Done());
    ASSERT_TRUE(chosen.IsOk());
    // 200, 100 and 50 are C8, 64 and 32 in hex.
    EXPECT_EQ(chosen.GetAsString(wxC2S_HTML_SYNTAX), "#C86432");
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(Stored("Team", i), "<absent>") << i;
}
