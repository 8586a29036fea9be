// The main window's six page icons.
#include "ui/tabicons.h"

#include "ui/uitest.h"

#include "support/screenshot.h"

#include <gtest/gtest.h>

#include <wx/dcclient.h>
#include <wx/frame.h>

namespace {

// Reads the pixels of each page's icon to check its size, its clear and opaque parts and its
// difference from the others, then asks for pages just outside the range.
TEST(TabIcons, SixPicturesOfOurOwn)
{
    for (int page = 0; page < TAB_ICON_COUNT; ++page) {
        const wxBitmap icon = TabIcon(page);
        ASSERT_TRUE(icon.IsOk()) << page;
        EXPECT_EQ(icon.GetSize(), wxSize(32, 32)) << page;
        const wxImage image = icon.ConvertToImage();
        ASSERT_TRUE(image.HasAlpha()) << page;
        // Clear corners round a picture that fills most of its square.
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                opaque += image.GetAlpha(x, y) == 255;
        // At least 301 of the 1024 pixels must be opaque, but not the whole square.
        EXPECT_GT(opaque, 300) << page;
        EXPECT_LT(opaque, 32 * 32) << page;
        // Comparing with the earlier pages alone still covers each pair once.
        for (int other = 0; other < page; ++other)
            EXPECT_FALSE(SamePicture(icon, TabIcon(other))) << page << " and " << other;
    }
    EXPECT_EQ(TAB_ICON_COUNT, 6);
    EXPECT_FALSE(TabIcon(-1).IsOk());
    EXPECT_FALSE(TabIcon(TAB_ICON_COUNT).IsOk());
}

} // namespace
