// Texts of outside origin that the user interface reads: a server's agreement as rich text
// (PlainTextFromRtf) and a team colour of a start script or replay as fractions
// (ColourFromFloatString). The first byte chooses which; the rest is the text, as UTF-8.
#include "ui/uiutils.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "text check failed: %s\n", what);
    std::abort();
}

void CheckRtf(const wxString& rtf)
{
    const wxString text = PlainTextFromRtf(rtf);
    const size_t open = rtf.find('{');
    const size_t close = rtf.rfind('}');
    if (open == wxString::npos || close == wxString::npos || close < open) {
        if (text != rtf)
            Fail("text that is no document changed");
        return;
    }
    // Every control word goes, up to the blank after it.
    if (text.find('\\') != wxString::npos)
        Fail("a control word left in the text");
}

void CheckColour(const wxString& fractions)
{
    const wxColour colour = ColourFromFloatString(fractions);
    if (!colour.IsOk() || colour.Alpha() != 255)
        Fail("a colour that is not opaque");
    // Written as fractions again, the colour reads back as itself.
    const wxString again = wxString::Format("%.17g %.17g %.17g", colour.Red() / 256.0, colour.Green() / 256.0,
                                            colour.Blue() / 256.0);
    if (ColourFromFloatString(again) != colour)
        Fail("a colour written as fractions reads back as another");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        CheckColour(text);
    else
        CheckRtf(text);
    return 0;
}
