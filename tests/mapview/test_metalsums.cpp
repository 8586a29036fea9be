// The metal map's summed-area table and the share of metal inside a start box.
#include "mapview/metalsums.h"

#include "model/ibattle.h"

#include <gtest/gtest.h>

#include <wx/image.h>

namespace {

BattleStartRect Box(int left, int top, int right, int bottom)
{
    BattleStartRect box;
    box.exists = true;
    box.left = left;
    box.top = top;
    box.right = right;
    box.bottom = bottom;
    return box;
}

// A grey image whose pixels carry the given R + G + B, split over the three channels.
wxImage Metal(int width, int height, const std::vector<int>& values)
{
    wxImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = values[static_cast<size_t>(y * width + x)];
            image.SetRGB(x, y, static_cast<unsigned char>(std::min(v, 255)),
                         static_cast<unsigned char>(std::clamp(v - 255, 0, 255)),
                         static_cast<unsigned char>(std::clamp(v - 510, 0, 255)));
        }
    return image;
}

TEST(MetalSums, EachEntryHoldsTheSumUpToItself)
{
    MetalSums sums;
    EXPECT_FALSE(sums.IsOk());
    sums.Build(Metal(3, 2, {1, 2, 3, 4, 5, 600}));
    ASSERT_TRUE(sums.IsOk());
    EXPECT_EQ(sums.GetWidth(), 3);
    EXPECT_EQ(sums.GetHeight(), 2);
    const std::vector<std::uint64_t> expected = {1, 3, 6, 5, 12, 615};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(sums.At(x, y), expected[static_cast<size_t>(y * 3 + x)]) << x << "," << y;
    sums.Build(wxImage());
    EXPECT_FALSE(sums.IsOk());
}

TEST(MetalSums, FractionOfABoxByTheCornerFormula)
{
    // 4 x 4 with all metal in the top-left quarter: 1 per pixel there.
    MetalSums sums;
    sums.Build(Metal(4, 4, {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    struct Case
    {
        BattleStartRect box;
        double fraction;
    };
    BattleStartRect deleted = Box(0, 0, 200, 200);
    deleted.to_delete = true;
    const Case cases[] = {
        // Corners at pixel 0 and 2: the quarter's inside less the first row and column.
        {Box(0, 0, 100, 100), 1.0 / 4.0},
        // The whole map: the first row and column stay outside the corner formula.
        {Box(0, 0, 200, 200), 1.0 / 4.0},
        {Box(100, 100, 200, 200), 0.0},
        {BattleStartRect(), 0.0},
        {deleted, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(sums.Fraction(c.box), c.fraction)
            << c.box.left << " " << c.box.top << " " << c.box.right << " " << c.box.bottom;

    MetalSums empty;
    empty.Build(Metal(2, 2, {0, 0, 0, 0}));
    EXPECT_DOUBLE_EQ(empty.Fraction(Box(0, 0, 200, 200)), 0.0);
    EXPECT_DOUBLE_EQ(MetalSums().Fraction(Box(0, 0, 200, 200)), 0.0);
}

TEST(MetalSums, AWhiteMapBeyondTwentyFourBitsKeepsExactSums)
{
    // 200 x 200 white pixels total 30,600,000, past 2^24.
    wxImage white(200, 200);
    white.SetRGB(wxRect(0, 0, 200, 200), 255, 255, 255);
    MetalSums sums;
    sums.Build(white);
    EXPECT_EQ(sums.At(199, 199), 200u * 200u * 765u);
    EXPECT_GT(sums.At(199, 199), 1u << 24);
    EXPECT_DOUBLE_EQ(sums.Fraction(Box(0, 0, 100, 100)), 0.25);
}

} // namespace
