#ifndef VX_CORE_LOGLEVEL_H
#define VX_CORE_LOGLEVEL_H

// Log calls for the paths that run once per protocol line. The toolkit's own macros ask for
// the level of the caller's log component under a lock on every call, even when the line
// is filtered out, and convert the format to wide text before formatting; the program sets
// no component levels, so the global level decides, and it is read without a lock. What
// passes is formatted as the toolkit formats it, skipping the formatting where there is
// nothing to format (a plain text, or "%s" and one text), and handed to the active log
// targets exactly as the toolkit's macro hands it.

#include <wx/log.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <cstring>
#include <string>
#include <type_traits>

#define VX_LOG_LEVEL_ENABLED(level) (wxLog::IsEnabled() && (level) <= wxLog::GetLogLevel())

namespace vxlog {

// Where a log call stands; with a message of its own when its format has nothing to format.
class Site
{
public:
    Site(const char* file, int line, const char* func, const char* component, const char* format)
        : m_file(file), m_line(line), m_func(func), m_component(component)
    {
        if (std::strchr(format, '%') == nullptr)
            m_plain = Plain(format);
    }
    // Sites whose first argument is no narrow format have no message of their own.
    template <typename T>
    Site(const char* file, int line, const char* func, const char* component, const T&)
        : m_file(file), m_line(line), m_func(func), m_component(component)
    {
    }

    // Hands the message to the log targets, as the toolkit's macros do.
    void Record(wxLogLevel level, const wxString& message) const
    {
        wxLogRecordInfo info(m_file, m_line, m_func, m_component);
        info.timestampMS = wxGetUTCTimeMillis().GetValue();
#if WXWIN_COMPATIBILITY_3_0
        info.timestamp = static_cast<time_t>(info.timestampMS / 1000);
#endif
        // What the toolkit's dispatch does for a record of the main thread with no
        // repetition counting and no extra values, without its per-call work.
        wxLog* const target = wxThread::IsMain() && !wxLog::GetRepetitionCounting() ? wxLog::GetActiveTarget() : nullptr;
        if (target != nullptr)
            target->LogRecord(level, message, info);
        else
            wxLog::OnLog(level, message, info);
    }

    const wxString* PlainMessage() const { return m_plain.empty() ? nullptr : &m_plain; }

private:
    // The text as the toolkit turns a narrow format without directives into its message.
    static wxString Plain(const char* text)
    {
        const std::size_t length = std::strlen(text);
        std::wstring wide(length, L' ');
        for (std::size_t i = 0; i < length; ++i) {
            if (static_cast<unsigned char>(text[i]) >= 0x80)
                return wxString(text);
            wide[i] = static_cast<wchar_t>(text[i]);
        }
        return wxString(wide);
    }

    const char* m_file;
    int m_line;
    const char* m_func;
    const char* m_component;
    wxString m_plain;
};

template <typename... Args>
void Log(wxLogLevel level, const Site& site, const wxFormatString& format, const Args&... args)
{
    site.Record(level, wxString::Format(format, args...));
}

inline void Log(wxLogLevel level, const Site& site, const char* text)
{
    if (const wxString* plain = site.PlainMessage())
        site.Record(level, *plain);
    else
        site.Record(level, wxString::Format(wxFormatString(text)));
}

template <typename Text, typename = std::enable_if_t<std::is_same_v<Text, wxString>>>
void Log(wxLogLevel level, const Site& site, const char* format, const Text& text)
{
    if (std::strcmp(format, "%s") == 0)
        site.Record(level, text);
    else
        site.Record(level, wxString::Format(format, text));
}

} // namespace vxlog

#define VX_LOG_FIRST_(first, ...) first

#define VX_LOG_AT_(level, ...)                                                                     \
    do {                                                                                           \
        static const vxlog::Site vx_log_site(__FILE__, __LINE__, __func__, wxLOG_COMPONENT,        \
                                             VX_LOG_FIRST_(__VA_ARGS__, 0));                       \
        vxlog::Log(level, vx_log_site, __VA_ARGS__);                                               \
    } while (0)

#define VX_LOG_MESSAGE(...)                                                                        \
    do {                                                                                           \
        if (VX_LOG_LEVEL_ENABLED(wxLOG_Message))                                                   \
            VX_LOG_AT_(wxLOG_Message, __VA_ARGS__);                                                \
    } while (0)

#define VX_LOG_VERBOSE(...)                                                                        \
    do {                                                                                           \
        if (VX_LOG_LEVEL_ENABLED(wxLOG_Info) && wxLog::GetVerbose())                               \
            VX_LOG_AT_(wxLOG_Info, __VA_ARGS__);                                                   \
    } while (0)

#endif
