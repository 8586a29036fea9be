#ifndef VX_TESTS_MAPVIEW_MAPCTRLFRAME_H
#define VX_TESTS_MAPVIEW_MAPCTRLFRAME_H

// A shown frame holding only a minimap, whose client area is exactly the size; the flags
// are the control's (read-only, reserved, start layer, single player).

#include "mapview/mapctrl.h"
#include "support/eventloop.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

inline MapCtrl* ShowMapCtrlFrame(wxFrame*& frame, wxSize size, bool readonly, bool reserved, bool start_layer,
                                 bool singleplayer)
{
    frame = new wxFrame(nullptr, wxID_ANY, "minimap", wxPoint(40, 40), wxDefaultSize);
    auto* map = new MapCtrl(frame, 100, nullptr, ui(), readonly, reserved, start_layer, singleplayer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(map, 1, wxEXPAND);
    frame->SetSizer(sizer);
    frame->SetClientSize(size + (map->GetSize() - map->GetClientSize()));
    frame->Show();
    EXPECT_TRUE(PumpUntil([&] { return frame->IsShownOnScreen() && map->GetClientSize() == size; }));
    return map;
}

#endif
