#ifndef VX_CORE_LOGTARGETS_H
#define VX_CORE_LOGTARGETS_H

// Sends the log to standard output at trace level, still passing every message to the
// target that was active before. Called once, first thing at start-up.
void SetupLogTargets();

#endif
