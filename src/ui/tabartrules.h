#ifndef VX_UI_TABARTRULES_H
#define VX_UI_TABARTRULES_H

// The colour, sizing and label-fitting rules of the notebooks' tab art, apart from any
// device context, so that they can be checked as tables.

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <cstddef>
#include <functional>

// Every glyph of the tab strip (close, left, right, window list) is this wide and high.
constexpr int kTabGlyphSize = 16;
// Room left of the first tab.
constexpr int kTabIndentSize = 5;

// background + weight * (channel - background), clamped to 0..255.
double MixChannel(int channel, int background, double weight);

// The colour lightened (amount above 100, 200 is white) or darkened (below 100, 0 is
// black); 100 leaves it as it is. Amounts beyond 0..200 act as the nearer end. The
// colour's alpha is kept.
wxColour ShadeColour(const wxColour& colour, int amount);

// A variant of a text colour that stands back: dark colours lighter, light ones darker.
wxColour DimmedTextColour(const wxColour& colour);

// The strips' base colour from the system's face colour: a face that is (nearly) white,
// red + green + blue 706 or more, is darkened a little so that the white of the active
// tab stands out.
wxColour TabBaseColour(const wxColour& face);

// The colour of an inactive tab's label over a device context's text and text
// background colours: a text colour too close to its background is turned about first.
wxColour InactiveLabelColour(const wxColour& text, const wxColour& background);

// The width of each tab when the notebook asks for tabs of one width: the strip's width
// (less the indent, a margin and the glyphs of the close and window-list buttons) shared
// out among the tabs, at least 100, at most half of that width and at most 220. On a
// narrow strip the half wins, so tabs can end below 100.
int FixedTabWidth(int strip_width, size_t tab_count, bool close_button, bool window_list);

// A tab's size from its measured caption width and text height, the width of its close
// glyph (0 when the tab shows none), its bitmap's size (0 x 0 for none) and, when above
// 0, the fixed tab width, which replaces the measured width.
wxSize TabSize(int caption_width, int text_height, int close_width, const wxSize& bitmap, int fixed_width);

// The text when it fits the width by the measure; otherwise its longest beginning that
// fits with "..." behind it, or "..." alone when not even that fits.
wxString FitLabel(const wxString& text, int width, const std::function<int(const wxString&)>& text_width);

#endif
