#ifndef VX_TESTS_SUPPORT_PEAKMEMORY_H
#define VX_TESTS_SUPPORT_PEAKMEMORY_H

// How much more memory a step took at its peak than the process held before it: the peak
// resident size (VmHWM) is reset to the current one first ("5" written to
// /proc/self/clear_refs), so that an earlier test's peak does not hide the step's. Where
// the reset is refused, the earlier peak is the base, which only makes the figure smaller
// than the growth it hides; the test then says so.

#include <fstream>
#include <string>

class PeakMemoryGrowth
{
public:
    PeakMemoryGrowth()
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.close();
        m_reset = static_cast<bool>(reset);
        m_base_kib = Field(m_reset ? "VmRSS:" : "VmHWM:");
    }

    // KiB above the base at the peak since construction; negative when unknown.
    long GrowthKiB() const
    {
        const long peak = Field("VmHWM:");
        return peak < 0 || m_base_kib < 0 ? -1 : peak - m_base_kib;
    }

    bool Reset() const { return m_reset; }

private:
    static long Field(const std::string& name)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.compare(0, name.size(), name) == 0)
                return std::stol(line.substr(name.size()));
        return -1;
    }

    bool m_reset = false;
    long m_base_kib = -1;
};

#endif
