#ifndef VX_DOWNLOADS_FILELISTDIALOG_H
#define VX_DOWNLOADS_FILELISTDIALOG_H

// The search over the download tracker's files. Its list, filter and download button are
// not built yet: the dialog opens empty.

#include <wx/dialog.h>

class FileListDialog : public wxDialog
{
public:
    explicit FileListDialog(wxWindow* parent);
};

#endif
