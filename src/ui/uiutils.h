#ifndef VX_UI_UIUTILS_H
#define VX_UI_UIUTILS_H

// Helpers the windows of both programs share: colour arithmetic and the colour chooser,
// images from embedded data, blending and resizing, fitting sizes, display forms of game
// and map names, plain text from rich text, and folders made on demand.

#include "ui/makefit.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/filefn.h>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>

class wxWindow;

// True when red, green and blue each differ by at most the tolerance.
bool AreColoursSimilar(const wxColour& a, const wxColour& b, int tolerance);

// Adds delta to red, then green, then blue; what a channel cannot take beyond 255 (or
// below 0) is carried to the next one.
void ColourDeltaSpread(int& r, int& g, int& b, int delta);
// The colour with the delta spread over its channels; opaque.
wxColour ColourDelta(const wxColour& colour, int delta);

// "r g b", each a fraction of 1 (as start scripts and replays store team colours): each
// clamped to 0..1, times 256, cut to a whole number at most 255. A missing, unreadable or
// non-finite number counts 0. Opaque.
wxColour ColourFromFloatString(const wxString& text);

// The toolkit's full colour chooser preset with the colour (when valid) and the custom
// colours of the named palette, which are written back however it ends. The chosen
// colour, or an invalid one when cancelled.
wxColour GetColourFromUser(wxWindow* parent, const wxColour& colour, const wxString& caption,
                           const wxString& palette);

// What a window with remembered geometry does as it goes: its size and then its position
// stored under its name, then the settings saved. At exit the store may already be gone:
// then only a warning is logged (a destructor calls this).
void SaveWindowGeometry(const wxString& name, const wxWindow& window);

// A PNG image held in memory; an invalid image (and bitmap) when it is none.
wxImage ImageFromMemory(const unsigned char* data, size_t length);
wxBitmap BitmapFromMemory(const unsigned char* data, size_t length);

// The foreground drawn over the background by the foreground's alpha. The result has an
// alpha plane, blended the same way, only when blend_alpha is set and the background has
// one. Images of different sizes or a foreground without alpha give the background.
wxImage BlendImage(const wxImage& foreground, const wxImage& background, bool blend_alpha);
// BlendImage with alpha blending, of bitmaps or of PNG images held in memory.
wxBitmap BlendBitmaps(const wxBitmap& background, const wxBitmap& foreground);
wxBitmap BlendImagesFromMemory(const unsigned char* background, size_t background_length,
                               const unsigned char* foreground, size_t foreground_length);

// The image at the new size with its border kept: the outer halves are copied from the
// matching edges and the gap between them filled by repeating the pixel just right of
// the old centre (horizontally) and the row just above it (vertically), so frames and
// rounded corners keep their shape. Alpha is treated alike.
wxImage BorderInvariantResizeImage(const wxImage& image, int width, int height);

// The game name with long game titles and release words ("Public Beta", "Alpha", ...)
// shortened.
wxString GetShortModName(const wxString& name);
// A map file name as shown: without its extension, "_" and "-" as blanks.
wxString RefineMapname(const wxString& name);
// The text of a rich-text document: outer braces, groups (font and colour tables) and
// control words go, paragraphs become line breaks. Text that is no such document comes
// back unchanged.
wxString PlainTextFromRtf(const wxString& rtf);

// True when the folder exists or could be made: one level with flags 0, every missing
// level with wxPATH_MKDIR_FULL.
bool CreateDirIfMissing(const wxString& path, int permissions = wxS_DIR_DEFAULT, int flags = 0);

#endif
