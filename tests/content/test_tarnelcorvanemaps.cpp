// Maps through the binding: the map list, archives, valid maps, map information and
// the three map images, against the stand-in and its hooks.

#include "content/corvaneapi.h"

#include <wx/image.h>

#include <climits>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "corvanelibtest.h"

namespace {

const wxString kNoMapName = wxString::FromUTF8(CORVANE_STANDIN_NOMAPNAME);
const wxString kNoInfoMap = wxString::FromUTF8(CORVANE_STANDIN_NOINFOMAP);

// The stand-in's maps, in its order.
const char* const kMaps[] = {"Cinder Reach v2", "Glasswater Basin 1.3", "Hollow Spire v1", "Korrigan Steppe",
                             "Saltmarsh Crossing"};

// Channels are int rather than wxImage's unsigned char, so a failed comparison prints numbers and
// not characters.
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// GoogleTest finds this operator through argument-dependent lookup, so it has to stay in the
// namespace of Rgb. Without it a failed EXPECT_EQ would print the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// Counts pixels row by row from the top left, the order in which the tests list their values. In
// an image 3 wide, index 5 is x = 5 % 3 = 2 and y = 5 / 3 = 1. The width must not be 0.
Rgb Pixel(const wxImage& image, int index)
{
    const int x = index % image.GetWidth(), y = index / image.GetWidth();
    return Rgb{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Starts each test with the full library loaded. Tests ask through lib, use calls to force answers
// and to see what reached the library, and use log for the lines written on the way.
class MapQueries : public TarnelCorvaneLibTest
{
protected:
    void SetUp() override
    {
        TarnelCorvaneLibTest::SetUp();
        lib.Load(kFull);
    }

    // Searches by name so that tests need not rely on the map order. It queries the library itself
    // and so raises the call counts of GetMapCount and GetMapName. The result is -1 for an unknown
    // map, which callers must rule out before using it as an index.
    int IndexOf(const wxString& map)
    {
        for (int i = 0; i < lib.GetMapCount(); ++i)
            if (lib.GetMapName(i) == map)
                return i;
        return -1;
    }
};

TEST_F(MapQueries, CountsNamesAndChecksumsTheLibrarysMaps)
{
    ASSERT_EQ(lib.GetMapCount(), 5);
    // The expected checksum comes from the library's own export, called past the binding, so no
    // checksum value is fixed here.
    auto checksum = calls.Export<corvane_GetMapChecksum_fn>(kFull, "GetMapChecksum");
    ASSERT_NE(checksum, nullptr);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lib.GetMapName(i), kMaps[i]);
        EXPECT_EQ(lib.GetMapChecksum(i), std::to_string(checksum(i))) << kMaps[i];
    }
}

TEST_F(MapQueries, ChecksumsAreUnsignedDecimalText)
{
    // The last two values do not fit a signed 32-bit int: 2147483648 is 2^31 and 4294967295 is
    // 2^32 - 1. A signed conversion on the way to text would turn them into -2147483648 and -1.
    for (const char* answer : {"0", "2147483648", "4294967295"}) {
        ASSERT_TRUE(calls.Result(kFull, "GetMapChecksum", answer));
        EXPECT_EQ(lib.GetMapChecksum(0), answer);
    }
}

TEST_F(MapQueries, ArchiveListInTheLibrarysOrder)
{
    const int cinder = IndexOf("Cinder Reach v2");
    ASSERT_GE(cinder, 0);
    EXPECT_EQ(lib.GetMapArchiveCount(cinder), 2);
    // The binding takes an index, but the library's export takes a name, so the index has to be
    // translated first.
    EXPECT_EQ(calls.LastArgs(kFull, "GetMapArchiveCount"), "Cinder Reach v2");
    wxArrayString expected;
    expected.Add("cinder_reach_v2.sdd");
    expected.Add("tarnel_mapassets.sdd");
    EXPECT_EQ(lib.GetMapArchiveList(cinder), expected);
    // This call names no map, only an archive index, so it has to follow a query that selected
    // Cinder Reach v2.
    EXPECT_EQ(lib.GetMapArchiveName(0), "cinder_reach_v2.sdd");
}

TEST_F(MapQueries, MapWithoutArchivesAsksForNoName)
{
    // A count of 0 must end the list before the first name is asked for, since index 0 is already
    // out of range then.
    ASSERT_TRUE(calls.Result(kFull, "GetMapArchiveCount", "0"));
    EXPECT_TRUE(lib.GetMapArchiveList(0).empty());
    EXPECT_EQ(calls.Count(kFull, "GetMapArchiveName"), 0);
}

TEST_F(MapQueries, UnknownMapIndexHandsTheCountAnEmptyName)
{
    // With GetMapName failing, the name for index 99 becomes an empty string. The binding does not
    // stop there: it still calls the count export with that string and returns the 0 it gets.
    calls.Fail(kFull, "GetMapName");
    EXPECT_EQ(lib.GetMapArchiveCount(99), 0);
    EXPECT_EQ(calls.RawLastArgs(kFull, "GetMapArchiveCount"), "");
}

TEST_F(MapQueries, ArchiveCountNeedsTheNameExport)
{
    // Translating the index needs GetMapName, so without that export both members must throw
    // before they reach GetMapArchiveCount, even though only the name lookup is affected.
    LoadVariant(kNoMapName);
    EXPECT_EQ(CorvaneFailure([&] { lib.GetMapArchiveCount(0); }), "Function was not in corvane library.");
    EXPECT_EQ(CorvaneFailure([&] { lib.GetMapArchiveList(0); }), "Function was not in corvane library.");
    EXPECT_EQ(calls.Count(kNoMapName, "GetMapName"), 0);
    EXPECT_EQ(calls.Count(kNoMapName, "GetMapArchiveCount"), 0);
}

TEST_F(MapQueries, ValidMapsSwitchTheGameOnlyWhenItDiffers)
{
    // Taken as a baseline because loading the library may already have called Init. The checks
    // below count only the increase.
    const int inits = calls.Count(kFull, "Init");
    ASSERT_EQ(lib.GetModValidMapCount("Veldt Wars 3.1"), 4);
    // GetModValidMap takes an index alone and reads from the list that the count call before it
    // set up. With 4 maps the valid indexes are 0 to 3.
    EXPECT_EQ(lib.GetModValidMap(0), "Cinder Reach v2");
    EXPECT_EQ(lib.GetModValidMap(3), "Saltmarsh Crossing");
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 1);
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 1);

    // The game is already current, so Init and AddAllArchives stay where they were. The count
    // itself is not cached: the library is asked a second time.
    EXPECT_EQ(lib.GetModValidMapCount("Veldt Wars 3.1"), 4);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 1);
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 1);
    EXPECT_EQ(calls.Count(kFull, "GetModValidMapCount"), 2);

    // A game without valid maps still causes a full switch. AddAllArchives receives the game's
    // archive file, not the name the caller passed.
    EXPECT_EQ(lib.GetModValidMapCount("Iron Tide 1.4"), 0);
    EXPECT_EQ(calls.Count(kFull, "Init"), inits + 2);
    EXPECT_EQ(calls.Count(kFull, "AddAllArchives"), 2);
    EXPECT_EQ(calls.LastArgs(kFull, "AddAllArchives"), "iron_tide_v1.4.sdd");
}

