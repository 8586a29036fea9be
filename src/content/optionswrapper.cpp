/*
 * Keeps a battle's options as four shared groups of records and turns their values to and from
 * text. A new wrapper points at groups held by static caches, and copies of a wrapper share theirs
 * too, until a setter goes through OwnGroup and gets a group of its own. Loading puts another
 * group in place and leaves the old one as it was. Readers learn a key's kind from FindKey and
 * then read that kind's map; setters pass the text to one checker per kind, which stores it only
 * once it has passed.
 */
#include "content/optionswrapper.h"

#include "content/icorvane.h"
#include "core/conversion.h"

#include <wx/intl.h>
#include <wx/translation.h>
#include <wx/log.h>

#include <cmath>
#include <exception>
#include <mutex>
#include <utility>

namespace {

// The captions are translated while the group is built, so the group keeps the language of that
// moment; BuiltInGroup rebuilds it when the language changes.
OptionGroup EngineGroup()
{
    ListOption startpos(_("Start Position Type"), "startpostype",
                        _("How players will select where to be spawned in the map\n0: fixed map positions\n1: "
                          "random map positions\n2: chose in game\n3: chose in the lobby before starting"),
                        "0", "none", "none");
    // The item keys are the texts SetList compares with. This one equals the default key "0", so
    // adding it makes it the current choice, at position 0.
    startpos.AddItem("0", _("Fixed"),
                     "Use the map defined start positions, the positions will be assigned incrementally from the "
                     "team with lowest number to highest");
    startpos.AddItem("1", _("Random"),
                     "Use the map defined start positions, the positions will be assigned randomly, only the first "
                     "positions will be used to rotate between the players");
    startpos.AddItem("2", _("Chose in game"),
                     "Each player will be able to pick it's own starting point right before the game will start, "
                     "the range can be limited using bounding boxes for allies from the host");
    startpos.AddItem("3", _("Chose before game"),
                     "The host will positionate the players start positions in the map preview before the game "
                     "will be launched");
    OptionGroup group;
    group.lists["startpostype"] = startpos;
    return group;
}

// Both texts have an empty default and a length limit of 0, so SetString takes a text of any
// length for them.
OptionGroup PrivateGroup()
{
    OptionGroup group;
    group.strings["restrictions"] = StringOption(_("List of restricted units"), "restrictedunits",
                                                 "Units in this list won't be available in game", wxString(), 0,
                                                 "none", "none");
    group.strings["mapname"] = StringOption(_("Map name"), "mapname", "Map name", wxString(), 0, "none", "none");
    return group;
}

// Every battle starts with the built-in groups: they are built once for the translations in
// use (the active catalogue and what it makes of the first caption), not for every battle
// a server lists.
std::shared_ptr<OptionGroup> BuiltInGroup(int group)
{
    static std::mutex lock;
    // Held until the return: the check, the rebuild and the copy of the pointer are one step for
    // callers on several threads.
    const std::lock_guard<std::mutex> locked(lock);
    struct Built
    {
        // Compared only as an address. The marker is kept beside it because the same translations
        // object can load another language, which leaves the address as it was.
        const wxTranslations* translations = nullptr;
        wxString marker;
        std::shared_ptr<OptionGroup> group;
    };
    static Built engine;
    static Built own;
    Built& built = group == EngineOptions ? engine : own;
    const wxTranslations* translations = wxTranslations::Get();
    // The caption's text made once: a narrow literal would be converted at every battle.
    static const wxString caption = wxString::FromAscii("Start Position Type");
    // Without a catalogue the caption stands as it is; asking would file it among the
    // untranslated texts, a hashed look-up for every battle.
    const wxString& marker = translations != nullptr ? wxGetTranslation(caption) : caption;
    // True at the first call, when the translations object is another one, or when the caption now
    // reads differently. Otherwise the stored group is handed out again, at the cost of one
    // look-up and two comparisons.
    if (!built.group || built.translations != translations || built.marker != marker) {
        // A new group is made and the old one is not refilled: wrappers that still hold the old
        // one keep their values and its language.
        built.group = std::make_shared<OptionGroup>(group == EngineOptions ? EngineGroup() : PrivateGroup());
        built.translations = translations;
        built.marker = marker;
    }
    return built.group;
}

// Gives null for a missing key, where the map's operator[] would add a default-built record. The
// pointer leads into the map and lasts only as long as the record stays there.
template <class Record>
const Record* Find(const std::map<wxString, Record>& records, const wxString& key)
{
    const auto found = records.find(key);
    return found != records.end() ? &found->second : nullptr;
}

template <class Record>
Record* Find(std::map<wxString, Record>& records, const wxString& key)
{
    const auto found = records.find(key);
    return found != records.end() ? &found->second : nullptr;
}

// The text must be a whole decimal number equal to 0 or 1: "1" switches on, "01" is read as 1 too,
// while "2", "true" and an empty text are refused.
bool SetBool(BoolOption& option, const wxString& text)
{
    long value = 0;
    if (!text.ToLong(&value, 10) || (value != 0 && value != 1)) {
        wxLogWarning("recieved bool option that is neither 0 or 1");
        return false;
    }
    option.value = value == 1;
    return true;
}

// The whole text must be a number, and both limits belong to the range. With limits 0 and 10, "10"
// and "2.5" are stored, "10.5" and "3 units" are refused. The check is made in double, before the
// value is narrowed to float.
bool SetNumber(NumberOption& option, const wxString& text)
{
    // A decimal point whatever the locale, as the value texts are written; a number
    // that cannot be ordered against the limits is out of them.
    double value = 0;
    if (!text.ToCDouble(&value) || std::isnan(value) || value < option.min || value > option.max) {
        wxLogWarning("recieved number option exceeds boundaries");
        return false;
    }
    option.value = static_cast<float>(value);
    return true;
}

bool SetString(StringOption& option, const wxString& text)
{
    // With a limit of 5, five characters pass and six are refused. Without the first test a limit
    // of 0 would refuse every text but the empty one.
    if (option.maxLength > 0 && text.length() > static_cast<size_t>(option.maxLength)) {
        wxLogWarning("recieved string option exceeds max_len");
        return false;
    }
    option.value = text;
    return true;
}

// Compares with item keys, not display names, and takes the first match. Value and position are
// set together because GetListChoiceName reads the position and GetValue the value: for the start
// position type, "2" stores value "2" and position 2.
bool SetList(ListOption& option, const wxString& text)
{
    for (size_t i = 0; i < option.items.size(); ++i)
        if (option.items[i].key == text) {
            option.value = text;
            option.choiceIndex = static_cast<int>(i);
            return true;
        }
    wxLogWarning("recieved list option is not valid");
    return false;
}

// The current or default value text of the option of that kind, which the group holds.
wxString ValueText(const OptionGroup& g, const wxString& key, OptionType type, bool ofDefault)
{
    // at() raises for a key the map lacks, so callers ask FindKey first and pass on the kind it
    // gave. Sections and the undefined kind have no value and end in the empty text.
    switch (type) {
    case opt_bool: {
        const BoolOption& option = g.bools.at(key);
        return ValueToString(ofDefault ? option.defaultValue : option.value);
    }
    case opt_float: {
        const NumberOption& option = g.numbers.at(key);
        return ValueToString(ofDefault ? option.defaultValue : option.value);
    }
    case opt_string: {
        const StringOption& option = g.strings.at(key);
        return ofDefault ? option.defaultValue : option.value;
    }
    case opt_list: {
        const ListOption& option = g.lists.at(key);
        return ofDefault ? option.defaultKey : option.value;
    }
    default:
        return wxString();
    }
}

} // namespace

