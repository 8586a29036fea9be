// The tab art: its measures, and tabs, buttons and the strip drawn into pictures and into
// a real notebook on the X server, driven with the real pointer and keyboard.
#include "ui/vxartprovider.h"

#include "ui/tabartrules.h"
#include "ui/tabicons.h"
#include "ui/uitest.h"

#include "support/eventloop.h"
#include "support/keyslater.h"
#include "support/screenshot.h"

#include <wx/aui/auibook.h>
#include <wx/aui/dockart.h>
#include <wx/aui/framemanager.h>
#include <wx/dcmemory.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

namespace {

using Pixel = std::pair<int, int>;

// Gradients land a step or two off their end colours at the first and last rows.
bool IsNear(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 3)
{
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

bool IsColour(const wxImage& image, int x, int y, const wxColour& colour)
{
    return image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
           image.GetBlue(x, y) == colour.Blue();
}

// The pixels of the colour within the rectangle, relative to its corner.
std::set<Pixel> PixelsOf(const wxImage& image, const wxRect& area, const wxColour& colour)
{
    std::set<Pixel> found;
    // Clipped to the picture, so an area that reaches past its edge is not read outside it. The
    // points stay relative to the corner of the area as passed in, which lets glyphs found at
    // different places be compared as sets.
    const wxRect r = area.Intersect(wxRect(image.GetSize()));
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (IsColour(image, x, y, colour))
                found.insert({x - area.x, y - area.y});
    return found;
}

std::set<Pixel> Shifted(const std::set<Pixel>& pixels, int dx, int dy)
{
    std::set<Pixel> moved;
    for (const Pixel& p : pixels)
        moved.insert({p.first + dx, p.second + dy});
    return moved;
}

// The mean over the pixels and the three channels, from 0 to 255; an empty area gives 0. Unlike
// PixelsOf it does not clip, so the area must lie within the picture.
double MeanBrightness(const wxImage& image, const wxRect& area)
{
    double sum = 0;
    int count = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x, ++count)
            sum += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
    return count ? sum / (3.0 * count) : 0;
}

// The darkest channel sum's pixel within the rectangle, as r + g + b.
int Darkest(const wxImage& image, const wxRect& area)
{
    // Starts at white's sum of 765, which is also the answer for an empty area.
    int darkest = 3 * 255;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            darkest = std::min(darkest, image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y));
    return darkest;
}

// The bitmap bundle is left empty unless a valid bitmap is passed, which is how a page without an
// icon is made. The window is null, so such a page serves for measuring and drawing only.
wxAuiNotebookPage Page(const wxString& caption, bool active, const wxBitmap& bitmap = wxNullBitmap)
{
    wxAuiNotebookPage page;
    page.window = nullptr;
    page.caption = caption;
    if (bitmap.IsOk())
        page.bitmap = wxBitmapBundle(bitmap);
    page.active = active;
    page.hover = false;
    return page;
}

// What one drawing call leaves on a white picture.
struct Drawn
{
    wxImage image;
    wxRect tab;
    wxRect button;
    int extent = 0;
};

constexpr int kStripHeight = 30;

// Draws on plain white, so that what the art paints can be told from the ground. The sizing call
// comes before DrawTab because a new provider has a strip height of 0; it describes a strip of 260
// pixels with one tab.
Drawn DrawTabPicture(VXArtProvider& art, const wxAuiNotebookPage& page, int close_state)
{
    wxBitmap bitmap(260, 40, 24);
    Drawn drawn;
    {
        // The DC has to be gone before the bitmap is converted, as a bitmap should not be read
        // while selected into a memory DC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        art.SetSizingInfo(wxSize(260, kStripHeight), 1);
        art.DrawTab(dc, nullptr, page, wxRect(5, 0, 250, kStripHeight), close_state, &drawn.tab, &drawn.button,
                    &drawn.extent);
    }
    drawn.image = bitmap.ConvertToImage();
    return drawn;
}

const wxColour kGrey(128, 128, 128);

