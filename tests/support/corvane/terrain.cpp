// Procedural map pictures and side emblems. Nothing here is shipped as art: the
// content files hold only seeds and styles, and every picture is drawn at load.
#include "standin.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

// Mixes a seed and a cell into 32 bits, relying on unsigned wraparound. Equal input gives equal
// output, so a map looks the same at each load. Negative coordinates wrap in the cast and are
// valid.
uint32_t Hash(uint32_t seed, int x, int y)
{
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double Lattice(uint32_t seed, int x, int y)
{
    // The low 24 bits over their largest value give 0 to 1, both ends included.
    return (Hash(seed, x, y) & 0xFFFFFF) / double(0xFFFFFF);
}

double ValueNoise(uint32_t seed, double x, double y)
{
    // floor rather than a bare cast, so that fx and fy stay in [0, 1) for negative coordinates
    // too.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    // The weights flatten out at 0 and 1, so neighbouring cells meet without a crease: fx = 0.25
    // gives 0.0625 * 2.5 = 0.156.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = Lattice(seed, ix, iy), b = Lattice(seed, ix + 1, iy);
    const double c = Lattice(seed, ix, iy + 1), d = Lattice(seed, ix + 1, iy + 1);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

// Sums five octaves of ValueNoise, each with half the amplitude and twice the frequency of the one
// before. The seed shifts per octave so that their lattices differ. Dividing by norm, 0.96875 at
// the end, brings the sum back to [0, 1].
double Fbm(uint32_t seed, double x, double y)
{
    double sum = 0, amp = 0.5, freq = 1, norm = 0;
    for (int o = 0; o < 5; ++o) {
        sum += amp * ValueNoise(seed + o * 7919u, x * freq, y * freq);
        norm += amp;
        amp *= 0.5;
        freq *= 2.0;
    }
    return sum / norm;
}

// Height in [0, 1] at map coordinates u, v in [0, 1].
double Shape(const Map& map, double u, double v)
{
    // Larger maps get more noise cells: a longer side of 16 gives 3 + 4 = 7 across. Both axes use
    // the same scale, so features stretch with a map that is not square.
    const double scale = 3.0 + 0.25 * std::max(map.sizeX, map.sizeY);
    const double n = Fbm(map.seed, u * scale, v * scale);
    const double cu = u - 0.5, cv = v - 0.5;
    const double r = std::sqrt(cu * cu + cv * cv);
    if (map.style == "ridges") {
        // Folding the noise at 0.5 turns its middle values into crests: 0.5 gives 1, while 0.25
        // and 0.75 give 0.5. Squaring narrows the crests. The weights below add up to 1, so this
        // style needs no clamp.
        const double ridge = 1.0 - std::fabs(2.0 * Fbm(map.seed ^ 0xA5A5u, u * scale * 0.7, v * scale * 0.7) - 1.0);
        return 0.15 + 0.55 * ridge * ridge + 0.3 * n;
    }
    if (map.style == "islands") {
        // Full lift up to about r = 0.09, none from about r = 0.55, so land gathers in the middle
        // and the corners sink.
        const double fall = std::clamp(1.2 - 2.2 * r, 0.0, 1.0);
        return std::clamp(n * 1.3 - 0.35 + 0.55 * fall, 0.0, 1.0);
    }
    if (map.style == "crater") {
        // A bell-shaped wall around r = 0.32; inside r = 0.3 the floor drops by a further 0.12.
        const double rim = std::exp(-std::pow((r - 0.32) / 0.07, 2.0));
        const double bowl = r < 0.3 ? 0.12 : 0.0;
        return std::clamp(0.35 + 0.5 * rim - bowl + 0.25 * (n - 0.5), 0.0, 1.0);
    }
    if (map.style == "canyon") {
        // The river's centre line makes one and a half waves across the map and stays between v =
        // 0.32 and 0.68; the seed shifts its phase.
        const double river = 0.5 + 0.18 * std::sin(u * 6.2831 * 1.5 + map.seed % 7);
        const double dist = std::fabs(v - river);
        // On the centre line the ground keeps 0.15 of its height, and from 0.12 away all of it.
        const double valley = std::clamp(dist / 0.12, 0.0, 1.0);
        return std::clamp((0.25 + 0.6 * n) * (0.15 + 0.85 * valley), 0.0, 1.0);
    }
    if (map.style == "marsh")
        return std::clamp(0.18 + 0.3 * n, 0.0, 1.0);
    // Rolling ground from 0.3 to 0.75, also the result for a style name that matches none above.
    return std::clamp(0.3 + 0.45 * n, 0.0, 1.0);
}

struct Rgb {
    double r, g, b;
};

Rgb Mix(const Rgb& a, const Rgb& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Palette {
    const char* name;
    Rgb deep, shallow, shore, low, high, peak;
};

// An unknown name gets the first palette. The reference stays valid after the call because the
// table is static.
const Palette& PaletteNamed(const std::string& name)
{
    static const Palette palettes[] = {
        {"temperate", {20, 40, 90}, {50, 100, 160}, {200, 190, 140}, {70, 130, 60}, {110, 95, 70}, {235, 235, 240}},
        {"volcanic", {120, 20, 5}, {230, 90, 20}, {60, 50, 45}, {45, 40, 38}, {85, 75, 70}, {150, 140, 130}},
        {"arctic", {20, 50, 80}, {80, 130, 170}, {180, 190, 200}, {215, 225, 235}, {170, 180, 195}, {250, 250, 255}},
        {"marsh", {30, 50, 40}, {60, 90, 70}, {110, 110, 70}, {80, 110, 55}, {95, 100, 60}, {140, 130, 95}},
        {"desert", {30, 60, 90}, {70, 120, 140}, {230, 210, 160}, {210, 170, 110}, {170, 120, 75}, {120, 85, 60}},
    };
    for (const auto& candidate : palettes)
        if (name == candidate.name)
            return candidate;
    return palettes[0];
}

// Colour bands: below water, then four land bands from shore to peak.
Rgb Colour(const Palette& p, double h, double water)
{
    // Each band ends on the colour the next starts with, so no seam shows. With water 0.2, h = 0.6
    // gives t = 0.5, about nine tenths of the way from low to high. The tests on water keep both
    // divisions from dividing by zero.
    if (h < water)
        return Mix(p.deep, p.shallow, water > 0 ? h / water : 1.0);
    const double t = water < 1 ? (h - water) / (1 - water) : 0.0;
    if (t < 0.08)
        return Mix(p.shore, p.low, t / 0.08);
    if (t < 0.55)
        return Mix(p.low, p.high, (t - 0.08) / 0.47);
    return Mix(p.high, p.peak, (t - 0.55) / 0.45);
}

}  // namespace

std::shared_ptr<const Terrain> MakeTerrain(const Map& map)
{
    auto t = std::make_shared<Terrain>();
    // Sixteen steps per map unit plus the closing sample: a side of 2 gives 33, and the last one
    // lands exactly on u = 1. Both sides must be at least 1, since u and v divide by the count
    // less one.
    t->width = map.sizeX * 16 + 1;
    t->height = map.sizeY * 16 + 1;
    const double mapW = map.sizeX * 512.0, mapH = map.sizeY * 512.0;
    std::vector<double> h(static_cast<size_t>(t->width) * t->height);
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const double u = double(x) / (t->width - 1), v = double(y) / (t->height - 1);
            double value = Shape(map, u, v);
            // Start positions sit on level, dry ground.
            for (const auto& pos : map.positions) {
                // Positions are in map units, 512 to a unit of map size, so u and v are scaled up
                // before the distance is taken.
                const double dx = (u * mapW - pos.first) / 400.0, dy = (v * mapH - pos.second) / 400.0;
                const double w = std::exp(-(dx * dx + dy * dy));
                // The weight is 1 at the position and about 0.37 at 400 units away, so the level
                // patch fades into the terrain. A water level of 0.4 lifts the target to 0.52.
                // Positions blend in turn, so where two overlap the later one weighs more.
                value = value * (1 - w) + std::max(0.45, map.waterLevel + 0.12) * w;
            }
            h[static_cast<size_t>(y) * t->width + x] = value;
        }
    t->heights.resize(h.size());
    // Clamped first, because converting a value outside the range of uint16_t is undefined.
    for (size_t i = 0; i < h.size(); ++i)
        t->heights[i] = static_cast<uint16_t>(std::clamp(h[i], 0.0, 1.0) * 65535.0);

    t->metalWidth = map.sizeX * 8;
    t->metalHeight = map.sizeY * 8;
    t->metal.assign(static_cast<size_t>(t->metalWidth) * t->metalHeight, 0);
    // Marks a 3 by 3 patch of 64-unit cells, full strength in the middle and half around it, and
    // skips cells off the map. Taking the maximum instead of a sum keeps overlapping spots within
    // a byte and makes their order irrelevant.
    auto spot = [&](double ex, double ey, int strength) {
        const int cx = static_cast<int>(ex / 64.0), cy = static_cast<int>(ey / 64.0);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = cx + dx, y = cy + dy;
                if (x < 0 || y < 0 || x >= t->metalWidth || y >= t->metalHeight)
                    continue;
                const int v = (dx == 0 && dy == 0) ? strength : strength / 2;
                uint8_t& cell = t->metal[static_cast<size_t>(y) * t->metalWidth + x];
                cell = static_cast<uint8_t>(std::max<int>(cell, v));
            }
    };
    // A maxMetal of 4 or more gives 255, 2 gives 127, and 0.8 or less stays at 51, so spots remain
    // visible on poor maps.
    const int strength = static_cast<int>(std::clamp(map.maxMetal / 4.0f, 0.2f, 1.0f) * 255.0f);
    for (const auto& pos : map.positions)
        for (int k = 0; k < 3; ++k) {
            // Three spots a third of a circle apart, 320 units from the start, turned as a group
            // by the seed.
            const double angle = k * 2.094 + (map.seed % 100) / 50.0;
            spot(pos.first + 320 * std::cos(angle), pos.second + 320 * std::sin(angle), strength);
        }
    // An 8 by 8 map gets 64 / 6 + 2 = 12 further spots; the smallest still gets two.
    const int extra = map.sizeX * map.sizeY / 6 + 2;
    for (int k = 0; k < extra; ++k) {
        // One hash places a spot: the low half gives x, the high half y.
        const uint32_t r = Hash(map.seed, k, 77);
        spot((r & 0xFFFF) / 65535.0 * mapW, (r >> 16) / 65535.0 * mapH, strength * 3 / 4);
    }
    return t;
}

