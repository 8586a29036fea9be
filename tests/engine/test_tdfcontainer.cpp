/*
 * Builds small TDF trees by hand and checks how lists file, find, rename and release their
 * children, how values are read as numbers and colours, and how a tree is written out. Nodes start
 * without a parent and get one when a list accepts them. A list finds children by lower-cased name
 * but also keeps them in a chain, so tests walk the chain forwards and backwards to catch a broken
 * link that a lookup would not show. The leaf counter is the one global, and the test that uses it
 * resets it first.
 */
#include "engine/tdfcontainer.h"

#include "engine/tdftreetext.h"
#include "support/commalocale.h"
#include "support/logcapture.h"
#include "support/wxprint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// The name is set while the leaf has no parent, so it keeps its case; inside a list SetName would
// lower it.
PDataLeaf MakeLeaf(const wxString& name, const wxString& value = wxEmptyString)
{
    PDataLeaf leaf(new DataLeaf);
    leaf->SetName(name);
    leaf->SetValue(value);
    return leaf;
}

PDataList MakeList(const wxString& name)
{
    PDataList list(new DataList);
    list->SetName(name);
    return list;
}

// Backwards through the chain, to see that both directions agree.
std::vector<wxString> NamesBackwards(const PDataList& list)
{
    std::vector<wxString> names;
    // Each name goes to the front, so the result is in forward order and compares directly with
    // Names.
    for (PNode node = list->Last(); node != list->End(); node = list->Prev(node))
        names.insert(names.begin(), node->GetName());
    return names;
}

int g_deleted = 0;

struct CountedLeaf : DataLeaf
{
    ~CountedLeaf() override { ++g_deleted; }
};

TEST(TdfTree, LookupIgnoresCaseAndKeepsTheName)
{
    PDataList root(new DataList);
    PDataLeaf game = MakeLeaf("GAME", "1");
    ASSERT_TRUE(root->Insert(game));
    for (const char* name : {"Game", "GAME", "game"})
        EXPECT_TRUE(root->Find(name) == PNode(game)) << name;
    EXPECT_EQ("GAME", root->Find("game")->GetName());
    EXPECT_FALSE(root->Find("gamer").ok());
    EXPECT_TRUE(game->GetParent() == root.get());
}

// A refused node has no parent and can be offered again. Renaming adds ! and the first free number
// to the whole name: game finds !0 taken by GAME!0 and becomes game!1, and a new GAME!0 becomes
// GAME!0!0 instead of counting up.
TEST(TdfTree, NameTakenRegardlessOfCaseIsRefusedThenNumbered)
{
    PDataList root(new DataList);
    ASSERT_TRUE(root->Insert(MakeLeaf("Game", "first")));

    PDataLeaf second = MakeLeaf("GAME", "second");
    EXPECT_FALSE(root->Insert(second));
    EXPECT_EQ(nullptr, second->GetParent());
    EXPECT_EQ("first", root->GetString("game"));

    root->insertRename(second);
    EXPECT_EQ("GAME!0", second->GetName());
    EXPECT_TRUE(second->GetParent() == root.get());

    PDataLeaf third = MakeLeaf("game");
    root->insertRename(third);
    EXPECT_EQ("game!1", third->GetName());
    EXPECT_EQ((std::vector<wxString>{"Game", "GAME!0", "game!1"}), Names(root));

    // Before a sibling: the numbered name is filed in that place.
    PDataLeaf fourth = MakeLeaf("GAME!0");
    root->InsertRenameBefore(fourth, root->Find("game!1"));
    EXPECT_EQ((std::vector<wxString>{"Game", "GAME!0", "GAME!0!0", "game!1"}), Names(root));
}

// In an empty list the end steps to itself, while an empty pointer gives an empty pointer back.
TEST(TdfTree, EmptyListIteratesOverNothing)
{
    PDataList list(new DataList);
    EXPECT_TRUE(list->First() == list->End());
    EXPECT_TRUE(list->Last() == list->End());
    EXPECT_TRUE(list->Next(list->End()) == list->End());
    EXPECT_TRUE(Names(list).empty());
    EXPECT_FALSE(list->Next(PNode()).ok());
    EXPECT_FALSE(list->Prev(PNode()).ok());
}

