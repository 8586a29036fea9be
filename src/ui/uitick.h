#ifndef VX_UI_UITICK_H
#define VX_UI_UITICK_H

// What each tick of the application's 100 ms timer runs besides the server's and the
// download system's own periodic work, which run on every tick: the two tab refreshes,
// the update check of the first tick and the download system's automatic start.

#include <cstdint>

// The controller's tick counters; each is tested before it is counted, so the very first
// tick runs every step.
struct TickCounters
{
    std::uint32_t torrent = 0;    // the download step, every 20th tick
    std::uint32_t battlelist = 0; // the multiplayer tab, every 50th
    std::uint32_t chat = 0;       // the chat tab, every 47th
    bool first_tick_done = false;
};

struct TickPlan
{
    bool refresh_join_tab = false;
    bool refresh_chat_tab = false;
    // Only on the first tick, and only with the automatic update check on.
    bool check_for_updates = false;
    // The automatic start or stop of the download system and the downloads tab's refresh.
    bool torrent_step = false;
};

// The steps of this tick; the counters move on to the next one.
TickPlan PlanTick(TickCounters& counters, bool auto_update);

// /Torrent/AutoStartMode.
constexpr int kTorrentStartWithLogin = 0;
constexpr int kTorrentStartAlways = 1;
constexpr int kTorrentStartManual = 2;

enum class TorrentAutoStartAction
{
    None,
    Connect,   // to the first tracker of the list
    Disconnect
};

// The download step's decision: "always" connects whenever the link to the tracker is
// down and never disconnects; "with the login" connects while logged in and disconnects
// when not; "manual" (or an unknown mode) never acts.
TorrentAutoStartAction TorrentAutoStart(int mode, bool logged_in, bool linked);

#endif
