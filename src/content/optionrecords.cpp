/*
 * Builds the records that describe one option each, with a common base for name, key, section and
 * style and one type per kind of value. The full constructors set the kind and start the current
 * value at the default; the default constructors leave the kind at opt_undefined. A list option is
 * complete only after its items have been added one by one.
 */
#include "content/optionrecords.h"

namespace {

// Gives an empty section or style the name "none", so that code grouping by it has a text to go
// by.
wxString OrNone(const wxString& text)
{
    return text.empty() ? wxString("none") : text;
}

} // namespace

OptionBase::OptionBase() : type(opt_undefined), section("none")
{
}

OptionBase::OptionBase(const wxString& name_, const wxString& key_, const wxString& description_, int type_,
                       const wxString& section_, const wxString& style_)
    : name(name_), key(key_), description(description_), type(type_), section(OrNone(section_)),
      style(OrNone(style_))
{
}

BoolOption::BoolOption() : defaultValue(false), value(false)
{
}

BoolOption::BoolOption(const wxString& name_, const wxString& key_, const wxString& description_,
                       bool defaultValue_, const wxString& section_, const wxString& style_)
    : OptionBase(name_, key_, description_, opt_bool, section_, style_), defaultValue(defaultValue_),
      value(defaultValue_)
{
}

NumberOption::NumberOption() : defaultValue(0), value(0), step(0), min(0), max(0)
{
}

// The default is stored as given: it is neither clamped to min and max nor rounded to step.
NumberOption::NumberOption(const wxString& name_, const wxString& key_, const wxString& description_,
                           float defaultValue_, float step_, float min_, float max_, const wxString& section_,
                           const wxString& style_)
    : OptionBase(name_, key_, description_, opt_float, section_, style_), defaultValue(defaultValue_),
      value(defaultValue_), step(step_), min(min_), max(max_)
{
}

StringOption::StringOption() : maxLength(0)
{
}

// maxLength is only recorded here; a longer default is not cut.
StringOption::StringOption(const wxString& name_, const wxString& key_, const wxString& description_,
                           const wxString& defaultValue_, int maxLength_, const wxString& section_,
                           const wxString& style_)
    : OptionBase(name_, key_, description_, opt_string, section_, style_), defaultValue(defaultValue_),
      value(defaultValue_), maxLength(maxLength_)
{
}

ListOptionItem::ListOptionItem(const wxString& key_, const wxString& name_, const wxString& description_)
    : key(key_), name(name_), description(description_)
{
}

ListOption::ListOption() : choiceIndex(0)
{
}

ListOption::ListOption(const wxString& name_, const wxString& key_, const wxString& description_,
                       const wxString& defaultKey_, const wxString& section_, const wxString& style_)
    : OptionBase(name_, key_, description_, opt_list, section_, style_), defaultKey(defaultKey_),
      value(defaultKey_), choiceIndex(0)
{
}

// Call it in display order. With the default key "b", adding "a", "b" and "c" leaves choiceIndex
// at 1. If no key matches, it stays 0 while value still holds the default key; if several match,
// the last one wins.
void ListOption::AddItem(const wxString& key_, const wxString& name_, const wxString& description_)
{
    items.emplace_back(key_, name_, description_);
    // The item is already in the list, so its index is the size less one.
    if (key_ == defaultKey)
        choiceIndex = static_cast<int>(items.size()) - 1;
    // Added for every item, so that an index into choiceNames is also valid for items.
    choiceNames.Add(name_);
}

SectionOption::SectionOption()
{
    key = "none";
}

SectionOption::SectionOption(const wxString& name_, const wxString& key_, const wxString& description_,
                             const wxString& section_, const wxString& style_)
    : OptionBase(name_, key_, description_, opt_section, section_, style_)
{
}
