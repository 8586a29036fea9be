// The controller's tick schedule and the download system's automatic start.
#include "ui/uitick.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each vector holds tick numbers, counted from 0 and in ascending order, at which the plan set
// that flag.
struct Ticks
{
    std::vector<int> join, chat, update, torrent;
};

Ticks RunTicks(int count, bool auto_update)
{
    // One set of counters lives through the whole run, because PlanTick keeps its progress in it.
    // Counters made anew inside the loop would turn each tick into a first tick.
    TickCounters counters;
    Ticks ticks;
    for (int tick = 0; tick < count; ++tick) {
        const TickPlan plan = PlanTick(counters, auto_update);
        if (plan.refresh_join_tab)
            ticks.join.push_back(tick);
        if (plan.refresh_chat_tab)
            ticks.chat.push_back(tick);
        if (plan.check_for_updates)
            ticks.update.push_back(tick);
        if (plan.torrent_step)
            ticks.torrent.push_back(tick);
    }
    return ticks;
}

TEST(UiTick, ScheduleOverOneHundredAndOneTicks)
{
    const Ticks on = RunTicks(101, true);
    // The run covers ticks 0 to 100, so 101 is the smallest count that still includes the third
    // join refresh at 2 * 50. Chat runs every 47 ticks and would come next at 141. Both start at
    // tick 0, not after a first full period.
    EXPECT_EQ(on.join, (std::vector<int>{0, 50, 100}));
    EXPECT_EQ(on.chat, (std::vector<int>{0, 47, 94}));
    EXPECT_EQ(on.update, (std::vector<int>{0}));
    EXPECT_EQ(on.torrent, (std::vector<int>{0, 20, 40, 60, 80, 100}));

    const Ticks off = RunTicks(101, false);
    EXPECT_TRUE(off.update.empty());
    // The update switch must affect nothing but the update check, so the other three schedules
    // have to match the run above exactly.
    EXPECT_EQ(off.join, on.join);
    EXPECT_EQ(off.chat, on.chat);
    EXPECT_EQ(off.torrent, on.torrent);
}

TEST(UiTick, UpdateCheckBelongsToTheFirstTickOnly)
{
    // Switching the check on after the first tick does not bring it back.
    TickCounters counters;
    // The returned plan is dropped on purpose: the call is made for its effect on the counters,
    // which must record the first tick even though no check was asked for.
    PlanTick(counters, false);
    EXPECT_TRUE(counters.first_tick_done);
    EXPECT_FALSE(PlanTick(counters, true).check_for_updates);
    // Two calls have been made, and each counter has advanced once per call. None has come near
    // its period yet, the shortest being 20.
    EXPECT_EQ(counters.battlelist, 2u);
    EXPECT_EQ(counters.chat, 2u);
    EXPECT_EQ(counters.torrent, 2u);
}

// Turns the action into a word, so that a failed comparison prints "connect" and not a bare
// enumerator value.
const char* Name(TorrentAutoStartAction action)
{
    switch (action) {
    case TorrentAutoStartAction::Connect:
        return "connect";
    case TorrentAutoStartAction::Disconnect:
        return "disconnect";
    case TorrentAutoStartAction::None:
        break;
    }
    return "none";
}

TEST(UiTick, AutoStartOverModeLoginAndLink)
{
    struct Case
    {
        int mode;
        bool logged_in;
        bool linked;
        const char* expected;
    };
    const Case cases[] = {
        // With the login: follows it both ways.
        {kTorrentStartWithLogin, false, false, "none"},
        {kTorrentStartWithLogin, false, true, "disconnect"},
        {kTorrentStartWithLogin, true, false, "connect"},
        {kTorrentStartWithLogin, true, true, "none"},
        // Always: connects while the link is down, never disconnects.
        {kTorrentStartAlways, false, false, "connect"},
        {kTorrentStartAlways, false, true, "none"},
        {kTorrentStartAlways, true, false, "connect"},
        {kTorrentStartAlways, true, true, "none"},
        // Manual, and modes the store should not hold: never.
        {kTorrentStartManual, false, false, "none"},
        {kTorrentStartManual, false, true, "none"},
        {kTorrentStartManual, true, false, "none"},
        {kTorrentStartManual, true, true, "none"},
        {7, true, false, "none"},
        {-1, false, true, "none"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Name(TorrentAutoStart(c.mode, c.logged_in, c.linked)), c.expected)
            << "mode " << c.mode << ", logged in " << c.logged_in << ", linked " << c.linked;
}

} // namespace
