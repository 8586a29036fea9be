// Map images through the content access against the stand-in: the memory cache, the PNG
// files, the placeholder, fitted sizes and the kept thumbnails.

#include <algorithm>
#include <functional>

#include "tarnelcorvanetest.h"

namespace {

// The stand-in's 2:1 map (16 x 8): metal map 128 x 64, height map 257 x 129.
const wxString kWide = "Saltmarsh Crossing";
const wxString kSquare = "Hollow Spire v1";

class MapImages : public TarnelCorvaneTest
{
protected:
    void SetUp() override
    {
        TarnelCorvaneTest::SetUp();
        UsePng();
        Load();
    }

    int Rendered() { return calls.Count(kFull, "GetMinimap"); }

    // A new content access over the same cache folder: memory cold, files kept.
    void Restart()
    {
        content = std::make_unique<TarnelCorvane>(store.get());
        Load();
    }

    static bool SamePixels(const wxImage& a, const wxImage& b)
    {
        return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    }

    static bool IsPlaceholder(const wxImage& image)
    {
        return image.IsOk() && image.GetSize() == wxSize(1, 1) && image.GetRed(0, 0) == 0 &&
               image.GetGreen(0, 0) == 0 && image.GetBlue(0, 0) == 0;
    }
};

TEST_F(MapImages, MinimapFromTheLibraryThenMemoryThenItsFile)
{
    const wxImage first = content->GetMinimap(kSquare);
    EXPECT_EQ(first.GetSize(), wxSize(1024, 1024));
    EXPECT_EQ(Rendered(), 1);
    // A file not made yet is made without a line of fault.
    EXPECT_FALSE(log.HasContaining("File cached image does not exist"));
    EXPECT_FALSE(log.HasContaining("runtime assertion"));
    EXPECT_TRUE(wxImage(ImageFile(kSquare, ".minimap.png"), wxBITMAP_TYPE_PNG).IsOk());

    const wxImage again = content->GetMinimap(kSquare);
    EXPECT_EQ(Rendered(), 1);
    EXPECT_TRUE(SamePixels(again, first));
    // The cache hands out copies of its own: they share nothing across threads.
    EXPECT_NE(again.GetData(), first.GetData());
    EXPECT_NE(content->GetMinimap(kSquare).GetData(), again.GetData());

    Restart();
    EXPECT_TRUE(SamePixels(content->GetMinimap(kSquare), first));
    EXPECT_EQ(Rendered(), 1);
    EXPECT_TRUE(log.Has("GetMinimap ( " + kSquare + " )", wxLOG_Info));
}

TEST_F(MapImages, FourMapsPushTheFirstOutOfMemoryAndBackFromItsFile)
{
    const wxString maps[] = {"Cinder Reach v2", "Glasswater Basin 1.3", "Hollow Spire v1", "Korrigan Steppe"};
    for (const wxString& map : maps)
        EXPECT_EQ(content->GetMinimap(map).GetSize(), wxSize(1024, 1024)) << map;
    EXPECT_EQ(Rendered(), 4);

    // Its file now holds another picture: what comes back is the file's.
    const wxImage marker(3, 2, true);
    WriteBytes(ImageFile(maps[0], ".minimap.png"), PictureBytes(marker, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(content->GetMinimap(maps[0]).GetSize(), wxSize(3, 2));
    // The last three stayed in memory.
    WriteBytes(ImageFile(maps[3], ".minimap.png"), PictureBytes(marker, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(content->GetMinimap(maps[3]).GetSize(), wxSize(1024, 1024));
    EXPECT_EQ(Rendered(), 4);
}

TEST_F(MapImages, DamagedFileDetectedAndRewritten)
{
    const wxImage first = content->GetMetalmap(kWide);
    const wxString path = ImageFile(kWide, ".metalmap.png");
    WriteBytes(path, "not a picture at all");
    Restart();
    log.Clear();

    EXPECT_TRUE(SamePixels(content->GetMetalmap(kWide), first));
    EXPECT_TRUE(log.HasContaining("): Failed to load cache image"));
    EXPECT_EQ(calls.Count(kFull, "GetInfoMap"), 2);
    EXPECT_TRUE(SamePixels(wxImage(path, wxBITMAP_TYPE_PNG), first));
}

TEST_F(MapImages, PictureTheLibraryCannotMakeIsThePlaceholderWithoutAFile)
{
    calls.Fail(kFull, "GetMinimap");
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap(kSquare)));
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap("No Such Map")));
    EXPECT_FALSE(wxFileName::FileExists(ImageFile(kSquare, ".minimap.png")));
    EXPECT_EQ(Rendered(), 2);
    // Kept in memory until the lists are rebuilt.
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap(kSquare)));
    EXPECT_EQ(Rendered(), 2);
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap(kSquare, 98, 98)));

    calls.Attach(kFull);
    Load();
    EXPECT_EQ(content->GetMinimap(kSquare).GetSize(), wxSize(1024, 1024));
}

