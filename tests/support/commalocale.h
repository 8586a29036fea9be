#ifndef VX_TESTS_SUPPORT_COMMALOCALE_H
#define VX_TESTS_SUPPORT_COMMALOCALE_H

// Switches LC_NUMERIC to a locale whose decimal separator is a comma while in scope,
// building one with localedef in a temporary folder when none is installed.

#include <string>

class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return m_active; }

private:
    bool Try();

    std::string m_previous;
    std::string m_dir;
    bool m_active = false;
};

#endif
