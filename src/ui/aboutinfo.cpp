/*
 * Supplies the contents of the about dialog and the address for reporting a bug, with the user's
 * nick encoded so that it cannot break the query.
 */
#include "ui/aboutinfo.h"

#include "core/platform.h"
#include "ui/programicons.h"

#include <wx/intl.h>

const wxString kHomePageUrl = "https://vossmere.example/";
const wxString kIssueTrackerUrl = "https://tracker.vossmere.example";

namespace {

// Every byte of the UTF-8 form outside the unreserved characters of a URI becomes %XX.
wxString PercentEncoded(const wxString& text)
{
    wxString out;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    for (size_t i = 0; i < utf8.length(); ++i) {
        // Unsigned, so that bytes above 127 print as two digits: "é" is C3 A9 in UTF-8 and becomes
        // "%C3%A9".
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += wxString::Format("%%%02X", c);
    }
    return out;
}

} // namespace

wxString BugReportUrl(const wxString& nick)
{
    wxString url = kIssueTrackerUrl + "/newticket";
    // Without a nick the query is left off entirely.
    if (!nick.empty())
        url += "?reporter=" + PercentEncoded(nick);
    return url;
}

wxAboutDialogInfo LobbyAboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Vossmere");
    info.SetVersion(GetProgramVersion());
    // Looked up at the call, so the description follows the language set by then; the names are
    // passed untranslated.
    info.SetDescription(_("Vossmere is a cross-plattform lobby client for the RTS Tarnel engine"));
    for (const char* developer : {"ashgrove", "brennick", "calder", "dunmore", "elsket", "farrow", "galwey"})
        info.AddDeveloper(developer);
    for (const char* translator :
         {"lianhua (simplified chinese)", "mireille (french)", "kestrel (german)", "svala (swedish)"})
        info.AddTranslator(translator);
    info.SetIcon(LobbyIcon());
    return info;
}
