#ifndef VX_CORE_TEXTMATCH_H
#define VX_CORE_TEXTMATCH_H

#include <wx/arrstr.h>
#include <wx/string.h>

// Edit distance of the lower-cased texts divided by the longer length: 0 equal, 1 nothing in common.
double LevenshteinDistance(wxString a, wxString b);

// The first candidate strictly closer than 1.0 to the word, or an empty text.
wxString FindClosestMatch(const wxArrayString& candidates, const wxString& word, double* distance = nullptr);

#endif