OptionsWrapper::OptionsWrapper()
{
    // Gives all four pointers a group before anything else, since the other methods dereference
    // them without a null test. The game and map groups stay at the shared empty one.
    ClearAll();
    Load(EngineOptions, wxString());
    Load(PrivateOptions, wxString());
}

OptionsWrapper::~OptionsWrapper()
{
}

void OptionsWrapper::Clear(int group)
{
    // One empty group serves all wrappers. This static reference keeps its use count above 1 while
    // a wrapper holds it, so OwnGroup copies it before a change and it stays empty.
    static const std::shared_ptr<OptionGroup> empty = std::make_shared<OptionGroup>();
    if (Valid(group))
        m_groups[group] = empty;
}

// The reference is to the group as it stands now. A later Load, Clear or first change can put
// another group in its place, so fetch it again after those.
const OptionGroup& OptionsWrapper::GetGroup(int group) const
{
    static const OptionGroup none;
    return Valid(group) ? *m_groups[group] : none;
}

// Two copies of a wrapper share a game group with a count of 2. The first to change takes a copy,
// the count falls to 1, and from then on each changes its own in place. Call it only with a valid
// group number.
OptionGroup& OptionsWrapper::OwnGroup(int group)
{
    // The caches of empty and built-in groups keep their own reference: a group used by
    // this wrapper alone is the only one changed in place.
    if (m_groups[group].use_count() != 1)
        m_groups[group] = std::make_shared<OptionGroup>(*m_groups[group]);
    return *m_groups[group];
}

