#ifndef VX_OPTIONS_CHATOPTIONSTAB_H
#define VX_OPTIONS_CHATOPTIONSTAB_H

// The "Chat" options page: the eleven chat colours and the font with a live sample, smart
// scrolling, notification sounds, chat logs and the highlight words. It edits its own
// controls only: Apply writes them to the store, Restore reads them back. The chat views
// read the store whenever they output a line.

#include <wx/font.h>
#include <wx/scrolwin.h>

class ColorButton;
class Ui;
class wxButton;
class wxCheckBox;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

class ChatOptionsTab : public wxScrolledWindow
{
public:
    enum {
        ID_SELFONT = 1000,
        // Both "Use system colors" and "Use smart scrolling".
        ID_SYSCOLS = 1001,
        ID_NORMAL = 1002,
        ID_BG = 1003,
        ID_ACTION = 1004,
        ID_HIGHLIGHT = 1005,
        ID_JOINLEAVE = 1006,
        ID_NOTIFICATION = 1007,
        ID_MYMESS = 1008,
        ID_SERVER = 1009,
        ID_CLIENT = 1010,
        ID_ERROR = 1011,
        ID_TIMESTAMP = 1012,
        ID_HIWORDS = 1013,
        ID_PLAY_SOUNDS = 1014,
        ID_REQ_ATTENTION = 1015,
    };

    ChatOptionsTab(wxWindow* parent, Ui& ui);
    ~ChatOptionsTab() override;

    void OnApply(wxCommandEvent& event);
    void OnRestore(wxCommandEvent& event);
    void DoRestore();
    void UpdateTextSample();

    void HandleColorButton(ColorButton& button);
    void OnSelectFont(wxCommandEvent& event);
    void OnUseSystemColors(wxCommandEvent& event);

    const wxFont& GetChatFont() const { return m_chat_font; }
    wxTextCtrl& GetSample() { return *m_test_text; }
    wxStaticBox& GetChatLogBox() { return *m_chatlog_box; }

private:
    void OnColorButton(wxCommandEvent& event);

    wxCheckBox* m_use_sys_colors = nullptr;
    ColorButton* m_normal_color = nullptr;
    ColorButton* m_bg_color = nullptr;
    ColorButton* m_action_color = nullptr;
    ColorButton* m_highlight_color = nullptr;
    ColorButton* m_joinleave_color = nullptr;
    ColorButton* m_note_color = nullptr;
    ColorButton* m_my_color = nullptr;
    ColorButton* m_server_color = nullptr;
    ColorButton* m_client_color = nullptr;
    ColorButton* m_error_color = nullptr;
    ColorButton* m_ts_color = nullptr;
    wxTextCtrl* m_test_text = nullptr;
    wxStaticText* m_fontname = nullptr;
    wxButton* m_select_font = nullptr;
    wxCheckBox* m_smart_scroll = nullptr;
    wxCheckBox* m_play_sounds = nullptr;
    wxStaticBox* m_chatlog_box = nullptr;
    wxCheckBox* m_save_logs = nullptr;
    wxTextCtrl* m_highlight_words = nullptr;
    wxCheckBox* m_highlight_req = nullptr;
    wxFont m_chat_font;
    Ui& m_ui;

    wxDECLARE_EVENT_TABLE();
};

#endif
