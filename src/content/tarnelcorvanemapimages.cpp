// Map information and the three map images: minimap, height map and metal map.
// A bad answer of the library is a runtime assertion (assert_exception).

#include "content/tarnelcorvanelib.h"

#include "content/scopedarray.h"
#include "content/tarnelcorvaneframe.h"
#include "core/checks.h"

#include <wx/log.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const int kMinimapSize = 1024;

// A colour field of 0 to max scaled to 8 bits: (value * 255) div max, which is what
// the truncated floating-point scaling gives for every value.
template <unsigned Max>
constexpr std::array<unsigned char, Max + 1> FieldScale()
{
    std::array<unsigned char, Max + 1> scale{};
    for (unsigned value = 0; value <= Max; ++value)
        scale[value] = static_cast<unsigned char>(value * 255 / Max);
    return scale;
}

constexpr auto kScale5 = FieldScale<31>();
constexpr auto kScale6 = FieldScale<63>();

// The uncleared image for an info map of the size the library reported; an invalid
// image for a size it cannot hold: none, negative, beyond what the image's byte
// count (three a pixel, an int) reaches, or more than memory gives.
wxImage InfoMapImage(int width, int height)
{
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > INT_MAX / 3)
        return wxImage();
    return wxImage(width, height, false);
}

// Reads the "height" or "metal" map, one T a value (the size hint), and creates the
// image of its size. A failure is "Get <kind>map size failed" (before any value is
// asked for) or "Get <kind>map failed".
template <class T>
ScopedArray<T> ReadInfoMap(corvane_GetInfoMapSize_fn getSize, corvane_GetInfoMap_fn getValues,
                           const wxString& mapName, const char* kind, wxImage& image)
{
    const std::string name = CorvaneUtf8Text(mapName);
    int width = 0, height = 0;
    const bool sized = getSize(name.c_str(), kind, &width, &height) != 0;
    image = sized ? InfoMapImage(width, height) : wxImage();
    ASSERT_EXCEPTION(image.IsOk(), wxString::Format("Get %smap size failed", kind));
    ScopedArray<T> values(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool read = getValues(name.c_str(), kind, values.get(), static_cast<int>(sizeof(T))) != 0;
    ASSERT_EXCEPTION(read, wxString::Format("Get %smap failed", kind));
    return values;
}

} // namespace

MapInfo TarnelCorvaneLib::GetMapInfoEx(const wxString& mapName, int version)
{
    CORVANE_FRAME(GetMapInfoEx);
    MapInfo info;
    // Cleared, so a library that writes no text or leaves one unterminated gives what
    // it wrote up to the buffer's last byte, never stray memory.
    char description[CORVANE_MAPINFO_TEXT_SIZE] = {};
    char author[CORVANE_MAPINFO_TEXT_SIZE] = {};
    CorvaneRawMapInfo raw = {};
    raw.description = description;
    raw.author = author;
    const int result = m_GetMapInfoEx(CorvaneUtf8Text(mapName).c_str(), &raw, version);
    ASSERT_EXCEPTION(result != 0, "Failed to get map infos");
    description[CORVANE_MAPINFO_TEXT_SIZE - 1] = '\0';
    author[CORVANE_MAPINFO_TEXT_SIZE - 1] = '\0';
    _ConvertMapInfo(raw, info);
    return info;
}

void TarnelCorvaneLib::_ConvertMapInfo(const CorvaneRawMapInfo& in, MapInfo& out)
{
    out.author = CorvaneToString(in.author);
    out.description = CorvaneToString(in.description);
    out.tidalStrength = in.tidalStrength;
    out.gravity = in.gravity;
    out.maxMetal = in.maxMetal;
    out.extractorRadius = in.extractorRadius;
    out.minWind = in.minWind;
    out.maxWind = in.maxWind;
    out.width = in.width;
    out.height = in.height;
    // The record holds 16 positions: a count outside 0..16 would send readers past them.
    out.posCount = std::clamp(in.posCount, 0, CORVANE_MAPINFO_MAX_POSITIONS);
    for (int i = 0; i < out.posCount; ++i) {
        out.positions[i].x = in.positions[i].x;
        out.positions[i].y = in.positions[i].y;
    }
}

