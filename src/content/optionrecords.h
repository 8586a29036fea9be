#ifndef VX_CONTENT_OPTIONRECORDS_H
#define VX_CONTENT_OPTIONRECORDS_H

// The options a game or a map declares, one plain record per kind, and the group that
// holds every option of one source by key. Records and groups are values: a copy
// shares nothing with its source.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <vector>

// The content library's numbering of option kinds.
enum OptionType {
    opt_undefined = 0,  // no such option; also a default-built record
    opt_bool = 1,
    opt_list = 2,
    opt_float = 3,
    opt_string = 4,
    opt_section = 5
};

struct OptionBase
{
    OptionBase();
    // An empty section or style is stored as "none".
    OptionBase(const wxString& name, const wxString& key, const wxString& description, int type,
               const wxString& section, const wxString& style);

    wxString name;
    wxString key;
    wxString description;
    int type;
    // The key of the section option the option is shown under; "none" for no section.
    wxString section;
    // Passed through from the content library; nothing here reads it.
    wxString style;
};

struct BoolOption : public OptionBase
{
    BoolOption();
    BoolOption(const wxString& name, const wxString& key, const wxString& description, bool defaultValue,
               const wxString& section, const wxString& style);

    bool defaultValue;
    bool value;
};

// Limits are stored as given; OptionsWrapper checks values against them.
struct NumberOption : public OptionBase
{
    NumberOption();
    NumberOption(const wxString& name, const wxString& key, const wxString& description, float defaultValue,
                 float step, float min, float max, const wxString& section, const wxString& style);

    float defaultValue;
    float value;
    float step;
    float min;
    float max;
};

struct StringOption : public OptionBase
{
    StringOption();
    StringOption(const wxString& name, const wxString& key, const wxString& description,
                 const wxString& defaultValue, int maxLength, const wxString& section, const wxString& style);

    wxString defaultValue;
    wxString value;
    // In characters; 0 or below is no limit.
    int maxLength;
};

struct ListOptionItem
{
    ListOptionItem(const wxString& key, const wxString& name, const wxString& description);

    // The option's value when this item is chosen.
    wxString key;
    wxString name;
    wxString description;
};

struct ListOption : public OptionBase
{
    ListOption();
    ListOption(const wxString& name, const wxString& key, const wxString& description, const wxString& defaultKey,
               const wxString& section, const wxString& style);

    // Appends the item; an item whose key is the default key becomes the current
    // choice. The value stays as it is.
    void AddItem(const wxString& key, const wxString& name, const wxString& description);

    wxString defaultKey;
    // The key of the current item.
    wxString value;
    // Position of the current item in items and choiceNames; with no items it points
    // at none.
    int choiceIndex;
    std::vector<ListOptionItem> items;
    wxArrayString choiceNames;
};

// A default-built section, key "none", stands for "no section": options whose section
// is "none" are shown under it.
struct SectionOption : public OptionBase
{
    SectionOption();
    SectionOption(const wxString& name, const wxString& key, const wxString& description, const wxString& section,
                  const wxString& style);
};

// Every option of one source, by kind, each map keyed by option key.
struct OptionGroup
{
    std::map<wxString, BoolOption> bools;
    std::map<wxString, NumberOption> numbers;
    std::map<wxString, StringOption> strings;
    std::map<wxString, ListOption> lists;
    std::map<wxString, SectionOption> sections;
};

#endif