TEST(VXArtProvider, StartsFromTheFaceColourAndTheNormalFont)
{
    VXArtProvider art;
    EXPECT_EQ(art.GetBaseColour(), TabBaseColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DFACE)));
    EXPECT_EQ(art.GetNormalFont(), *wxNORMAL_FONT);
    EXPECT_EQ(art.GetSelectedFont().GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(art.GetSelectedFont().GetPointSize(), wxNORMAL_FONT->GetPointSize());
    // The measuring font is the bold one, so a tab measured with it has room for its caption when
    // selected as well.
    EXPECT_EQ(art.GetMeasuringFont(), art.GetSelectedFont());
    EXPECT_EQ(art.GetFixedTabWidth(), 100);
    EXPECT_EQ(art.GetTabCtrlHeight(), 0);
    EXPECT_EQ(art.GetFlags(), 0u);
    EXPECT_EQ(art.GetIndentSize(), 5);
    EXPECT_EQ(art.GetAdditionalBorderSpace(nullptr), 0);
    EXPECT_EQ(art.GetBorderWidth(nullptr), 1);

    // A colour set later replaces the base.
    art.SetColour(wxColour(10, 20, 30));
    EXPECT_EQ(art.GetBaseColour(), wxColour(10, 20, 30));
}

// A clone starts with the default flags and sizes, so it needs its own SetFlags and SetSizingInfo
// before it can draw like its source.
TEST(VXArtProvider, CloneTakesTheFontsButNotFlagsOrSizes)
{
    VXArtProvider art;
    const wxFont normal(wxFontInfo(14).Family(wxFONTFAMILY_TELETYPE));
    const wxFont selected(wxFontInfo(15).Italic());
    const wxFont measuring(wxFontInfo(16));
    art.SetNormalFont(normal);
    art.SetSelectedFont(selected);
    art.SetMeasuringFont(measuring);
    art.SetFlags(wxAUI_NB_TAB_FIXED_WIDTH | wxAUI_NB_BOTTOM);
    art.SetSizingInfo(wxSize(1000, 33), 2);
    ASSERT_EQ(art.GetFixedTabWidth(), 220);
    ASSERT_EQ(art.GetTabCtrlHeight(), 33);

    std::unique_ptr<wxAuiTabArt> clone(art.Clone());
    auto* copy = dynamic_cast<VXArtProvider*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNormalFont(), normal);
    EXPECT_EQ(copy->GetSelectedFont(), selected);
    EXPECT_EQ(copy->GetMeasuringFont(), measuring);
    EXPECT_EQ(copy->GetFlags(), 0u);
    EXPECT_EQ(copy->GetFixedTabWidth(), 100);
    EXPECT_EQ(copy->GetTabCtrlHeight(), 0);
}

// The expected widths agree with this reckoning: 9 pixels come off the strip, the rest is divided
// by the tab count, and the share is raised to 100 if smaller, then cut to half the rest and to
// 220. So 600 with 10 tabs gives 59, raised to 100; 150 with 3 gives 47, raised to 100 and cut to
// 141 / 2 = 70; 1000 with 5 gives 991 / 5 = 198.
TEST(VXArtProvider, SizingFollowsTheCloseAndListButtons)
{
    VXArtProvider art;
    art.SetSizingInfo(wxSize(600, 28), 10);
    EXPECT_EQ(art.GetFixedTabWidth(), 100);
    EXPECT_EQ(art.GetTabCtrlHeight(), 28);
    art.SetSizingInfo(wxSize(150, 28), 3);
    EXPECT_EQ(art.GetFixedTabWidth(), 70);
    art.SetSizingInfo(wxSize(1000, 28), 5);
    EXPECT_EQ(art.GetFixedTabWidth(), 198);
    art.SetFlags(wxAUI_NB_CLOSE_BUTTON | wxAUI_NB_WINDOWLIST_BUTTON);
    // With the flags set first, two buttons of 16 pixels come off as well: 959 / 5 = 191.
    art.SetSizingInfo(wxSize(1000, 28), 5);
    EXPECT_EQ(art.GetFixedTabWidth(), 191);
}