wxImage TarnelCorvaneLib::GetMinimap(const wxString& mapName)
{
    CORVANE_FRAME(GetMinimap);
    wxLogMessage("Minimap: %s", mapName);
    const unsigned short* colours = m_GetMinimap(CorvaneUtf8Text(mapName).c_str(), 0);
    ASSERT_EXCEPTION(colours != nullptr, "Get minimap failed");

    wxImage minimap(kMinimapSize, kMinimapSize, false);
    unsigned char* out = minimap.GetData();
    for (int i = 0; i < kMinimapSize * kMinimapSize; ++i) {
        const unsigned int p = colours[i];
        out[0] = kScale5[p >> 11];
        out[1] = kScale6[(p >> 5) & 63];
        out[2] = kScale5[p & 31];
        out += 3;
    }
    return minimap;
}

wxImage TarnelCorvaneLib::GetHeightmap(const wxString& mapName)
{
    CORVANE_FRAME(GetInfoMapSize);
    CORVANE_CHECK_BOUND(GetInfoMap);
    wxLogMessage("Heightmap: %s", mapName);
    wxImage heightmap;
    const ScopedArray<uint16_t> grayscale =
        ReadInfoMap<uint16_t>(m_GetInfoMapSize, m_GetInfoMap, mapName, "height", heightmap);

    int min = 65536, max = 0;
    for (const uint16_t value : grayscale) {
        min = std::min(min, static_cast<int>(value));
        max = std::max(max, static_cast<int>(value));
    }
    if (min == max)
        return wxImage(1, 1, true);

    // Black, blue, cyan, green, yellow, red, from the lowest to the highest value.
    static const int ramp[6][3] = {{0, 0, 0}, {0, 0, 255}, {0, 255, 255}, {0, 255, 0}, {255, 255, 0}, {255, 0, 0}};
    const double range = max - min + 1;
    auto colour = [&](int value, unsigned char* rgb) {
        const double t = (value - min) / (range / 5.0);
        const int k = static_cast<int>(t);
        const int w = static_cast<int>((t - std::floor(t)) * 256.0);
        for (int c = 0; c < 3; ++c)
            rgb[c] = static_cast<unsigned char>((ramp[k][c] * (255 - w) + ramp[k + 1][c] * w) / 255);
    };
    unsigned char* out = heightmap.GetData();
    const size_t levels = static_cast<size_t>(max - min + 1);
    if (levels > grayscale.size()) {
        for (const uint16_t value : grayscale) {
            colour(value, out);
            out += 3;
        }
        return heightmap;
    }
    // Fewer levels than pixels: each level's colour is worked out once.
    std::vector<unsigned char> colours(levels * 3);
    for (size_t level = 0; level < levels; ++level)
        colour(min + static_cast<int>(level), &colours[level * 3]);
    for (const uint16_t value : grayscale) {
        const unsigned char* rgb = &colours[static_cast<size_t>(value - min) * 3];
        out[0] = rgb[0];
        out[1] = rgb[1];
        out[2] = rgb[2];
        out += 3;
    }
    return heightmap;
}

wxImage TarnelCorvaneLib::GetMetalmap(const wxString& mapName)
{
    CORVANE_FRAME(GetInfoMapSize);
    CORVANE_CHECK_BOUND(GetInfoMap);
    wxLogMessage("Metalmap: %s", mapName);
    wxImage metalmap;
    const ScopedArray<uint8_t> metal = ReadInfoMap<uint8_t>(m_GetInfoMapSize, m_GetInfoMap, mapName, "metal", metalmap);

    unsigned char* out = metalmap.GetData();
    for (const uint8_t value : metal) {
        *out++ = 0;
        *out++ = value;
        *out++ = 0;
    }
    return metalmap;
}
