#ifndef VX_TESTS_CONTENT_LATIN1LOCALE_H
#define VX_TESTS_CONTENT_LATIN1LOCALE_H

// Switches LC_CTYPE to an ISO-8859-1 locale while in scope, so that text in the current
// locale's encoding differs from UTF-8. Without one installed it is compiled with
// localedef into a temporary folder.

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <clocale>
#include <cstdlib>
#include <string>

class Latin1Locale
{
public:
    Latin1Locale() : m_previous(setlocale(LC_CTYPE, nullptr))
    {
        if (Select())
            return;
        char folder[] = "/tmp/vx-latin1-XXXXXX";
        if (!mkdtemp(folder))
            return;
        m_folder = folder;
        wxArrayString output, errors;
        const wxString build = "localedef -i de_DE -f ISO-8859-1 " + wxString(m_folder) + "/de_DE.ISO-8859-1";
        if (wxExecute(build, output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) == 0) {
            setenv("LOCPATH", m_folder.c_str(), 1);
            Select();
        }
    }
    ~Latin1Locale()
    {
        setlocale(LC_CTYPE, m_previous.c_str());
        if (!m_folder.empty()) {
            unsetenv("LOCPATH");
            wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
        }
    }
    Latin1Locale(const Latin1Locale&) = delete;
    Latin1Locale& operator=(const Latin1Locale&) = delete;

    bool Active() const { return m_active; }

private:
    bool Select()
    {
        m_active = setlocale(LC_CTYPE, "de_DE.ISO-8859-1") != nullptr;
        return m_active;
    }

    std::string m_previous;
    std::string m_folder;
    bool m_active = false;
};

#endif
