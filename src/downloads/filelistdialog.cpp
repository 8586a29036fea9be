#include "downloads/filelistdialog.h"

#include <wx/intl.h>

FileListDialog::FileListDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, _("Search and download files"), wxDefaultPosition, wxSize(800, 600),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
}