TEST_F(MapQueries, MapInformationMatchesTheContentFile)
{
    const MapInfo info = lib.GetMapInfoEx("Saltmarsh Crossing", 1);
    // The final 1 is the second argument of lib.GetMapInfoEx, handed on unchanged after the
    // record's pointer.
    EXPECT_EQ(calls.LastArgs(kFull, "GetMapInfoEx"), "Saltmarsh Crossing, <ptr>, 1");
    EXPECT_EQ(info.description, "Tidal flats between two wooded shores. Shallow fords let tanks cross at low tide; "
                                "hovercraft rule the rest.");
    // The name holds a non-ASCII letter, so this line fails if the library's text is not decoded
    // as UTF-8.
    EXPECT_EQ(info.author, wxString::FromUTF8("Søren Lykke"));
    EXPECT_EQ(info.tidalStrength, 18);
    EXPECT_EQ(info.gravity, 110);
    EXPECT_FLOAT_EQ(info.maxMetal, 1.6f);
    EXPECT_EQ(info.extractorRadius, 450);
    EXPECT_EQ(info.minWind, 6);
    EXPECT_EQ(info.maxWind, 24);
    EXPECT_EQ(info.width, 16 * 512);
    EXPECT_EQ(info.height, 8 * 512);
    // An ASSERT, because the position checks below make sense only with exactly two entries. The
    // remaining 14 slots must read as zero.
    ASSERT_EQ(info.posCount, 2);
    EXPECT_EQ(info.positions[0].x, 900);
    EXPECT_EQ(info.positions[0].y, 2050);
    EXPECT_EQ(info.positions[1].x, 7290);
    EXPECT_EQ(info.positions[1].y, 2050);
    for (int i = 2; i < 16; ++i)
        EXPECT_TRUE(info.positions[i].x == 0 && info.positions[i].y == 0) << "position " << i;
}

