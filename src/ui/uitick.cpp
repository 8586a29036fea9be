/*
 * Decides which steps a timer tick runs and whether the download link should change, leaving the
 * execution to the caller.
 */
#include "ui/uitick.h"

TickPlan PlanTick(TickCounters& counters, bool auto_update)
{
    TickPlan plan;
    plan.refresh_join_tab = counters.battlelist % 50 == 0;
    // As 50 and 47 share no factor, both tab refreshes coincide only every 2350 ticks.
    plan.refresh_chat_tab = counters.chat % 47 == 0;
    plan.check_for_updates = !counters.first_tick_done && auto_update;
    plan.torrent_step = counters.torrent % 20 == 0;
    ++counters.battlelist;
    ++counters.chat;
    ++counters.torrent;
    counters.first_tick_done = true;
    return plan;
}

TorrentAutoStartAction TorrentAutoStart(int mode, bool logged_in, bool linked)
{
    if (linked) {
        if (mode == kTorrentStartWithLogin && !logged_in)
            return TorrentAutoStartAction::Disconnect;
        return TorrentAutoStartAction::None;
    }
    if (mode == kTorrentStartAlways || (mode == kTorrentStartWithLogin && logged_in))
        return TorrentAutoStartAction::Connect;
    return TorrentAutoStartAction::None;
}
