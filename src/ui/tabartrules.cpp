/*
 * Works out the colours, sizes and label texts of a tab strip from plain values. The colour
 * functions build on ShadeColour, which blends red, green and blue separately through MixChannel,
 * and TabSize can take the result of FixedTabWidth as its fixed width.
 */
#include "ui/tabartrules.h"

#include "ui/uiutils.h"

#include <algorithm>

namespace {

// Truncated toward zero, as the channels of a shaded colour are.
unsigned char ChannelOf(double value)
{
    // The value must already lie within 0..255, as MixChannel's clamp ensures; converting a double
    // outside the type's range is undefined.
    return static_cast<unsigned char>(value);
}

} // namespace

double MixChannel(int channel, int background, double weight)
{
    const double mixed = background + weight * (static_cast<double>(channel) - background);
    return std::clamp(mixed, 0.0, 255.0);
}

wxColour ShadeColour(const wxColour& colour, int amount)
{
    if (amount == 100)
        return colour;
    amount = std::clamp(amount, 0, 200);
    const double t = (amount - 100) / 100.0;
    // Lighter mixes toward white, darker toward black.
    const int background = amount > 100 ? 255 : 0;
    // The weight is the share of the original channel that remains: amount 150 gives 0.5, so a
    // channel of 100 becomes 177.5, stored as 177.
    const double weight = amount > 100 ? 1.0 - t : 1.0 + t;
    return wxColour(ChannelOf(MixChannel(colour.Red(), background, weight)),
                    ChannelOf(MixChannel(colour.Green(), background, weight)),
                    ChannelOf(MixChannel(colour.Blue(), background, weight)), colour.Alpha());
}

wxColour DimmedTextColour(const wxColour& colour)
{
    const bool dark = colour.Red() < 128 && colour.Green() < 128 && colour.Blue() < 128;
    return ShadeColour(colour, dark ? 160 : 120);
}

wxColour TabBaseColour(const wxColour& face)
{
    if (face.Red() + face.Green() + face.Blue() >= 706)
        return ShadeColour(face, 92);
    return face;
}

wxColour InactiveLabelColour(const wxColour& text, const wxColour& background)
{
    wxColour colour = text;
    // The modulo wraps bright channels round to darker ones: 240 becomes 110, while 10 becomes
    // 135.
    if (AreColoursSimilar(colour, background, 50))
        colour = wxColour((colour.Red() + 125) % 255, (colour.Green() + 125) % 255, (colour.Blue() + 125) % 255);
    return DimmedTextColour(colour);
}

int FixedTabWidth(int strip_width, size_t tab_count, bool close_button, bool window_list)
{
    int total = strip_width - kTabIndentSize - 4;
    if (close_button)
        total -= kTabGlyphSize;
    if (window_list)
        total -= kTabGlyphSize;
    int width = 100;
    if (tab_count > 0)
        width = total / static_cast<int>(tab_count);
    if (width < 100)
        width = 100;
    // This limit comes after the minimum and so overrides it: a 150 wide strip without buttons
    // leaves 141, three tabs get 47, raised to 100, then cut to 70.
    if (width > total / 2)
        width = total / 2;
    if (width > 220)
        width = 220;
    return width;
}

wxSize TabSize(int caption_width, int text_height, int close_width, const wxSize& bitmap, int fixed_width)
{
    int width = caption_width;
    int height = text_height;
    if (close_width > 0)
        width += close_width + 3;
    if (bitmap.GetWidth() > 0 && bitmap.GetHeight() > 0) {
        width += bitmap.GetWidth() + 3;
        height = std::max(height, bitmap.GetHeight());
    }
    width += 16;
    height += 10;
    // Replaces the width only; a tall bitmap still counts in the height.
    if (fixed_width > 0)
        width = fixed_width;
    return wxSize(width, height);
}

wxString FitLabel(const wxString& text, int width, const std::function<int(const wxString&)>& text_width)
{
    if (text_width(text) <= width)
        return text;
    // Widths grow with the beginning taken, so the first that does not fit ends the search.
    size_t fitting = 0;
    // Stops one short of the full length, which has already failed to fit.
    for (size_t length = 1; length < text.length(); ++length) {
        if (text_width(text.Left(length) + "...") > width)
            break;
        fitting = length;
    }
    return text.Left(fitting) + "...";
}