TEST_F(MapQueries, PositionCountIsKeptWithinTheRecord)
{
    // The record has room for 16 positions. Negative counts become 0, counts from 0 to 16 stay as
    // they are, and larger ones are cut to 16; 17 is the first value that is cut.
    const struct
    {
        int reported, kept;
    } cases[] = {{-1, 0}, {INT_MIN, 0}, {0, 0}, {3, 3}, {16, 16}, {17, 16}, {INT_MAX, 16}};
    for (const auto& c : cases) {
        ASSERT_TRUE(calls.MapPosCount(kFull, "Hollow Spire v1", c.reported));
        const MapInfo info = lib.GetMapInfoEx("Hollow Spire v1", 1);
        EXPECT_EQ(info.posCount, c.kept) << "reported " << c.reported;
        // The stand-in repeats the map's two positions; nothing past the count is written.
        for (int i = 0; i < 16; ++i) {
            const bool copied = i < c.kept;
            // Even indexes hold the first position and odd ones the second. For a reported 3, the
            // x values are 700, 3396, 700 and then zeros.
            EXPECT_EQ(info.positions[i].x, copied ? (i % 2 ? 3396 : 700) : 0) << "reported " << c.reported << ", " << i;
            EXPECT_EQ(info.positions[i].y, copied ? 2048 : 0) << "reported " << c.reported << ", " << i;
        }
        EXPECT_EQ(info.author, "Marit Haugen");
    }
}

TEST_F(MapQueries, UnterminatedTextsEndAtTheirBuffer)
{
    // The fill leaves the texts without a terminating zero. The expected length is one below the
    // buffer size, as the last byte is needed for the terminator, and the count of 2 shows that
    // the neighbouring data is still read correctly.
    calls.NameFill(kFull, 'x');
    const MapInfo info = lib.GetMapInfoEx("Hollow Spire v1", 1);
    EXPECT_EQ(info.description, wxString(CORVANE_MAPINFO_TEXT_SIZE - 1, 'x'));
    EXPECT_EQ(info.author, wxString(CORVANE_MAPINFO_TEXT_SIZE - 1, 'x'));
    EXPECT_EQ(info.posCount, 2);
}

TEST_F(MapQueries, RejectedMapIsARuntimeAssertion)
{
    log.Clear();
    // Written out by hand because the type of the exception matters, not only its text. The
    // corvane_assert handler comes first, so that kind is reported as wrong before the general
    // handler is tried.
    try {
        lib.GetMapInfoEx("No Such Map", 1);
        ADD_FAILURE() << "no exception";
    } catch (const corvane_assert&) {
        ADD_FAILURE() << "the content library's own assertion";
    } catch (const assert_exception& e) {
        EXPECT_STREQ(e.what(), "Failed to get map infos");
    }
    EXPECT_EQ(LinesStartingWith(log, "runtime assertion ( src/content/").size(), 1u);
}

TEST_F(MapQueries, MinimapFieldsScaleToEightBits)
{
    // Pixels are 16 bits: 5 red, 6 green, 5 blue. A field is scaled to 0..255 and truncated. In
    // 0x8410 the fields are 16, 32 and 16, giving 16 * 255 / 31 = 131 and 32 * 255 / 63 = 129.
    // Merely shifting the bits up would give 128 and miss 255 at full value.
    const struct
    {
        unsigned pixel;
        Rgb colour;
    } cases[] = {
        {0x0000, {0, 0, 0}},     {0x0800, {8, 0, 0}},       {0xF800, {255, 0, 0}},     {0x0020, {0, 4, 0}},
        {0x07E0, {0, 255, 0}},   {0x0001, {0, 0, 8}},       {0x001F, {0, 0, 255}},     {0xFFFF, {255, 255, 255}},
        {0x0841, {8, 8, 8}},     {0x8410, {131, 129, 131}},
    };
    std::string pixels;
    for (const auto& c : cases)
        pixels += std::to_string(c.pixel) + ",";
    ASSERT_TRUE(calls.MinimapPixels(kFull, "Hollow Spire v1", pixels));

    log.Clear();
    const wxImage minimap = lib.GetMinimap("Hollow Spire v1");
    EXPECT_TRUE(log.Has("Minimap: Hollow Spire v1"));
    EXPECT_EQ(calls.LastArgs(kFull, "GetMinimap"), "Hollow Spire v1, 0");
    ASSERT_EQ(minimap.GetWidth(), 1024);
    ASSERT_EQ(minimap.GetHeight(), 1024);
    // The cases fill the start of the first row, so pixel i belongs to case i.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(Pixel(minimap, static_cast<int>(i)), cases[i].colour) << std::hex << cases[i].pixel;
}

