#include "core/refcounted.h"

#include <gtest/gtest.h>

#include <set>

namespace {

int g_deleted = 0;

struct Counted : RefcountedContainer
{
    ~Counted() override { ++g_deleted; }
};

// A small hierarchy shaped like the TDF nodes: a base and two kinds derived from it.
struct Base : RefcountedContainer
{
};

struct List : Base
{
};

struct Leaf : Base
{
    ~Leaf() override { ++g_deleted; }
};

typedef RefcountedPointer<Base> PNode;
typedef RefcountedPointer<List> PDataList;
typedef RefcountedPointer<Leaf> PDataLeaf;

TEST(Refcounted, LastPointerDeletes)
{
    g_deleted = 0;
    Counted* raw = new Counted;
    {
        RefcountedPointer<Counted> a(raw);
        {
            RefcountedPointer<Counted> b(raw);  // independent pointer from the same raw one
            EXPECT_TRUE(raw->IsReferenced());
        }
        EXPECT_EQ(g_deleted, 0);
        RefcountedPointer<Counted> copy(a);
        EXPECT_TRUE(copy == a);
    }
    EXPECT_EQ(g_deleted, 1);
}

TEST(Refcounted, AssignmentReleasesOldAndHoldsNew)
{
    g_deleted = 0;
    RefcountedPointer<Counted> a(new Counted);
    Counted* y = new Counted;
    RefcountedPointer<Counted> b(y);

    a = a;  // self-assignment keeps the object
    EXPECT_TRUE(a.ok());
    EXPECT_EQ(g_deleted, 0);

    a = b;  // X (count 1) goes, Y gains one
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(a.get(), y);
    b = RefcountedPointer<Counted>();
    EXPECT_EQ(g_deleted, 1);
    a = RefcountedPointer<Counted>();
    EXPECT_EQ(g_deleted, 2);
}

TEST(Refcounted, TypeTestedDownCast)
{
    g_deleted = 0;
    {
        PNode node(new Leaf);
        PDataList list(node);
        EXPECT_FALSE(list.ok());
        PDataLeaf leaf(node);
        EXPECT_TRUE(leaf.ok());
        PNode back(leaf);
        EXPECT_TRUE(back == node);
        leaf = PDataLeaf();
        back = PNode();
        // Only the first pointer still holds it.
        EXPECT_TRUE(node->IsReferenced());
        EXPECT_EQ(g_deleted, 0);
    }
    EXPECT_EQ(g_deleted, 1);
}

TEST(Refcounted, OrderedByAddress)
{
    RefcountedPointer<Counted> a(new Counted), b(new Counted);
    std::set<RefcountedPointer<Counted>> rows{a, b, a};
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(a < b, a.get() < b.get());
}

} // namespace