TEST(TdfTree, ChainKeepsInsertionOrderAndPlacesBeforeASibling)
{
    PDataList list(new DataList);
    PDataLeaf b = MakeLeaf("b");
    ASSERT_TRUE(list->Insert(b));
    ASSERT_TRUE(list->Insert(MakeLeaf("d")));
    ASSERT_TRUE(list->InsertBefore(MakeLeaf("a"), b));
    ASSERT_TRUE(list->InsertBefore(MakeLeaf("c"), list->Find("d")));
    ASSERT_TRUE(list->InsertBefore(MakeLeaf("e"), list->End())); // before the end: last
    EXPECT_EQ((std::vector<wxString>{"a", "b", "c", "d", "e"}), Names(list));
    EXPECT_EQ(Names(list), NamesBackwards(list));

    EXPECT_FALSE(list->Insert(PNode()));
    EXPECT_FALSE(list->InsertBefore(MakeLeaf("x"), PNode()));
    EXPECT_FALSE(list->InsertBefore(MakeLeaf("x"), MakeLeaf("detached")));
    EXPECT_FALSE(list->InsertBefore(MakeLeaf("B"), list->Find("e"))); // name taken
    EXPECT_EQ((std::vector<wxString>{"a", "b", "c", "d", "e"}), Names(list));
}

// A leading / starts at the root from whichever list is asked; empty steps and . stay in place,
// and .. goes up. A step can only start from a list, so a/x/c fails at the leaf x, and a/b/c/
// fails because its trailing slash asks to enter the leaf c. Going above the root gives an empty
// pointer.
TEST(TdfTree, FindByPath)
{
    // root { a { b { c=1 } x=2 } }
    PDataList root(new DataList);
    PDataList a = MakeList("a");
    PDataList b = MakeList("b");
    PDataLeaf c = MakeLeaf("c", "1");
    PDataLeaf x = MakeLeaf("x", "2");
    root->Insert(a);
    a->Insert(b);
    a->Insert(x);
    b->Insert(c);

    struct Case
    {
        PDataList from;
        const char* path;
        PNode expected;
    };
    const Case cases[] = {
        {root, "", root},
        {root, "/", root},
        {b, "/", root},
        {b, "/a", a},
        {root, "a/b/", b},
        {root, "A/B/C", c},
        {root, "a//b", b},
        {root, "a/./b/./", b},
        {root, "a/b/..", a},
        {root, "a/b/../x", x},
        {root, "a/b/.", b},
        {b, "..", a},
        {b, "../..", root},
        {root, "a/x/c", PNode()},   // a leaf in the middle
        {root, "a/missing/c", PNode()},
        {root, "../x", PNode()},     // above the root
        {root, "..", PNode()},
        {root, "a/b/c/", PNode()},   // a leaf cannot be walked into
    };
    for (const Case& test : cases)
        EXPECT_TRUE(test.from->FindByPath(test.path) == test.expected) << test.path;
}

// Find answers . and .. before looking at the children, so a child with such a name stays in the
// chain but cannot be reached by it. GetString(".") therefore meets the list, not the leaf, and
// gives the default.
TEST(TdfTree, DotNamesMeanTheListAndItsParent)
{
    PDataList root(new DataList);
    PDataList section = MakeList("s");
    root->Insert(section);
    ASSERT_TRUE(section->Insert(MakeLeaf(".", "dot")));
    ASSERT_TRUE(section->Insert(MakeLeaf("..", "dots")));

    EXPECT_TRUE(section->Find(".") == PNode(section));
    EXPECT_TRUE(section->Find("..") == PNode(root));
    EXPECT_FALSE(root->Find("..").ok());
    EXPECT_EQ("", section->GetString(".", ""));

    // Neither the list itself nor its parent is a child to remove.
    EXPECT_FALSE(section->Remove("."));
    EXPECT_FALSE(section->Remove(".."));
    EXPECT_TRUE(section->GetParent() == root.get());
    EXPECT_EQ((std::vector<wxString>{"s"}), Names(root));
    EXPECT_EQ((std::vector<wxString>{".", ".."}), Names(section));
}

