#include "ui/customdialogs.h"

#include "ui/custommessagebox.h"
#include "ui/programicons.h"
#include "ui/servermessagebox.h"

#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/weakref.h>

#include <gtk/gtk.h>

#include <algorithm>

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

// GTK's list rows are taller than the toolkit reckons a list's best height, which then
// cuts the last choice short. The list is made as tall as its rows (ten at most, then it
// scrolls) and as wide as its widest choice: a horizontal scroll bar, which GTK would
// otherwise show while it lays the list out, then gets squeezed below its own length.
void FitListToChoices(wxListBox& list)
{
    GtkTreeView* view = list.m_treeview;
    GtkTreeViewColumn* column = view ? gtk_tree_view_get_column(view, 0) : nullptr;
    GtkTreeModel* model = view ? gtk_tree_view_get_model(view) : nullptr;
    GtkWidget* scrolled = static_cast<GtkWidget*>(list.GetHandle());
    if (!column || !model || !GTK_IS_SCROLLED_WINDOW(scrolled))
        return;
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    int separator = 0;
    gtk_widget_style_get(GTK_WIDGET(view), "vertical-separator", &separator, nullptr);
    int rows = 0;
    int counted = 0;
    GtkTreeIter row;
    for (bool more = gtk_tree_model_get_iter_first(model, &row); more && counted < 10;
         more = gtk_tree_model_iter_next(model, &row), ++counted) {
        gtk_tree_view_column_cell_set_cell_data(column, model, &row, FALSE, FALSE);
        int height = 0;
        gtk_tree_view_column_cell_get_size(column, nullptr, nullptr, nullptr, nullptr, &height);
        rows += height + separator;
    }
    // Never shorter than the scrolled window itself asks for when not held to a size (its
    // vertical scroll bar); the list's frame takes a pixel or two a side.
    int held_width = -1, held_height = -1;
    gtk_widget_get_size_request(scrolled, &held_width, &held_height);
    gtk_widget_set_size_request(scrolled, -1, -1);
    int least = 0;
    gtk_widget_get_preferred_height(scrolled, &least, nullptr);
    gtk_widget_set_size_request(scrolled, held_width, held_height);
    const int height = std::max(rows + 4, least);
    if (height > list.GetBestSize().y)
        list.SetMinSize(wxSize(-1, height));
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
    for (wxWindow* child : dialog.GetChildren())
        if (auto* list = dynamic_cast<wxListBox*>(child)) {
            FitListToChoices(*list);
            dialog.GetSizer()->SetSizeHints(&dialog);
            dialog.Centre(wxBOTH);
        }
    // The list refuses an index it does not have.
    if (selection >= 0 && static_cast<size_t>(selection) < choices.size())
        dialog.SetSelection(selection);
    if (dialog.ShowModal() != wxID_OK)
        return -1;
    return dialog.GetSelection();
}
