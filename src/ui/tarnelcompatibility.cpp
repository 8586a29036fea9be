/*
 * Decides whether a required version is installed, then acts on the decision.
 * JudgeTarnelCompatibility computes a verdict from its arguments and the version callback alone;
 * CheckTarnelCompatibility feeds it from the settings store and then carries out the profile
 * switch, the log warning and the box, in that order.
 */
#include "ui/tarnelcompatibility.h"

#include "core/settings.h"
#include "ui/customdialogs.h"

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

TarnelCompatibility JudgeTarnelCompatibility(bool check_disabled, const wxString& required,
                                             const std::function<TarnelVersionList()>& versions,
                                             const wxString& current_profile)
{
    TarnelCompatibility result;
    if (check_disabled || required == "*") {
        result.compatible = true;
        return result;
    }
    // Refused with neither warning nor message set, so the caller gets false and no box appears.
    if (required.empty())
        return result;

    const TarnelVersionList installed = versions();
    if (installed.empty()) {
        result.warning = "can't get tarnel version from any corvane";
        result.message = _("Couldn't get your tarnel versions from any corvane library.\n\nOnline play is currently disabled.");
        return result;
    }
    for (const auto& [profile, version] : installed) {
        if (version == required) {
            result.compatible = true;
            // If the current profile is "a" and only "b" reports the required version, switch_to
            // becomes "b". When the match is the current profile it stays empty, and no reload
            // follows.
            if (profile != current_profile)
                result.switch_to = profile;
            return result;
        }
    }

    wxString message =
        wxString::Format(_("No compatible installed tarnel version has been found, this server requires version: %s\n"),
                         required);
    message += _("Your current installed versions are:");
    // Lists one version per profile, so two profiles with the same version show it twice.
    for (const auto& entry : installed)
        message += " " + entry.second;
    message += "\n";
    message += _("Online play is currently disabled.");
    result.message = message;
    result.warning = "no tarnel version supported by the server found";
    return result;
}

bool CheckTarnelCompatibility(const wxString& required, Settings& store, const std::function<void()>& reload)
{
    const TarnelCompatibility verdict =
        JudgeTarnelCompatibility(store.GetDisableTarnelVersionCheck(), required,
                                 [&store] { return store.GetTarnelVersionList(); }, store.GetCurrentTarnelIndex());
    if (!verdict.switch_to.empty()) {
        wxLogMessage("server enforce usage of version: %s, switching to profile: %s", required, verdict.switch_to);
        // The new profile is made current before the callback runs, so a reload that asks the
        // store finds it there. An empty callback is allowed and skips the reload.
        store.SetCurrentTarnelIndex(verdict.switch_to);
        if (reload)
            reload();
    }
    if (!verdict.warning.empty())
        wxLogWarning("%s", verdict.warning);
    if (!verdict.message.empty())
        ShowCustomMessageBoxNoModal(BOX_KIND_LOBBY, verdict.message, _("Tarnel error"), wxOK | wxICON_WARNING);
    return verdict.compatible;
}
