#ifndef VX_TESTS_SUPPORT_LOGCAPTURE_H
#define VX_TESTS_SUPPORT_LOGCAPTURE_H

// Captures log records while in scope and restores the previous target afterwards.
// Lines logged from other threads arrive after a flush: Lines() flushes first. Lines that
// other threads logged before the capture began go to the previous target. A test of what
// its own thread logs takes only that thread's lines (kThisThread): a thread started
// earlier, such as the content worker, logs whenever it is scheduled.

#include "support/wxprint.h"

#include <wx/log.h>
#include <wx/thread.h>

#include <mutex>
#include <vector>

struct LogLine
{
    wxLogLevel level;
    wxString text;
};

class LogCapture : public wxLog
{
public:
    enum Threads { kAllThreads, kThisThread };

    explicit LogCapture(Threads threads = kAllThreads);
    ~LogCapture() override;

    std::vector<LogLine> Lines();
    // Whether a line equal to the text was logged (at the level, when one is given).
    bool Has(const wxString& text, int level = -1);
    bool HasContaining(const wxString& part);
    void Clear();

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous = nullptr;
    wxLogLevel m_previousLevel;
    bool m_previousVerbose;
    Threads m_threads;
    wxThreadIdType m_thread;
    std::mutex m_lock;
    std::vector<LogLine> m_lines;
};

#endif
