#include "engine-settings-app/kelvane.h"

#include "content/tarnelcorvanelib.h"
#include "core/logtargets.h"
#include "engine-settings/editorutils.h"
#include "engine-settings/settings_frame.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

bool Kelvane::OnInit()
{
    // The base class's start-up is not called: it would parse the command line.
    //
    // The log chain keeps the target it finds as the previous one; with none yet, the
    // toolkit would make its default one, which in a graphical program shows every message,
    // verbose lines included, in a box of its own. No such target is made: the log goes to
    // standard output, and every failure the user must know of has its own box.
    wxLog::DontCreateOnDemand();
    SetupLogTargets();
    SetEditorStandalone(true);
    auto* frame = new settings_frame(nullptr, wxID_ANY, "Kelvane", wxDefaultPosition, wxDefaultSize);
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int Kelvane::OnExit()
{
    corvanelib().Unload();
    return 0;
}

void Kelvane::OnFatalException()
{
    wxMessageBox(_("The application has generated a fatal error and will be terminated\n"
                   "Generating a bug report is not possible\n\n"
                   "please enable wxUSE_DEBUGREPORT"),
                 _("Critical error"), wxOK | wxICON_ERROR, nullptr);
}
