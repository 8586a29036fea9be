// Keys of the group "/GUI" and its map selector, and the tooltip switch.
#include "core/settings.h"

bool Settings::GetUseTabIcons() { return ReadBool("/GUI/UseTabIcons", true); }
void Settings::SetUseTabIcons(bool enabled) { WriteBool("/GUI/UseTabIcons", enabled); }

// On until the user turns it off; TooltipIfEnabled asks this getter at each call.
bool Settings::GetShowTooltips() { return ReadBool("/GUI/ShowTooltips", true); }
void Settings::SetShowTooltips(bool enabled) { WriteBool("/GUI/ShowTooltips", enabled); }

void Settings::SetDefaultLayout(const wxString& name) { WriteString("/GUI/DefaultLayout", name); }

int Settings::GetMapSelectorFilterRadio() { return ReadInt("/GUI/MapSelector/FilterRadio", 0); }
void Settings::SetMapSelectorFilterRadio(int index) { WriteInt("/GUI/MapSelector/FilterRadio", index); }

// The index is kept as a bare number with no range check here. A caller that uses it to pick from
// a list has to check it, and reordering that list changes the meaning of values already stored.
int Settings::GetMapSelectorVerticalSortkeyIndex() { return ReadInt("/GUI/MapSelector/VerticalSortkeyIndex", 0); }
void Settings::SetMapSelectorVerticalSortkeyIndex(int index)
{
    WriteInt("/GUI/MapSelector/VerticalSortkeyIndex", index);
}

int Settings::GetMapSelectorHorizontalSortkeyIndex() { return ReadInt("/GUI/MapSelector/HorizontalSortkeyIndex", 0); }
void Settings::SetMapSelectorHorizontalSortkeyIndex(int index)
{
    WriteInt("/GUI/MapSelector/HorizontalSortkeyIndex", index);
}

bool Settings::GetMapSelectorVerticalSortorder() { return ReadBool("/GUI/MapSelector/VerticalSortorder", false); }
void Settings::SetMapSelectorVerticalSortorder(bool order) { WriteBool("/GUI/MapSelector/VerticalSortorder", order); }

bool Settings::GetMapSelectorHorizontalSortorder() { return ReadBool("/GUI/MapSelector/HorizontalSortorder", false); }
void Settings::SetMapSelectorHorizontalSortorder(bool order)
{
    WriteBool("/GUI/MapSelector/HorizontalSortorder", order);
}

bool Settings::GetMapSelectorFollowsMouse() { return ReadBool("/GUI/MapSelector/SelectionFollowsMouse", false); }

// The caller's pointer is passed through uncopied, so the text must live as long as the result is
// used. The switch is read at each call: a change affects texts asked for afterwards, not those
// already handed out.
const wxChar* TooltipIfEnabled(const wxChar* input)
{
    // Not the translation of "": a catalogue maps the empty text to its header.
    return settings().GetShowTooltips() ? input : wxT("");
}
