/*
 * Makes itself the active wxLog target at trace level, collects records under a mutex, and puts
 * back the previous target, level and verbosity when destroyed. Nested captures must end in
 * reverse order, since each restores the target it replaced.
 */
#include "support/logcapture.h"

LogCapture::LogCapture(Threads threads)
    : m_previousLevel(wxLog::GetLogLevel()), m_previousVerbose(wxLog::GetVerbose()), m_threads(threads),
      m_thread(wxThread::GetCurrentId())
{
    // What other threads logged so far goes to the target that was active then.
    wxLog::FlushActive();
    m_previous = wxLog::SetActiveTarget(this);
    wxLog::SetLogLevel(wxLOG_Trace);
    wxLog::SetVerbose(true);
}

LogCapture::~LogCapture()
{
    wxLog::FlushActive();
    wxLog::SetActiveTarget(m_previous);
    wxLog::SetLogLevel(m_previousLevel);
    wxLog::SetVerbose(m_previousVerbose);
}

std::vector<LogLine> LogCapture::Lines()
{
    // The flush comes before the lock: it can call DoLogRecord, which takes the same non-recursive
    // mutex and would deadlock.
    wxLog::FlushActive();
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lines;
}

bool LogCapture::Has(const wxString& text, int level)
{
    for (const LogLine& line : Lines())
        if (line.text == text && (level < 0 || line.level == static_cast<wxLogLevel>(level)))
            return true;
    return false;
}

bool LogCapture::HasContaining(const wxString& part)
{
    for (const LogLine& line : Lines())
        if (line.text.Contains(part))
            return true;
    return false;
}

void LogCapture::Clear()
{
    wxLog::FlushActive();
    std::lock_guard<std::mutex> lock(m_lock);
    m_lines.clear();
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info)
{
    // info.threadId names the thread that logged, not the one flushing, so buffered records from
    // other threads are still filtered out.
    if (m_threads == kThisThread && info.threadId != m_thread)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_lines.push_back({level, msg});
}
