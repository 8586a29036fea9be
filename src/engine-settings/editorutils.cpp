/*
 * Holds the editor's run mode and wraps three outside services, number conversion, browser launch
 * and content library loading, so that callers need not handle their failures.
 */
#include "engine-settings/editorutils.h"

#include "content/tarnelcorvanelib.h"
#include "core/settings.h"
#include "ui/customdialogs.h"

#include <wx/defs.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {
bool editor_standalone = true;
} // namespace

void SetEditorStandalone(bool standalone)
{
    editor_standalone = standalone;
}

bool IsEditorStandalone()
{
    return editor_standalone;
}

long ToLongDecimal(const wxString& text)
{
    long value = 0;
    // The conversion's success flag is ignored; value starts at 0, which is what remains if
    // nothing is converted.
    text.ToLong(&value, 10);
    return value;
}

void OpenUrlInBrowser(const wxString& url)
{
    bool launched = false;
    {
        // The toolkit logs its own error on failure, which a graphical program would show
        // as a second dialog beside the box below.
        wxLogNull quiet;
        launched = wxLaunchDefaultBrowser(url, 0);
    }
    if (launched)
        return;
    // The log silencer went out of scope with the block above, so this warning is logged.
    wxLogWarning("can't launch default browser");
    ShowCustomMessageBox(BOX_KIND_LOBBY, _("Couldn't launch browser. URL is: ") + url, _("Couldn't launch browser."),
                         wxOK | wxICON_INFORMATION);
}

void LoadContentLibraryForEditor()
{
    // Reading the two paths is inside the try as well, so an exception from the settings store is
    // also only logged.
    try {
        const wxString library = settings().GetCurrentCorvanePath();
        const wxString forced_config = settings().GetKelvaneConfigFilePath();
        corvanelib().Load(library, forced_config);
    } catch (...) {
        wxLogError("kelvane: couldn't load corvane");
    }
}