void RenderMinimap(const Map& map, const Terrain& t, std::vector<uint16_t>& pixels)
{
    const int size = 1024;
    const Palette& palette = PaletteNamed(map.palette);
    pixels.resize(static_cast<size_t>(size) * size);
    // Clamping to the border lets the interpolation and the slope ask for neighbours beyond the
    // last row or column.
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, t.width - 1);
        y = std::clamp(y, 0, t.height - 1);
        return t.heights[static_cast<size_t>(y) * t.width + x] / 65535.0;
    };
    for (int py = 0; py < size; ++py) {
        // Maps the first and last pixel onto the first and last sample. The picture is 1024 square
        // whatever the map's proportions.
        const double gy = double(py) / (size - 1) * (t.height - 1);
        const int y0 = static_cast<int>(gy);
        const double fy = gy - y0;
        for (int px = 0; px < size; ++px) {
            const double gx = double(px) / (size - 1) * (t.width - 1);
            const int x0 = static_cast<int>(gx);
            const double fx = gx - x0;
            const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
            const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
            const double h = top + (bottom - top) * fy;
            // Ground rising towards greater x and y darkens, falling ground brightens: a slope of
            // 0.02 gives 0.88. Water is left unshaded below, so it looks flat.
            const double slope = (at(x0 + 1, y0) - at(x0 - 1, y0)) + (at(x0, y0 + 1) - at(x0, y0 - 1));
            const double light = std::clamp(1.0 - slope * 6.0, 0.6, 1.3);
            Rgb c = Colour(palette, h, map.waterLevel);
            if (h >= map.waterLevel)
                c = Rgb{c.r * light, c.g * light, c.b * light};
            // Needed because light reaches 1.3: a peak's 235 would become 305 and spill into the
            // neighbouring bits.
            const int r = std::clamp(static_cast<int>(c.r), 0, 255);
            const int g = std::clamp(static_cast<int>(c.g), 0, 255);
            const int b = std::clamp(static_cast<int>(c.b), 0, 255);
            // Packs 5 bits of red, 6 of green and 5 of blue; white becomes 0xFFFF.
            pixels[static_cast<size_t>(py) * size + px] =
                static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        }
    }
}

