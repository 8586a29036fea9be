// The tab art's colour, sizing and label-fitting rules.
#include "ui/tabartrules.h"

#include "support/wxprint.h"

#include <gtest/gtest.h>

// Checks the tab art's rules as plain calculations, mostly from tables of inputs and expected
// results, without drawing anything. Colours are compared as "r,g,b" text made by Rgb, which
// leaves out alpha, so the shading test checks alpha separately. This printer lets googletest show
// a wxSize readably when a comparison fails. The label tests pass in a measuring function in place
// of a real font, which makes widths predictable.
inline void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.GetWidth() << "x" << size.GetHeight();
}

namespace {

std::string Rgb(const wxColour& c)
{
    return wxString::Format("%d,%d,%d", c.Red(), c.Green(), c.Blue()).ToStdString();
}

TEST(TabArtRules, MixChannelClampsToTheChannelRange)
{
    // The results follow second + (first - second) * weight: 255 + (0 - 255) * 0.4 = 153. With
    // weight 3, 100 + 100 * 3 = 400 is cut to 255, and 100 - 100 * 3 = -200 to 0.
    EXPECT_DOUBLE_EQ(MixChannel(100, 0, 0.5), 50.0);
    EXPECT_DOUBLE_EQ(MixChannel(0, 255, 0.4), 153.0);
    EXPECT_DOUBLE_EQ(MixChannel(200, 100, 3.0), 255.0);
    EXPECT_DOUBLE_EQ(MixChannel(0, 100, 3.0), 0.0);
}

TEST(TabArtRules, ShadeColourTable)
{
    const wxColour base(100, 150, 200, 77);
    struct Case
    {
        int amount;
        const char* expected;
    };
    // Below 100 the amount is a percentage of the colour: 75 turns 150 into 112.5, cut to 112.
    // Above 100 it goes towards white: 150 takes 100 halfway to 255, 177.5, cut to 177. Amounts
    // outside 0 to 200 act like the nearest end.
    const Case cases[] = {
        {100, "100,150,200"}, {0, "0,0,0"},        {200, "255,255,255"}, {-50, "0,0,0"},
        {350, "255,255,255"}, {50, "50,75,100"},   {150, "177,202,227"}, {75, "75,112,150"},
        {160, "193,213,233"}, {92, "92,138,184"},  {170, "208,223,238"}, {90, "90,135,180"},
    };
    for (const Case& c : cases) {
        const wxColour shaded = ShadeColour(base, c.amount);
        EXPECT_EQ(Rgb(shaded), c.expected) << "amount " << c.amount;
        EXPECT_EQ(shaded.Alpha(), 77) << "amount " << c.amount;
    }
}

TEST(TabArtRules, DimmedTextColourLightensDarkAndDarkensLight)
{
    // Dark colours are shaded with 160: black gives 255 * 0.6 = 153, and 127 gives 127 + 128 * 0.6
    // = 203.8, cut to 203.
    EXPECT_EQ(Rgb(DimmedTextColour(*wxBLACK)), "153,153,153");
    EXPECT_EQ(Rgb(DimmedTextColour(wxColour(127, 127, 127))), "203,203,203");
    // One channel at 128 makes the colour light: shaded with 120, which white cannot take.
    EXPECT_EQ(Rgb(DimmedTextColour(wxColour(128, 0, 0))), "153,51,51");
    EXPECT_EQ(Rgb(DimmedTextColour(*wxWHITE)), "255,255,255");
}

TEST(TabArtRules, NearlyWhiteFacesAreDarkenedFirst)
{
    // The trailing numbers are the sums of the three channels. Up to 705 the colour stays as it
    // is; from 706 it is shaded with 92, so 236 becomes 217.12, cut to 217.
    EXPECT_EQ(Rgb(TabBaseColour(wxColour(235, 235, 235))), "235,235,235"); // 705
    EXPECT_EQ(Rgb(TabBaseColour(wxColour(236, 235, 235))), "217,216,216"); // 706
    EXPECT_EQ(Rgb(TabBaseColour(*wxWHITE)), "234,234,234");
    EXPECT_EQ(Rgb(TabBaseColour(wxColour(212, 208, 200))), "212,208,200");
}

TEST(TabArtRules, InactiveLabelColours)
{
    EXPECT_EQ(Rgb(InactiveLabelColour(*wxBLACK, *wxWHITE)), "153,153,153");
    // Text equal to its background is too close, and ends at the same 203 that DimmedTextColour
    // gives for 127,127,127.
    EXPECT_EQ(Rgb(InactiveLabelColour(*wxWHITE, *wxWHITE)), "203,203,203");
    // Light text far from its background is only shaded.
    EXPECT_EQ(Rgb(InactiveLabelColour(wxColour(200, 200, 200), *wxBLACK)), "211,211,211");
    // Within 50 on every channel counts as too close: turned about, then dimmed.
    EXPECT_EQ(Rgb(InactiveLabelColour(wxColour(0, 0, 0), wxColour(50, 50, 50))), "203,203,203");
    // A single channel 51 apart is enough to count as far, so black is simply dimmed to 153.
    EXPECT_EQ(Rgb(InactiveLabelColour(wxColour(0, 0, 0), wxColour(51, 50, 50))), "153,153,153");
}

TEST(TabArtRules, FixedTabWidthTable)
{
    struct Case
    {
        int width;
        size_t count;
        bool close;
        bool list;
        int expected;
    };
    // The indent and margin take 9 pixels and each button 16; the rest is shared among the tabs.
    // The share is held between 100 and 220, and only then limited to half of the rest. That order
    // explains the last row: 5 - 9 = -4 is raised to 100, then lowered to -4 / 2 = -2.
    const Case cases[] = {
        {600, 10, false, false, 100}, // 591 / 10 = 59, raised to 100
        {1000, 2, false, false, 220}, // 495, lowered to 220
        {150, 3, false, false, 70},   // 47, raised to 100, lowered to 141 / 2
        {600, 0, false, false, 100},  // no tabs: the first value stands
        {150, 0, false, false, 70},
        {1000, 5, false, false, 198}, // 991 / 5
        {1000, 5, true, false, 195},  // 975 / 5
        {1000, 5, true, true, 191},   // 959 / 5
        {600, 6, false, true, 100},   // the main window's strip with its list button: 575 / 6 raised
        {1600, 6, false, true, 220},  // 1575 / 6 lowered
        {9, 1, false, false, 0},      // nothing left but the indent and the margin
        {5, 1, false, false, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FixedTabWidth(c.width, c.count, c.close, c.list), c.expected)
            << c.width << " px, " << c.count << " tabs, close " << c.close << ", list " << c.list;
}

TEST(TabArtRules, TabSizeTable)
{
    struct Case
    {
        int caption;
        int text_height;
        int close;
        wxSize bitmap;
        int fixed;
        wxSize expected;
    };
    // Width is the caption plus 16, plus 3 and its own width for a close button or bitmap: 40 + 16
    // + 19 + 19 = 94. A non-zero fixed width replaces the sum. Height is the taller of text and
    // bitmap plus 10, so 32 gives 42.
    const Case cases[] = {
        {40, 14, 0, wxSize(0, 0), 0, wxSize(56, 24)},
        {40, 14, 16, wxSize(0, 0), 0, wxSize(75, 24)},
        {40, 14, 0, wxSize(32, 32), 0, wxSize(91, 42)},
        {40, 14, 16, wxSize(16, 10), 0, wxSize(94, 24)}, // a lower bitmap keeps the text's height
        {40, 14, 16, wxSize(32, 32), 100, wxSize(100, 42)},
        {0, 14, 0, wxSize(0, 0), 0, wxSize(16, 24)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabSize(c.caption, c.text_height, c.close, c.bitmap, c.fixed), c.expected)
            << c.caption << " " << c.close << " " << testing::PrintToString(c.bitmap) << " " << c.fixed;
}

// Ten pixels a character, as a fixed-width font would measure.
int TenEach(const wxString& text)
{
    return static_cast<int>(text.length()) * 10;
}

TEST(TabArtRules, FitLabelTable)
{
    struct Case
    {
        const char* text;
        int width;
        const char* expected;
    };
    // At 109, seven characters and three dots take 100, while eight would take 110. The dots are
    // returned even where they do not fit, as for "Ab" in 15, but an empty text stays empty.
    const Case cases[] = {
        {"Multiplayer", 110, "Multiplayer"}, // fits exactly
        {"Multiplayer", 200, "Multiplayer"},
        {"Multiplayer", 109, "Multipl..."},  // 7 characters and the dots
        {"Multiplayer", 40, "M..."},
        {"Multiplayer", 39, "..."},          // not even one character: the dots alone
        {"Multiplayer", 0, "..."},
        {"", 0, ""},
        {"Ab", 15, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitLabel(c.text, c.width, TenEach), c.expected) << c.text << " in " << c.width;
}

TEST(TabArtRules, FitLabelStopsAtTheFirstBeginningThatDoesNotFit)
{
    int measured = 0;
    const auto counting = [&measured](const wxString& text) {
        ++measured;
        return TenEach(text);
    };
    const wxString long_caption(500, 'x');
    EXPECT_EQ(FitLabel(long_caption, 60, counting), "xxx...");
    // The whole text is measured once, then beginnings of one to four characters with dots: 40, 50
    // and 60 fit, 70 does not. That makes five, where trying all 500 beginnings would far exceed
    // the limit.
    EXPECT_LE(measured, 6);
}

} // namespace
