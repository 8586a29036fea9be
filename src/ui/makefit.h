#ifndef VX_UI_MAKEFIT_H
#define VX_UI_MAKEFIT_H

// Fitting a size into a box, shared by the windows and the content access (its map
// images): it needs nothing of any window.

#include <wx/gdicmn.h>

// The largest size of the source's proportions that fits into the bounds, in whole
// pixels; 0 x 0 when either has a side of 0 or less.
inline wxSize MakeFit(const wxSize& source, const wxSize& bounds)
{
    if (bounds.GetWidth() <= 0 || bounds.GetHeight() <= 0 || source.GetWidth() <= 0 || source.GetHeight() <= 0)
        return wxSize(0, 0);
    // Wide enough that no product of two sides overflows.
    const long long width = static_cast<long long>(source.GetWidth()) * bounds.GetHeight() / source.GetHeight();
    if (width <= bounds.GetWidth())
        return wxSize(static_cast<int>(width), bounds.GetHeight());
    return wxSize(bounds.GetWidth(),
                  static_cast<int>(static_cast<long long>(source.GetHeight()) * bounds.GetWidth() / source.GetWidth()));
}

#endif
