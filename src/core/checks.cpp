#include "core/checks.h"

#include "core/conversion.h"

#include <wx/log.h>

namespace {

// The current multibyte conversion, with UTF-8 where it cannot represent the text. Neither
// may fail on the way to reporting a fault: characters no encoding holds go first.
std::string Narrow(wxString message)
{
    ReplaceInvalidCodePoints(message);
    const wxScopedCharBuffer buffer = message.mb_str(wxConvLibc);
    if (buffer.length() == 0 && !message.empty())
        return message.utf8_string();
    return std::string(buffer.data(), buffer.length());
}

} // namespace

void ThrowRuntimeAssertion(const char* file, int line, const wxString& message)
{
    wxLogMessage("runtime assertion ( %s:%d ): %s", file, line, message);
    throw assert_exception(Narrow(message));
}

void ThrowLogicError(const char* file, int line, const wxString& message)
{
    wxLogError("logic error ( %s:%d ): %s", file, line, message);
    throw std::logic_error(Narrow(message));
}