// Insert keeps the case of a name, while Rename stores it in lower case. The new name must be
// free, and the node's own name counts as taken, so a change of case alone is refused.
TEST(TdfTree, RenameLowerCasesAndKeepsThePlace)
{
    PDataList list(new DataList);
    list->Insert(MakeLeaf("first"));
    PDataLeaf alpha = MakeLeaf("Alpha");
    list->Insert(alpha);
    list->Insert(MakeLeaf("last"));

    EXPECT_TRUE(list->Rename("ALPHA", "BETA"));
    EXPECT_EQ("beta", alpha->GetName());
    EXPECT_TRUE(list->Find("Beta") == PNode(alpha));
    EXPECT_FALSE(list->Find("alpha").ok());
    EXPECT_EQ((std::vector<wxString>{"first", "beta", "last"}), Names(list));

    EXPECT_FALSE(list->Rename("beta", "LAST"));  // taken
    EXPECT_FALSE(list->Rename("beta", "Beta"));  // taken by itself, regardless of case
    EXPECT_FALSE(list->Rename("gone", "other")); // no such child
    EXPECT_EQ((std::vector<wxString>{"first", "beta", "last"}), Names(list));

    // SetName inside a list is the list's Rename; a detached node keeps the case.
    EXPECT_TRUE(alpha->SetName("Gamma"));
    EXPECT_EQ("gamma", alpha->GetName());
    EXPECT_FALSE(alpha->SetName("FIRST"));
    PDataLeaf detached = MakeLeaf("Free");
    EXPECT_TRUE(detached->SetName("MixedCase"));
    EXPECT_EQ("MixedCase", detached->GetName());
}

TEST(TdfTree, RemoveDetachesAndAHeldChildOutlivesItsList)
{
    PDataList list(new DataList);
    PDataLeaf a = MakeLeaf("a", "1");
    PDataLeaf b = MakeLeaf("b", "2");
    list->Insert(a);
    list->Insert(b);
    list->Insert(MakeLeaf("c"));

    // Removing by node works while this list is its parent. Afterwards b has none, so a second
    // removal is refused and another list may take it.
    EXPECT_TRUE(list->Remove(PNode(b)));
    EXPECT_EQ(nullptr, b->GetParent());
    EXPECT_FALSE(list->Remove(PNode(b)));
    EXPECT_TRUE(list->Remove("C"));
    EXPECT_FALSE(list->Remove("c"));
    EXPECT_FALSE(list->Remove(PNode()));
    EXPECT_EQ((std::vector<wxString>{"a"}), Names(list));
    EXPECT_EQ(Names(list), NamesBackwards(list));

    // Moving is removing, then inserting elsewhere.
    PDataList other(new DataList);
    EXPECT_TRUE(other->Insert(b));
    EXPECT_EQ("2", other->GetString("b"));

    // Drops the last reference to the list. The list has to clear its children's parent on the way
    // out, or a, still held here, would point to a destroyed list.
    list = PDataList();
    EXPECT_EQ(nullptr, a->GetParent());
    EXPECT_EQ("1", a->GetValue());
}

TEST(TdfTree, DestroyingARootDestroysItsSubtree)
{
    g_deleted = 0;
    {
        PDataList root(new DataList);
        PDataList section = MakeList("s");
        root->Insert(section);
        PDataLeaf leaf(new CountedLeaf);
        leaf->SetName("x");
        section->Insert(leaf);
        root->Insert(PDataLeaf(new CountedLeaf));
    }
    // The block has released all its pointers, so nothing holds the tree. One counted leaf was in
    // the section; the other, without a name, was directly in the root.
    EXPECT_EQ(2, g_deleted);
}

// A node has one parent at a time, so moving it takes Remove and then Insert. The calls that break
// a rule here must change neither list; the refusal by insertRename is seen in the unchanged name
// and parent.
TEST(TdfTree, MisuseIsRefusedWithTheTreeIntact)
{
    PDataList first(new DataList);
    PDataList second(new DataList);
    PDataLeaf shared = MakeLeaf("shared", "1");
    PDataLeaf sibling = MakeLeaf("sibling");
    ASSERT_TRUE(first->Insert(shared));
    ASSERT_TRUE(first->Insert(sibling));
    ASSERT_TRUE(second->Insert(MakeLeaf("own")));

    // A node that still has a parent.
    EXPECT_FALSE(second->Insert(shared));
    EXPECT_FALSE(second->InsertBefore(shared, second->Find("own")));
    second->insertRename(shared);
    EXPECT_EQ("shared", shared->GetName());
    EXPECT_TRUE(shared->GetParent() == first.get());

    // A sibling of another list.
    EXPECT_FALSE(second->InsertBefore(MakeLeaf("new"), sibling));
    EXPECT_FALSE(second->InsertBefore(MakeLeaf("new"), first->End()));

    // A node that is not a child, though a child has its name.
    PDataLeaf lookalike = MakeLeaf("own");
    EXPECT_FALSE(second->Remove(PNode(lookalike)));
    EXPECT_FALSE(second->Remove(PNode(shared)));

    // A list into itself or into its own descendant.
    PDataList inner = MakeList("inner");
    // A list placed below itself would form a ring whose references keep it alive for good.
    ASSERT_TRUE(second->Insert(inner));
    EXPECT_FALSE(second->Insert(second));
    EXPECT_FALSE(inner->Insert(second));
    PDataList detached = MakeList("detached");
    EXPECT_FALSE(detached->Insert(detached));

    EXPECT_EQ((std::vector<wxString>{"shared", "sibling"}), Names(first));
    EXPECT_EQ(Names(first), NamesBackwards(first));
    EXPECT_EQ((std::vector<wxString>{"own", "inner"}), Names(second));
    EXPECT_EQ(Names(second), NamesBackwards(second));
    EXPECT_TRUE(second->Find("own")->GetParent() == second.get());
    EXPECT_EQ(nullptr, second->GetParent());
    EXPECT_TRUE(inner->IsDescendantOf(second.get()));
    EXPECT_FALSE(second->IsDescendantOf(inner.get()));
    EXPECT_FALSE(second->IsDescendantOf(second.get()));
}

