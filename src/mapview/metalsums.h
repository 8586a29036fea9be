#ifndef VX_MAPVIEW_METALSUMS_H
#define VX_MAPVIEW_METALSUMS_H

// A metal map as a summed-area table: each entry holds the sum of R + G + B over the
// rectangle from (0, 0) to itself, so the metal inside any box costs four reads. The sums
// are 64-bit: a real metal map's total overflows the picture's own 24-bit pixels.

#include <cstdint>
#include <vector>

class BattleStartRect;
class wxImage;

class MetalSums
{
public:
    // Replaces the table; an invalid image leaves an empty one.
    void Build(const wxImage& image);
    void Clear();

    bool IsOk() const { return !m_sums.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    std::uint64_t At(int x, int y) const { return m_sums[static_cast<std::size_t>(y) * m_width + x]; }

    // The share of the map's metal inside the box (edges in 1/200 of the map): 0 for a box
    // that is not shown, an empty table or a map without metal.
    double Fraction(const BattleStartRect& box) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint64_t> m_sums;
};

#endif