TEST(VXArtProvider, TabSizeWithAndWithoutBitmapCloseButtonAndFixedWidth)
{
    VXArtProvider art;
    wxBitmap target(10, 10);
    wxMemoryDC dc(target);
    const wxBitmapBundle none;
    const wxBitmapBundle icon(TabIcon(TAB_ICON_CHAT));
    int extent = 0;

    const wxSize plain = art.GetTabSize(dc, nullptr, "Multiplayer", none, false, wxAUI_BUTTON_STATE_HIDDEN, &extent);
    EXPECT_EQ(extent, plain.GetWidth());
    EXPECT_GT(plain.GetHeight(), 10);
    // The caption is measured in the measuring font, whether the tab is active or not.
    EXPECT_EQ(art.GetTabSize(dc, nullptr, "Multiplayer", none, true, wxAUI_BUTTON_STATE_HIDDEN, &extent), plain);

    const wxSize closable = art.GetTabSize(dc, nullptr, "Multiplayer", none, false, wxAUI_BUTTON_STATE_NORMAL, &extent);
    // A close button in a visible state adds its 16 pixels and a gap of 3 to the width, and
    // nothing to the height.
    EXPECT_EQ(closable, wxSize(plain.GetWidth() + 16 + 3, plain.GetHeight()));
    EXPECT_EQ(art.GetTabSize(dc, nullptr, "Multiplayer", none, false, wxAUI_BUTTON_STATE_HOVER, &extent), closable);

    const wxSize with_icon = art.GetTabSize(dc, nullptr, "Multiplayer", icon, false, wxAUI_BUTTON_STATE_HIDDEN, &extent);
    // The tab is 10 pixels taller than its content, so taking 10 off gives the text height. The
    // taller of the text and the 32-pixel icon then sets the new height.
    EXPECT_EQ(with_icon, wxSize(plain.GetWidth() + 32 + 3, std::max(plain.GetHeight() - 10, 32) + 10));
    EXPECT_EQ(extent, with_icon.GetWidth());

    art.SetFlags(wxAUI_NB_TAB_FIXED_WIDTH);
    art.SetSizingInfo(wxSize(1000, 30), 4);
    // The fixed width replaces the measured one; here it is the cap of 220, as a quarter of the
    // strip would be wider. The height still follows the content.
    EXPECT_EQ(art.GetTabSize(dc, nullptr, "A", icon, false, wxAUI_BUTTON_STATE_NORMAL, &extent),
              wxSize(220, with_icon.GetHeight()));
    EXPECT_EQ(extent, 220);
}

TEST(VXArtProvider, BestStripHeightIsTheTallestTabAndTwo)
{
    VXArtProvider art;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "measure");
    wxBitmap target(10, 10);
    wxMemoryDC dc(target);
    dc.SetFont(art.GetMeasuringFont());
    const int text_height = dc.GetTextExtent("ABCDEFXj").GetHeight();

    wxAuiNotebookPageArray pages;
    // Without pages, just the 2 pixels that are added to the tallest tab remain.
    EXPECT_EQ(art.GetBestTabCtrlSize(frame, pages, wxDefaultSize), 2);
    pages.Add(Page("Chat", true));
    EXPECT_EQ(art.GetBestTabCtrlSize(frame, pages, wxDefaultSize), text_height + 12);
    pages.Add(Page("", false, TabIcon(TAB_ICON_REPLAYS)));
    EXPECT_EQ(art.GetBestTabCtrlSize(frame, pages, wxDefaultSize), std::max(text_height, 32) + 12);
    // A required bitmap size stands for every page's own.
    EXPECT_EQ(art.GetBestTabCtrlSize(frame, pages, wxSize(20, 50)), 62);
    EXPECT_EQ(art.GetBestTabCtrlSize(frame, pages, wxSize(-1, 50)), std::max(text_height, 32) + 12);
    frame->Destroy();
}

