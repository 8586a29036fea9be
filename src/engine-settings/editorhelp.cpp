/*
 * Carries out the help actions: the about and credits windows are filled in here and shown, while
 * the contact and ticket pages are handed to the system's browser through OpenUrlInBrowser.
 */
#include "engine-settings/editorhelp.h"

#include "engine-settings/editorlinks.h"
#include "engine-settings/editorutils.h"
#include "ui/creditsdialog.h"
#include "ui/customdialogs.h"
#include "ui/programicons.h"

#include <wx/intl.h>

wxAboutDialogInfo EditorAboutInfo()
{
    wxAboutDialogInfo info;
    info.SetName("Kelvane");
    info.SetVersion("0.2.1");
    info.SetDescription(_("Kelvane is a graphical frontend to the Settings of the Tarnel engine"));
    info.SetIcon(EditorIcon());
    return info;
}

wxString EditorNewTicketUrl()
{
    // The parts are joined without escaping, so the component and owner constants must hold only
    // characters that may stand in a query.
    return kEditorIssueTrackerUrl + "/newticket?component=" + kEditorTicketComponent + "&owner=" + kEditorTicketOwner;
}

void ShowAboutBox()
{
    wxAboutBox(EditorAboutInfo());
}

void OpenContactPage()
{
    OpenUrlInBrowser(kEditorContactUrl);
}

void OpenNewTicketPage()
{
    OpenUrlInBrowser(EditorNewTicketUrl());
}

void ShowCreditsDialog()
{
    // The dialog lives on the stack: ShowModal returns after it is closed, and it is destroyed on
    // leaving the function.
    CreditsDialog credits(nullptr, "Credits", BOX_KIND_EDITOR);
    credits.AddCredit(_("The author of the earlier settings editor"),
                      _("Kelvane originated from the engine's earlier standalone settings editor and its author's work"));
    credits.AddCredit(_("The Vossmere developers"),
                      _("thanks for inviting me in, code to re-use, infrastructure and help in general"));
    credits.AddCredit(_("everyone reporting bugs/suggestions"), wxEmptyString);
    credits.ShowModal();
}
