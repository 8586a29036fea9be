// The process-wide content access. The globals manager is process-wide and its last
// step is final, so the whole life runs in one test.

#include "content/icorvane.h"
#include "content/tarnelcorvane.h"
#include "core/globalobjectholder.h"

#include <gtest/gtest.h>

namespace {

TEST(CorvaneGlobal, OneObjectFromFirstUseToTheLastExitStep)
{
    ICorvane& first = corvane();
    EXPECT_EQ(&corvane(), &first);
    EXPECT_NE(dynamic_cast<TarnelCorvane*>(&first), nullptr);
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_EQ(first.GetNumMaps(), 0);

    // Its worker is stopped on the way out; after that the accessor refuses.
    DestroyGlobals();
    EXPECT_THROW(corvane(), GlobalDestroyedError);
}

} // namespace
