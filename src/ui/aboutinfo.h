#ifndef VX_UI_ABOUTINFO_H
#define VX_UI_ABOUTINFO_H

// What the lobby says about itself: its web addresses and the about box's record.

#include <wx/aboutdlg.h>
#include <wx/string.h>

// The project's home page, opened by Help > Documentation.
extern const wxString kHomePageUrl;
// The project's issue tracker; its new-ticket page is kIssueTrackerUrl + "/newticket".
extern const wxString kIssueTrackerUrl;

// The new-ticket page; with a nick (the own one, while connected), "?reporter=" and the
// nick, percent-encoded, so that no nick can change the address.
wxString BugReportUrl(const wxString& nick = wxString());

// Name, version, description, developers, translators and the window icon.
wxAboutDialogInfo LobbyAboutInfo();

#endif
