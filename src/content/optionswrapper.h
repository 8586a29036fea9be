#ifndef VX_CONTENT_OPTIONSWRAPPER_H
#define VX_CONTENT_OPTIONSWRAPPER_H

// The options of one battle, in four groups by where they come from. Values cross every
// border (protocol, start script, replays, presets, option pages) as text: a switch is
// "1" or "0", a number at most six significant digits with a decimal point, a list the
// key of its chosen item, a text itself. Used on the user-interface thread only.

#include "content/optionrecords.h"

#include <wx/string.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

enum OptionGroupId { ModOptions = 0, MapOptions = 1, EngineOptions = 2, PrivateOptions = 3 };

class OptionsWrapper
{
public:
    typedef std::map<wxString, wxString> wxStringMap;
    // (key, (display name, value text)).
    typedef std::vector<std::pair<wxString, std::pair<wxString, wxString>>> wxStringTripleVec;

    // The built-in engine and lobby options; empty game and map groups.
    OptionsWrapper();
    virtual ~OptionsWrapper();
    OptionsWrapper(const OptionsWrapper&) = default;
    OptionsWrapper& operator=(const OptionsWrapper&) = default;

    // Every operation taking a group refuses a number outside 0..3: false, type 0 or an
    // empty text, and nothing changes.
    void Clear(int group);
    void ClearAll();
    // Fills the group afresh from its declarations: the game's (name is a game name) or
    // the map's options asked of the content access, or the built-in ones (name unused).
    // A game or map whose options cannot be had leaves the group empty and gives false.
    bool Load(int group, const wxString& name);

    // Whether the group holds the key and as which kind, looked up as list, text,
    // switch, number, then section: that order decides a key declared under two kinds.
    bool FindKey(const wxString& key, int group, OptionType& type) const;
    // The kind in the first of the groups 0 to 3 that holds the key; opt_undefined when none does.
    OptionType GetValueType(const wxString& key) const;
    // Value texts; empty for a key the group lacks or a section.
    wxString GetValue(const wxString& key, int group) const;
    wxString GetDefaultValue(const wxString& key, int group) const;
    // The display name of a list option's current item; empty when it has none.
    wxString GetListChoiceName(const wxString& key, int group) const;
    // The key of the list option's first item of that display name; empty when none.
    wxString GetListItemKeyByName(const wxString& key, const wxString& name, int group) const;

    // Stores the text when the option of that kind accepts it; a refused text logs a
    // warning, keeps the old value and gives false.
    bool SetValueOfType(const wxString& key, const wxString& value, int group, OptionType type);
    bool SetValue(const wxString& key, const wxString& value, int group);
    // In the game options when they hold the key, else in the map options (replays name
    // both by key alone).
    bool SetValue(const wxString& key, const wxString& value);

    // Every switch, text, number and list option by key (a key under two kinds keeps the
    // later kind of that order); sections left out.
    wxStringMap GetValueMap(int group) const;
    // Switches, texts, numbers, then lists, each in key order; sections left out.
    wxStringTripleVec GetKeyNameValueList(int group) const;
    // The group's option records, for pages that build a control per option; an empty
    // group for a number outside 0..3.
    const OptionGroup& GetGroup(int group) const;

protected:
    static bool Valid(int group) { return group >= ModOptions && group <= PrivateOptions; }
    // The group to change: a group still shared with other wrappers is copied first.
    OptionGroup& OwnGroup(int group);

    // Shared until one of them changes: every battle a server lists starts with the same
    // built-in groups.
    std::shared_ptr<OptionGroup> m_groups[PrivateOptions + 1];
};

#endif
