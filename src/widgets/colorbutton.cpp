#include "widgets/colorbutton.h"

#include <algorithm>

#include <wx/image.h>

namespace {

// Frame #000000, rim #020202 and fill #010101, replaced by the colour's shades.
const char* const kFaceXpm[] = {
    "16 16 4 1",
    "  c None",
    ". c #000000",
    "+ c #020202",
    "@ c #010101",
    "                ",
    "                ",
    "   ..........   ",
    "  .++++++++++.  ",
    "  .+@@@@@@@@+.  ",
    "  .+@@@@@@@@+.  ",
    "  .+@@@@@@@@+.  ",
    "  .+@@@@@@@@+.  ",
    "  .+@@@@@@@@+.  ",
    "  .+@@@@@@@@+.  ",
    "  .+@@@@@@@@+.  ",
    "  .+@@@@@@@@+.  ",
    "  .++++++++++.  ",
    "   ..........   ",
    "                ",
    "                ",
};

unsigned char Lighter(unsigned char channel)
{
    return static_cast<unsigned char>(std::min(channel + 80, 255));
}

} // namespace

ColorButton::ColorButton(wxWindow* parent, wxWindowID id, const wxColour& colour, const wxPoint& pos,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxBitmapButton(parent, id, wxNullBitmap, pos, size, style, validator, name)
{
    SetColor(colour);
}

ColorButton::ColorButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos,
                         const wxSize& size, long style, const wxValidator& validator, const wxString& name)
    : wxBitmapButton(parent, id, bitmap, pos, size, style, validator, name)
{
}

ColorButton::~ColorButton() = default;

void ColorButton::SetColor(const wxColour& colour)
{
    m_color = colour;
    SetBitmapLabel(MakeFaceBitmap(colour));
    SetBackgroundColour(GetDefaultAttributes().colBg);
}

wxBitmap ColorButton::MakeFaceBitmap(const wxColour& colour)
{
    wxImage face(kFaceXpm);
    // The transparent pixels become alpha before recolouring: with a mask, a fill equal
    // to the mask colour would turn transparent.
    face.InitAlpha();
    const unsigned char r = colour.IsOk() ? colour.Red() : 0;
    const unsigned char g = colour.IsOk() ? colour.Green() : 0;
    const unsigned char b = colour.IsOk() ? colour.Blue() : 0;
    // In this order: a colour of (2, 2, 2) makes the fill take the rim's shade too.
    face.Replace(1, 1, 1, r, g, b);
    face.Replace(2, 2, 2, Lighter(r), Lighter(g), Lighter(b));
    return wxBitmap(face);
}
