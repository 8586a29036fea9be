#ifndef VX_ENGINE_SETTINGS_EDITORUTILS_H
#define VX_ENGINE_SETTINGS_EDITORUTILS_H

// Small helpers the editor's windows share.

#include <wx/string.h>

// Whether the editor runs as a program of its own (kelvane) or inside the lobby. True
// until the lobby's start-up says otherwise; nothing in the editor behaves differently.
void SetEditorStandalone(bool standalone);
bool IsEditorStandalone();

// The text as a base-10 integer: what the toolkit's conversion leaves, so "12px" gives
// 12 and a text without a leading number 0. Reads the tables' default values.
long ToLongDecimal(const wxString& text);

// Opens the address in the system's browser; on failure logs a warning and tells the
// user in a lobby-kind box.
void OpenUrlInBrowser(const wxString& url);

// Loads the content library from the path the settings store holds for the engine in
// use (with the portable engine settings file in portable mode). Never throws: a failure
// is logged; callers then ask corvanelib().IsLoaded().
void LoadContentLibraryForEditor();

#endif