TEST_F(MapQueries, HeightsFollowTheColourRamp)
{
    // 0 to 1279: five bands of 256 values, black-blue, blue-cyan, cyan-green, ...
    ASSERT_TRUE(calls.InfoMap(kFull, "Hollow Spire v1", "height", 3, 2, "0,128,320,640,1279,1151"));
    const wxImage heightmap = lib.GetHeightmap("Hollow Spire v1");
    ASSERT_EQ(heightmap.GetWidth(), 3);
    ASSERT_EQ(heightmap.GetHeight(), 2);
    // The heights run from 0 to 1279, the ramp's own range, so each is its own ramp position.
    // Height 320 lies 64 into the second band, so green is 64 and blue stays 255. Height 1151 lies
    // 127 into the fifth, so green has dropped to 255 - 127 = 128.
    EXPECT_EQ(Pixel(heightmap, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(heightmap, 1), (Rgb{0, 0, 128}));
    EXPECT_EQ(Pixel(heightmap, 2), (Rgb{0, 64, 255}));
    EXPECT_EQ(Pixel(heightmap, 3), (Rgb{0, 255, 127}));
    EXPECT_EQ(Pixel(heightmap, 4), (Rgb{255, 0, 0}));
    EXPECT_EQ(Pixel(heightmap, 5), (Rgb{255, 128, 0}));

    // With two values the higher one lands in the middle of the ramp.
    ASSERT_TRUE(calls.InfoMap(kFull, "Hollow Spire v1", "height", 2, 1, "0,1"));
    const wxImage two = lib.GetHeightmap("Hollow Spire v1");
    EXPECT_EQ(Pixel(two, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(two, 1), (Rgb{0, 255, 127}));
    EXPECT_EQ(calls.LastArgs(kFull, "GetInfoMap"), "Hollow Spire v1, height, <ptr>, 2");
}

TEST_F(MapQueries, FlatHeightMapIsOneBlackPixel)
{
    // Equal heights leave no range to stretch over the ramp. The result is a single black pixel,
    // not a 2 x 2 image.
    ASSERT_TRUE(calls.InfoMap(kFull, "Hollow Spire v1", "height", 2, 2, "700,700,700,700"));
    const wxImage flat = lib.GetHeightmap("Hollow Spire v1");
    ASSERT_EQ(flat.GetWidth(), 1);
    ASSERT_EQ(flat.GetHeight(), 1);
    EXPECT_EQ(Pixel(flat, 0), (Rgb{0, 0, 0}));
}

TEST_F(MapQueries, StandinMapsGiveFullSizeImages)
{
    log.Clear();
    const wxImage heightmap = lib.GetHeightmap("Korrigan Steppe");
    // Heights are sampled at the corners of the squares, hence the extra 1: 321 x 321 here,
    // against 160 x 160 for metal.
    EXPECT_EQ(heightmap.GetWidth(), 20 * 16 + 1);
    EXPECT_EQ(heightmap.GetHeight(), 20 * 16 + 1);
    const wxImage metalmap = lib.GetMetalmap("Korrigan Steppe");
    EXPECT_EQ(metalmap.GetWidth(), 20 * 8);
    EXPECT_EQ(metalmap.GetHeight(), 20 * 8);
    EXPECT_EQ(LinesStartingWith(log, "Heightmap: "), std::vector<wxString>{"Heightmap: Korrigan Steppe"});
    EXPECT_EQ(LinesStartingWith(log, "Metalmap: "), std::vector<wxString>{"Metalmap: Korrigan Steppe"});
    EXPECT_EQ(calls.LastArgs(kFull, "GetInfoMap"), "Korrigan Steppe, metal, <ptr>, 1");
}

TEST_F(MapQueries, MetalIsGreen)
{
    // The amount goes into the green channel as it is, without stretching to the largest value
    // present: 200 stays 200 although 255 occurs too.
    ASSERT_TRUE(calls.InfoMap(kFull, "Hollow Spire v1", "metal", 3, 1, "200,0,255"));
    const wxImage metalmap = lib.GetMetalmap("Hollow Spire v1");
    ASSERT_EQ(metalmap.GetWidth(), 3);
    EXPECT_EQ(Pixel(metalmap, 0), (Rgb{0, 200, 0}));
    EXPECT_EQ(Pixel(metalmap, 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(Pixel(metalmap, 2), (Rgb{0, 255, 0}));
}

TEST_F(MapQueries, SizesNoImageCanHoldAskForNoData)
{
    // Each side has to be checked by itself and the product without overflow. -2 * -2 is a
    // positive 4, 65536 * 65536 wraps to 0 in 32 bits, and 46341 * 46341 = 2147488281 is just
    // above INT_MAX.
    const struct
    {
        int width, height;
    } sizes[] = {{0, 0}, {0, 5}, {5, 0}, {-1, 4}, {4, -1}, {-2, -2}, {65536, 65536}, {46341, 46341}, {INT_MAX, 2}};
    for (const auto& size : sizes) {
        for (const char* kind : {"height", "metal"}) {
            // Attaching again resets the call counts, so the zero expected below covers this size
            // and kind alone.
            calls.Attach(kFull);
            ASSERT_TRUE(calls.InfoMap(kFull, "Hollow Spire v1", kind, size.width, size.height, ""));
            const wxString failure = std::string(kind) == "height"
                                         ? RuntimeFailure([&] { lib.GetHeightmap("Hollow Spire v1"); })
                                         : RuntimeFailure([&] { lib.GetMetalmap("Hollow Spire v1"); });
            EXPECT_EQ(failure, "Get " + wxString(kind) + "map size failed") << size.width << " x " << size.height;
            EXPECT_EQ(calls.Count(kFull, "GetInfoMap"), 0) << kind << " " << size.width << " x " << size.height;
        }
    }
}

TEST_F(MapQueries, FailedLibraryAnswersAreRuntimeAssertions)
{
    // The size is asked for before the data, so each image kind has two points of failure with a
    // message of its own.
    const struct
    {
        const char* failing;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"GetMinimap", [&] { lib.GetMinimap("Hollow Spire v1"); }, "Get minimap failed"},
        {"GetInfoMapSize", [&] { lib.GetHeightmap("Hollow Spire v1"); }, "Get heightmap size failed"},
        {"GetInfoMap", [&] { lib.GetHeightmap("Hollow Spire v1"); }, "Get heightmap failed"},
        {"GetInfoMapSize", [&] { lib.GetMetalmap("Hollow Spire v1"); }, "Get metalmap size failed"},
        {"GetInfoMap", [&] { lib.GetMetalmap("Hollow Spire v1"); }, "Get metalmap failed"},
    };
    for (const auto& c : cases) {
        // Drops the failure set by the previous case. Otherwise a failing GetInfoMapSize would
        // hide the GetInfoMap failure that comes next.
        calls.Attach(kFull);
        calls.Fail(kFull, c.failing);
        EXPECT_EQ(RuntimeFailure(c.call), c.message);
    }
    // Unknown maps fail the same way.
    EXPECT_EQ(RuntimeFailure([&] { lib.GetMinimap("No Such Map"); }), "Get minimap failed");
}

TEST_F(MapQueries, ImagesNeedTheInfoMapExport)
{
    LoadVariant(kNoInfoMap);
    log.Clear();
    EXPECT_EQ(CorvaneFailure([&] { lib.GetHeightmap("Hollow Spire v1"); }), "Function was not in corvane library.");
    EXPECT_EQ(CorvaneFailure([&] { lib.GetMetalmap("Hollow Spire v1"); }), "Function was not in corvane library.");
    // The missing export is noticed before anything else happens: no size is requested and no log
    // line announces an image.
    EXPECT_EQ(calls.Count(kNoInfoMap, "GetInfoMapSize"), 0);
    EXPECT_TRUE(LinesStartingWith(log, "Heightmap: ").empty());
    EXPECT_TRUE(LinesStartingWith(log, "Metalmap: ").empty());
    // The minimap needs neither.
    EXPECT_EQ(lib.GetMinimap("Hollow Spire v1").GetWidth(), 1024);
}

} // namespace
