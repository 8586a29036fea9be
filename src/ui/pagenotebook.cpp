#include "ui/pagenotebook.h"

#include "ui/vxartprovider.h"

#include <wx/sizer.h>

wxAuiNotebook* AddPageNotebook(wxWindow* page, long style)
{
    auto* notebook = new wxAuiNotebook(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    notebook->SetArtProvider(new VXArtProvider);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook, 1, wxEXPAND);
    page->SetSizer(sizer);
    return notebook;
}
