#ifndef VX_TESTS_SUPPORT_DESTROYGLOBALS_H
#define VX_TESTS_SUPPORT_DESTROYGLOBALS_H

// For suites whose code reaches the process-wide objects: including this destroys them
// at the end of the run, before the toolkit, as the program does at exit (content
// access's worker would otherwise keep the toolkit's clean-up waiting). Include it after
// "support/temporaryhome.h" where both are used, so that it runs while HOME is there.

#include "core/globalobjectholder.h"

#include <gtest/gtest.h>

class DestroyGlobalsAtExit : public testing::Environment
{
public:
    void TearDown() override { DestroyGlobals(); }
};

inline testing::Environment* const g_destroy_globals = testing::AddGlobalTestEnvironment(new DestroyGlobalsAtExit);

#endif
