/*
 * Verifies that a failed ASSERT_EXCEPTION logs a message and throws assert_exception, that a
 * failed ASSERT_LOGIC logs an error and throws std::logic_error, and that passing checks do
 * neither. The failing helpers note the macro's line in g_line, from which the tests afterwards
 * build the expected log text.
 */
#include "core/checks.h"

#include "support/logcapture.h"

#include <gtest/gtest.h>

namespace {

int g_line = 0;

void FailRuntime()
{
    // Names the line below, where the macro reports its position, so nothing may come between the
    // two statements.
    g_line = __LINE__ + 1;
    ASSERT_EXCEPTION(1 + 1 == 3, "Map does not exist.");
}

void FailLogic()
{
    g_line = __LINE__ + 1;
    ASSERT_LOGIC(false, wxString("Server does not exist in settings"));
}

TEST(Checks, RuntimeCheckLogsPositionAndThrows)
{
    LogCapture log;
    try {
        FailRuntime();
        FAIL() << "no exception";
    } catch (const assert_exception& e) {
        EXPECT_STREQ(e.what(), "Map does not exist.");
    }
    const std::vector<LogLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, wxLOG_Message);
    EXPECT_EQ(lines[0].text,
              wxString::Format("runtime assertion ( tests/core/test_checks.cpp:%d ): Map does not exist.", g_line));
}

TEST(Checks, LogicCheckLogsErrorAndThrows)
{
    LogCapture log;
    EXPECT_THROW(FailLogic(), std::logic_error);
    EXPECT_TRUE(log.Has(
        wxString::Format("logic error ( tests/core/test_checks.cpp:%d ): Server does not exist in settings", g_line),
        wxLOG_Error));
}

TEST(Checks, PassingChecksDoNothing)
{
    LogCapture log;
    EXPECT_NO_THROW(ASSERT_EXCEPTION(true, "x"));
    EXPECT_NO_THROW(ASSERT_LOGIC(true, "x"));
    EXPECT_TRUE(log.Lines().empty());
    // Handlers catch it by value.
    assert_exception copy = assert_exception("m");
    EXPECT_STREQ(copy.what(), "m");
}

} // namespace
