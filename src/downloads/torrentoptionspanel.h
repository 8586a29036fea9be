#ifndef VX_DOWNLOADS_TORRENTOPTIONSPANEL_H
#define VX_DOWNLOADS_TORRENTOPTIONSPANEL_H

// The "P2P" page of the options: when the download system connects, what transfers do
// while a game runs, and the session's limits, port and connection limit. It keeps no
// values of its own: Restore fills it from the store, Apply writes it back and applies it.

#include <wx/scrolwin.h>

class Ui;
class wxRadioButton;
class wxTextCtrl;

class TorrentOptionsPanel : public wxScrolledWindow
{
public:
    enum {
        ID_MAXUP = 6000,
        ID_MAXDOWN = 6001,
        ID_P2PPORT = 6002,
        ID_MAXCONN = 6003,
        ID_AUTOSTART_RADIO = 6006,
        ID_SUSPEND_RADIO = 6007,
        ID_THROTTLE_UP = 6008,
        ID_THROTTLE_DOWN = 6009
    };

    TorrentOptionsPanel(wxWindow* parent, Ui& ui);

    void OnRestore(wxCommandEvent& event);
    void OnApply(wxCommandEvent& event);
    void SetAutoStartRadio();

private:
    Ui& m_ui;
    wxRadioButton* m_autostart_login = nullptr;
    wxRadioButton* m_autostart_start = nullptr;
    wxRadioButton* m_autostart_manual = nullptr;
    wxRadioButton* m_suspend_pause = nullptr;
    wxRadioButton* m_suspend_throttle = nullptr;
    wxTextCtrl* m_throttled_up = nullptr;
    wxTextCtrl* m_throttled_down = nullptr;
    wxTextCtrl* m_maxup = nullptr;
    wxTextCtrl* m_maxdown = nullptr;
    wxTextCtrl* m_port = nullptr;
    wxTextCtrl* m_maxconn = nullptr;

    wxDECLARE_EVENT_TABLE();
};

#endif
