#ifndef VX_OPTIONS_OPTIONSICONS_H
#define VX_OPTIONS_OPTIONSICONS_H

// The small tab icons of the options page, our own pictures (drawn by
// scripts/art/make-optionsicons): 12 x 12, the general page's 16 x 16.

#include <wx/bitmap.h>

wxBitmap TarnelOptionsIcon();
wxBitmap P2POptionsIcon();
// The chat and the groups pages share this one.
wxBitmap ChatOptionsIcon();
wxBitmap GeneralOptionsIcon();

#endif
