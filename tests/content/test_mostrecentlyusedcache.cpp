// The bounded cache of the content access: eviction order, replacing a key, the
// counters and their log lines.

#include "content/mostrecentlyusedcache.h"
#include "support/logcapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Which of the keys the cache still holds (each lookup counts and reorders).
std::vector<wxString> Held(MostRecentlyUsedCache<int>& cache, const std::vector<wxString>& keys)
{
    std::vector<wxString> held;
    int value = 0;
    for (const wxString& key : keys)
        if (cache.TryGet(key, value))
            held.push_back(key);
    return held;
}

TEST(MostRecentlyUsedCache, DropsTheLeastRecentlyUsedPair)
{
    MostRecentlyUsedCache<int> plain(3);
    plain.Add("A", 1);
    plain.Add("B", 2);
    plain.Add("C", 3);
    plain.Add("D", 4);
    EXPECT_EQ(Held(plain, {"A", "B", "C", "D"}), (std::vector<wxString>{"B", "C", "D"}));

    // A lookup of A between C and D makes B the oldest.
    MostRecentlyUsedCache<int> looked(3);
    looked.Add("A", 1);
    looked.Add("B", 2);
    looked.Add("C", 3);
    int value = 0;
    ASSERT_TRUE(looked.TryGet("A", value));
    EXPECT_EQ(value, 1);
    looked.Add("D", 4);
    EXPECT_EQ(Held(looked, {"A", "B", "C", "D"}), (std::vector<wxString>{"A", "C", "D"}));
}

TEST(MostRecentlyUsedCache, ASecondAddOfAKeyReplacesItsPair)
{
    MostRecentlyUsedCache<int> cache(3);
    cache.Add("A", 1);
    cache.Add("B", 2);
    cache.Add("A", 10);
    cache.Add("C", 3);
    // Three keys in three places: nothing was dropped, and A holds the later value.
    int value = 0;
    ASSERT_TRUE(cache.TryGet("A", value));
    EXPECT_EQ(value, 10);
    EXPECT_EQ(Held(cache, {"B", "C"}), (std::vector<wxString>{"B", "C"}));
    // Filling on drops the oldest pair each time; no key is left without its pair.
    cache.Add("D", 4);
    cache.Add("E", 5);
    EXPECT_EQ(Held(cache, {"A", "B", "C", "D", "E"}), (std::vector<wxString>{"C", "D", "E"}));
    cache.Add("F", 6);
    cache.Add("G", 7);
    cache.Add("H", 8);
    EXPECT_EQ(Held(cache, {"C", "D", "E", "F", "G", "H"}), (std::vector<wxString>{"F", "G", "H"}));
}

TEST(MostRecentlyUsedCache, AMissLeavesTheOutputAndClearKeepsTheCounters)
{
    LogCapture log;
    {
        MostRecentlyUsedCache<wxString> cache(2);
        cache.Add("k", "v");
        wxString out = "untouched";
        EXPECT_FALSE(cache.TryGet("other", out));
        EXPECT_EQ(out, "untouched");
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(cache.TryGet("k", out));
        EXPECT_EQ(out, "v");
        cache.Clear();
        EXPECT_FALSE(cache.TryGet("k", out));
        cache.Add("k", "again");
        EXPECT_TRUE(cache.TryGet("k", out));
        EXPECT_EQ(out, "again");
    }
    std::vector<wxString> lines;
    for (const LogLine& line : log.Lines())
        if (line.text.StartsWith("~MostRecentlyUsedCache"))
            lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<wxString>{"~MostRecentlyUsedCache ( cache hits: 5 )",
                                            "~MostRecentlyUsedCache ( cache misses: 2 )"}));
}

} // namespace
