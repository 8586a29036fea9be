// Set-up shared by every fuzz target: the toolkit initialised, the log sent nowhere (formatted
// still, so the log calls are exercised, but not written: writing would dominate the run), and
// a failed toolkit assertion reported as a crash, so the fuzzer keeps its input.
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <cstdlib>

namespace {

class NullLog : public wxLog
{
protected:
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override {}
};

void AbortOnAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                   const wxString& message)
{
    std::fprintf(stderr, "toolkit assertion failed at %s:%d in %s: %s (%s)\n", static_cast<const char*>(file.utf8_str()),
                 line, static_cast<const char*>(function.utf8_str()), static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(message.utf8_str()));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!wxInitialize()) {
        std::fprintf(stderr, "failed to initialise wxWidgets\n");
        std::abort();
    }
    delete wxLog::SetActiveTarget(new NullLog);
    wxLog::SetLogLevel(wxLOG_Max);
    wxLog::SetVerbose(true);
    wxSetAssertHandler(AbortOnAssert);
    return 0;
}
