#ifndef VX_UI_FLAGS_H
#define VX_UI_FLAGS_H

// Users' two-letter country codes as a readable name and as a flag. The two tables are
// independent: each has codes the other lacks.

#include <wx/string.h>

class wxBitmap;
class wxImageList;

// The country's name in the user's language (names are translated once, on the first
// call), or the code followed by a not-found text. Codes are case-sensitive.
wxString GetFullCountryName(const wxString& code);

// Adds every flag in table order; returns the index the list gave the first.
int AddFlagImages(wxImageList& images);

// The flag's position in the table, or -1 (logged unless the code is empty).
int GetFlagIndex(const wxString& code);

// The number of flags in the table, and the picture of the flag at that position.
int GetFlagCount();
wxBitmap GetFlagBitmap(int index);

#endif
