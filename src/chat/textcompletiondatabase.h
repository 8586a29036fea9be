#ifndef VX_CHAT_TEXTCOMPLETIONDATABASE_H
#define VX_CHAT_TEXTCOMPLETIONDATABASE_H

// Abbreviation to completion text, one per chat panel, read by its input line: the
// panel's defaults ("glhf") and the nicks of the room (nick to nick).

#include <wx/hashmap.h>
#include <wx/string.h>

#include <unordered_map>

class TextCompletionDatabase
{
public:
    using HashMap_String_String = std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual>;

    TextCompletionDatabase() : m_map(100) {}
    virtual ~TextCompletionDatabase() = default;
    TextCompletionDatabase(const TextCompletionDatabase&) = delete;
    TextCompletionDatabase& operator=(const TextCompletionDatabase&) = delete;

    // An abbreviation already present keeps its completion.
    void Insert_Mapping(const wxString& abbreviation, const wxString& mapping) { m_map.emplace(abbreviation, mapping); }
    // Whoever inserted it.
    void Delete_Mapping(const wxString& abbreviation) { m_map.erase(abbreviation); }

    // Every entry whose abbreviation contains the text, without regard to case. The text
    // is a word of the input line, so a plain substring test stands for the pattern
    // search, and nothing typed becomes an expression.
    HashMap_String_String GetMapping(const wxString& text) const
    {
        HashMap_String_String found;
        const wxString wanted = text.Lower();
        for (const auto& [abbreviation, mapping] : m_map) {
            if (abbreviation.Lower().find(wanted) != wxString::npos)
                found.emplace(abbreviation, mapping);
        }
        return found;
    }

    bool HasMapping(const wxString& abbreviation) const { return m_map.count(abbreviation) > 0; }
    // The completion stored for exactly that abbreviation; empty when there is none.
    wxString MappingOf(const wxString& abbreviation) const
    {
        const auto found = m_map.find(abbreviation);
        return found != m_map.end() ? found->second : wxString();
    }
    size_t Size() const { return m_map.size(); }

private:
    HashMap_String_String m_map;
};

#endif
