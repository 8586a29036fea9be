#ifndef VX_CONTENT_TARNELCORVANEFRAME_H
#define VX_CONTENT_TARNELCORVANEFRAME_H

// The steps every wrapper of TarnelCorvaneLib shares; used inside its members only.

#include "content/corvaneassert.h"

#define CORVANE_LOCK wxCriticalSectionLocker corvane_lock_(m_lock)
#define CORVANE_CHECK_LOADED CORVANE_ASSERT(m_loaded, "Corvane not loaded.")
#define CORVANE_CHECK_BOUND(name) CORVANE_ASSERT(m_##name != nullptr, "Function was not in corvane library.")

// Lock, then the loaded test and the bound test of the wrapper's export.
#define CORVANE_FRAME(name) \
    CORVANE_LOCK;           \
    CORVANE_CHECK_LOADED;   \
    CORVANE_CHECK_BOUND(name)

#endif
