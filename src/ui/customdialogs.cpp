#include "ui/customdialogs.h"

#include "ui/custommessagebox.h"
#include "ui/programicons.h"
#include "ui/servermessagebox.h"

#include <wx/choicdlg.h>
#include <wx/weakref.h>

namespace {

// Weak references: a slot empties itself when its window is destroyed, by the toolkit
// with its parent or by the box itself once closed.
wxWeakRef<wxWindow> g_lobby_parent;
wxWeakRef<wxWindow> g_editor_parent;
wxWeakRef<CustomMessageBox> g_last_nonmodal_box;
wxWeakRef<ServerMessageBox> g_server_box;
wxWeakRef<ServerMessageBox> g_activity_box;
wxWeakRef<ServerMessageBox> g_mutelist_window;

wxWindow* BoxKindParent(int kind)
{
    switch (kind) {
    case BOX_KIND_LOBBY:
        return g_lobby_parent;
    case BOX_KIND_EDITOR:
        return g_editor_parent;
    default:
        return nullptr;
    }
}

// A closed non-modal box is never shown again, so it goes at once instead of piling up
// hidden until its parent goes.
void DestroyWhenClosed(wxDialog* box)
{
    box->Bind(wxEVT_SHOW, [box](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() && !box->IsBeingDeleted())
            box->Destroy();
    });
}

void ShowNonModal(wxDialog* box)
{
    DestroyWhenClosed(box);
    box->Show(true);
}

bool IsOpen(wxWindow* box)
{
    return box != nullptr && box->IsShown() && !box->IsBeingDeleted();
}

// The box in the slot takes the message while it is open; otherwise a new box does, its
// row added through the override so that the activity box stamps it.
template <typename Box>
void ShowRowBox(wxWeakRef<ServerMessageBox>& slot, int kind, const wxString& message, const wxString& caption,
                long style, int x, int y)
{
    if (IsOpen(slot)) {
        slot->AppendMessage(message);
        return;
    }
    ServerMessageBox* box =
        new Box(BoxKindIcon(kind), BoxKindParent(kind), wxEmptyString, caption, style, wxPoint(x, y));
    box->AppendMessage(message);
    box->Centre(wxBOTH); // the first row sets its width
    slot = box;
    ShowNonModal(box);
}

void CloseSlot(wxWindow* box)
{
    if (!box)
        return;
    box->Hide();
    box->Destroy();
}

} // namespace

int ShowCustomMessageBox(int kind, const wxString& message, const wxString& caption, long style, int x, int y)
{
    CustomMessageBox box(BoxKindIcon(kind), BoxKindParent(kind), message, caption, style, wxPoint(x, y));
    switch (box.ShowModal()) {
    case wxID_OK:
        return wxOK;
    case wxID_CANCEL:
        return wxCANCEL;
    case wxID_YES:
        return wxYES;
    case wxID_NO:
        return wxNO;
    default:
        return -1;
    }
}

void ShowCustomMessageBoxNoModal(int kind, const wxString& message, const wxString& caption, long style, int x, int y)
{
    CustomMessageBox* box =
        new CustomMessageBox(BoxKindIcon(kind), BoxKindParent(kind), message, caption, style, wxPoint(x, y));
    g_last_nonmodal_box = box;
    ShowNonModal(box);
}

void ShowServerMessageBox(int kind, const wxString& message, const wxString& caption, long style, int x, int y)
{
    ShowRowBox<ServerMessageBox>(g_server_box, kind, message, caption, style, x, y);
}

void ShowActNotifBox(int kind, const wxString& message, const wxString& caption, long style, int x, int y)
{
    ShowRowBox<ActNotifBox>(g_activity_box, kind, message, caption, style, x, y);
}

void ShowMutelistWindow(const wxString& message, const wxString& caption, long style, int x, int y)
{
    ShowRowBox<MutelistWindow>(g_mutelist_window, BOX_KIND_LOBBY, message, caption, style, x, y);
}

void CloseGlobalMessageBoxes()
{
    CloseSlot(g_last_nonmodal_box);
    g_last_nonmodal_box = nullptr;
    CloseSlot(g_server_box);
    g_server_box = nullptr;
    CloseSlot(g_activity_box);
    g_activity_box = nullptr;
}

void SetLobbyBoxParent(wxWindow* parent)
{
    g_lobby_parent = parent;
}

wxWindow* GetLobbyBoxParent()
{
    return g_lobby_parent;
}

void SetEditorBoxParent(wxWindow* parent)
{
    g_editor_parent = parent;
}

wxWindow* GetEditorBoxParent()
{
    return g_editor_parent;
}

int ShowSingleChoiceDialog(const wxString& message, const wxString& caption, const wxArrayString& choices, int selection,
                           wxWindow* parent, int, int, bool)
{
    wxSingleChoiceDialog dialog(parent, message, caption, choices, static_cast<void**>(nullptr),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxOK | wxCANCEL | wxCENTRE);
    // The list refuses an index it does not have.
    if (selection >= 0 && static_cast<size_t>(selection) < choices.size())
        dialog.SetSelection(selection);
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.GetSelection();
}
