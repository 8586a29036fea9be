#ifndef VX_OPTIONS_GROUPOPTIONSPANEL_H
#define VX_OPTIONS_GROUPOPTIONSPANEL_H

// The options page of the user groups. For now an empty page: the groups are edited
// nowhere yet, so there is nothing to show or to re-read.

#include <wx/panel.h>

class GroupOptionsPanel : public wxPanel
{
public:
    GroupOptionsPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    // Called after every change of the groups; the empty page re-reads nothing.
    void Update() override;
};

#endif