TEST(VXArtProvider, ActiveTabIsLighterThanAnInactiveOne)
{
    VXArtProvider art;
    const Drawn active = DrawTabPicture(art, Page("Chat", true), wxAUI_BUTTON_STATE_HIDDEN);
    const Drawn inactive = DrawTabPicture(art, Page("Chat", false), wxAUI_BUTTON_STATE_HIDDEN);
    // The tab starts 3 pixels below the top of the strip and reaches to its bottom.
    EXPECT_EQ(active.tab, wxRect(5, 3, active.extent, kStripHeight - 3));
    EXPECT_EQ(active.tab, inactive.tab);

    // Left of the label, inside the outline.
    const wxRect inside(active.tab.x + 3, active.tab.y + 3, 4, active.tab.height - 8);
    EXPECT_GT(MeanBrightness(active.image, inside), MeanBrightness(inactive.image, inside) + 5);
    // The outline in the border colour; nothing is drawn right of the tab.
    const wxColour border = ShadeColour(art.GetBaseColour(), 75);
    EXPECT_TRUE(IsColour(active.image, active.tab.x, active.tab.y + 10, border));
    // The right edge of the outline lies at x + width, one pixel past the tab's rectangle.
    EXPECT_TRUE(IsColour(inactive.image, inactive.tab.x + inactive.tab.width, inactive.tab.y + 10, border));
    EXPECT_TRUE(IsColour(active.image, active.tab.GetRight() + 3, 10, *wxWHITE));
}

TEST(VXArtProvider, LabelsActiveInTheTextColourInactiveDimmed)
{
    VXArtProvider art;
    const Drawn active = DrawTabPicture(art, Page("Multiplayer", true), wxAUI_BUTTON_STATE_HIDDEN);
    const Drawn inactive = DrawTabPicture(art, Page("Multiplayer", false), wxAUI_BUTTON_STATE_HIDDEN);
    const wxRect label(active.tab.x + 8, active.tab.y + 2, active.tab.width - 16, active.tab.height - 6);
    // A memory context draws black text on white: the active label reaches black, the
    // inactive one never gets darker than its (153, 153, 153).
    EXPECT_LT(Darkest(active.image, label), 3 * 60);
    const int inactive_darkest = Darkest(inactive.image, label);
    // Bounded on both sides: no channel sum darker than that of 153, yet something below that of
    // 200, so a label left out altogether fails.
    EXPECT_GE(inactive_darkest, 3 * 153);
    EXPECT_LT(inactive_darkest, 3 * 200);
}

TEST(VXArtProvider, LongCaptionsAreCutToTheTab)
{
    VXArtProvider art;
    art.SetFlags(wxAUI_NB_TAB_FIXED_WIDTH);
    const wxString caption = "A caption far too long for a tab of fixed width";
    const Drawn cut = DrawTabPicture(art, Page(caption, true), wxAUI_BUTTON_STATE_HIDDEN);
    ASSERT_EQ(cut.tab.width, 125); // 260 pixels, one tab: half the strip

    // The label is the caption fitted to the tab less its left margin, in the bold font:
    // the same as a tab whose caption is that label already.
    wxString label;
    int label_width = 0;
    {
        wxBitmap scratch(10, 10);
        wxMemoryDC dc(scratch);
        dc.SetFont(art.GetSelectedFont());
        // FitLabel measures through the callback, so the DC must already hold the bold font. The 8
        // is the label's left margin.
        label = FitLabel(caption, 125 - 8, [&dc](const wxString& text) { return dc.GetTextExtent(text).GetWidth(); });
        label_width = dc.GetTextExtent(label).GetWidth();
    }
    ASSERT_TRUE(label.EndsWith("...")) << label;
    ASSERT_LT(label.length(), caption.length());
    art.SetFlags(0);
    const Drawn whole = DrawTabPicture(art, Page(label, true), wxAUI_BUTTON_STATE_HIDDEN);
    const wxRect area(cut.tab.x + 8, cut.tab.y + 3, label_width, cut.tab.height - 8);
    const wxImage a = cut.image.GetSubImage(area);
    const wxImage b = whole.image.GetSubImage(area);
    EXPECT_EQ(0, memcmp(a.GetData(), b.GetData(), area.width * area.height * 3));
    EXPECT_LT(Darkest(a, wxRect(a.GetSize())), 3 * 60);
}

