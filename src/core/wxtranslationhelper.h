#ifndef VX_CORE_WXTRANSLATIONHELPER_H
#define VX_CORE_WXTRANSLATIONHELPER_H

// Sets up the language of the user interface: finds the languages whose catalogue of
// the program is installed (<search folder>/<language>/LC_MESSAGES/<app name>.mo),
// creates the toolkit's locale for the stored language, lets the user choose another
// one and stores the choice. User-interface thread only.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class Settings;
class wxAppConsole;
class wxLocale;

class wxTranslationHelper
{
public:
    // An empty search folder means the folder of the program as started. The store
    // is the process-wide one unless one is given.
    wxTranslationHelper(wxAppConsole& app, const wxString& search_path, Settings* store = nullptr);
    // Saves the language and the settings while a locale exists.
    ~wxTranslationHelper();

    wxTranslationHelper(const wxTranslationHelper&) = delete;
    wxTranslationHelper& operator=(const wxTranslationHelper&) = delete;

    // Sets up the stored language; false when it is unknown or not installed.
    bool Load();
    // Names and language numbers at the same positions; the index of the stored
    // language, or -1.
    void GetInstalledLanguages(wxArrayString& names, wxArrayLong& identifiers, int& index);
    // Shows the choice and sets up the chosen language; false when cancelled.
    bool AskUserForLanguage(wxArrayString& names, wxArrayLong& identifiers, int initial);
    // Stores the language in use and saves the settings. Only while a locale exists.
    void Save();

    const wxString& GetSearchPath() const { return m_search_path; }
    wxLocale* GetLocale() const { return m_locale; }

private:
    Settings& Store();
    // Replaces the locale by one for the language; the system may lack its locale,
    // and the catalogues work without it.
    void CreateLocale(int language);

    wxAppConsole& m_app;
    wxString m_search_path;
    wxLocale* m_locale = nullptr;
    // The number chosen, which Save stores: 0 ("Default") stays the system's language
    // even where the locale reports a regional variant of it.
    int m_language = 0;
    Settings* m_store;
};

#endif
