/*
 * Selects the interface language and loads its message catalogues. Load starts from the stored
 * number and checks it against what GetInstalledLanguages finds, while AskUserForLanguage starts
 * from the user's pick. Both have CreateLocale replace m_locale and then add the catalogues to the
 * new object. The chosen number waits in m_language until Save writes it.
 */
#include "core/wxtranslationhelper.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "core/settings.h"
#include "ui/customdialogs.h"

wxTranslationHelper::wxTranslationHelper(wxAppConsole& app, const wxString& search_path, Settings* store)
    : m_app(app), m_search_path(search_path), m_store(store)
{
    if (m_search_path.empty() && app.argc > 0)
        m_search_path = wxPathOnly(app.argv[0]);
}

wxTranslationHelper::~wxTranslationHelper()
{
    if (m_locale) {
        // Has to come before the delete, as Save does nothing without a locale.
        Save();
        delete m_locale;
        m_locale = nullptr;
    }
}

Settings& wxTranslationHelper::Store()
{
    return m_store ? *m_store : settings();
}

void wxTranslationHelper::CreateLocale(int language)
{
    // The old locale goes first: its destructor restores the locale that was set before it, which
    // would undo a new one already in place.
    delete m_locale;
    m_locale = new wxLocale;
    bool ok;
    {
        // Without the system's locale the toolkit warns, at every start; the catalogues
        // are set up all the same.
        wxLogNull quiet;
        ok = m_locale->Init(language, wxLOCALE_LOAD_DEFAULT);
    }
    if (!ok)
        wxLogVerbose("wxTranslationHelper: the system has no locale for language %d; only the catalogues apply",
                     language);
    // Kept even when Init failed, so the user's choice survives on a system that lacks the locale.
    m_language = language;
}

bool wxTranslationHelper::Load()
{
    const int stored = Store().GetLanguageID();
    if (stored == wxLANGUAGE_UNKNOWN)
        return false;
    wxArrayString names;
    wxArrayLong identifiers;
    int index = -1;
    GetInstalledLanguages(names, identifiers, index);
    const auto found = std::find(identifiers.begin(), identifiers.end(), stored);
    // The catalogue may have been removed since the number was stored; the current locale then
    // stays untouched.
    if (found == identifiers.end())
        return false;
    CreateLocale(static_cast<int>(*found));
    // The prefix must be known before AddCatalog, which searches for the file during the call.
    wxLocale::AddCatalogLookupPathPrefix(m_search_path);
    m_locale->AddCatalog(m_app.GetAppName());
    m_locale->AddCatalog("wxstd");
    return true;
}

void wxTranslationHelper::GetInstalledLanguages(wxArrayString& names, wxArrayLong& identifiers, int& index)
{
    names.Clear();
    identifiers.Clear();
    index = -1;

    // Null when the environment names a language the system does not know.
    if (wxLocale::GetLanguageInfo(wxLANGUAGE_DEFAULT)) {
        names.Add(_("Default"));
        identifiers.Add(wxLANGUAGE_DEFAULT);
    }
    // "Default" may already be listed here, so Load can still set up the system's language without
    // the folder.
    if (!wxDirExists(m_search_path)) {
        wxLogError("Directory %s DOES NOT EXIST !!!", m_search_path);
        return;
    }

    // Every entry, in name order (the listing itself has none here).
    wxArrayString entries;
    {
        wxDir dir(m_search_path);
        wxString name;
        for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
             more = dir.GetNext(&name))
            entries.Add(name);
    }
    entries.Sort();

    const int stored = Store().GetLanguageID();
    const wxString sep = wxFileName::GetPathSeparator();
    for (const wxString& name : entries) {
        // A name such as "de" or "pt_BR" yields a language; entries that name none are skipped.
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(name);
        if (!info)
            continue;
        const wxString catalogue = m_search_path + sep + name + sep + "LC_MESSAGES" + sep + m_app.GetAppName() + ".mo";
        wxLogInfo(_("SEARCHING FOR %s"), catalogue);
        if (!wxFileExists(catalogue))
            continue;
        names.Add(info->Description);
        identifiers.Add(info->Language);
        // The index counts "Default" too: if it is listed and the stored language is the second
        // catalogue found, names holds 3 entries and the index is 2.
        if (info->Language == stored)
            index = static_cast<int>(names.size()) - 1;
    }
}

bool wxTranslationHelper::AskUserForLanguage(wxArrayString& names, wxArrayLong& identifiers, int initial)
{
    if (names.size() != identifiers.size())
        return false;
    const int choice =
        ShowSingleChoiceDialog(_("Select the language"), _("Language"), names, initial, nullptr, -1, -1, true);
    // Nothing has changed up to here, so cancelling keeps the locale in use.
    if (choice < 0 || choice >= static_cast<int>(identifiers.size()))
        return false;
    CreateLocale(static_cast<int>(identifiers[choice]));
    wxLocale::AddCatalogLookupPathPrefix(m_search_path);
    wxLogInfo(_("wxTranslationHelper: Path Prefix = \"%s\""), m_search_path);
    m_locale->AddCatalog(m_app.GetAppName());
    wxLogInfo(_("wxTranslationHelper: Catalog Name = \"%s\""), m_app.GetAppName());
    return true;
}

void wxTranslationHelper::Save()
{
    // Without a locale m_language is still 0, and storing it would replace the user's language
    // with "Default", for instance after Load returned false.
    if (!m_locale)
        return;
    Store().SetLanguageID(m_language);
    Store().SaveSettings();
}
