#include "ui/pagenotebook.h"

#include "ui/vxartprovider.h"

#include <wx/sizer.h>

wxAuiNotebook* AddPageNotebook(wxWindow* page, long style, wxWindowID id)
{
    auto* notebook = new wxAuiNotebook(page, id, wxDefaultPosition, wxDefaultSize, style);
    notebook->SetArtProvider(new VXArtProvider);
    // A notebook that selects a page tells its parent that it took the focus, and the
    // notebook around the page then brings the page to the front: a page in the back
    // that changes its own page (the chat page opening the server's page on connecting)
    // stays in the back.
    page->Bind(wxEVT_CHILD_FOCUS, [page](wxChildFocusEvent& event) {
        if (!page->IsShownOnScreen())
            event.StopPropagation();
        event.Skip();
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(notebook, 1, wxEXPAND);
    page->SetSizer(sizer);
    return notebook;
}
