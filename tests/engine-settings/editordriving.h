#ifndef VX_TESTS_ENGINE_SETTINGS_EDITORDRIVING_H
#define VX_TESTS_ENGINE_SETTINGS_EDITORDRIVING_H

// Looking into an editor frame and driving it as a user would: menu items through their
// menus, combo boxes and sliders changed and their own events sent.

#include "support/wxprint.h"

#include <wx/string.h>

#include <vector>

class wxComboBox;
class wxDialog;
class wxNotebook;
class wxSlider;
class wxWindow;

wxNotebook* EditorNotebook(wxWindow* frame);
std::vector<wxString> PageLabels(wxWindow* frame);
wxString SelectedPageLabel(wxWindow* frame);
// The page of the notebook with that window id, null when the notebook has none.
wxWindow* PageById(wxWindow* frame, int id);
bool MenuItemChecked(wxWindow* frame, int item);

// The menu item chosen as a user chooses it: a check item toggles, a radio item is
// checked, then its menu sends the command. False when the frame has no such item.
bool ChooseMenuItem(wxWindow* frame, int item);
// A combo box's entry chosen as from its list; false for a text it does not hold.
bool SelectEntry(wxComboBox* choice, const wxString& text);
void SlideTo(wxSlider* slider, int position);

// The texts a box shows, joined by line breaks.
wxString BoxText(wxDialog& box);

#endif
