/*
 * Each conversion returns a string of its own, so no result depends on the lifetime of its
 * argument.
 */
#include "content/corvanetext.h"

#include <wx/strconv.h>

std::string CorvaneUtf8Text(const wxString& text)
{
    return text.utf8_string();
}

std::string CorvaneLocaleText(const wxString& text)
{
    // Empty text has to leave here, because an empty result below means that the conversion
    // failed.
    if (text.empty())
        return std::string();
    const wxCharBuffer narrow = text.mb_str(wxConvLibc);
    if (!narrow.data() || narrow.length() == 0)
        return text.utf8_string();
    return std::string(narrow.data(), narrow.length());
}

wxString CorvaneToString(const char* text)
{
    if (!text)
        return wxString();
    return wxString::FromUTF8(text);
}