void OptionsWrapper::ClearAll()
{
    for (int group = ModOptions; group <= PrivateOptions; ++group)
        Clear(group);
}

bool OptionsWrapper::Load(int group, const wxString& name)
{
    if (!Valid(group))
        return false;
    // Comes before the request so that a failed one leaves the group empty: an exception leaves
    // the assignment below undone, and the options of the previous game or map are already gone.
    Clear(group);
    switch (group) {
    case ModOptions:
        try {
            m_groups[group] = std::make_shared<OptionGroup>(corvane().GetModOptions(name));
        } catch (...) {
            wxLogError("Could not load mod Options");
            return false;
        }
        break;
    case MapOptions:
        try {
            m_groups[group] = std::make_shared<OptionGroup>(corvane().GetMapOptions(name));
        } catch (...) {
            wxLogError("Could not load map Options");
            return false;
        }
        break;
    case EngineOptions:
    case PrivateOptions:
        m_groups[group] = BuiltInGroup(group);
        break;
    }
    return true;
}

bool OptionsWrapper::FindKey(const wxString& key, int group, OptionType& type) const
{
    // Written before any return, so callers may pass an uninitialised variable and still read
    // opt_undefined after a false.
    type = opt_undefined;
    if (!Valid(group))
        return false;
    const OptionGroup& g = *m_groups[group];
    if (g.lists.count(key))
        type = opt_list;
    else if (g.strings.count(key))
        type = opt_string;
    else if (g.bools.count(key))
        type = opt_bool;
    else if (g.numbers.count(key))
        type = opt_float;
    else if (g.sections.count(key))
        type = opt_section;
    return type != opt_undefined;
}

OptionType OptionsWrapper::GetValueType(const wxString& key) const
{
    OptionType type = opt_undefined;
    for (int group = ModOptions; group <= PrivateOptions; ++group)
        if (FindKey(key, group, type))
            return type;
    return opt_undefined;
}

wxString OptionsWrapper::GetValue(const wxString& key, int group) const
{
    OptionType type;
    // FindKey refuses a bad group number as well as a missing key, and it runs first, so neither
    // the array access nor at() in ValueText can go wrong.
    return FindKey(key, group, type) ? ValueText(*m_groups[group], key, type, false) : wxString();
}

wxString OptionsWrapper::GetDefaultValue(const wxString& key, int group) const
{
    OptionType type;
    return FindKey(key, group, type) ? ValueText(*m_groups[group], key, type, true) : wxString();
}