// Reaches the tree's storage the way only a fault could.
struct CorruptibleList : DataList
{
    void FileEmpty(const wxString& name) { m_nodes.emplace(LowerName(name), PNode()); }
};

// Sets the name past SetName, so the list still files the leaf under its old key.
struct CorruptibleLeaf : DataLeaf
{
    void ForceName(const wxString& name) { m_name = name; }
};

// The key right leads to a leaf named wrong, which Find reports as 3 and Rename as 2. The key
// empty has no node behind it, which Rename reports as 1. The error is logged as well as thrown.
TEST(TdfTree, BrokenInvariantsRaiseLogicErrors)
{
    PDataList holder(new CorruptibleList);
    CorruptibleList* list = static_cast<CorruptibleList*>(holder.get());
    RefcountedPointer<CorruptibleLeaf> leaf(new CorruptibleLeaf);
    leaf->SetName("Right");
    list->Insert(PNode(leaf));
    leaf->ForceName("wrong");
    list->FileEmpty("empty");

    LogCapture log;
    const auto message = [](auto call) {
        try {
            call();
        } catch (const std::logic_error& error) {
            return wxString(error.what());
        }
        return wxString("nothing thrown");
    };
    EXPECT_EQ("Internal TDF tree consistency (3)", message([&] { list->Find("right"); }));
    EXPECT_EQ("Internal TDF tree consistency (2)", message([&] { list->Rename("right", "other"); }));
    EXPECT_EQ("Internal TDF tree consistency (1)", message([&] { list->Rename("empty", "other"); }));
    EXPECT_TRUE(log.HasContaining("logic error ( src/engine/tdfcontainer.cpp:"));
    EXPECT_TRUE(log.HasContaining("): Internal TDF tree consistency (3)"));
}

