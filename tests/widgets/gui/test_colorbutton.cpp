// The colour button's face: fill, lighter rim, black frame, transparent border.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include "support/eventloop.h"
#include "support/screenshot.h"
#include "widgets/colorbutton.h"

namespace {

// Checks the colour button's face against expected pixels, then a live button's colour handling.
// Face turns the bitmap made for a colour into an image, At reads one pixel of it as colour plus
// alpha, and Transparent asks about opacity alone. Both readers accept an image with an alpha
// channel or one with a mask, so the tests don't depend on which of the two a conversion yields.
// The window test reads the same pixels back from the button's label, which ties SetColor to the
// face drawing.
struct Pixel {
    int r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", alpha " << p.a << ")";
}

// Without an alpha channel the mask decides: a pixel of the mask colour reads as alpha 0, any
// other as 255. With neither, the image counts as opaque.
Pixel At(const wxImage& img, int x, int y)
{
    const int alpha = img.HasAlpha() ? img.GetAlpha(x, y) : (img.HasMask() && img.IsTransparent(x, y) ? 0 : 255);
    return {img.GetRed(x, y), img.GetGreen(x, y), img.GetBlue(x, y), alpha};
}

// The colour stored under a transparent pixel isn't compared, because it depends on how the image
// marks transparency.
bool Transparent(const wxImage& img, int x, int y)
{
    return img.HasAlpha() ? img.GetAlpha(x, y) == 0 : img.IsTransparent(x, y);
}

wxImage Face(const wxColour& colour)
{
    return ColorButton::MakeFaceBitmap(colour).ConvertToImage();
}

} // namespace

TEST(ColorButtonFace, PixelsForSomeColours)
{
    struct Case {
        wxColour colour;
        Pixel fill, rim;
    };
    // The rim is the fill with 80 added to each channel and capped at 255: 200, 250, 10 gives 280,
    // 330, 90, hence 255, 255, 90. Black and 1, 1, 1 keep their own fill, unlike 2, 2, 2 between
    // the same shades of rim.
    const Case cases[] = {
        {wxColour(255, 0, 0), {255, 0, 0, 255}, {255, 80, 80, 255}},
        {wxColour(200, 250, 10), {200, 250, 10, 255}, {255, 255, 90, 255}},
        {wxColour(2, 2, 2), {82, 82, 82, 255}, {82, 82, 82, 255}},  // the fill takes the rim's shade
        {wxColour(0, 0, 0), {0, 0, 0, 255}, {80, 80, 80, 255}},
        {wxColour(1, 1, 1), {1, 1, 1, 255}, {81, 81, 81, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour.GetAsString(wxC2S_CSS_SYNTAX).ToStdString());
        const wxImage img = Face(c.colour);
        // The size is asserted first because the loops below read up to pixel 15, 15.
        ASSERT_EQ(img.GetWidth(), 16);
        ASSERT_EQ(img.GetHeight(), 16);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
                // The opaque part spans 2 to 13 in both directions, less its four corners. Going
                // inwards, the frame lies on 2 and 13, the rim on 3 and 12, and the fill on 4 to
                // 11. The branches run from the outside in, so pixel 3, 2 counts as frame, though
                // its column is also a rim column.
                const bool outside_rows = y < 2 || y > 13;
                const bool outside_cols = x < 2 || x > 13;
                const bool corner = (y == 2 || y == 13) && (x == 2 || x == 13);
                if (outside_rows || outside_cols || corner) {
                    EXPECT_TRUE(Transparent(img, x, y));
                } else if (y == 2 || y == 13 || x == 2 || x == 13) {
                    EXPECT_EQ(At(img, x, y), (Pixel{0, 0, 0, 255}));
                } else if (y == 3 || y == 12 || x == 3 || x == 12) {
                    EXPECT_EQ(At(img, x, y), c.rim);
                } else {
                    EXPECT_EQ(At(img, x, y), c.fill);
                }
            }
        }
    }
}

TEST(ColorButtonFace, TheImageMaskColourStaysOpaque)
{
    // The toolkit's image decoder gives the transparent pixels a mask colour of its choice
    // among those the picture does not use; a face of the same palette gets the same.
    static const char* const palette_xpm[] = {
        "4 1 4 1", "  c None", ". c #000000", "+ c #020202", "@ c #010101", " .+@",
    };
    const wxImage probe(palette_xpm);
    // The mask colour read next means something only if the decoder set a mask.
    ASSERT_TRUE(probe.HasMask());
    const wxColour mask(probe.GetMaskRed(), probe.GetMaskGreen(), probe.GetMaskBlue());

    // The fill now equals the colour that stands for transparent in the probe. Pixel 7, 7 must
    // still be opaque while 0, 0 in the border stays clear.
    const wxImage img = Face(mask);
    EXPECT_EQ(At(img, 7, 7), (Pixel{mask.Red(), mask.Green(), mask.Blue(), 255}));
    EXPECT_FALSE(Transparent(img, 7, 7));
    EXPECT_TRUE(Transparent(img, 0, 0));
}

TEST(ColorButtonWindow, KeepsTheColourItWasGiven)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "colour", wxPoint(860, 600), wxSize(200, 100));
    // An alpha of 78 shows that GetColor returns the whole colour, not just its three channels.
    auto* button = new ColorButton(frame, 6010, wxColour(12, 34, 56, 78), wxPoint(10, 10), wxDefaultSize, 0);
    EXPECT_EQ(button->GetColor(), wxColour(12, 34, 56, 78));
    EXPECT_EQ(button->GetName(), "button");

    // Green is set first so that the check below can tell that SetColor puts the default
    // background back.
    button->SetBackgroundColour(*wxGREEN);
    button->SetColor(wxColour(255, 0, 0));
    EXPECT_EQ(button->GetColor(), wxColour(255, 0, 0));
    EXPECT_EQ(button->GetBackgroundColour(), button->GetDefaultAttributes().colBg);
    const wxImage label = button->GetBitmapLabel().ConvertToImage();
    EXPECT_EQ(At(label, 7, 7), (Pixel{255, 0, 0, 255}));
    // Column 3 is the rim: red stays at 255 and the two zero channels rise to 80.
    EXPECT_EQ(At(label, 3, 7), (Pixel{255, 80, 80, 255}));

    // Made from a bitmap, the colour stays unset until SetColor.
    wxBitmap picture(16, 16);
    auto* plain = new ColorButton(frame, 6011, picture, wxPoint(60, 10), wxSize(20, 20), 4);
    EXPECT_FALSE(plain->GetColor().IsOk());
    plain->SetColor(wxColour(0, 0, 255));
    EXPECT_EQ(plain->GetColor(), wxColour(0, 0, 255));
    EXPECT_EQ(At(plain->GetBitmapLabel().ConvertToImage(), 7, 7), (Pixel{0, 0, 255, 255}));

    frame->Show();
    // Events must run before the screenshot, or the frame may not be painted yet.
    PumpFor(50);
    SaveScreenshot(frame, "colorbutton");
    EXPECT_TRUE(DestroyAndWait(frame));
}
