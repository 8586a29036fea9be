// The chat options page: colours with their sample, the font, the switches and words.
#include "options/gui/optionspagetest.h"

#include "core/settings.h"
#include "options/chatoptionstab.h"
#include "options/mainoptionstab.h"
#include "support/dialoganswerer.h"
#include "support/screenshot.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "widgets/colorbutton.h"

#include <wx/aui/auibook.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

namespace {

// Ties a colour button's id to its key below /Chat/Colour/ and to the colour it shows when the
// store has no value for that key.
struct ColourKind
{
    int id;
    const char* key;
    const char* fallback;
};

const ColourKind kColours[] = {
    {ChatOptionsTab::ID_NORMAL, "Normal", "#000000"},         {ChatOptionsTab::ID_BG, "Background", "#FFFFFF"},
    {ChatOptionsTab::ID_ACTION, "Action", "#E600FF"},         {ChatOptionsTab::ID_HIGHLIGHT, "Highlight", "#FF0000"},
    {ChatOptionsTab::ID_JOINLEAVE, "JoinPart", "#42CC42"},    {ChatOptionsTab::ID_NOTIFICATION, "Notification", "#FF2828"},
    {ChatOptionsTab::ID_MYMESS, "Mine", "#8A8A8A"},           {ChatOptionsTab::ID_SERVER, "Server", "#005080"},
    {ChatOptionsTab::ID_CLIENT, "Client", "#14C819"},         {ChatOptionsTab::ID_ERROR, "Error", "#800000"},
    {ChatOptionsTab::ID_TIMESTAMP, "Time", "#64648C"},
};

// Compared character for character with the page's sample, and also used to work out text
// positions, so its uneven spacing matters: "[22:33]<Dude>" has no space.
const char kSample[] = "[19:35] ** Server ** Connected to Server.\n"
                       "[22:30] <Dude> hi everyone\n"
                       "[22:30] ** Dude2 joined the channel.\n"
                       "[22:31] * Dude2 thinks his colors looks nice\n"
                       "[22:33]<Dude> Dude2: orl?\n"
                       "[22:33] <Dude2> Yeah, but could be better, should tweak them some more...\n"
                       "[22:33] <Dude> bla bla bla Highlighted word bla bla.\n"
                       "[22:33] !! Error error.\n"
                       "[22:33] ** Client message.";

// Picks the colour in the toolkit's native chooser, as a user does.
void PickColour(wxDialog& dialog, const GdkRGBA& colour)
{
    GtkWidget* native = dialog.GetHandle();
    // The native dialog can be one of two GTK kinds with separate calls for setting the colour.
    // This branch handles the chooser interface, the code below the older selection dialog.
    if (GTK_IS_COLOR_CHOOSER(native)) {
        // With the editor open the chooser answers the editor's colour.
        g_object_set(native, "show-editor", FALSE, nullptr);
        gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(native), &colour);
        return;
    }
    // The colour selection calls are deprecated in GTK 3; the macros silence the warnings for
    // these lines alone.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    ASSERT_TRUE(GTK_IS_COLOR_SELECTION_DIALOG(native)) << G_OBJECT_TYPE_NAME(native);
    GtkWidget* selection = gtk_color_selection_dialog_get_color_selection(GTK_COLOR_SELECTION_DIALOG(native));
    gtk_color_selection_set_current_rgba(GTK_COLOR_SELECTION(selection), &colour);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

class ChatOptionsTabTest : public OptionsPageTest
{
protected:
    // Deleting the groups changes just the store; the page keeps its old values until OnRestore
    // reads them again. That order gives each test a page showing the defaults, whatever an
    // earlier test applied.
    void SetUp() override
    {
        OptionsPageTest::SetUp();
        Settings& store = settings();
        store.DeleteGroupAt("/Chat");
        store.DeleteGroupAt("/ChatLog");
        ShowPage(MainOptionsTab::PAGE_CHAT);
        wxCommandEvent restore;
        Page().OnRestore(restore);
    }