wxString OptionsWrapper::GetListChoiceName(const wxString& key, int group) const
{
    if (!Valid(group))
        return wxString();
    const ListOption* list = Find(m_groups[group]->lists, key);
    // A list without items has a position that points at none. The negative test comes before the
    // cast, which would turn -1 into a huge number.
    if (!list || list->choiceIndex < 0 || static_cast<size_t>(list->choiceIndex) >= list->choiceNames.GetCount())
        return wxString();
    return list->choiceNames[list->choiceIndex];
}

// The reverse of GetListChoiceName, for a choice known by the text shown. Built-in item names are
// translated, so the name must be in the language the group was built in.
wxString OptionsWrapper::GetListItemKeyByName(const wxString& key, const wxString& name, int group) const
{
    if (!Valid(group))
        return wxString();
    if (const ListOption* list = Find(m_groups[group]->lists, key))
        for (const ListOptionItem& item : list->items)
            if (item.name == name)
                return item.key;
    return wxString();
}

bool OptionsWrapper::SetValueOfType(const wxString& key, const wxString& value, int group, OptionType type)
{
    if (!Valid(group))
        return false;
    // A shared group is copied even if the key is then missing or the text refused. The caller's
    // type alone picks the map, so a key declared under two kinds can be reached under either; a
    // key missing there gives false without a warning.
    OptionGroup& g = OwnGroup(group);
    switch (type) {
    case opt_bool: {
        BoolOption* option = Find(g.bools, key);
        return option && SetBool(*option, value);
    }
    case opt_float: {
        NumberOption* option = Find(g.numbers, key);
        return option && SetNumber(*option, value);
    }
    case opt_string: {
        StringOption* option = Find(g.strings, key);
        return option && SetString(*option, value);
    }
    case opt_list: {
        ListOption* option = Find(g.lists, key);
        return option && SetList(*option, value);
    }
    default:
        return false;
    }
}

bool OptionsWrapper::SetValue(const wxString& key, const wxString& value, int group)
{
    OptionType type;
    // Looked up before SetValueOfType, so an unknown key causes no copy of a shared group. A
    // section is found here but refused there.
    if (!FindKey(key, group, type))
        return false;
    return SetValueOfType(key, value, group, type);
}

bool OptionsWrapper::SetValue(const wxString& key, const wxString& value)
{
    // The first group that holds the key decides: a text refused by the game's option is not tried
    // on the map's. Engine and private options are not reached this way.
    for (int group : {ModOptions, MapOptions}) {
        OptionType type;
        if (FindKey(key, group, type))
            return SetValueOfType(key, value, group, type);
    }
    return false;
}

OptionsWrapper::wxStringMap OptionsWrapper::GetValueMap(int group) const
{
    wxStringMap values;
    if (!Valid(group))
        return values;
    const OptionGroup& g = *m_groups[group];
    // The order of the four loops settles a key under two kinds, and it differs from FindKey's: a
    // key that is both switch and number gives the number here and the switch in GetValue.
    for (const auto& entry : g.bools)
        values[entry.first] = ValueToString(entry.second.value);
    for (const auto& entry : g.strings)
        values[entry.first] = entry.second.value;
    for (const auto& entry : g.numbers)
        values[entry.first] = ValueToString(entry.second.value);
    for (const auto& entry : g.lists)
        values[entry.first] = entry.second.value;
    return values;
}

OptionsWrapper::wxStringTripleVec OptionsWrapper::GetKeyNameValueList(int group) const
{
    wxStringTripleVec list;
    if (!Valid(group))
        return list;
    const OptionGroup& g = *m_groups[group];
    // Entries are appended, not assigned by key, so a key declared under two kinds appears once
    // for each.
    for (const auto& entry : g.bools)
        list.push_back({entry.first, {entry.second.name, ValueToString(entry.second.value)}});
    for (const auto& entry : g.strings)
        list.push_back({entry.first, {entry.second.name, entry.second.value}});
    for (const auto& entry : g.numbers)
        list.push_back({entry.first, {entry.second.name, ValueToString(entry.second.value)}});
    for (const auto& entry : g.lists)
        list.push_back({entry.first, {entry.second.name, entry.second.value}});
    return list;
}
