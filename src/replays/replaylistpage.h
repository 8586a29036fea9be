#ifndef VX_REPLAYS_REPLAYLISTPAGE_H
#define VX_REPLAYS_REPLAYLISTPAGE_H

// What the replay list tells the page that shows its records: the replays page, or a
// benchmark's stand-in for it.

struct Replay;

class ReplayListPage
{
public:
    virtual ~ReplayListPage() = default;

    // A record read; it stays at its address until the list drops it.
    virtual void AddReplay(const Replay& replay) = 0;
    // Every record is about to go: rows pointing to them go first.
    virtual void RemoveAllReplays() = 0;
};

#endif
