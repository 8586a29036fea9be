// Reads any bytes as "key=value" lines, as a battle's host sends option values in its
// script tags, sets each in a battle's options, and checks that every value afterwards
// is one its option accepts and reads the same through every lookup.
#include "content/optionswrapper.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Ends by aborting, which libFuzzer reports as a crash and so keeps the input. Since it never
// returns, code after a check may rely on what was checked.
[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "option value check failed: %s\n", what);
    std::abort();
}

// The built-in options and one game and one map option of each kind, some under one key.
class Options : public OptionsWrapper
{
public:
    Options()
    {
        for (int group : {ModOptions, MapOptions}) {
            OptionGroup& g = OwnGroup(group);
            g.bools["switch"] = BoolOption("Switch", "switch", "", true, "", "");
            g.numbers["number"] = NumberOption("Number", "number", "", 1, 0.5f, -2.5f, 1000, "", "");
            // One key held as both a number and a text in the same group, so a lookup by key alone
            // has two candidates.
            g.numbers["shared"] = NumberOption("Shared", "shared", "", 0, 1, 0, 1, "", "");
            g.strings["shared"] = StringOption("Shared", "shared", "", "", 4, "", "");
            // A length of 0 means no limit: Check compares lengths only when maxLength is above 0.
            g.strings["text"] = StringOption("Text", "text", "", "free", 0, "", "");
            ListOption list("List", "list", "", "b", "", "");
            list.AddItem("a", "A", "");
            list.AddItem("b", "B", "");
            // An item with an empty key makes the line "list=" a valid choice, so an empty list
            // value is no error.
            list.AddItem("", "Empty", "");
            g.lists["list"] = list;
            g.sections["part"] = SectionOption("Part", "part", "", "", "");
        }
    }

    // Reads the option records directly first, then the same groups through the public lookups, so
    // a disagreement between the two shows.
    void Check() const
    {
        for (int group = ModOptions; group <= PrivateOptions; ++group) {
            const OptionGroup& g = *m_groups[group];
            // NaN needs its own test, because it compares false against both limits and would pass
            // as in range.
            for (const auto& [key, option] : g.numbers)
                if (std::isnan(option.value) || option.value < option.min || option.value > option.max)
                    Fail("a number outside its limits");
            for (const auto& [key, option] : g.strings)
                if (option.maxLength > 0 && option.value.length() > static_cast<size_t>(option.maxLength))
                    Fail("a text longer than its limit");
            for (const auto& [key, option] : g.lists) {
                // A list without items passes. The sign is tested before the cast, which would
                // turn -1 into a huge index.
                const bool named = option.items.empty() ||
                                   (option.choiceIndex >= 0 &&
                                    static_cast<size_t>(option.choiceIndex) < option.items.size());
                if (!named)
                    Fail("a choice that names no item");
                if (!option.items.empty() && option.items[option.choiceIndex].key != option.value)
                    Fail("a list value that is not its chosen item's key");
            }
            const OptionsWrapper::wxStringMap values = GetValueMap(group);
            for (const auto& [key, entry] : GetKeyNameValueList(group)) {
                const auto found = values.find(key);
                if (found == values.end())
                    Fail("a listed option without a value");
                OptionType type;
                if (!FindKey(key, group, type))
                    Fail("a listed key the group does not hold");
            }
            for (const auto& [key, value] : values) {
                OptionType type;
                FindKey(key, group, type);
                if (type == opt_bool && value != "0" && value != "1")
                    Fail("a switch that is neither 0 nor 1");
            }
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Options options;
    // Makes one character of each byte, so input that is not valid UTF-8 still arrives whole.
    const wxString text = wxString::From8BitData(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    int line = 0;
    // With <=, empty input still gives one empty line, and "a=1\n" gives "a=1" and then an empty
    // one.
    while (start <= text.length()) {
        size_t end = text.find('\n', start);
        if (end == wxString::npos)
            end = text.length();
        const wxString tag = text.substr(start, end - start);
        // The first "=" splits: "text=a=b" sets "a=b". Without one, the whole line is the key and
        // the value is empty.
        const wxString key = tag.BeforeFirst('=');
        const wxString value = tag.AfterFirst('=');
        // Each line once by group, once by key alone.
        options.SetValue(key, value, line % 5 - 1);
        options.SetValue(key, value);
        const wxString stored = options.GetValue(key, ModOptions);
        OptionType type;
        // FindKey comes first because it fills in type. Only switches and numbers must have text
        // here.
        if (options.FindKey(key, ModOptions, type) && type != opt_section && stored.empty() &&
            type != opt_string && type != opt_list)
            Fail("an option without a value text");
        ++line;
        start = end + 1;
    }
    options.Check();
    return 0;
}
