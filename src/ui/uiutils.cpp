/*
 * Supplies the windows with colour arithmetic and selection, PNG decoding, image blending and
 * resizing, cleaned-up names and texts, and small file and settings chores. The blending functions
 * turn their input into images, let BlendImage do the work and convert its result back. An image
 * that cannot be decoded travels through these steps as an invalid one instead of raising an
 * error, so callers test the result with IsOk. Apart from the settings and one constant table the
 * functions share no state.
 */
#include "ui/uiutils.h"

#include "core/settings.h"

#include <wx/colordlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/window.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

// The tolerance holds for each channel by itself and includes its limit: with 10, reds of 100 and
// 110 are similar, 100 and 111 are not. Alpha is not compared.
bool AreColoursSimilar(const wxColour& a, const wxColour& b, int tolerance)
{
    return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
           std::abs(a.Blue() - b.Blue()) <= tolerance;
}

// Adds delta to every channel and hands what does not fit on to the next, red to green to blue;
// what blue cannot take is dropped. With +20, (250, 100, 100) becomes (255, 135, 120): red exceeds
// by 15, which green takes on top of its own 20.
void ColourDeltaSpread(int& r, int& g, int& b, int delta)
{
    if (delta > 0) {
        r += delta;
        int carry = 0;
        if (r > 255) {
            carry = r - 255;
            r = 255;
        }
        g += delta + carry;
        carry = 0;
        if (g > 255) {
            carry = g - 255;
            g = 255;
        }
        b = std::min(255, b + delta + carry);
    } else {
        // Delta is zero or negative here. With -20, (10, 50, 100) becomes (0, 20, 80): red falls
        // short by 10, so green loses 30 and blue its plain 20.
        r += delta;
        int shortfall = 0;
        if (r < 0) {
            shortfall = -r;
            r = 0;
        }
        g -= -delta + shortfall;
        shortfall = 0;
        if (g < 0) {
            shortfall = -g;
            g = 0;
        }
        b = std::max(0, b - (-delta + shortfall));
    }
}

wxColour ColourDelta(const wxColour& colour, int delta)
{
    int r = colour.Red();
    int g = colour.Green();
    int b = colour.Blue();
    ColourDeltaSpread(r, g, b, delta);
    return wxColour(r, g, b);
}

namespace {

// Team colours come from replays written by other players: anything but a finite number
// counts 0, so no cast to an integer is left undefined.
int ChannelFromFraction(const wxString& text)
{
    // ToCDouble reads a decimal point whatever the user's locale is; a locale-dependent conversion
    // could reject "0.5" where the comma is used.
    double value = 0;
    if (!text.ToCDouble(&value) || !std::isfinite(value))
        value = 0;
    value = std::clamp(value, 0.0, 1.0);
    // The factor 256 gives each value an equal share of the range: 0.5 becomes 128, while 1.0
    // would become 256 and is held at 255.
    return std::min(255, static_cast<int>(value * 256));
}

} // namespace

// Expects three fractions separated by single blanks: "1 0.5 0" gives (255, 128, 0). A missing
// part is an empty text and counts 0, so "0.5" alone gives (128, 0, 0).
wxColour ColourFromFloatString(const wxString& text)
{
    const wxString rest = text.AfterFirst(' ');
    return wxColour(ChannelFromFraction(text.BeforeFirst(' ')), ChannelFromFraction(rest.BeforeFirst(' ')),
                    ChannelFromFraction(rest.AfterFirst(' ').BeforeFirst(' ')));
}

// Returns an invalid colour when the user cancels, so the caller must test IsOk before using it.
wxColour GetColourFromUser(wxWindow* parent, const wxColour& colour, const wxString& caption, const wxString& palette)
{
    wxColourData data = settings().GetCustomColors(palette);
    data.SetChooseFull(true);
    if (colour.IsOk())
        data.SetColour(colour);

    wxColour result;
    wxColourDialog dialog(parent, &data);
    if (!caption.empty())
        dialog.SetTitle(caption);
    if (dialog.ShowModal() == wxID_OK)
        result = dialog.GetColourData().GetColour();
    // Stored after either answer, so custom colours are handled apart from the choice itself.
    settings().SaveCustomColors(dialog.GetColourData(), palette);
    return result;
}