TEST(VXArtProvider, CloseGlyphIsBlackOnlyWhileHoveredOrPressed)
{
    VXArtProvider art;
    const wxAuiNotebookPage page = Page("Options", false);
    const Drawn normal = DrawTabPicture(art, page, wxAUI_BUTTON_STATE_NORMAL);
    const Drawn hover = DrawTabPicture(art, page, wxAUI_BUTTON_STATE_HOVER);
    const Drawn pressed = DrawTabPicture(art, page, wxAUI_BUTTON_STATE_PRESSED);
    const Drawn hidden = DrawTabPicture(art, page, wxAUI_BUTTON_STATE_HIDDEN);

    const wxRect& tab = normal.tab;
    // The button is 16 pixels wide and ends one pixel inside the tab. Its top is placed as if it
    // were 16 high, at 3 + 13 - 8 = 8 for a tab of 27 pixels, but its reported height is the
    // tab's.
    EXPECT_EQ(normal.button, wxRect(tab.x + tab.width - 16 - 1, tab.y + tab.height / 2 - 8, 16, tab.height));
    EXPECT_EQ(hover.button, normal.button);
    EXPECT_EQ(pressed.button, wxRect(normal.button.x + 1, normal.button.y + 1, 16, tab.height));
    EXPECT_EQ(hidden.extent, normal.extent - 16 - 3);

    // Two pixels more on each side than the glyph's square, so that the pressed glyph, moved by
    // one, is still inside.
    const wxRect glyph_area(normal.button.x - 2, normal.button.y - 2, 20, 20);
    const std::set<Pixel> grey = PixelsOf(normal.image, glyph_area, kGrey);
    const std::set<Pixel> black = PixelsOf(hover.image, glyph_area, *wxBLACK);
    EXPECT_EQ(grey.size(), 30u); // the X's pixels
    EXPECT_TRUE(PixelsOf(normal.image, glyph_area, *wxBLACK).empty());
    EXPECT_EQ(black, grey);
    EXPECT_EQ(PixelsOf(pressed.image, glyph_area, *wxBLACK), Shifted(black, 1, 1));
    const wxRect hidden_area(hidden.tab.x + hidden.tab.width - 20, hidden.tab.y, 20, hidden.tab.height);
    EXPECT_TRUE(PixelsOf(hidden.image, hidden_area, kGrey).empty());
}

TEST(VXArtProvider, ButtonsDrawTheirGlyphsAndUnknownOnesNothing)
{
    VXArtProvider art;
    // Gives the picture of one button drawn in a 40-pixel-wide area that starts at x = 10, and
    // passes on the rectangle the art reports.
    auto draw = [&art](int id, int state, int orientation, wxRect* out) {
        wxBitmap bitmap(60, 30, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            art.DrawButton(dc, nullptr, wxRect(10, 0, 40, 30), id, state, orientation, out);
        }
        return bitmap.ConvertToImage();
    };

    // Values that none of the drawn buttons gives, so an id that draws nothing can be seen to
    // leave the rectangle alone.
    wxRect out(1, 2, 3, 4);
    for (int unknown : {102, 103, 104, 105, 0, 999}) {
        const wxImage image = draw(unknown, wxAUI_BUTTON_STATE_NORMAL, wxRIGHT, &out);
        EXPECT_EQ(PixelsOf(image, wxRect(image.GetSize()), *wxWHITE).size(), 60u * 30u) << unknown;
        EXPECT_EQ(out, wxRect(1, 2, 3, 4)) << unknown;
    }

    struct Case
    {
        int id;
        size_t pixels;
    };
    for (const Case& c : {Case{wxAUI_BUTTON_CLOSE, 30}, Case{wxAUI_BUTTON_WINDOWLIST, 23},
                          Case{wxAUI_BUTTON_LEFT, 25}, Case{wxAUI_BUTTON_RIGHT, 25}}) {
        const wxImage right = draw(c.id, wxAUI_BUTTON_STATE_NORMAL, wxRIGHT, &out);
        // Across, 10 + 40 - 16 = 34; down, (30 - 16) / 2 = 7. Drawn on the left, the button starts
        // at the area's own x of 10.
        EXPECT_EQ(out, wxRect(34, 7, 16, 16)) << c.id;
        // This set is the pattern for the states below: the same pixels when hovered, grey when
        // disabled, moved by one when pressed.
        const std::set<Pixel> glyph = PixelsOf(right, out, *wxBLACK);
        EXPECT_EQ(glyph.size(), c.pixels) << c.id;

        const wxImage left = draw(c.id, wxAUI_BUTTON_STATE_HOVER, wxLEFT, &out);
        EXPECT_EQ(out, wxRect(10, 7, 16, 16)) << c.id;
        EXPECT_EQ(PixelsOf(left, out, *wxBLACK), glyph) << c.id;

        const wxImage disabled = draw(c.id, wxAUI_BUTTON_STATE_DISABLED, wxLEFT, &out);
        EXPECT_EQ(PixelsOf(disabled, out, kGrey), glyph) << c.id;

        const wxImage pressed = draw(c.id, wxAUI_BUTTON_STATE_PRESSED, wxLEFT, &out);
        EXPECT_EQ(out, wxRect(11, 8, 16, 16)) << c.id;
        // Searched in the unpressed square, so that the offset shows. The glyph has to keep a free
        // column at its right and a free row at its bottom, or moved pixels would fall outside.
        EXPECT_EQ(PixelsOf(pressed, wxRect(10, 7, 16, 16), *wxBLACK), Shifted(glyph, 1, 1)) << c.id;
    }
}

