// The option records: what construction stores, list items and the current choice, and
// groups as values.

#include "content/optionrecords.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

namespace {

// Each record constructor receives two empty strings or two named ones for section and style. An
// empty one is stored as "none", a named one stays as given.
TEST(OptionRecords, AnEmptySectionOrStyleReadsAsNone)
{
    const BoolOption given("Name", "Key", "Help", true, "", "");
    EXPECT_EQ(given.section, "none");
    EXPECT_EQ(given.style, "none");
    EXPECT_EQ(given.type, opt_bool);
    EXPECT_TRUE(given.value);
    EXPECT_EQ(given.key, "Key");

    const NumberOption number("N", "n", "", 2.5f, 0.5f, 0, 10, "terrain", "slider");
    EXPECT_EQ(number.section, "terrain");
    EXPECT_EQ(number.style, "slider");
    EXPECT_EQ(number.type, opt_float);
    // The order is default, step, lower limit, upper limit. 2.5 has an exact binary form, so
    // comparing floats for equality is sound here.
    EXPECT_EQ(number.value, 2.5f);
    // Limits are stored as given, even when they make no sense.
    const NumberOption odd("N", "n", "", 50, 0, 10, 1, "", "");
    // The default 50 lies above both limits and the lower limit 10 exceeds the upper limit 1, yet
    // the constructor neither clamps nor swaps.
    EXPECT_EQ(odd.value, 50);
    EXPECT_EQ(odd.step, 0);

    const StringOption text("T", "t", "", "hello", 5, "", "");
    EXPECT_EQ(text.value, "hello");
    EXPECT_EQ(text.maxLength, 5);
    EXPECT_EQ(text.type, opt_string);
    EXPECT_EQ(SectionOption("S", "s", "", "", "").type, opt_section);

    // Default-built records: section "none", empty style, no type.
    const OptionBase base;
    EXPECT_EQ(base.section, "none");
    EXPECT_EQ(base.style, "");
    EXPECT_EQ(base.type, opt_undefined);
    EXPECT_EQ(base.key, "");
    const SectionOption noSection;
    // Unlike the plain base record, whose key stays empty, a default-built section carries "none"
    // as its key as well.
    EXPECT_EQ(noSection.key, "none");
    EXPECT_EQ(noSection.section, "none");
    EXPECT_EQ(noSection.type, opt_undefined);
}

// The default key is fixed at "slow" for each case while the items vary. AddItem moves the choice
// to an item whose key equals the default, so with "slow", "fast", "slow" the index goes 0, 0, 2:
// the last match wins.
TEST(OptionRecords, TheListChoiceFollowsTheDefaultKey)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> keys;
        int choiceIndex;
    };
    // Index 0 is also what remains when nothing matches. In the last case a comparison ignoring
    // case would have ended at 1, so 0 shows that case counts.
    const Case cases[] = {
        {"default among the items", {"none", "slow", "fast"}, 1},
        {"default named by no item", {"none", "fast"}, 0},
        {"two items with the default key", {"slow", "fast", "slow"}, 2},
        {"no items", {}, 0},
        {"case differs", {"Slow", "SLOW"}, 0},
    };
    for (const Case& c : cases) {
        ListOption list("Slag flow", "slagflow", "", "slow", "terrain", "");
        EXPECT_EQ(list.type, opt_list) << c.name;
        for (const char* key : c.keys)
            list.AddItem(key, wxString(key).Upper(), wxString("about ") + key);
        EXPECT_EQ(list.choiceIndex, c.choiceIndex) << c.name;
        // The value is the default key itself, not the key of the chosen item, so it stays "slow"
        // even for a list without that item.
        EXPECT_EQ(list.value, "slow") << c.name;
        // The two sizes are asserted before the loop, which indexes both arrays side by side and
        // would otherwise read past a short one.
        ASSERT_EQ(list.items.size(), c.keys.size()) << c.name;
        ASSERT_EQ(list.choiceNames.size(), c.keys.size()) << c.name;
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(list.items[i].key, c.keys[i]);
            EXPECT_EQ(list.items[i].description, wxString("about ") + c.keys[i]);
            EXPECT_EQ(list.choiceNames[i], wxString(c.keys[i]).Upper());
        }
    }
}

TEST(OptionRecords, ACopiedGroupSharesNothing)
{
    OptionGroup source;
    source.bools["storms"] = BoolOption("Storms", "storms", "", false, "", "");
    source.numbers["speed"] = NumberOption("Speed", "speed", "", 1, 0.1f, 0, 5, "", "");
    source.strings["motd"] = StringOption("Motd", "motd", "", "hi", 0, "", "");
    ListOption flow("Flow", "flow", "", "slow", "", "");
    flow.AddItem("slow", "Slow", "");
    source.lists["flow"] = flow;
    source.sections["terrain"] = SectionOption("Terrain", "terrain", "", "", "");

    // One change follows in the copy for each kind of record, plus a new key, so a map shared
    // between the groups would show up in the source.
    OptionGroup copy = source;
    copy.bools["storms"].value = true;
    copy.numbers["speed"].value = 4;
    copy.strings["motd"].value = "bye";
    copy.lists["flow"].AddItem("fast", "Fast", "");
    copy.lists["flow"].value = "fast";
    copy.sections["terrain"].name = "Ground";
    copy.bools["extra"] = BoolOption();

    EXPECT_FALSE(source.bools["storms"].value);
    EXPECT_EQ(source.numbers["speed"].value, 1);
    EXPECT_EQ(source.strings["motd"].value, "hi");
    EXPECT_EQ(source.lists["flow"].value, "slow");
    EXPECT_EQ(source.lists["flow"].items.size(), 1u);
    EXPECT_EQ(source.lists["flow"].choiceNames.size(), 1u);
    EXPECT_EQ(source.sections["terrain"].name, "Terrain");
    // The lookup uses count because operator[] would insert the missing record and spoil the
    // check.
    EXPECT_EQ(source.bools.count("extra"), 0u);

    // A later record under a key its map holds replaces the first.
    source.bools["storms"] = BoolOption("Ash storms", "storms", "", true, "", "");
    EXPECT_EQ(source.bools.size(), 1u);
    EXPECT_EQ(source.bools["storms"].name, "Ash storms");
}

} // namespace
