/*
 * Holds the single definition of the event type declared in icorvane.h.
 */
#include "content/icorvane.h"

wxDEFINE_EVENT(CorvaneAsyncOperationCompletedEvt, wxCommandEvent);
