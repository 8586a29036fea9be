#ifndef VX_CHAT_CHANNELCHOOSERDIALOG_H
#define VX_CHAT_CHANNELCHOOSERDIALOG_H

// The non-modal dialog listing the server's channels; the main window keeps one, hidden
// until asked for. Its geometry is kept under "CHANNELCHOOSER".

#include <wx/dialog.h>

class ChannelChooserPanel;

class ChannelChooserDialog : public wxDialog
{
public:
    ChannelChooserDialog(wxWindow* parent, wxWindowID id, const wxString& title, long style);
    // Stores the geometry and saves the settings.
    ~ChannelChooserDialog() override;

    void ClearChannels();
    void AddChannel(const wxString& name, int usercount, const wxString& topic);

    ChannelChooserPanel& GetPanel() { return *m_panel; }

    // Shown for the first time without a remembered place, it opens over its parent.
    bool Show(bool show = true) override;

private:
    ChannelChooserPanel* m_panel;
    bool m_placed = false;
};

#endif