TEST_F(MapImages, FittedSizes)
{
    const struct
    {
        const char* what;
        std::function<wxImage()> get;
        wxSize size;
    } cases[] = {
        {"minimap by the map's proportions", [&] { return content->GetMinimap(kWide, 98, 98); }, {98, 49}},
        {"minimap, a box wider than it", [&] { return content->GetMinimap(kWide, 101, 50); }, {100, 50}},
        {"square minimap", [&] { return content->GetMinimap(kSquare, 60, 80); }, {60, 60}},
        {"metal map by its own proportions", [&] { return content->GetMetalmap(kWide, 100, 100); }, {100, 50}},
        {"height map", [&] { return content->GetHeightmap(kWide, 98, 49); }, {97, 49}},
        {"a proportion that rounds a side to 0", [&] { return content->GetMetalmap(kWide, 1, 300); }, {1, 1}},
        {"no box", [&] { return content->GetMinimap(kWide, 0, 50); }, {0, 0}},
        {"no box for a metal map", [&] { return content->GetMetalmap(kWide, 50, -1); }, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxImage image = c.get();
        EXPECT_EQ(image.IsOk() ? image.GetSize() : wxSize(0, 0), c.size);
    }
    EXPECT_TRUE(log.Has("GetMetalmap ( " + kWide + " size: 100x100 )", wxLOG_Info));
    // The fitted metal and height maps come from the full images, which were fetched once.
    EXPECT_EQ(calls.Count(kFull, "GetInfoMap"), 2);
    EXPECT_TRUE(wxFileName::FileExists(ImageFile(kWide, ".heightmap.png")));
}

TEST_F(MapImages, ThumbnailsKeptAcrossAReloadAndRefittedFromTheKeptOne)
{
    const wxImage thumbnail = content->GetMinimap(kWide, 98, 98);
    ASSERT_EQ(thumbnail.GetSize(), wxSize(98, 49));
    // Computed every time, never kept.
    EXPECT_EQ(content->GetMinimap(kSquare, 101, 50).GetSize(), wxSize(50, 50));

    // A reload empties the full images; with the library failing and the files gone only
    // a kept thumbnail can answer.
    wxRemoveFile(ImageFile(kWide, ".minimap.png"));
    wxRemoveFile(ImageFile(kSquare, ".minimap.png"));
    Load();
    calls.Fail(kFull, "GetMinimap");
    EXPECT_TRUE(SamePixels(content->GetMinimap(kWide, 98, 98), thumbnail));
    EXPECT_TRUE(SamePixels(content->GetMinimap(kWide, 50, 50), thumbnail.Scale(50, 25, wxIMAGE_QUALITY_NORMAL)));
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap(kSquare, 98, 98)));
}

TEST_F(MapImages, PlaceholderThumbnailsAreNotKept)
{
    // The library cannot make the minimap yet, or the map information is damaged.
    calls.Fail(kFull, "GetMinimap");
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap(kWide, 98, 98)));
    const wxString info = content->GetCacheFilePath("Glasswater Basin 1.3", false) + ".infoex";
    const std::vector<wxString> zeroWidth = {"author", "0", "0", "0", "0", "0", "0", "0", "8192", "0", ""};
    content->WriteCacheFile(info, wxArrayString(zeroWidth.size(), zeroWidth.data()));
    calls.Attach(kFull);
    Load();
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap("Glasswater Basin 1.3", 98, 98)));
    calls.Fail(kFull, "GetMapInfoEx");
    EXPECT_TRUE(IsPlaceholder(content->GetMinimap("Korrigan Steppe", 98, 98)));

    // Once the picture can be had, the thumbnail is made and kept.
    calls.Attach(kFull);
    Load();
    EXPECT_EQ(content->GetMinimap(kWide, 98, 98).GetSize(), wxSize(98, 49));
    EXPECT_EQ(content->GetMinimap("Korrigan Steppe", 98, 98).GetSize(), wxSize(98, 98));
    calls.Fail(kFull, "GetMinimap");
    Load();
    EXPECT_EQ(content->GetMinimap(kWide, 98, 98).GetSize(), wxSize(98, 49));
}

TEST_F(MapImages, FilesNamedByMapChecksumAndKind)
{
    content->GetMinimap(kWide);
    content->GetMetalmap(kWide);
    content->GetHeightmap(kWide);
    const wxString stem = kWide + "-" + content->GetMap(kWide).hash;
    // Written whole under names of their own and renamed: nothing else stays behind.
    EXPECT_EQ(CacheFiles(), (std::vector<wxString>{stem + ".heightmap.png", stem + ".metalmap.png",
                                                   stem + ".minimap.png"}));
}

} // namespace
