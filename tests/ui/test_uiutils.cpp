// Colour arithmetic, images, sizes, names and rich text.
#include "ui/uitest.h"

#include "support/commalocale.h"
#include "support/logcapture.h"
#include "ui/uiutils.h"

#include <wx/filename.h>
#include <wx/mstream.h>

#include <sys/stat.h>

#include <vector>

namespace {

// Channels are plain ints, so the tables can write expected values without building a wxColour.
struct Rgb
{
    int r, g, b;
};

// Alpha is part of the text, so comparing two texts compares the transparency as well.
std::string Text(const wxColour& c)
{
    return wxString::Format("(%d, %d, %d, %d)", c.Red(), c.Green(), c.Blue(), c.Alpha()).ToStdString();
}

// The fixed 255 makes each expected Rgb stand for an opaque colour. A result with any other alpha
// fails the comparison.
std::string Text(Rgb c)
{
    return wxString::Format("(%d, %d, %d, 255)", c.r, c.g, c.b).ToStdString();
}

// An image of one colour, with an alpha plane of one value when alpha >= 0.
wxImage Filled(int w, int h, Rgb c, int alpha = -1)
{
    // The false leaves the new pixels uncleared, which is fine only because the next line writes
    // the whole rectangle.
    wxImage image(w, h, false);
    image.SetRGB(wxRect(0, 0, w, h), c.r, c.g, c.b);
    if (alpha >= 0) {
        // SetAlpha without arguments allocates the plane. Before it GetAlpha returns null, so it
        // has to come ahead of the memset, which fills one byte per pixel.
        image.SetAlpha();
        memset(image.GetAlpha(), alpha, static_cast<size_t>(w) * h);
    }
    return image;
}

std::vector<unsigned char> Png(const wxImage& image)
{
    wxMemoryOutputStream out;
    // An ASSERT cannot be used here, since it returns without a value and this function returns a
    // vector. SaveFile also needs wxWidgets' PNG handler to be registered beforehand.
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace

TEST(Colours, SimilarWithinTheToleranceOnEveryChannel)
{
    const wxColour a(10, 20, 30);
    const wxColour b(20, 10, 40);
    // The channels differ by +10, -10 and +10, so these two lines show that the tolerance is
    // inclusive and that the sign of the difference does not matter.
    EXPECT_TRUE(AreColoursSimilar(a, b, 10));
    EXPECT_FALSE(AreColoursSimilar(a, b, 9));
    EXPECT_TRUE(AreColoursSimilar(a, a, 0));
    // Only blue is out of range here, by one. A single channel is enough to make the colours
    // differ.
    EXPECT_FALSE(AreColoursSimilar(wxColour(0, 0, 0), wxColour(0, 0, 51), 50));
}

TEST(Colours, DeltaCarriesWhatAChannelCannotTake)
{
    struct Case
    {
        Rgb in;
        int delta;
        Rgb out;
    };
    // What a channel cannot take moves on to the next one. In the first row red reaches 270 and
    // passes on 15, so green becomes 10 + 20 + 15 = 45 and blue just 10 + 20 = 30. It works
    // downwards too: with -40, red 30 falls 10 short, green 5 - 40 - 10 falls 45 short, and blue
    // ends at 200 - 40 - 45 = 115.
    const Case cases[] = {
        {{250, 10, 10}, 20, {255, 45, 30}},
        {{10, 10, 10}, -20, {0, 0, 0}},
        {{100, 100, 100}, 30, {130, 130, 130}},
        {{100, 100, 100}, -40, {60, 60, 60}},
        {{255, 255, 250}, 10, {255, 255, 255}},
        {{30, 5, 200}, -40, {0, 0, 115}},
        {{128, 64, 32}, 0, {128, 64, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.in) + " delta " + std::to_string(c.delta));
        // The input has alpha 7 while the expected text says 255, so the result must be opaque
        // whatever alpha came in.
        EXPECT_EQ(Text(ColourDelta(wxColour(c.in.r, c.in.g, c.in.b, 7), c.delta)), Text(c.out));
    }
}

TEST(Colours, FromFloatStringClampsAndReadsMissingOrBadNumbersAsZero)
{
    struct Case
    {
        const char* text;
        Rgb out;
    };
    // The values fit a scale of 256, cut to a whole number and clamped to 0..255: 0.75 gives 192,
    // where a scale of 255 would give 191. 0.0039 gives 0.998 and so 0, and 1 gives 256 and so
    // 255. Infinity counts as a bad number and reads as 0, not as 255, and so does a number with
    // letters stuck to it such as 0.5x.
    const Case cases[] = {
        {"1 0.5 0", {255, 128, 0}},
        {"2 -1 0.25", {255, 0, 64}},
        {"0.99609375 0.0039 1", {255, 0, 255}},
        {"0.5", {128, 0, 0}},
        {"0.5 0.5", {128, 128, 0}},
        {"", {0, 0, 0}},
        {"nan 0.5 -nan", {0, 128, 0}},
        {"inf 1 -inf", {0, 255, 0}},
        {"red 0.5x 1e-400", {0, 0, 0}},
        {"0.25 0.5 0.75 trailing", {64, 128, 192}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Text(ColourFromFloatString(c.text)), Text(c.out));
    }

    // Replays store "." whatever the player's locale.
    CommaLocale comma;
    // Under a locale with a decimal point the check below would pass even if parsing followed the
    // locale, so it is skipped there. GTEST_SKIP leaves the test at once, which is why this part
    // comes after the table.
    if (!comma.Active())
        GTEST_SKIP() << "no locale with a decimal comma can be set up here";
    EXPECT_EQ(Text(ColourFromFloatString("1 0.5 0")), Text(Rgb{255, 128, 0}));
}

TEST(Images, BlendDrawsTheForegroundByItsAlpha)
{
    struct Case
    {
        int alpha;
        int foreground;
        int background;
        int colour;
        int background_alpha;
        int result_alpha;
    };
    // Alpha is mixed by the same formula as the colours. In the last row the colour is (128 * 128
    // + 0 * 127) / 255 = 64, and the result alpha is also 64, weighted by the foreground's own
    // alpha. The usual "over" rule would give 128 there.
    const Case cases[] = {
        {255, 200, 40, 200, 90, 255},
        {0, 200, 40, 40, 90, 90},
        {128, 128, 0, 64, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        const wxImage fg = Filled(4, 3, {c.foreground, c.foreground, c.foreground}, c.alpha);
        // Without the last argument Filled creates no alpha plane at all, which is a different
        // case from a plane full of 255.
        const wxImage opaque_bg = Filled(4, 3, {c.background, c.background, c.background});
        const wxImage bg = Filled(4, 3, {c.background, c.background, c.background}, c.background_alpha);

        wxImage blended = BlendImage(fg, opaque_bg, true);
        ASSERT_TRUE(blended.IsOk());
        // The two samples are opposite corners, so a loop that stops one row or column short shows
        // up.
        EXPECT_EQ(blended.GetRed(3, 2), c.colour);
        EXPECT_EQ(blended.GetBlue(0, 0), c.colour);
        // Asking for alpha is not enough: a background without a plane gives a result without one,
        // even though the foreground has its own.
        EXPECT_FALSE(blended.HasAlpha());

        blended = BlendImage(fg, bg, true);
        ASSERT_TRUE(blended.HasAlpha());
        EXPECT_EQ(blended.GetGreen(1, 1), c.colour);
        EXPECT_EQ(blended.GetAlpha(1, 1), c.result_alpha);

        EXPECT_FALSE(BlendImage(fg, bg, false).HasAlpha());
    }
}

TEST(Images, BlendFallsBackToTheBackgroundAndSaysWhy)
{
    const wxImage bg = Filled(4, 4, {10, 20, 30}, 200);
    struct Case
    {
        wxImage foreground;
        const char* line;
    };
    // Each foreground breaks exactly one condition: width, height, or the presence of alpha. The
    // first two do have alpha, so the size message cannot be confused with the other one.
    const Case cases[] = {
        {Filled(5, 4, {255, 255, 255}, 255), "BlendImage ( size mismatch while blending )"},
        {Filled(4, 5, {255, 255, 255}, 255), "BlendImage ( size mismatch while blending )"},
        {Filled(4, 4, {255, 255, 255}), "BlendImage ( cannot blend without alpha )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        const wxImage result = BlendImage(c.foreground, bg, true);
        EXPECT_TRUE(log.Has(c.line, wxLOG_Info));
        ASSERT_TRUE(result.IsOk());
        EXPECT_EQ(result.GetSize(), bg.GetSize());
        EXPECT_EQ(result.GetRed(2, 2), 10);
        EXPECT_EQ(result.GetAlpha(2, 2), 200);
        // Copying a wxImage shares its pixel data by reference count, so equal pixels alone would
        // not reveal a shared image. Different data pointers do.
        EXPECT_NE(result.GetData(), bg.GetData()) << "a copy, not the caller's image";
    }
}

TEST(Images, FromMemoryDecodesPngAndRefusesOtherData)
{
    // PNG is lossless, so the exact colour and alpha values can be expected back after decoding.
    const std::vector<unsigned char> png = Png(Filled(6, 5, {0, 128, 255}, 128));
    const wxImage image = ImageFromMemory(png.data(), png.size());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(6, 5));
    EXPECT_EQ(image.GetGreen(5, 4), 128);
    EXPECT_EQ(image.GetAlpha(0, 0), 128);
    const wxBitmap bitmap = BitmapFromMemory(png.data(), png.size());
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetSize(), wxSize(6, 5));

    const unsigned char junk[] = "not a picture at all";
    LogCapture quiet;
    EXPECT_FALSE(ImageFromMemory(junk, sizeof junk).IsOk());
    EXPECT_FALSE(BitmapFromMemory(junk, sizeof junk).IsOk());
}

TEST(Images, BlendedBitmapsAndPngsLayTheForegroundOverTheBackground)
{
    // A disc picture with a half-covering mark, as the icon list combines them.
    wxImage mark = Filled(8, 8, {255, 255, 0}, 0);
    // The mark starts fully transparent and columns 4 to 7 become opaque. The sample at (1, 1)
    // must therefore show the disc and the one at (6, 6) the mark.
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            mark.SetAlpha(x, y, 255);
    const wxImage disc = Filled(8, 8, {200, 0, 0}, 255);

    // Mind the order: the background comes first here and in BlendImagesFromMemory, whereas
    // BlendImage takes the foreground first.
    const wxImage from_bitmaps = Pixels(BlendBitmaps(wxBitmap(disc), wxBitmap(mark)));
    const std::vector<unsigned char> disc_png = Png(disc);
    const std::vector<unsigned char> mark_png = Png(mark);
    const wxImage from_pngs =
        Pixels(BlendImagesFromMemory(disc_png.data(), disc_png.size(), mark_png.data(), mark_png.size()));
    // A picture that does not decode gives the background, or nothing.
    const unsigned char junk[] = "no picture";
    {
        LogCapture quiet;
        // The two failures are not symmetric. An unreadable foreground leaves the background as
        // the result, but with an unreadable background there is no valid bitmap at all.
        EXPECT_TRUE(SamePicture(BlendImagesFromMemory(disc_png.data(), disc_png.size(), junk, sizeof junk),
                                wxBitmap(disc)));
        EXPECT_FALSE(BlendImagesFromMemory(junk, sizeof junk, mark_png.data(), mark_png.size()).IsOk());
    }
    for (const wxImage& image : {from_bitmaps, from_pngs}) {
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(Text(wxColour(image.GetRed(1, 1), image.GetGreen(1, 1), image.GetBlue(1, 1))), Text(Rgb{200, 0, 0}));
        EXPECT_EQ(Text(wxColour(image.GetRed(6, 6), image.GetGreen(6, 6), image.GetBlue(6, 6))),
                  Text(Rgb{255, 255, 0}));
    }
}

namespace {

// Every source column x has red x * 10 and every row y green y * 10; alpha 255 - x.
wxImage Striped(int w, int h, bool alpha)
{
    wxImage image(w, h, false);
    if (alpha)
        image.SetAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A channel is one byte, so width and height must stay at 26 or below for x * 10 and y
            // * 10 to fit. The widest source here has 16 columns, giving at most 150, and dividing
            // by 10 recovers the index.
            image.SetRGB(x, y, x * 10, y * 10, 0);
            if (alpha)
                image.SetAlpha(x, y, 255 - x);
        }
    return image;
}

// The source columns (by their red) of row 0 and the source rows (by their green) of column 0.
std::vector<int> Columns(const wxImage& image)
{
    std::vector<int> columns;
    for (int x = 0; x < image.GetWidth(); ++x)
        columns.push_back(image.GetRed(x, 0) / 10);
    return columns;
}

std::vector<int> Rows(const wxImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.GetHeight(); ++y)
        rows.push_back(image.GetGreen(0, y) / 10);
    return rows;
}

// Both ends of a range are included and the ranges are joined in the order given: {{0, 7}} gives
// eight numbers. A range whose start lies above its end adds nothing.
std::vector<int> Seq(std::initializer_list<std::pair<int, int>> ranges)
{
    std::vector<int> out;
    for (auto [from, to] : ranges)
        for (int i = from; i <= to; ++i)
            out.push_back(i);
    return out;
}

} // namespace