// The stream reads the caller's bytes in place, and decoding is finished on return, so they need
// not live longer. The PNG handler of wxWidgets must have been registered before.
wxImage ImageFromMemory(const unsigned char* data, size_t length)
{
    wxMemoryInputStream stream(data, length);
    return wxImage(stream, wxBITMAP_TYPE_PNG);
}

wxBitmap BitmapFromMemory(const unsigned char* data, size_t length)
{
    const wxImage image = ImageFromMemory(data, length);
    // A bitmap must not be built from an invalid image, hence the test.
    return image.IsOk() ? wxBitmap(image) : wxNullBitmap;
}

// Lays the foreground over a background of equal size. If the sizes differ or the foreground has
// no alpha, the result is a copy of the background; without a valid background it is an invalid
// image.
wxImage BlendImage(const wxImage& foreground, const wxImage& background, bool blend_alpha)
{
    // An image that could not be decoded has no size of its own.
    if (!foreground.IsOk() || !background.IsOk() || foreground.GetWidth() != background.GetWidth() ||
        foreground.GetHeight() != background.GetHeight()) {
        wxLogVerbose("BlendImage ( size mismatch while blending )");
        return background.IsOk() ? background.Copy() : wxImage();
    }
    if (!foreground.HasAlpha()) {
        wxLogVerbose("BlendImage ( cannot blend without alpha )");
        return background.Copy();
    }
    const bool with_alpha = blend_alpha && background.HasAlpha();
    const int width = background.GetWidth();
    const int height = background.GetHeight();
    // The pixels are left unset here, because the loop below writes each of them.
    wxImage result(width, height, false);
    if (with_alpha)
        result.SetAlpha();

    const unsigned char* fg = foreground.GetData();
    const unsigned char* fg_alpha = foreground.GetAlpha();
    const unsigned char* bg = background.GetData();
    const unsigned char* bg_alpha = background.GetAlpha();
    unsigned char* out = result.GetData();
    // Null when the result has no alpha channel; the loop touches it only under with_alpha.
    unsigned char* out_alpha = result.GetAlpha();
    // Widened before the multiplication, so the product is not computed in int.
    const size_t pixels = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < pixels; ++i) {
        const unsigned char a = fg_alpha[i];
        // The two weights add up to 1. An alpha of 51 gives 0.2 and 0.8, so a foreground value of
        // 200 over 100 becomes 120; 255 keeps the foreground and 0 the background.
        const float f = a / 255.0f;
        const float g = (255 - a) / 255.0f;
        for (size_t c = 3 * i; c < 3 * i + 3; ++c)
            out[c] = static_cast<unsigned char>(fg[c] * f + bg[c] * g);
        if (with_alpha)
            out_alpha[i] = static_cast<unsigned char>(a * f + bg_alpha[i] * g);
    }
    return result;
}

namespace {

wxBitmap ToBitmap(const wxImage& image)
{
    return image.IsOk() ? wxBitmap(image) : wxNullBitmap;
}

wxImage ToImage(const wxBitmap& bitmap)
{
    return bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage();
}

} // namespace

// Takes the background first, whereas BlendImage takes the foreground first, so the arguments
// change places on the way.
wxBitmap BlendBitmaps(const wxBitmap& background, const wxBitmap& foreground)
{
    return ToBitmap(BlendImage(ToImage(foreground), ToImage(background), true));
}

wxBitmap BlendImagesFromMemory(const unsigned char* background, size_t background_length,
                               const unsigned char* foreground, size_t foreground_length)
{
    return ToBitmap(BlendImage(ImageFromMemory(foreground, foreground_length),
                               ImageFromMemory(background, background_length), true));
}

