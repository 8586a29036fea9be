#ifndef VX_TESTS_SUPPORT_EVENTLOOP_H
#define VX_TESTS_SUPPORT_EVENTLOOP_H

#include "support/wxprint.h"

#include <functional>

// Runs the toolkit's event loop (sockets, timers, queued events) until done() holds
// or the timeout runs out. Returns done()'s last value.
bool PumpUntil(const std::function<bool()>& done, int timeout_ms = 5000);

// Runs the event loop for the given time, for checks that something does not happen.
void PumpFor(int ms);

class wxWindow;

// Destroys a top-level window and runs the loop with idle time (where the toolkit deletes
// such windows) until it is gone from the screen and the window list. Returns whether it
// went within the timeout.
bool DestroyAndWait(wxWindow* top, int timeout_ms = 2000);

#endif
