#ifndef VX_CONTENT_OPTIONSWRAPPER_H
#define VX_CONTENT_OPTIONSWRAPPER_H

// The options of a battle by group. Until the content library's options can be loaded
// the groups hold only what is put into them, in insertion order.

#include <wx/string.h>

#include <map>
#include <utility>
#include <vector>

enum OptionGroupId { ModOptions = 0, MapOptions = 1, EngineOptions = 2, PrivateOptions = 3 };

class OptionsWrapper
{
public:
    // (key, (name, value text)) of one group, in the wrapper's order.
    typedef std::vector<std::pair<wxString, std::pair<wxString, wxString>>> wxStringTripleVec;

    wxStringTripleVec GetKeyNameValueList(int group) const
    {
        return Valid(group) ? m_groups[group] : wxStringTripleVec();
    }

    // Empty when the key is absent.
    wxString GetValue(const wxString& key, int group) const
    {
        if (Valid(group))
            for (const auto& entry : m_groups[group])
                if (entry.first == key)
                    return entry.second.second;
        return wxString();
    }

    // Key -> value text of the group, in key order.
    std::map<wxString, wxString> GetValueMap(int group) const
    {
        std::map<wxString, wxString> values;
        if (Valid(group))
            for (const auto& entry : m_groups[group])
                values[entry.first] = entry.second.second;
        return values;
    }

    // Stores the value only for a key the group declares.
    bool SetValue(const wxString& key, const wxString& value, int group)
    {
        if (Valid(group))
            for (auto& entry : m_groups[group])
                if (entry.first == key) {
                    entry.second.second = value;
                    return true;
                }
        return false;
    }

protected:
    static bool Valid(int group) { return group >= ModOptions && group <= PrivateOptions; }

    // Until loading fills them, only a derived class (a test's) can put options here.
    wxStringTripleVec m_groups[PrivateOptions + 1];
};

#endif
