/*
 * The constructor tries the installed locales, and if none fits it compiles one, points LOCPATH at
 * it and tries again. The destructor puts the saved locale back.
 */
#include "support/commalocale.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdlib>

// A null locale only queries the current name; it is copied because later setlocale calls may
// overwrite the returned text.
CommaLocale::CommaLocale() : m_previous(setlocale(LC_NUMERIC, nullptr))
{
    if (Try())
        return;
    char pattern[] = "/tmp/vx-locale-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return;
    m_dir = pattern;
    const wxString command = "localedef -i de_DE -f UTF-8 " + wxString(m_dir) + "/de_DE.UTF-8";
    wxArrayString output, errors;
    if (wxExecute(command, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return;
    setenv("LOCPATH", m_dir.c_str(), 1);
    Try();
}

CommaLocale::~CommaLocale()
{
    setlocale(LC_NUMERIC, m_previous.c_str());
    if (!m_dir.empty()) {
        unsetenv("LOCPATH");
        wxFileName::Rmdir(m_dir, wxPATH_RMDIR_RECURSIVE);
    }
}

bool CommaLocale::Try()
{
    // Accepting the name isn't enough: the separator itself must be a comma.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (setlocale(LC_NUMERIC, name) != nullptr && localeconv()->decimal_point[0] == ',')
            return m_active = true;
    return false;
}
