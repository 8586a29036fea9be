#ifndef VX_TESTS_SUPPORT_WXPRINT_H
#define VX_TESTS_SUPPORT_WXPRINT_H

// Lets GoogleTest print wxString values as text in failure messages.

#include <wx/string.h>

#include <ostream>

inline void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

#endif