TEST(VXArtProvider, BackgroundIsAGradientOverABaseLine)
{
    VXArtProvider art;
    wxBitmap bitmap(200, 30, 24);
    {
        wxMemoryDC dc(bitmap);
        art.DrawBackground(dc, nullptr, wxRect(0, 0, 200, 30));
    }
    const wxImage image = bitmap.ConvertToImage();
    const wxColour base = art.GetBaseColour();
    EXPECT_TRUE(IsNear(image, 100, 0, ShadeColour(base, 90)));
    EXPECT_TRUE(IsNear(image, 100, 25, ShadeColour(base, 170), 10));
    EXPECT_GT(MeanBrightness(image, wxRect(0, 22, 200, 2)), MeanBrightness(image, wxRect(0, 1, 200, 2)));
    // Below the gradient come two lines in the border colour, at rows 26 and 29 of 30, with the
    // base colour between them.
    EXPECT_TRUE(IsColour(image, 100, 26, ShadeColour(base, 75)));
    EXPECT_TRUE(IsColour(image, 100, 27, base));
    EXPECT_TRUE(IsColour(image, 100, 29, ShadeColour(base, 75)));
}

TEST(VXArtProvider, BorderIsAsWideAsTheDockingArtsPaneBorder)
{
    VXArtProvider art;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "border");
    {
        wxAuiManager manager(frame);
        // Width 3 differs from the 1 that GetBorderWidth gives without a manager, so the value
        // must have come from this docking art.
        manager.GetArtProvider()->SetMetric(wxAUI_DOCKART_PANE_BORDER_SIZE, 3);
        ASSERT_EQ(art.GetBorderWidth(frame), 3);

        wxBitmap bitmap(40, 30, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            dc.SetPen(*wxBLACK_PEN);
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            art.DrawBorder(dc, frame, wxRect(5, 5, 30, 20));
        }
        const wxImage image = bitmap.ConvertToImage();
        // Three frames inside one another, in the caller's pen; the inside stays clear.
        for (int inset = 0; inset < 3; ++inset) {
            // The rectangle covers columns 5 to 34 and each frame lies one pixel further in, so
            // column 8 is the first clear one.
            EXPECT_TRUE(IsColour(image, 5 + inset, 15, *wxBLACK)) << inset;
            EXPECT_TRUE(IsColour(image, 20, 5 + inset, *wxBLACK)) << inset;
            EXPECT_TRUE(IsColour(image, 34 - inset, 15, *wxBLACK)) << inset;
        }
        EXPECT_TRUE(IsColour(image, 8, 15, *wxWHITE));
        EXPECT_TRUE(IsColour(image, 4, 15, *wxWHITE));
        // The manager has to let go of the frame before it is destroyed. From then on the border
        // falls back to 1.
        manager.UnInit();
    }
    EXPECT_EQ(art.GetBorderWidth(frame), 1);
    frame->Destroy();
}

