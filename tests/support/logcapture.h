#ifndef VX_TESTS_SUPPORT_LOGCAPTURE_H
#define VX_TESTS_SUPPORT_LOGCAPTURE_H

// Captures log records while in scope and restores the previous target afterwards.
// Lines logged from other threads arrive after a flush: Lines() flushes first.

#include "support/wxprint.h"

#include <wx/log.h>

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
    LogCapture();
    ~LogCapture() override;

    std::vector<LogLine> Lines();
    // Whether a line equal to the text was logged (at the level, when one is given).
    bool Has(const wxString& text, int level = -1);
    bool HasContaining(const wxString& part);
    void Clear();

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* m_previous;
    wxLogLevel m_previousLevel;
    bool m_previousVerbose;
    std::mutex m_lock;
    std::vector<LogLine> m_lines;
};

#endif
