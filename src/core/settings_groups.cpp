/*
 * Stores the user groups under "/Groups", each with its members, a highlight colour and a set of
 * actions. Callers handle the actions as a bit mask, while the config holds one true entry per set
 * bit, named by its action key. Reading the actions can also write: a mask still stored as a
 * single number is moved to the list form on that read.
 */
#include "core/settings.h"

#include <wx/log.h>

#include "core/conversion.h"
#include "core/useractionkeys.h"
#include "core/vx_winconf.h"

namespace {

// Bit i of an action set is stored under action key i.
const auto& kActionKeys = UserActionBits::ActionKeys;
constexpr int kActionCount = UserActionBits::ActionCount;
constexpr int kActionNone = UserActionBits::ActionNone;

// For groups made by AddGroup; a group without a stored colour reads as "#64648C" instead.
const wxColour kNewGroupColour(255, 0, 0);

wxString GroupKey(const wxString& group)
{
    return "/Groups/" + EscapeKeyName(group);
}

} // namespace

wxArrayString Settings::GetGroups()
{
    return GetNamedGroupList("/Groups/");
}

void Settings::AddGroup(const wxString& group)
{
    // An existing group keeps its actions and colour.
    if (KeyExists(GroupKey(group)))
        return;
    SetGroupActions(group, kActionNone);
    SetGroupHLColor(kNewGroupColour, group);
}

void Settings::DeleteGroup(const wxString& group)
{
    if (KeyExists(GroupKey(group)))
        DeleteGroupAt(GroupKey(group));
}

wxArrayString Settings::GetGroupMembers(const wxString& group)
{
    return ReadIndexedList(GroupKey(group) + "/Members/");
}

void Settings::SetGroupMembers(const wxArrayString& members, const wxString& group)
{
    WriteIndexedList(GroupKey(group) + "/Members/", members);
}

int Settings::GetGroupActions(const wxString& group)
{
    const wxString old_key = GroupKey(group) + "/Opts/Actions";
    if (Config().HasEntry(old_key)) {
        wxLogMessage("loading deprecated group actions and updating config");
        const int actions = ReadInt(old_key, kActionNone);
        DeleteEntryAt(old_key);
        const wxString opts = GroupKey(group) + "/Opts";
        // The options group goes only if the old entry was the last thing in it; a stored
        // highlight colour keeps it. This comes before the new list is written below.
        if (GetEntryList(opts).empty() && GetGroupList(opts).empty())
            DeleteGroupAt(opts);
        SetGroupActions(group, actions);
        return actions;
    }

    const wxString list_key = GroupKey(group) + "/Opts/ActionsList";
    if (!KeyExists(list_key))
        return kActionNone;
    int actions = 0;
    // Rebuilds the mask from the names: entries for keys 0 and 2 give 1 | 4 = 5.
    for (int i = 0; i < kActionCount; ++i) {
        if (ReadLong(list_key + "/" + kActionKeys[i], 0) != 0)
            actions |= 1 << i;
    }
    // A list with no true entry gives the same answer as a missing list.
    return actions == 0 ? kActionNone : actions;
}

void Settings::SetGroupActions(const wxString& group, int actions)
{
    const wxString key = GroupKey(group) + "/Opts/ActionsList";
    // Only set bits are written, so the old list must go first: changing 5 to 1 would otherwise
    // leave key 2 true.
    DeleteGroupAt(key);
    // Keeps bits 0 to 7. The unsigned type makes the right shift bring in zeros, so the loop ends
    // for a negative argument too.
    unsigned int bits = static_cast<unsigned int>(actions) & 0xFFu;
    for (int i = 0; bits != 0; ++i, bits >>= 1) {
        if (bits & 1u)
            WriteBool(key + "/" + kActionKeys[i], true);
    }
}

wxColour Settings::GetGroupHLColor(const wxString& group)
{
    return ReadColour(GroupKey(group) + "/Opts/HLColor", "#64648C");
}

void Settings::SetGroupHLColor(const wxColour& colour, const wxString& group)
{
    WriteColourHtml(GroupKey(group) + "/Opts/HLColor", colour);
}

bool Settings::NeedsDefaultGroups()
{
    // Deleting the last group and never having had one are told apart only by whether "/Groups"
    // itself still exists.
    return !KeyExists("/Groups");
}