// A section has no text, so it is treated like an absent entry: the default comes back and ok is
// false. The flag may be left out.
TEST(TdfTree, GetStringNeedsALeaf)
{
    PDataList root(new DataList);
    root->Insert(MakeList("section"));
    root->Insert(MakeLeaf("entry", "text"));
    bool ok = true;
    EXPECT_EQ("default", root->GetString("section", "default", &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ("default", root->GetString("missing", "default", &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ("text", root->GetString("ENTRY", "default", &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ("text", root->GetString("entry"));
}

// The default comes back when the entry is absent. A text that is no number gives 0 or its leading
// digits, and one out of range gives the nearest limit, so 2147483648 gives 2147483647. In these
// cases ok is false, and the value alone does not tell.
TEST(TdfTree, GetIntReadsA32BitNumber)
{
    struct Case
    {
        const char* value;
        long expected;
        bool ok;
    };
    const Case cases[] = {
        {"12", 12, true},
        {"-5", -5, true},
        {" +7", 7, true},
        {"2147483647", 2147483647L, true},
        {"-2147483648", -2147483647L - 1, true},
        {"2147483648", 2147483647L, false},
        {"-2147483649", -2147483647L - 1, false},
        {"99999999999999999999999", 2147483647L, false},
        {"12abc", 12, false}, // the leading digits, not a number as a whole
        {"abc", 0, false},
        {"", 0, false},
        {"0x10", 0, false},
    };
    for (const Case& test : cases) {
        PDataList root(new DataList);
        root->Insert(MakeLeaf("n", test.value));
        // Starts as the opposite of what is expected, so a call that never sets it fails.
        bool ok = !test.ok;
        EXPECT_EQ(test.expected, root->GetInt("n", -1, &ok)) << test.value;
        EXPECT_EQ(test.ok, ok) << test.value;
    }
    PDataList empty(new DataList);
    bool ok = true;
    EXPECT_EQ(-1, empty->GetInt("n", -1, &ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(3, empty->GetInt("n", 3));
}

TEST(TdfTree, NumbersReadWithADotInEveryLocale)
{
    PDataList root(new DataList);
    root->Insert(MakeLeaf("d", "0.5"));
    root->Insert(MakeLeaf("comma", "0,5"));
    root->Insert(MakeLeaf("colour", "1 0.501961 0"));
    root->Insert(MakeLeaf("list", "1\t2.5\r\n  x 4"));

    // From here on the C number functions expect a comma, so reading 0.5 as a half shows that the
    // tree does not follow the locale.
    CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    bool ok = false;
    EXPECT_DOUBLE_EQ(0.5, root->GetDouble("d", 0, &ok));
    EXPECT_TRUE(ok);
    root->GetDouble("comma", 0, &ok);
    EXPECT_FALSE(ok);
    EXPECT_DOUBLE_EQ(7, root->GetDouble("missing", 7, &ok));
    EXPECT_FALSE(ok);

    // 0.501961 is what the start script writes for 128 of 255, and it reads back as 128.
    const wxColour colour = root->GetColour("colour", wxColour(9, 9, 9), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(wxColour(255, 128, 0), colour);

    // Pieces at any white space; the count is of successful conversions.
    double values[5] = {0, 0, 0, 0, 0};
    // The word x is not counted but keeps its place, so 4 lands in values[3] while the count is 3.
    // The size passed in limits how many pieces are read.
    EXPECT_EQ(3, root->GetDoubleArray("list", 5, values));
    EXPECT_DOUBLE_EQ(1, values[0]);
    EXPECT_DOUBLE_EQ(2.5, values[1]);
    EXPECT_DOUBLE_EQ(4, values[3]);
    EXPECT_EQ(1, root->GetDoubleArray("list", 1, values));
    EXPECT_EQ(0, root->GetDoubleArray("missing", 5, values));
}

// Channels are cut, not rounded: 0.5 gives 127. Values outside 0 to 1 wrap by 256 instead of
// stopping at the limit: 1.5 gives 383, less 256 is 127. The factor is thus a little above 255,
// which would give 382 and then 126. One unusable number among the first three gives the whole
// fallback, not a mix.
TEST(TdfTree, GetColour)
{
    const wxColour fallback(1, 2, 3);
    struct Case
    {
        const char* value;
        bool ok;
        wxColour expected;
    };
    const Case cases[] = {
        {"1 0.5 0", true, wxColour(255, 127, 0)},
        {"0 0 1 9", true, wxColour(0, 0, 255)}, // a fourth number is ignored
        {"1.5 0 0", true, wxColour(127, 0, 0)}, // above 1 wraps
        {"-3 0 0", true, wxColour(1, 0, 0)},
        {"12345678.9 0 0", true, wxColour(165, 0, 0)}, // far beyond 16 bits
        {"1 0.5", false, fallback},
        {"1 x 0.5 0", false, fallback}, // a word among the first three
        {"nan 0 0", false, fallback},
        {"0 inf 0", false, fallback},
        {"0 0 1e308", false, fallback}, // overflows when scaled
        {"", false, fallback},
    };
    for (const Case& test : cases) {
        PDataList root(new DataList);
        root->Insert(MakeLeaf("c", test.value));
        bool ok = !test.ok;
        const wxColour colour = root->GetColour("c", fallback, &ok);
        EXPECT_EQ(test.ok, ok) << test.value;
        EXPECT_EQ(test.expected, colour) << test.value;
        EXPECT_EQ(255, colour.Alpha()) << test.value;
    }
}

// The root is a mere container: its name is not written and its children have no indent. A section
// has its braces on lines of their own and its entries one tab deeper.
TEST(TdfTree, SaveWritesChildrenInOrder)
{
    PDataList root(new DataList);
    root->SetName("ignored");
    root->Insert(MakeLeaf("a", "1"));
    PDataList section = MakeList("S");
    section->Insert(MakeLeaf("b", "2"));
    root->Insert(section);
    EXPECT_EQ("a=1;\n[S]\n{\n\tb=2;\n}\n", Saved(root));
    EXPECT_EQ("", Saved(PDataList(new DataList)));
}

} // namespace
