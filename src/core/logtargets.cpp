#include "core/logtargets.h"

#include <wx/datetime.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <iostream>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The wide-character text the copy below reads directly.
static_assert(wxUSE_UNICODE_WCHAR, "the toolkit stores text as wide characters");

namespace {

// What waits for the next flush; past this much it is written at once.
constexpr std::size_t kFlushSize = 32 * 1024;

// Copies the characters as bytes; false when one of them is beyond ASCII (the bytes
// written are then meaningless). Sixteen characters at a time where the processor can.
bool NarrowAscii(const wchar_t* from, std::size_t length, char* to)
{
    static_assert(sizeof(wchar_t) == 4, "wide characters of four bytes");
    std::size_t i = 0;
    std::uint32_t high = 0;
#if defined(__SSE2__)
    __m128i gathered = _mm_setzero_si128();
    for (; i + 16 <= length; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 4));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 8));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 12));
        gathered = _mm_or_si128(gathered, _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)));
        // Below 128 both packs keep the value exactly.
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), bytes);
    }
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), gathered);
    high = lanes[0] | lanes[1] | lanes[2] | lanes[3];
#endif
    for (; i < length; ++i) {
        high |= static_cast<std::uint32_t>(from[i]);
        to[i] = static_cast<char>(from[i]);
    }
    return high < 0x80;
}

// Appends the text as the toolkit's stream target writes it: every character below 128
// as its byte, anything else converted as a whole with the toolkit's default conversion
// of that target. False, with nothing appended, when the text holds a character beyond
// ASCII.
bool AppendAscii(std::string& out, const wxString& text)
{
    const std::size_t length = text.length();
    const std::size_t start = out.size();
    out.resize(start + length);
    if (NarrowAscii(text.wc_str(), length, &out[start]))
        return true;
    out.resize(start);
    return false;
}

// The program's log on standard output, with the lines the toolkit's stream target writes
// (the toolkit's time stamp and level words, one line break added where the message has
// none) at a fraction of its cost: the time stamp is formatted once a second, ASCII text
// is copied without a conversion, and lines are gathered and written in one go. The
// toolkit flushes the active target whenever its event loop runs out of events, so a
// line never waits longer than the work of the event being handled.
//
// The toolkit hands records to the process's active target on the main thread only
// (those of other threads are queued for it), so no lock is taken.
class StandardOutputLog : public wxLog
{
public:
    StandardOutputLog()
    {
        m_pending.reserve(2 * kFlushSize);
        s_live = this;
        static const bool registered = std::atexit(FlushAtExit) == 0;
        (void)registered;
    }

    ~StandardOutputLog() override
    {
        WritePending();
        if (s_live == this)
            s_live = nullptr;
    }

    StandardOutputLog(const StandardOutputLog&) = delete;
    StandardOutputLog& operator=(const StandardOutputLog&) = delete;

    void Flush() override
    {
        wxLog::Flush();
        WritePending();
    }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override
    {
        // Errors and warnings carry translated words, debug and trace lines go to the debug
        // output: the toolkit's own path, rare enough.
        if (level <= wxLOG_Warning || level == wxLOG_Debug || level == wxLOG_Trace ||
            !AppendTimeStamp(info.timestampMS)) {
            wxLog::DoLogRecord(level, msg, info);
            return;
        }
        const std::size_t start = m_pending.size();
        m_pending.append(m_stamp);
        if (!AppendAscii(m_pending, msg)) {
            m_pending.resize(start);
            wxString line;
            TimeStampMS(&line, info.timestampMS);
            AppendLine(line + msg);
            return;
        }
        EndLine(msg);
    }

    // The toolkit's formatted line (errors, warnings and what it formats itself).
    void DoLogText(const wxString& msg) override { AppendLine(msg); }

private:
    void AppendLine(const wxString& line)
    {
        if (AppendAscii(m_pending, line)) {
            EndLine(line);
            return;
        }
        wxString ended = line;
        if (ended.empty() || ended.Last() != '\n')
            ended += '\n';
        // A text the conversion cannot take is left out, as the toolkit's target does.
        const wxCharBuffer converted = wxConvWhateverWorks.cWX2MB(ended.wc_str());
        if (converted.data() != nullptr)
            m_pending.append(converted.data(), converted.length());
        WriteIfFull();
    }

    // The line break the toolkit's target adds unless the message ends with one.
    void EndLine(const wxString& text)
    {
        if (text.empty() || text.Last() != '\n')
            m_pending += '\n';
        WriteIfFull();
    }

    // The time stamp of the second, in the toolkit's format; false when it is not plain
    // ASCII or names something finer than a second.
    bool AppendTimeStamp(wxLongLong_t msec)
    {
        const wxString& format = GetTimestamp();
        if (format.empty()) {
            // Forgotten, so that a format set again is formatted again.
            m_stamp.clear();
            m_stamp_format.clear();
            return true;
        }
        const wxLongLong_t second = msec >= 0 ? msec / 1000 : (msec - 999) / 1000;
        if (second == m_stamp_second && format.length() == m_stamp_format.length() &&
            std::wmemcmp(format.wc_str(), m_stamp_format.wc_str(), format.length()) == 0)
            return m_stamp_plain;
        m_stamp_second = second;
        m_stamp_format = format;
        m_stamp.clear();
        wxString stamp;
        TimeStampMS(&stamp, msec);
        m_stamp_plain = format.Find("%l") == wxNOT_FOUND && AppendAscii(m_stamp, stamp);
        if (!m_stamp_plain)
            m_stamp.clear();
        return m_stamp_plain;
    }

    void WriteIfFull()
    {
        if (m_pending.size() >= kFlushSize)
            WritePending();
    }

    void WritePending()
    {
        if (m_pending.empty())
            return;
        std::cout.write(m_pending.data(), static_cast<std::streamsize>(m_pending.size()));
        std::cout.flush();
        m_pending.clear();
    }

    // A program that ends by exit() without the toolkit's clean-up still writes its log.
    static void FlushAtExit()
    {
        if (s_live != nullptr)
            s_live->WritePending();
    }

    static StandardOutputLog* s_live;

    std::string m_pending;
    std::string m_stamp;
    wxString m_stamp_format;
    wxLongLong_t m_stamp_second = -1;
    bool m_stamp_plain = false;
};

StandardOutputLog* StandardOutputLog::s_live = nullptr;

} // namespace

void SetupLogTargets()
{
    wxLog* stream = new StandardOutputLog;
    // The chain becomes the active target and owns the stream target; it keeps passing
    // messages to the previous one.
    new wxLogChain(stream);
    wxLog::SetLogLevel(7);
    wxLog::SetVerbose(true);
}
