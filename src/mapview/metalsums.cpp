#include "mapview/metalsums.h"

#include "model/ibattle.h"

#include <wx/image.h>

#include <algorithm>

void MetalSums::Clear()
{
    m_width = 0;
    m_height = 0;
    m_sums.clear();
}

void MetalSums::Build(const wxImage& image)
{
    Clear();
    if (!image.IsOk() || image.GetWidth() <= 0 || image.GetHeight() <= 0)
        return;
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    const unsigned char* rgb = image.GetData();
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(w) * h);
    const auto value = [&](int x, int y) {
        const unsigned char* p = rgb + (static_cast<std::size_t>(y) * w + x) * 3;
        return static_cast<std::uint64_t>(p[0]) + p[1] + p[2];
    };
    // The three passes: row 0, then each row adds the one above, then each column the one
    // to its left.
    for (int x = 0; x < w; ++x)
        sums[x] = value(x, 0);
    for (int y = 1; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sums[static_cast<std::size_t>(y) * w + x] = value(x, y) + sums[static_cast<std::size_t>(y - 1) * w + x];
    for (int y = 0; y < h; ++y)
        for (int x = 1; x < w; ++x)
            sums[static_cast<std::size_t>(y) * w + x] += sums[static_cast<std::size_t>(y) * w + x - 1];
    m_width = w;
    m_height = h;
    m_sums = std::move(sums);
}

namespace {

int Scaled(int edge, int size)
{
    const int scaled = static_cast<int>(edge * size / 200.0 + 0.5);
    return std::clamp(scaled, 0, size - 1);
}

} // namespace

double MetalSums::Fraction(const BattleStartRect& box) const
{
    if (!box.IsOk() || !IsOk())
        return 0.0;
    const int x1 = Scaled(box.left, m_width);
    const int y1 = Scaled(box.top, m_height);
    const int x2 = Scaled(box.right, m_width);
    const int y2 = Scaled(box.bottom, m_height);
    const std::uint64_t total = At(m_width - 1, m_height - 1);
    if (total == 0)
        return 0.0;
    // The corner formula as signed arithmetic: a box given right of its left edge (or
    // above its top) comes out negative, as the same sums in any width would.
    const auto s = [&](int x, int y) { return static_cast<std::int64_t>(At(x, y)); };
    const std::int64_t inside = s(x2, y2) + s(x1, y1) - s(x2, y1) - s(x1, y2);
    return static_cast<double>(inside) / static_cast<double>(total);
}