namespace {

// One plane of an image, bytes per pixel apart.
struct Plane
{
    // Points into the buffer of an image and does not own it; the image must outlive the plane.
    unsigned char* data;
    int width;
    int height;
    // 3 for the colour data, 1 for the alpha channel.
    int bytes;

    // Rows follow each other without padding, so the offset is the pixel's index times its size.
    unsigned char* Pixel(int x, int y) const { return data + (static_cast<size_t>(y) * width + x) * bytes; }
};

// Copies both ends of a row unscaled and fills the gap between them with one pixel. From width 4
// to 8 half_width is 2: columns 0 and 1 stay at the left, 2 and 3 move to 6 and 7, and 2 to 5 are
// filled with source column 2.
void ResizeRow(const Plane& from, int from_row, const Plane& to, int to_row, int half_width)
{
    std::memcpy(to.Pixel(0, to_row), from.Pixel(0, from_row), static_cast<size_t>(half_width) * from.bytes);
    std::memcpy(to.Pixel(to.width - half_width, to_row), from.Pixel(from.width - half_width, from_row),
                static_cast<size_t>(half_width) * from.bytes);
    // When the width does not grow, the two ends already cover the row; for an odd width they
    // share the middle column, which the right end overwrites.
    if (from.width >= to.width)
        return;
    // For a source one pixel wide half_width is 1, beyond its last column, so that last column is
    // used.
    const unsigned char* fill = from.Pixel(half_width < from.width ? half_width : from.width - 1, from_row);
    for (int x = half_width; x < to.width - half_width; ++x)
        std::memcpy(to.Pixel(x, to_row), fill, from.bytes);
}

// Does with rows what ResizeRow does with columns: top and bottom are copied, and the gap is
// filled by repeating the last row of the upper half. From height 4 to 8 rows 2 to 5 repeat source
// row 1; without growth the second loop does not run.
void ResizePlane(const Plane& from, const Plane& to)
{
    const int half_width = (std::min(to.width, from.width) + 1) / 2;
    const int half_height = (std::min(to.height, from.height) + 1) / 2;
    for (int i = 0; i < half_height; ++i) {
        ResizeRow(from, i, to, i, half_width);
        ResizeRow(from, from.height - 1 - i, to, to.height - 1 - i, half_width);
    }
    for (int row = half_height; row < to.height - half_height; ++row)
        ResizeRow(from, half_height - 1, to, row, half_width);
}

} // namespace

// Changes the size without scaling, so borders keep their thickness: growing repeats the middle,
// shrinking cuts it out. An invalid source or a size of zero or less gives an invalid image.
wxImage BorderInvariantResizeImage(const wxImage& image, int width, int height)
{
    if (!image.IsOk())
        return wxImage();
    if (width == image.GetWidth() && height == image.GetHeight())
        return image.Copy();
    if (width <= 0 || height <= 0)
        return wxImage();
    wxImage result(width, height, false);
    const int old_width = image.GetWidth();
    const int old_height = image.GetHeight();
    ResizePlane({image.GetData(), old_width, old_height, 3}, {result.GetData(), width, height, 3});
    if (image.HasAlpha()) {
        // Creates the alpha buffer, without which GetAlpha would return null on the next line.
        result.SetAlpha();
        ResizePlane({image.GetAlpha(), old_width, old_height, 1}, {result.GetAlpha(), width, height, 1});
    }
    return result;
}

namespace {

struct Shortening
{
    const char* from;
    const char* to;
};

// In this order: the game titles first, then the release words, "Public Alpha" before
// "Public" and "Alpha".
constexpr Shortening kShortenings[] = {
    {"Veldt Wars", "VW"},
    {"Iron Tide", "IT"},
    {"Ashen Dominion", "AD"},
    {"Cobalt Reach", "CR"},
    {"Gearfall Legion", "GL"},
    {"Tarnel Frontier", "TF"},
    {"BETA", "b"},
    {"Public Alpha", "pa"},
    {"Public Beta", "pb"},
    {"Public", "p"},
    {"Alpha", "a"},
    {"Beta", "b"},
};

} // namespace