// A notebook as the lobby's, with four pages and a close button on every tab.
class TabStripTest : public UiTest
{
protected:
    void SetUp() override
    {
        m_frame = MakeFrame("Tabs", wxRect(60, 60, 700, 300));
        m_notebook = new wxAuiNotebook(m_frame, 6007, wxDefaultPosition, wxDefaultSize,
                                       wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_EXTERNAL_MOVE |
                                           wxAUI_NB_SCROLL_BUTTONS | wxAUI_NB_WINDOWLIST_BUTTON |
                                           wxAUI_NB_CLOSE_ON_ALL_TABS);
        m_notebook->SetArtProvider(new VXArtProvider);
        const char* captions[] = {"Chat", "Multiplayer", "Singleplayer", "Options"};
        for (int i = 0; i < 4; ++i)
            m_notebook->AddPage(new wxPanel(m_notebook), captions[i], i == 0, TabIcon(i));
        // Closing is refused, so a click on a close button cannot take away pages that the tests
        // address by index.
        m_notebook->Bind(wxEVT_AUINOTEBOOK_PAGE_CLOSE, [](wxAuiNotebookEvent& event) { event.Veto(); });
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(m_notebook, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_frame->Layout();
        m_tabs = m_notebook->GetActiveTabCtrl();
        ASSERT_NE(m_tabs, nullptr);
        // Tab rectangles are filled in when the strip is drawn, so the set-up waits until the last
        // tab has a width. The helpers below depend on these rectangles.
        ASSERT_TRUE(PumpUntil([this] { return m_tabs->IsShownOnScreen() && m_tabs->GetPage(3).rect.width > 0; }));
    }

    // The centre of a tab's close glyph, on the screen.
    wxPoint CloseGlyph(int page)
    {
        // The button begins 17 pixels before the tab's right end and is 16 wide, so its middle is
        // 17 - 8 = 9 before the end.
        const wxRect tab = m_tabs->GetPage(page).rect;
        return m_tabs->ClientToScreen(wxPoint(tab.x + tab.width - 9, tab.y + tab.height / 2));
    }

    wxRect GlyphArea(int page)
    {
        // Centred on the glyph in the strip's own coordinates, which are those of the grabbed
        // picture. The size leaves room for the shift of a pressed glyph.
        const wxPoint centre = m_tabs->ScreenToClient(CloseGlyph(page));
        return wxRect(centre.x - 12, centre.y - 12, 24, 24);
    }

    wxFrame* m_frame = nullptr;
    wxAuiNotebook* m_notebook = nullptr;
    wxAuiTabCtrl* m_tabs = nullptr;
};

TEST_F(TabStripTest, DrawnTabsOnTheScreen)
{
    wxImage strip = GrabWindow(m_tabs);
    ASSERT_TRUE(strip.IsOk());
    const wxRect active = m_tabs->GetPage(0).rect;
    const wxRect inactive = m_tabs->GetPage(1).rect;
    ASSERT_TRUE(m_tabs->GetPage(0).active);
    EXPECT_EQ(active.height, inactive.height);
    // A narrow band between the outline and the icon, where the tab's own fill shows.
    const auto beside_icon = [](const wxRect& tab) { return wxRect(tab.x + 3, tab.y + 3, 3, tab.height - 8); };
    EXPECT_GT(MeanBrightness(strip, beside_icon(active)), MeanBrightness(strip, beside_icon(inactive)) + 5);
    // The icons are drawn; each tab's close glyph grey while the pointer is elsewhere.
    EXPECT_GT(active.width, 32 + 3 + 16 + 16);
    for (int page = 0; page < 4; ++page) {
        EXPECT_FALSE(PixelsOf(strip, GlyphArea(page), kGrey).empty()) << page;
        EXPECT_TRUE(PixelsOf(strip, GlyphArea(page), *wxBLACK).empty()) << page;
    }

    // Hovered, the glyph turns black where it was grey.
    const std::set<Pixel> grey = PixelsOf(strip, GlyphArea(1), kGrey);
    wxUIActionSimulator sim;
    sim.MouseMove(CloseGlyph(1));
    ASSERT_TRUE(PumpUntil([&] {
        strip = GrabWindow(m_tabs);
        return !PixelsOf(strip, GlyphArea(1), *wxBLACK).empty();
    }));
    const std::set<Pixel> hovered = PixelsOf(strip, GlyphArea(1), *wxBLACK);
    EXPECT_EQ(hovered, grey);
    EXPECT_TRUE(PixelsOf(strip, GlyphArea(2), *wxBLACK).empty());
    EXPECT_FALSE(SaveScreenshot(m_tabs, "tabstrip").empty());

    // Pressed, it moves one pixel right and down; let go elsewhere, nothing closes.
    sim.MouseDown();
    ASSERT_TRUE(PumpUntil([&] {
        strip = GrabWindow(m_tabs);
        return PixelsOf(strip, GlyphArea(1), *wxBLACK) == Shifted(hovered, 1, 1);
    }));
    // The pointer leaves the button before the release, since a release on it would count as a
    // click.
    sim.MouseMove(m_tabs->ClientToScreen(wxPoint(m_tabs->GetClientSize().x - 80, 5)));
    PumpFor(50);
    sim.MouseUp();
    PumpFor(50);
    EXPECT_EQ(m_notebook->GetPageCount(), 4u);
}

TEST_F(TabStripTest, FocusedStripFramesTheActiveLabelWithDots)
{
    const wxRect active = m_tabs->GetPage(0).rect;
    wxUIActionSimulator sim;
    // Keeps the pointer off the tabs, so that no hover drawing shows up between the two pictures.
    sim.MouseMove(m_tabs->ClientToScreen(wxPoint(m_tabs->GetClientSize().x - 60, 4)));
    PumpFor(20);
    const wxImage before = GrabWindow(m_tabs);
    m_tabs->SetFocus();
    if (!PumpUntil([this] { return wxWindow::FindFocus() == m_tabs; }, 2000))
        GTEST_SKIP() << "the X server gives the strip no keyboard focus";
    m_tabs->Refresh();
    std::set<Pixel> dots;
    // Pixels that turned black since the first picture make up the focus frame. Comparing the two
    // leaves out the label, whose black was there before. The strip is grabbed again until the
    // repaint has come through.
    PumpUntil([&] {
        const wxImage after = GrabWindow(m_tabs);
        dots.clear();
        for (int y = active.y; y < active.y + active.height; ++y)
            for (int x = active.x; x < active.x + active.width; ++x)
                if (IsColour(after, x, y, *wxBLACK) && !IsColour(before, x, y, *wxBLACK))
                    dots.insert({x, y});
        return dots.size() > 20;
    });
    ASSERT_GT(dots.size(), 20u);
    // Every other pixel along the frame's top edge, which lies above the label.
    int top = active.y + active.height, left = active.x + active.width;
    for (const Pixel& p : dots) {
        top = std::min(top, p.second);
        left = std::min(left, p.first);
    }
    int on_top = 0;
    for (const Pixel& p : dots)
        if (p.second == top) {
            ++on_top;
            // Counted from the frame's left column, the dots of the top row fall on 1, 3, 5 and so
            // on.
            EXPECT_EQ((p.first - left) % 2, 1) << p.first;
        }
    EXPECT_GT(on_top, 5);
}

// Runs the drop-down while the keys are typed into it.
int DropDownWithKeys(VXArtProvider& art, wxWindow* wnd, const wxAuiNotebookPageArray& pages, int active,
                     const std::vector<int>& keys)
{
    // Set up first, because ShowDropDown does not return until its menu is closed.
    KeysLater typing(keys);
    return art.ShowDropDown(wnd, pages, active);
}

TEST_F(TabStripTest, DropDownGivesTheChosenPageOrMinusOne)
{
    wxUIActionSimulator sim;
    sim.MouseMove(m_tabs->ClientToScreen(wxPoint(m_tabs->GetClientSize().x / 2, 4)));
    PumpFor(20);
    VXArtProvider art;
    // A copy, so emptying a caption changes what the menu is given and not the strip.
    wxAuiNotebookPageArray pages = m_tabs->GetPages();
    pages.Item(2).caption = "";
    // The third entry is page 2, so a page without a caption still keeps its place in the menu.
    EXPECT_EQ(DropDownWithKeys(art, m_tabs, pages, 0, {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RETURN}), 2);
    PumpFor(50);
    EXPECT_EQ(DropDownWithKeys(art, m_tabs, pages, -1, {WXK_ESCAPE}), -1);
    PumpFor(50);
    // One step down reaches the first entry although page 1 is active: the selection starts above
    // the list, not at the active page.
    EXPECT_EQ(DropDownWithKeys(art, m_tabs, pages, 1, {WXK_DOWN, WXK_RETURN}), 0);
}

} // namespace
