#include "options/groupoptionspanel.h"

GroupOptionsPanel::GroupOptionsPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : wxPanel(parent, id, pos, size, style)
{
}

void GroupOptionsPanel::Update() {}
