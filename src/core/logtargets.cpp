#include "core/logtargets.h"

#include <wx/log.h>

#include <iostream>

void SetupLogTargets()
{
    wxLog* stream = new wxLogStream(&std::cout);
    // The chain becomes the active target and owns the stream target; it keeps passing
    // messages to the previous one.
    new wxLogChain(stream);
    wxLog::SetLogLevel(7);
    wxLog::SetVerbose(true);
}