    static ChatOptionsTab& Page() { return Options().GetChatPage(); }
    static ColorButton& Button(int id) { return *Child<ColorButton>(Page(), id); }
    static wxCheckBox& Check(const wxString& label)
    {
        wxCheckBox* box = Labelled<wxCheckBox>(Page(), label);
        EXPECT_NE(box, nullptr) << label;
        return *box;
    }
    // Gives colours as "#RRGGBB" text, so they compare directly with the table and a failure
    // prints readable values.
    static wxString Html(const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX); }
    // The text colour of the sample at a position.
    static wxString SampleColourAt(long position)
    {
        wxTextAttr style;
        EXPECT_TRUE(Page().GetSample().GetStyle(position, style));
        return Html(style.GetTextColour());
    }
};

} // namespace

TEST_F(ChatOptionsTabTest, AnEmptyStoreShowsTheDefaults)
{
    SaveScreenshot(&Page(), "options-chat");
    for (const ColourKind& kind : kColours) {
        ASSERT_NE(Child<ColorButton>(Page(), kind.id), nullptr) << kind.key;
        EXPECT_EQ(Html(Button(kind.id).GetColor()), kind.fallback) << kind.key;
        // The face is shown whole.
        EXPECT_GE(Button(kind.id).GetSize().x, 20) << kind.key;
        EXPECT_TRUE(Button(kind.id).GetBitmapLabel().IsOk()) << kind.key;
    }
    // The face behind the default family depends on the machine, so the expected label is taken
    // from a font made here instead of a fixed name.
    const wxFont standard(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    EXPECT_EQ(Page().GetChatFont().GetPointSize(), 8);
    EXPECT_NE(Labelled<wxStaticText>(Page(), standard.GetFaceName()), nullptr) << standard.GetFaceName();
    EXPECT_TRUE(Check("Use smart scrolling").GetValue());
    EXPECT_TRUE(Check("Play notification sounds").GetValue());
    EXPECT_FALSE(Check("Save chat logs").GetValue());
    // Found by id, unlike the boxes above, which are found by their exact label.
    EXPECT_FALSE(Child<wxCheckBox>(Page(), ChatOptionsTab::ID_REQ_ATTENTION)->GetValue());
    EXPECT_FALSE(Check("Use system colors").IsEnabled());
    EXPECT_FALSE(Check("Use system colors").GetValue());
    EXPECT_EQ(Child<wxTextCtrl>(Page(), ChatOptionsTab::ID_HIWORDS)->GetValue(), "");
    EXPECT_EQ(Child<wxTextCtrl>(Page(), ChatOptionsTab::ID_HIWORDS)->GetToolTipText(), "enter a ; seperated list");
}

TEST_F(ChatOptionsTabTest, ApplyWritesEveryColourInCssFormAndTheOtherKeys)
{
    Child<wxTextCtrl>(Page(), ChatOptionsTab::ID_HIWORDS)->SetValue("storm;calm");
    Child<wxCheckBox>(Page(), ChatOptionsTab::ID_REQ_ATTENTION)->SetValue(true);
    // The handler is called directly with an empty event, so this applies the chat page alone and
    // not the whole options tab.
    wxCommandEvent apply;
    Page().OnApply(apply);
    Settings& store = settings();
    for (const ColourKind& kind : kColours) {
        // The store holds another notation than the table: "#E600FF" has to come back as "rgb(230,
        // 0, 255)".
        const wxColour colour(kind.fallback);
        EXPECT_EQ(store.ReadStringNoDefault(wxString("/Chat/Colour/") + kind.key, "<none>"),
                  wxString::Format("rgb(%d, %d, %d)", colour.Red(), colour.Green(), colour.Blue()))
            << kind.key;
    }
    EXPECT_EQ(store.ReadStringNoDefault("/Chat/HighlightedWords", "<none>"), "storm;calm");
    EXPECT_EQ(store.ReadStringNoDefault("/Chat/ReqAttOnHighlight", "<none>"), "1");
    EXPECT_EQ(store.ReadStringNoDefault("/ChatLog/chatlog_enable", "<none>"), "0");
    EXPECT_EQ(store.ReadStringNoDefault("/Chat/SmartScrollEnabled", "<none>"), "1");
    EXPECT_EQ(store.ReadStringNoDefault("/Chat/PMSound", "<none>"), "1");
    EXPECT_EQ(store.ReadStringNoDefault("/Chat/Font", "<none>"), Page().GetChatFont().GetNativeFontInfoDesc());
}

TEST_F(ChatOptionsTabTest, AChosenColourIsShownButStoredOnlyOnApplyAndRestorePutsItBack)
{
    ColorButton& server = Button(ChatOptionsTab::ID_SERVER);
    // The time stamp and its space take 8 characters, so position 8 is the first character of "**
    // Server **", which has the server colour.
    const long server_text = wxString("[19:35] ").length();
    wxString title;
    DialogAnswerer answer;
    // Queued before the button is pressed, because the press is what opens the dialog. The
    // callback sets the colour while the dialog is open, so that OK then returns it.
    answer.Press(wxID_OK, [&](wxDialog& dialog) {
        title = dialog.GetTitle();
        PickColour(dialog, {0.0, 1.0, 0.0, 1.0});
        SaveScreenshot(&dialog, "options-chat-colour");
    });
    ASSERT_TRUE(PressButton(&Page(), ChatOptionsTab::ID_SERVER));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(title, "Choose color");
    EXPECT_EQ(Html(server.GetColor()), "#00FF00");
    EXPECT_EQ(SampleColourAt(server_text), "#00FF00");
    // The button and the sample already show green, while the store still answers the default:
    // choosing a colour does not write it.
    EXPECT_EQ(Html(settings().GetChatColourServer()), "#005080");

    // Cancelled: the button keeps its colour, the sample is made again.
    Page().GetSample().SetValue("scribbled");
    DialogAnswerer cancel;
    cancel.Press(wxID_CANCEL);
    ASSERT_TRUE(PressButton(&Page(), ChatOptionsTab::ID_SERVER));
    EXPECT_TRUE(cancel.Done());
    EXPECT_EQ(Html(server.GetColor()), "#00FF00");
    // The text scribbled in before the dialog opened is gone, which shows that the sample is
    // rebuilt even when the choice is cancelled.
    EXPECT_EQ(Page().GetSample().GetValue(), kSample);

    // Green was never applied, so restoring reads the default server colour again for both the
    // button and the sample.
    PressRestore();
    EXPECT_EQ(Html(server.GetColor()), "#005080");
    EXPECT_EQ(SampleColourAt(server_text), "#005080");
}

TEST_F(ChatOptionsTabTest, TheSampleHoldsItsPiecesInTheirColours)
{
    EXPECT_EQ(Page().GetSample().GetValue(), kSample);
    const wxString text = kSample;
    // One run for each text colour of the table above; the background is left out because it
    // colours no text.
    const struct
    {
        const char* piece;
        const char* colour;
    } runs[] = {
        {"[19:35]", "#64648C"},    {"Connected", "#005080"}, {"hi everyone", "#000000"},
        {"joined", "#42CC42"},     {"thinks", "#E600FF"},    {"orl?", "#FF2828"},
        {"Yeah", "#8A8A8A"},       {"Highlighted", "#FF0000"}, {"Error error", "#800000"},
        {"Client message", "#14C819"},
    };
    for (const auto& run : runs) {
        // Find returns the first match, so a piece must not occur earlier in the sample under
        // another colour.
        const int at = text.Find(run.piece);
        ASSERT_NE(at, wxNOT_FOUND) << run.piece;
        // One past the start lies inside the piece and not on the border with the run before it.
        // "Connected" starts at 21, so position 22 is asked.
        EXPECT_EQ(SampleColourAt(at + 1), run.colour) << run.piece;
    }
}

TEST_F(ChatOptionsTabTest, AFontChosenInTheChooserIsShownAndStoredOnApply)
{
    // Filled in by the callback while the dialog exists, to check afterwards that the main window
    // and not the page is its parent.
    wxWindow* parent = nullptr;
    DialogAnswerer answer;
    answer.Press(wxID_OK, [&](wxDialog& dialog) {
        parent = dialog.GetParent();
        // Takes a Pango description, here the family Serif in bold at 14 points; the size is what
        // the checks below look for.
        gtk_font_chooser_set_font(GTK_FONT_CHOOSER(dialog.GetHandle()), "Serif Bold 14");
    });
    ASSERT_TRUE(PressButton(&Page(), ChatOptionsTab::ID_SELFONT));
    EXPECT_TRUE(answer.Done());
    EXPECT_EQ(parent, static_cast<wxWindow*>(&ui().mw()));
    EXPECT_EQ(Page().GetChatFont().GetPointSize(), 14);
    EXPECT_NE(Labelled<wxStaticText>(Page(), Page().GetChatFont().GetFaceName()), nullptr);
    wxTextAttr style;
    ASSERT_TRUE(Page().GetSample().GetStyle(2, style));
    EXPECT_EQ(style.GetFontSize(), 14);
    // SetUp deleted the /Chat group and nothing has been applied since, so the key is still
    // missing although the page and the sample show the new font.
    EXPECT_EQ(settings().ReadStringNoDefault("/Chat/Font", ""), "");
    wxCommandEvent apply;
    Page().OnApply(apply);
    EXPECT_EQ(settings().GetChatFont().GetPointSize(), 14);
}

TEST_F(ChatOptionsTabTest, AWindowsFontDescriptionFallsBackToTheDefault)
{
    // On GTK the native form is a Pango description such as "Serif Bold 14". This semicolon list
    // does not give a usable font, and the page has to show its 8 point default instead.
    settings().WriteString("/Chat/Font", "0;-11;0;0;0;400;0;0;0;0;0;0;0;0;Tahoma");
    PressRestore();
    EXPECT_EQ(Page().GetChatFont().GetPointSize(), 8);
    EXPECT_EQ(Page().GetChatFont().GetFaceName(), wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                                          wxFONTWEIGHT_NORMAL).GetFaceName());
}

