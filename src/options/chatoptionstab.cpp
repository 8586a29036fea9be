/*
 * Builds a scrolled options page and moves values between its controls and the settings store. The
 * constructor creates the controls, then DoRestore fills them and UpdateTextSample draws the
 * sample; the same pair runs again on Restore. A colour or font choice changes only the button or
 * m_chat_font and redraws the sample, so the page itself holds the pending choices until OnApply
 * writes them out. The sample is drawn from the buttons and m_chat_font, not from the store, which
 * is why it shows choices not yet applied.
 */
#include "options/chatoptionstab.h"

#include "core/settings.h"
#include "ui/auimanagercontainer.h"
#include "ui/mainwindow.h"
#include "ui/ui.h"
#include "ui/uiutils.h"
#include "widgets/colorbutton.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// All eleven colour buttons share one handler, which finds the clicked button from the event
// itself. A new colour row needs its own line here, or its button will not open the colour dialog.
wxBEGIN_EVENT_TABLE(ChatOptionsTab, wxScrolledWindow)
    EVT_BUTTON(ChatOptionsTab::ID_SELFONT, ChatOptionsTab::OnSelectFont)
    EVT_CHECKBOX(ChatOptionsTab::ID_SYSCOLS, ChatOptionsTab::OnUseSystemColors)
    EVT_BUTTON(ChatOptionsTab::ID_NORMAL, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_BG, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_ACTION, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_HIGHLIGHT, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_JOINLEAVE, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_NOTIFICATION, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_MYMESS, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_SERVER, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_CLIENT, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_ERROR, ChatOptionsTab::OnColorButton)
    EVT_BUTTON(ChatOptionsTab::ID_TIMESTAMP, ChatOptionsTab::OnColorButton)
wxEND_EVENT_TABLE()

namespace {

// One colour row: the button and its label beside it.
ColorButton* AddColourRow(wxWindow* parent, wxSizer& column, int id, const wxString& label)
{
    // At its natural size: GTK's button padding leaves a 20 x 20 button no room for its
    // 16 x 16 face, which would show no colour at all.
    auto* button = new ColorButton(parent, id, wxBitmap());
    // The button has proportion 0 and the label 1, so extra width goes to the label and the
    // buttons stay aligned at the left of their column.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(button, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    row->Add(new wxStaticText(parent, wxID_ANY, label), 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    column.Add(row, 0, wxEXPAND);
    return button;
}

} // namespace

