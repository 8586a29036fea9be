// The engine-settings editors opened from the main window's Tools menu.
#include "ui/mainwindow.h"

#include "engine-settings/settings_frame.h"

#include <algorithm>

void MainWindow::OnSettingsEditorMenu(wxCommandEvent& /*event*/)
{
    // The frame replaces the title by its own while it is built.
    settings_frame* frame = new settings_frame(this, wxID_ANY, "Kelvane", wxDefaultPosition, wxDefaultSize);
    m_editor_frames.erase(std::remove_if(m_editor_frames.begin(), m_editor_frames.end(),
                                         [](const wxWeakRef<wxFrame>& open) { return !open; }),
                          m_editor_frames.end());
    m_editor_frames.emplace_back(frame);
    frame->Show();
}

void MainWindow::CloseSettingsEditor()
{
    // A frame the user has closed has destroyed itself; each one still open may hold
    // unsaved engine settings.
    for (const wxWeakRef<wxFrame>& frame : m_editor_frames)
        if (frame)
            static_cast<settings_frame*>(frame.get())->HandleExternalExit();
}