wxString GetShortModName(const wxString& name)
{
    // Converted once: lists call this for every row they filter or sort.
    static const std::vector<std::pair<wxString, wxString>> shortenings = [] {
        std::vector<std::pair<wxString, wxString>> table;
        for (const Shortening& s : kShortenings)
            table.emplace_back(s.from, s.to);
        return table;
    }();
    wxString result = name;
    // Applied one after another to the same text, with case respected: "Iron Tide Public Beta 2"
    // becomes "IT pb 2". A name without a known part comes back unchanged.
    for (const auto& [from, to] : shortenings)
        if (result.find(from) != wxString::npos)
            result.Replace(from, to);
    return result;
}

wxString RefineMapname(const wxString& name)
{
    // Searches from the end, so "Red_Rock-v1.2.map" loses only ".map" and becomes "Red Rock v1.2".
    const int dot = name.Find('.', true);
    wxString result = dot == wxNOT_FOUND ? name : name.Left(dot);
    result.Replace(wxS("_"), wxS(" "));
    result.Replace(wxS("-"), wxS(" "));
    return result;
}

// Reduces RTF to readable text: takes the content of the outer braces, turns paragraph marks into
// line breaks, cuts the inner groups and drops the control words. "{\rtf1 Hello\par World}"
// becomes "Hello", a blank, a line break, a blank and "World". Text without a pair of braces is
// returned as it is.
wxString PlainTextFromRtf(const wxString& rtf)
{
    const size_t open = rtf.find('{');
    const size_t close = rtf.rfind('}');
    if (open == wxString::npos || close == wxString::npos || close < open)
        return rtf;
    wxString text = rtf.substr(open + 1, close - open - 1);
    // Has to go before "\par" is replaced, which would otherwise match its beginning and leave a
    // stray "d". The blank put before each line break ends a control word standing right in front,
    // so the break is not dropped with it.
    text.Replace("\\pard", "");
    text.Replace("\\par", " \n");

    // One cut from the first inner opening brace to the last closing one, including whatever
    // stands between two groups.
    const size_t group_open = text.find('{');
    const size_t group_close = text.rfind('}');
    if (group_open != wxString::npos && group_close != wxString::npos && group_close > group_open)
        text.erase(group_open, group_close - group_open + 1);

    // The text is the server's: one pass, however many control words it holds.
    wxString result;
    size_t pos = 0;
    for (size_t slash = text.find('\\'); slash != wxString::npos; slash = text.find('\\', pos)) {
        result.append(text, pos, slash - pos);
        // A control word reaches up to and including the next blank; if none follows, the rest of
        // the text is dropped with it.
        const size_t blank = text.find(' ', slash + 1);
        pos = blank == wxString::npos ? text.length() : blank + 1;
    }
    result.append(text, pos, wxString::npos);
    return result;
}

// True means the directory exists afterwards, whether or not it was created here. Missing parents
// are created only if flags contains wxPATH_MKDIR_FULL.
bool CreateDirIfMissing(const wxString& path, int permissions, int flags)
{
    if (wxDirExists(path))
        return true;
    return wxFileName::Mkdir(path, permissions, flags);
}

// Size and position are both set before the one save. A standard exception on the way is logged
// and goes no further, so the caller can carry on without the stored geometry.
void SaveWindowGeometry(const wxString& name, const wxWindow& window)
{
    try {
        Settings& store = settings();
        store.SetWindowSize(name, window.GetSize());
        store.SetWindowPos(name, window.GetPosition());
        store.SaveSettings();
    } catch (const std::exception& e) {
        wxLogWarning("Could not store the geometry of %s: %s", name, e.what());
    }
}
