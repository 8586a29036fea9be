#include "ui/servermessagebox.h"

#include <wx/datetime.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

// What the title bar needs to show the caption whole: its text in the bold face title bars
// use, beside the frame's icon and three buttons with their padding (about one and a half
// lines' height each).
int CaptionWidth(const wxDialog& box)
{
    const wxFont bold = box.GetFont().Bold();
    int width = 0;
    int height = 0;
    box.GetTextExtent(box.GetTitle(), &width, &height, nullptr, nullptr, &bold);
    constexpr int kFrameLines = 6;
    return width + kFrameLines * height;
}

} // namespace

// The caller's flags stay out of the window style: those bits are frame styles of the
// toolkit (0x2000 would open the box maximised).
ServerMessageBox::ServerMessageBox(const wxIcon& icon, wxWindow* parent, const wxString& message,
                                   const wxString& caption, long, const wxPoint& pos)
    : wxDialog(parent, wxID_ANY, caption, pos, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT)
{
    if (icon.IsOk())
        SetIcon(icon);
    m_messages = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxLC_NO_HEADER);
    m_messages->InsertColumn(0, wxEmptyString, wxLIST_FORMAT_LEFT);

    m_main_sizer = new wxBoxSizer(wxVERTICAL);
    m_main_sizer->Add(m_messages, 1, wxEXPAND | wxALL, 10);
    m_main_sizer->Add(0, 10);
    m_main_sizer->Add(CreateButtonSizer(wxOK), 0, wxALIGN_CENTER | wxALL, 10);
    SetSizer(m_main_sizer);

    // Not the derived classes' override: they pass an empty message and stamp their own.
    ServerMessageBox::AppendMessage(message);
    Centre(wxBOTH);
}

void ServerMessageBox::AppendMessage(const wxString& message)
{
    if (message.empty())
        return;
    m_messages->InsertItem(m_messages->GetItemCount(), message);
    m_messages->SetColumnWidth(0, wxLIST_AUTOSIZE);
    SetSize(std::max(m_messages->GetColumnWidth(0) + 25, CaptionWidth(*this)), GetSize().GetHeight());
    Layout();
}

ActNotifBox::ActNotifBox(const wxIcon& icon, wxWindow* parent, const wxString& message, const wxString& caption,
                         long style, const wxPoint& pos)
    : ServerMessageBox(icon, parent, message, caption, style, pos)
{
}

void ActNotifBox::AppendMessage(const wxString& message)
{
    if (message.empty())
        return;
    ServerMessageBox::AppendMessage(wxDateTime::Now().Format("%H:%M: ") + message);
}

MutelistWindow::MutelistWindow(const wxIcon& icon, wxWindow* parent, const wxString& message, const wxString& caption,
                               long style, const wxPoint& pos)
    : ServerMessageBox(icon, parent, message, caption, style, pos)
{
}
