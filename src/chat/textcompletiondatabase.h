#ifndef VX_CHAT_TEXTCOMPLETIONDATABASE_H
#define VX_CHAT_TEXTCOMPLETIONDATABASE_H

// Abbreviation to completion text, one per chat panel, read by its input line: the
// panel's defaults ("glhf") and the nicks of the room (nick to nick).

#include <wx/string.h>

#include <map>
#include <vector>

class TextCompletionDatabase
{
public:
    // Adds the mapping unless the abbreviation is already present (that one stays).
    void Insert_Mapping(const wxString& abbreviation, const wxString& text)
    {
        m_map.emplace(abbreviation, text);
    }
    void Delete_Mapping(const wxString& abbreviation) { m_map.erase(abbreviation); }

    bool HasMapping(const wxString& abbreviation) const { return m_map.count(abbreviation) > 0; }
    // The text of the abbreviation; empty when there is none.
    wxString GetMapping(const wxString& abbreviation) const
    {
        const auto found = m_map.find(abbreviation);
        return found != m_map.end() ? found->second : wxString();
    }
    // The texts of every abbreviation starting with prefix, without regard to case, in
    // the abbreviations' order.
    std::vector<wxString> Complete(const wxString& prefix) const
    {
        std::vector<wxString> found;
        const wxString lower = prefix.Lower();
        for (const auto& [abbreviation, text] : m_map) {
            if (abbreviation.Lower().StartsWith(lower))
                found.push_back(text);
        }
        return found;
    }
    size_t Size() const { return m_map.size(); }

private:
    std::map<wxString, wxString> m_map;
};

#endif