std::string MakeSidePicture(const Side& side)
{
    const int n = 16;
    const int rowBytes = n * 3;   // already a multiple of 4
    const uint32_t dataSize = rowBytes * n;
    // 54 header bytes and 768 of pixels. Header fields not written below, such as the compression,
    // rely on this zero fill.
    std::string bmp(54 + dataSize, '\0');
    // Writes byte by byte, lowest first, as BMP demands, whatever the host's byte order.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](size_t at, uint16_t v) {
        bmp[at] = static_cast<char>(v & 0xFF);
        bmp[at + 1] = static_cast<char>(v >> 8);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, n);
    put32(22, n);
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    put32(38, 2835);
    put32(42, 2835);

    // Emblem shape follows from the side's name; white is the transparent background.
    const uint32_t shape = Crc32(side.name.data(), side.name.size()) % 3;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The centre lies between pixels 7 and 8, so the shapes come out symmetrical.
            const double cx = x - 7.5, cy = y - 7.5;
            bool inside, edge;
            if (shape == 0) {   // disc
                const double r = std::sqrt(cx * cx + cy * cy);
                inside = r <= 7.0;
                edge = inside && r > 5.6;
            } else if (shape == 1) {   // diamond
                const double d = std::fabs(cx) + std::fabs(cy);
                inside = d <= 7.5;
                edge = inside && d > 6.0;
            } else {   // shield: flat top, pointed bottom (rows are stored bottom-up)
                const double top = 6.5;
                // Below the middle the half width shrinks by 0.85 a row: at cy = 6.5 it is 0.975,
                // which leaves two pixels for the point.
                inside = cy > -7.0 && std::fabs(cx) <= (cy < 0 ? 6.5 : top - cy * 0.85);
                edge = inside && (std::fabs(cx) > (cy < 0 ? 5.2 : top - cy * 0.85 - 1.4) || cy < -5.8);
            }
            int r = 255, g = 255, b = 255;
            if (inside) {
                const double k = edge ? 0.55 : 1.0;
                r = static_cast<int>(side.red * k);
                g = static_cast<int>(side.green * k);
                b = static_cast<int>(side.blue * k);
            }
            // Row 0 of the drawing goes last in the file, at byte 54 + 15 * 48 = 774, and each
            // pixel is stored blue, green, red.
            const size_t at = 54 + static_cast<size_t>(n - 1 - y) * rowBytes + x * 3;
            bmp[at] = static_cast<char>(b);
            bmp[at + 1] = static_cast<char>(g);
            bmp[at + 2] = static_cast<char>(r);
        }
    return bmp;
}

}  // namespace standin