TEST_F(ChatOptionsTabTest, PortableModeGreysTheLogBoxButLeavesItsSwitchUsable)
{
    // Set before the page is built, so that the new page is made in portable mode; the page from
    // the main window already existed. The base TearDown switches the mode off again.
    settings().SetPortableMode(true);
    auto* page = new ChatOptionsTab(&Options().GetNotebook(), ui());
    // The notebook takes the page over and TearDown deletes it through the notebook, so the test
    // must not delete it.
    AddScratchPage(page, "portable");
    SaveScreenshot(page, "options-chat-portable");
    EXPECT_FALSE(page->GetChatLogBox().IsEnabled());
    auto* logs = Labelled<wxCheckBox>(*page, "Save chat logs");
    ASSERT_NE(logs, nullptr);
    // IsEnabled also asks the parent windows, so this holds only while the check box is not a
    // child of the greyed box.
    EXPECT_TRUE(logs->IsEnabled());
    logs->SetValue(true);
    wxCommandEvent apply;
    page->OnApply(apply);
    EXPECT_TRUE(settings().GetChatLogEnable());
}

TEST_F(ChatOptionsTabTest, WithTooltipsOffTheWordsFieldHasNone)
{
    // As with portable mode, the setting comes before the new page, whose words field then gets no
    // tooltip. TearDown turns tooltips on again.
    settings().SetShowTooltips(false);
    auto* page = new ChatOptionsTab(&Options().GetNotebook(), ui());
    AddScratchPage(page, "no tooltips");
    EXPECT_EQ(Child<wxTextCtrl>(*page, ChatOptionsTab::ID_HIWORDS)->GetToolTipText(), "");
}