// Controls are created from the top of the page down, each with its static box or panel as parent,
// and the values are loaded only at the end, when every pointer DoRestore uses is set.
ChatOptionsTab::ChatOptionsTab(wxWindow* parent, Ui& ui)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL), m_ui(ui)
{
    wxLogVerbose("ChatOptionsTab::ChatOptionsTab (  )");
    RegisterPane(this, "chatoptionstab");

    auto* main_sizer = new wxBoxSizer(wxVERTICAL);

    // Colours and font.
    auto* style_sizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Colors and font"));
    m_use_sys_colors = new wxCheckBox(style_sizer->GetStaticBox(), ID_SYSCOLS, _("Use system colors"));
    style_sizer->Add(m_use_sys_colors, 0, wxALL, 5);

    // The colour rows and the sample share this panel, which stands inside the static box and gets
    // its own sizer. The two button columns together take one half of the width, the sample the
    // other.
    auto* custom_colors = new wxPanel(style_sizer->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    custom_colors->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU));
    auto* colors_sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* column1 = new wxBoxSizer(wxVERTICAL);
    auto* column2 = new wxBoxSizer(wxVERTICAL);
    m_normal_color = AddColourRow(custom_colors, *column1, ID_NORMAL, _("Normal"));
    m_bg_color = AddColourRow(custom_colors, *column1, ID_BG, _("Background"));
    m_action_color = AddColourRow(custom_colors, *column1, ID_ACTION, _("Action"));
    m_highlight_color = AddColourRow(custom_colors, *column1, ID_HIGHLIGHT, _("Highlight"));
    m_joinleave_color = AddColourRow(custom_colors, *column1, ID_JOINLEAVE, _("Join/Leave"));
    m_my_color = AddColourRow(custom_colors, *column1, ID_MYMESS, _("My messages"));
    m_server_color = AddColourRow(custom_colors, *column2, ID_SERVER, _("Server"));
    m_client_color = AddColourRow(custom_colors, *column2, ID_CLIENT, _("Client"));
    m_error_color = AddColourRow(custom_colors, *column2, ID_ERROR, _("Error"));
    m_ts_color = AddColourRow(custom_colors, *column2, ID_TIMESTAMP, _("Timestamp"));
    m_note_color = AddColourRow(custom_colors, *column2, ID_NOTIFICATION, _("Notification"));
    columns->Add(column1, 1, wxEXPAND);
    columns->Add(column2, 1, wxEXPAND);
    colors_sizer->Add(columns, 1, wxEXPAND);
    // Read-only stops typing, while AppendText from the code still works. wxTE_RICH is needed on
    // Windows, where a plain multi-line control cannot show text in several colours.
    m_test_text = new wxTextCtrl(custom_colors, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH);
    colors_sizer->Add(m_test_text, 1, wxALL | wxEXPAND, 5);
    custom_colors->SetSizer(colors_sizer);
    style_sizer->Add(custom_colors, 1, wxEXPAND);

    auto* font_sizer = new wxBoxSizer(wxHORIZONTAL);
    font_sizer->Add(new wxStaticText(style_sizer->GetStaticBox(), wxID_ANY, _("Font:")), 0,
                    wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Created empty; DoRestore and OnSelectFont put the face name in.
    m_fontname = new wxStaticText(style_sizer->GetStaticBox(), wxID_ANY, wxEmptyString);
    font_sizer->Add(m_fontname, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_select_font = new wxButton(style_sizer->GetStaticBox(), ID_SELFONT, _("Select..."), wxDefaultPosition,
                                 wxDefaultSize, wxBU_EXACTFIT);
    font_sizer->Add(m_select_font, 0, wxALL, 5);
    style_sizer->Add(font_sizer, 0, wxEXPAND);
    main_sizer->Add(style_sizer, 0, wxEXPAND | wxALL, 5);

    // Behaviour.
    auto* behavior_sizer = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Behavior"));
    m_smart_scroll = new wxCheckBox(behavior_sizer->GetStaticBox(), ID_SYSCOLS, _("Use smart scrolling"));
    behavior_sizer->Add(m_smart_scroll, 0, wxALL, 5);
    m_play_sounds = new wxCheckBox(behavior_sizer->GetStaticBox(), ID_PLAY_SOUNDS, _("Play notification sounds"));
    behavior_sizer->Add(m_play_sounds, 0, wxALL, 5);
    main_sizer->Add(behavior_sizer, 0, wxEXPAND | wxALL, 5);

    // Chat logs and highlight words. The log switch belongs to the page, not to its box,
    // so that it stays usable while the box is greyed in portable mode.
    auto* bottom_sizer = new wxBoxSizer(wxHORIZONTAL);
    // Created apart from its sizer so that the pointer can be kept: the constructor greys the box
    // with it, and GetChatLogBox hands it out.
    m_chatlog_box = new wxStaticBox(this, wxID_ANY, _("Chat logs"));
    auto* chatlog_sizer = new wxStaticBoxSizer(m_chatlog_box, wxVERTICAL);
    m_save_logs = new wxCheckBox(this, wxID_ANY, _("Save chat logs"));
    chatlog_sizer->Add(m_save_logs, 0, wxALL, 5);
    bottom_sizer->Add(chatlog_sizer, 1, wxEXPAND | wxALL, 5);

    auto* words_sizer = new wxStaticBoxSizer(wxVERTICAL, this, _("Highlight words"));
    words_sizer->Add(new wxStaticText(words_sizer->GetStaticBox(), wxID_ANY, _("Words to highlight in chat:")), 0,
                     wxALL, 5);
    words_sizer->AddStretchSpacer();
    // One line of text holding the whole list; it is loaded and stored as typed, and nothing on
    // this page splits it.
    m_highlight_words = new wxTextCtrl(words_sizer->GetStaticBox(), ID_HIWORDS);
    m_highlight_words->SetToolTip(TooltipIfEnabled(_("enter a ; seperated list")));
    words_sizer->Add(m_highlight_words, 0, wxALL | wxEXPAND, 5);
    m_highlight_req = new wxCheckBox(words_sizer->GetStaticBox(), ID_REQ_ATTENTION,
                                     _("Additionally play sound/flash titlebar "));
    words_sizer->Add(m_highlight_req, 0, wxALL | wxEXPAND, 5);
    bottom_sizer->Add(words_sizer, 1, wxEXPAND | wxALL, 5);
    main_sizer->Add(bottom_sizer, 0, wxEXPAND);

    main_sizer->AddStretchSpacer();
    SetSizer(main_sizer);
    // A scrolled window shows no scrollbars while its scroll rate is zero. With a rate set, the
    // sizer's minimum size decides when the page has to scroll, here in steps of 3 pixels.
    SetScrollRate(3, 3);
    Layout();

    m_use_sys_colors->Disable();
    if (settings().IsPortableMode())
        m_chatlog_box->Disable();

    // The order matters: the sample is drawn from the button colours and m_chat_font, which are
    // unset until DoRestore has run.
    DoRestore();
    UpdateTextSample();
}

// The controls belong to this window or to windows inside it, and the toolkit destroys them along
// with it, so there is nothing to delete by hand.
ChatOptionsTab::~ChatOptionsTab() = default;

// Overwrites the controls with the stored values, so choices not yet applied are lost. It leaves
// the sample as it was; callers follow it with UpdateTextSample. A setting added here needs its
// counterpart in OnApply.
void ChatOptionsTab::DoRestore()
{
    Settings& store = settings();
    m_normal_color->SetColor(store.GetChatColourNormal());
    m_bg_color->SetColor(store.GetChatColourBackground());
    m_action_color->SetColor(store.GetChatColourAction());
    m_highlight_color->SetColor(store.GetChatColourHighlight());
    m_joinleave_color->SetColor(store.GetChatColourJoinPart());
    m_note_color->SetColor(store.GetChatColourNotification());
    m_my_color->SetColor(store.GetChatColourMine());
    m_server_color->SetColor(store.GetChatColourServer());
    m_client_color->SetColor(store.GetChatColourClient());
    m_error_color->SetColor(store.GetChatColourError());
    m_ts_color->SetColor(store.GetChatColourTime());

    // The whole font is kept in the member because the label shows only its face name; size,
    // weight and style could not be read back from the label.
    m_chat_font = store.GetChatFont();
    m_fontname->SetLabel(m_chat_font.GetFaceName());

    m_save_logs->SetValue(store.GetChatLogEnable());
    m_smart_scroll->SetValue(store.GetSmartScrollEnabled());
    m_highlight_words->SetValue(store.GetHighlightedWords());
    m_highlight_req->SetValue(store.GetReqAttOnHighlight());
    m_play_sounds->SetValue(store.GetChatPMSound());
}

// The counterpart of DoRestore: each value loaded there is written back here, changed or not.
// Colours come from the buttons and the font from m_chat_font, so a colour picked in the dialog
// reaches the store only through this method.
void ChatOptionsTab::OnApply(wxCommandEvent& /*event*/)
{
    Settings& store = settings();
    store.SetChatColourNormal(m_normal_color->GetColor());
    store.SetChatColourBackground(m_bg_color->GetColor());
    store.SetChatColourAction(m_action_color->GetColor());
    store.SetChatColourHighlight(m_highlight_color->GetColor());
    store.SetChatColourJoinPart(m_joinleave_color->GetColor());
    store.SetChatColourNotification(m_note_color->GetColor());
    store.SetChatColourMine(m_my_color->GetColor());
    store.SetChatColourServer(m_server_color->GetColor());
    store.SetChatColourClient(m_client_color->GetColor());
    store.SetChatColourError(m_error_color->GetColor());
    store.SetChatColourTime(m_ts_color->GetColor());

    store.SetChatFont(m_chat_font);
    store.SetHighlightedWords(m_highlight_words->GetValue());
    store.SetReqAttOnHighlight(m_highlight_req->IsChecked());
    store.SetChatLogEnable(m_save_logs->IsChecked());
    store.SetSmartScrollEnabled(m_smart_scroll->IsChecked());
    store.SetChatPMSound(m_play_sounds->IsChecked());
}

// Drops the pending choices, then redraws, since DoRestore alone would leave the sample in the
// discarded colours.
void ChatOptionsTab::OnRestore(wxCommandEvent& /*event*/)
{
    DoRestore();
    UpdateTextSample();
}

// Rebuilds the sample from nothing on each call, because a change of one colour can touch several
// pieces and a change of background or font touches them all.
void ChatOptionsTab::UpdateTextSample()
{
    const wxColour background = m_bg_color->GetColor();
    m_test_text->Clear();
    m_test_text->SetFont(m_chat_font);
    // This colours the area without text. The same background goes into the style of each piece
    // below, so that the text does not stand on a different colour from the rest of the control.
    m_test_text->SetBackgroundColour(background);

    // Points to the button rather than holding a colour, so the loop asks for the colour at the
    // moment it writes the piece.
    struct Piece
    {
        const ColorButton* colour;
        const char* text;
    };
    // Between them the pieces use each of the ten text colours; the eleventh colour is the
    // background. Time stamps are pieces of their own because their colour differs from the text
    // after them. A line ends where a text carries a newline, and the last has none, so no empty
    // line follows.
    const Piece pieces[] = {
        {m_ts_color, "[19:35]"},
        {m_server_color, " ** Server ** Connected to Server.\n"},
        {m_ts_color, "[22:30]"},
        {m_normal_color, " <Dude> hi everyone\n"},
        {m_ts_color, "[22:30]"},
        {m_joinleave_color, " ** Dude2 joined the channel.\n"},
        {m_ts_color, "[22:31]"},
        {m_action_color, " * Dude2 thinks his colors looks nice\n"},
        {m_ts_color, "[22:33]"},
        {m_note_color, "<Dude> Dude2: orl?\n"},
        {m_ts_color, "[22:33]"},
        {m_my_color, " <Dude2> Yeah, but could be better, should tweak them some more...\n"},
        {m_ts_color, "[22:33]"},
        {m_highlight_color, " <Dude> bla bla bla Highlighted word bla bla.\n"},
        {m_ts_color, "[22:33]"},
        {m_error_color, " !! Error error.\n"},
        {m_ts_color, "[22:33]"},
        {m_client_color, " ** Client message."},
    };
    for (const Piece& piece : pieces) {
        // The default style applies only to text added after it is set, so it has to be set before
        // each AppendText. Setting it once would give the whole sample one colour.
        m_test_text->SetDefaultStyle(wxTextAttr(piece.colour->GetColor(), background, m_chat_font));
        m_test_text->AppendText(piece.text);
    }
}

// Opens the colour choice with the button's present colour. An invalid result means that nothing
// was chosen, and the button keeps its colour; the sample is redrawn either way.
void ChatOptionsTab::HandleColorButton(ColorButton& button)
{
    const wxColour chosen = GetColourFromUser(this, button.GetColor(), _("Choose color"), "Default");
    if (chosen.IsOk())
        button.SetColor(chosen);
    UpdateTextSample();
}

// The cast finds which button was clicked without a switch over the ids; an event from any other
// kind of object gives null and is ignored.
void ChatOptionsTab::OnColorButton(wxCommandEvent& event)
{
    if (auto* button = dynamic_cast<ColorButton*>(event.GetEventObject()))
        HandleColorButton(*button);
}

// Starts the dialog from the pending font, not the stored one, so a second visit continues from
// the first choice. Cancelling returns before anything is changed.
void ChatOptionsTab::OnSelectFont(wxCommandEvent& /*event*/)
{
    wxFontData data;
    data.SetInitialFont(m_chat_font);
    wxFontDialog dialog(&m_ui.mw(), data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    m_chat_font = dialog.GetFontData().GetChosenFont();
    m_fontname->SetLabel(m_chat_font.GetFaceName());
    // The new face name may be wider or narrower than the old one, so the page is laid out again
    // to give the label its room.
    Layout();
    UpdateTextSample();
}

void ChatOptionsTab::OnUseSystemColors(wxCommandEvent& /*event*/) {}
