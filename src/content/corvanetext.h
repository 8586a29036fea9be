#ifndef VX_CONTENT_CORVANETEXT_H
#define VX_CONTENT_CORVANETEXT_H

// Text conversions at the content-library boundary.

#include <wx/string.h>

#include <string>

// Narrow UTF-8 copy of the text, as most exports take it.
std::string CorvaneUtf8Text(const wxString& text);

// Narrow copy in the current locale's encoding (the runtime library's conversion).
// Text the locale cannot represent falls back to UTF-8, so the library never gets
// a missing text.
std::string CorvaneLocaleText(const wxString& text);

// A library text decoded from UTF-8; a null pointer or invalid UTF-8 gives empty text.
wxString CorvaneToString(const char* text);

#endif
