#include "support/fakeui/fakeui.h"

namespace FakeUi {

std::vector<FakeUiCall>& Calls()
{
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

void Record(const FakeUiCall& call)
{
    Calls().push_back(call);
}

} // namespace FakeUi
