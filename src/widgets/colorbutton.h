#ifndef VX_WIDGETS_COLORBUTTON_H
#define VX_WIDGETS_COLORBUTTON_H

// A small push button whose face shows a colour: a framed square filled with it, with a
// one-pixel rim in a lighter shade. It only shows and stores the colour; the window that
// owns it chooses new ones.

#include <wx/bmpbuttn.h>
#include <wx/colour.h>

class ColorButton : public wxBitmapButton
{
public:
    ColorButton(wxWindow* parent, wxWindowID id, const wxColour& colour, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "button");
    // The face is the bitmap, and the colour unset, until SetColor.
    ColorButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator,
                const wxString& name = "button");
    ~ColorButton() override;

    wxColour GetColor() const { return m_color; }
    // Stores the colour, shows its face and gives the button its class's default
    // background.
    void SetColor(const wxColour& colour);

    // The 16x16 face for the colour: fill (R, G, B), rim each channel + 80 (at most 255),
    // black frame, transparent around.
    static wxBitmap MakeFaceBitmap(const wxColour& colour);

private:
    wxColour m_color;
};

#endif
