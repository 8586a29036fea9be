#ifndef VX_CORE_CHECKS_H
#define VX_CORE_CHECKS_H

// The program's own checks. A failed run-time check logs its position and message and
// throws assert_exception; a failed logic check logs at error level and throws
// std::logic_error. The message is a text written at the call site.

#include <wx/string.h>

#include <stdexcept>
#include <string>

class assert_exception : public std::runtime_error
{
public:
    explicit assert_exception(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void ThrowRuntimeAssertion(const char* file, int line, const wxString& message);
[[noreturn]] void ThrowLogicError(const char* file, int line, const wxString& message);

#define ASSERT_EXCEPTION(cond, msg)                                                                \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ThrowRuntimeAssertion(__FILE__, __LINE__, (msg));                                      \
    } while (0)

#define ASSERT_LOGIC(cond, msg)                                                                    \
    do {                                                                                           \
        if (!(cond))                                                                               \
            ThrowLogicError(__FILE__, __LINE__, (msg));                                            \
    } while (0)

#endif
