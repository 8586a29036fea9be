/*
 * Keeps one shared list of calls that Record appends to while recording is on; CallsTo returns
 * copies, so its result outlives a Clear.
 */
#include "support/fakeui/fakeui.h"

namespace FakeUi {

std::vector<FakeUiCall>& Calls()
{
    // Built on first use, so a call recorded during static initialization finds a live list.
    static std::vector<FakeUiCall> calls;
    return calls;
}

void Clear()
{
    Calls().clear();
}

std::vector<FakeUiCall> CallsTo(const wxString& what)
{
    std::vector<FakeUiCall> found;
    for (const FakeUiCall& call : Calls())
        if (call.what == what)
            found.push_back(call);
    return found;
}

namespace {
bool g_recording = true;
}

void SetRecording(bool on)
{
    g_recording = on;
}

bool IsRecording()
{
    return g_recording;
}

void Record(const FakeUiCall& call)
{
    if (g_recording)
        Calls().push_back(call);
}

} // namespace FakeUi
