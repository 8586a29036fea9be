#ifndef VX_BATTLEROOM_DIALOGBUTTONROW_H
#define VX_BATTLEROOM_DIALOGBUTTONROW_H

// The end of the room's small dialogs: a separator line ("ID_STATICLINE1"), then a row
// of "Cancel", a stretching spacer and "Ok", named "ID_CANCEL" and "ID_OK".

#include <wx/defs.h>

class wxButton;
class wxDialog;
class wxSizer;
class wxStaticLine;

struct DialogButtons
{
    wxStaticLine* line = nullptr;
    wxButton* cancel = nullptr;
    wxButton* ok = nullptr;
};

DialogButtons AddDialogButtonRow(wxDialog& dialog, wxSizer& main_sizer, wxWindowID line_id, wxWindowID cancel_id,
                                 wxWindowID ok_id);

#endif
