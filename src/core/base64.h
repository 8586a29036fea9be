#ifndef VX_CORE_BASE64_H
#define VX_CORE_BASE64_H

#include <wx/string.h>

// Standard alphabet with "=" padding, no line breaks.
wxString Base64Encode(const unsigned char* data, unsigned int length);

#endif