TEST(Images, BorderInvariantResizeKeepsTheEdgesAndRepeatsTheMiddle)
{
    struct Case
    {
        wxSize from;
        wxSize to;
        std::vector<int> columns;
        std::vector<int> rows;
    };
    // Parentheses matter: this is sixteen copies of 8, while braces would make a vector of the two
    // numbers 16 and 8. The target width of 32 is made of 8 left columns, these 16 and 8 right
    // ones.
    const std::vector<int> fill8(16, 8);
    std::vector<int> wide = Seq({{0, 7}});
    wide.insert(wide.end(), fill8.begin(), fill8.end());
    for (int x = 8; x <= 15; ++x)
        wide.push_back(x);
    std::vector<int> tall = Seq({{0, 2}});
    // Inserts four copies of row 2, the difference between 10 and 6 rows. With the original row 2
    // it appears five times: 0, 1, 2, 2, 2, 2, 2, 3, 4, 5.
    tall.insert(tall.end(), 4, 2);
    for (int y = 3; y <= 5; ++y)
        tall.push_back(y);

    // An odd target size gives the smaller half to the left or top. Width 7 takes 3 columns from
    // the left edge and 4 from the right, and height 3 takes row 0 and then rows 2 and 3.
    const Case cases[] = {
        // Wider: columns 0-7 and 8-15 at the ends, the old column 8 between them.
        {{16, 16}, {32, 16}, wide, Seq({{0, 15}})},
        // Taller: the row just above the old centre fills.
        {{5, 6}, {5, 10}, Seq({{0, 4}}), tall},
        // Narrower: the outer halves meet.
        {{16, 4}, {8, 4}, {0, 1, 2, 3, 12, 13, 14, 15}, Seq({{0, 3}})},
        {{16, 4}, {7, 3}, {0, 1, 2, 12, 13, 14, 15}, {0, 2, 3}},
        // One pixel wide: its only pixel repeats.
        {{1, 2}, {4, 2}, {0, 0, 0, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        for (bool alpha : {false, true}) {
            SCOPED_TRACE(wxString::Format("%dx%d to %dx%d, alpha %d", c.from.x, c.from.y, c.to.x, c.to.y, alpha)
                             .ToStdString());
            const wxImage resized = BorderInvariantResizeImage(Striped(c.from.x, c.from.y, alpha), c.to.x, c.to.y);
            ASSERT_EQ(resized.GetSize(), c.to);
            EXPECT_EQ(Columns(resized), c.columns);
            EXPECT_EQ(Rows(resized), c.rows);
            ASSERT_EQ(resized.HasAlpha(), alpha);
            // The alpha flag in the condition skips the loop for images without a plane, where
            // there is no alpha to read. Alpha must travel with its column: one taken from source
            // column 12 still has 255 - 12 = 243.
            for (int x = 0; alpha && x < c.to.x; ++x) {
                EXPECT_EQ(resized.GetAlpha(x, c.to.y - 1), 255 - c.columns[x]);
            }
        }
    }

    // Unchanged size and invalid images come back as copies.
    const wxImage same = Striped(4, 4, true);
    const wxImage copy = BorderInvariantResizeImage(same, 4, 4);
    EXPECT_EQ(copy.GetSize(), wxSize(4, 4));
    EXPECT_NE(copy.GetData(), same.GetData());
    EXPECT_FALSE(BorderInvariantResizeImage(wxImage(), 4, 4).IsOk());
}

TEST(Sizes, MakeFitKeepsTheProportionsInsideTheBounds)
{
    struct Case
    {
        wxSize source;
        wxSize bounds;
        wxSize fit;
    };
    // The tighter side sets the scale and fractions are cut off: 3x7 into 10x10 scales by 10/7, so
    // 4.28 becomes 4. An empty source or a bound of zero or less gives 0x0, which also avoids
    // dividing by zero. The last row guards the arithmetic, as 50000 * 60000 is 3,000,000,000 and
    // does not fit a 32-bit int.
    const Case cases[] = {
        {{200, 100}, {100, 100}, {100, 50}}, {{100, 200}, {100, 100}, {50, 100}},
        {{100, 200}, {0, 100}, {0, 0}},      {{100, 200}, {100, -1}, {0, 0}},
        {{1024, 768}, {300, 300}, {300, 225}}, {{3, 7}, {10, 10}, {4, 10}},
        {{0, 100}, {100, 100}, {0, 0}},      {{100, 0}, {100, 100}, {0, 0}},
        {{50000, 40000}, {60000, 60000}, {60000, 48000}},
    };
    for (const Case& c : cases) {
        const wxSize fit = MakeFit(c.source, c.bounds);
        EXPECT_EQ(fit, c.fit) << c.source.x << "x" << c.source.y << " into " << c.bounds.x << "x" << c.bounds.y
                              << " gave " << fit.x << "x" << fit.y;
    }
}

TEST(Names, ShortModNameShortensTitlesAndReleaseWords)
{
    // Release words match in any case, so BETA becomes b, but titles must match exactly, so "veldt
    // wars" stays. "Public Beta" has to be treated as a pair before its single words: it gives
    // "pb", while Public on its own gives "p", as in "p test".
    const std::pair<const char*, const char*> cases[] = {
        {"Public Alpha", "pa"},
        {"Veldt Wars 3.1 Public Beta", "VW 3.1 pb"},
        {"Iron Tide 1.4", "IT 1.4"},
        {"Ashen Dominion Alpha 2", "AD a 2"},
        {"Cobalt Reach BETA", "CR b"},
        {"Gearfall Legion Public test", "GL p test"},
        {"Tarnel Frontier Beta", "TF b"},
        {"veldt wars", "veldt wars"},
        {"Unknown Game", "Unknown Game"},
    };
    for (const auto& [name, short_name] : cases)
        EXPECT_EQ(GetShortModName(name), short_name) << name;
}

TEST(Names, RefineMapnameDropsTheExtensionAndSeparators)
{
    // Only the .smf ending goes, so the dot inside v2.1 survives. Underscores and hyphens both
    // become blanks, and a name without the ending is still tidied.
    const std::pair<const char*, const char*> cases[] = {
        {"Red_Rock-Valley.smf", "Red Rock Valley"},
        {"Glacier Pass v2.1.smf", "Glacier Pass v2.1"},
        {"Dune_Sea", "Dune Sea"},
        {".smf", ""},
        {"", ""},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(RefineMapname(name), shown) << name;
}

TEST(RichText, PlainTextFromRtf)
{
    // \par becomes a blank and a line break, and the blank that follows the control word stays,
    // hence " \n " between paragraphs but " \n" at the end. The first document also contains
    // \pard, which starts with the same letters and must not produce a break.
    const std::pair<const char*, const char*> cases[] = {
        // A whole document: tables in an inner group, paragraphs, text after the last
        // control word.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 Welcome to the server.\\par Be nice.\\par Have fun}",
         "Welcome to the server. \n Be nice. \n Have fun"},
        // No inner group: the text comes out once.
        {"{\\rtf1 Rules:\\par one}", "Rules: \n one"},
        // A control word without a blank after it takes the rest.
        {"{\\rtf1 Text \\b}", "Text "},
        // Line breaks of the source stay.
        {"{\\rtf1 First line\nSecond line\\par}", "First line\nSecond line \n"},
        // No document: unchanged.
        {"Plain agreement text.\nAccept it.", "Plain agreement text.\nAccept it."},
        {"} reversed {", "} reversed {"},
        {"", ""},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(PlainTextFromRtf(rtf), text) << rtf;
}

TEST(Folders, CreateDirIfMissing)
{
    // mkdtemp writes the generated name over the X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/vx-dirs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const wxString root = pattern;

    // An existing folder is left alone, its permissions too.
    ASSERT_EQ(chmod(pattern, 0700), 0);
    // The mode asked for differs from the 0700 set just before, so the check below would notice if
    // the call changed the permissions of an existing folder.
    EXPECT_TRUE(CreateDirIfMissing(root, 0775, 0));
    struct stat info = {};
    ASSERT_EQ(stat(pattern, &info), 0);
    // The mask removes the file type bits that st_mode carries besides the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    EXPECT_TRUE(CreateDirIfMissing(root + "/demos", 0775, 0));
    EXPECT_TRUE(wxDirExists(root + "/demos"));
    {
        LogCapture quiet;
        // Without the full flag only the last level can be created. Here a and b are missing too,
        // so the call fails, while /demos above succeeded because its parent existed.
        EXPECT_FALSE(CreateDirIfMissing(root + "/a/b/c", 0775, 0));
    }
    EXPECT_TRUE(CreateDirIfMissing(root + "/a/b/c", 0775, wxPATH_MKDIR_FULL));
    EXPECT_TRUE(wxDirExists(root + "/a/b/c"));

    wxFileName::Rmdir(root, wxPATH_RMDIR_RECURSIVE);
}
