#ifndef VX_CONTENT_CORVANEASSERT_H
#define VX_CONTENT_CORVANEASSERT_H

// The exception of the content-library binding and its check macro.

#include "content/corvanetext.h"

#include <wx/log.h>
#include <wx/string.h>

#include <stdexcept>
#include <string>

class corvane_assert : public std::runtime_error
{
public:
    explicit corvane_assert(const std::string& message) : std::runtime_error(message) {}
    // The message is kept in the current locale's encoding, as the rest of the
    // program's exceptions are.
    explicit corvane_assert(const wxString& message) : std::runtime_error(CorvaneLocaleText(message)) {}
    ~corvane_assert() override = default;
};

// Logs "corvane runtime assertion ( <file>:<line> ): <message>" and throws corvane_assert.
#define CORVANE_ASSERT(cond, msg)                                                               \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            const wxString corvane_assert_msg_(msg);                                            \
            wxLogMessage("corvane runtime assertion ( %s:%d ): %s", wxString::FromUTF8(__FILE__), \
                         __LINE__, corvane_assert_msg_);                                        \
            throw corvane_assert(corvane_assert_msg_);                                          \
        }                                                                                       \
    } while (0)

#endif
