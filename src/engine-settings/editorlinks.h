#ifndef VX_ENGINE_SETTINGS_EDITORLINKS_H
#define VX_ENGINE_SETTINGS_EDITORLINKS_H

// Where the editor's help actions lead: the project's contact page and its issue
// tracker's new-ticket form, filed under the editor's component and maintainer.

#include <wx/string.h>

inline const wxString kEditorContactUrl = "https://wiki.vossmere.example/wiki/Contact";
inline const wxString kEditorIssueTrackerUrl = "https://tracker.vossmere.example";
inline const wxString kEditorTicketComponent = "kelvane";
inline const wxString kEditorTicketOwner = "kelvane-maintainer";

#endif
