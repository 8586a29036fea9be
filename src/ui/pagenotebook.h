#ifndef VX_UI_PAGENOTEBOOK_H
#define VX_UI_PAGENOTEBOOK_H

// The notebook of one of the main window's pages: it fills the page and draws its tabs
// with the lobby's own art.

#include <wx/aui/auibook.h>

constexpr long kPageNotebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_SCROLL_BUTTONS;

wxAuiNotebook* AddPageNotebook(wxWindow* page, long style = kPageNotebookStyle, wxWindowID id = wxID_ANY);

#endif
