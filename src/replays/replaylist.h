#ifndef VX_REPLAYS_REPLAYLIST_H
#define VX_REPLAYS_REPLAYLIST_H

// The replays behind the replays page: the content library's "demos/*.trp" files, each
// read into a record kept by id and handed to the page. A folder of 300 or more files is
// read in steps of 50 on a 300 ms timer, so the page stays responsive while it fills.
// User-interface thread only.

#include <wx/event.h>
#include <wx/timer.h>

#include <cstddef>
#include <map>
#include <vector>

#include "replays/replay.h"

class OfflineBattle;
class ReplayListPage;
class ReplaySource;

class ReplayList : public wxEvtHandler
{
public:
    typedef std::map<int, Replay> replay_map_t;

    // Up to this many files are read at once; more go in steps.
    static constexpr unsigned int kLoadAtOnce = 299;
    static constexpr unsigned int kLoadStep = 50;
    static constexpr int kLoadStepMs = 300;

    explicit ReplayList(ReplayListPage& parent);
    ~ReplayList() override;
    ReplayList(const ReplayList&) = delete;
    ReplayList& operator=(const ReplayList&) = delete;

    // Reads the replay folder again. Old records go without the page being told: a page
    // showing records calls RemoveAll first. Nothing changes without a loaded library.
    void RefreshList();
    // Reads the files of m_filenames in [from, to) and hands the readable ones to the page.
    void LoadReplays(unsigned int from, unsigned int to);
    // Forgets every name and record, restarts the ids and empties the page. A stepped load
    // under way stops at its next tick.
    void RemoveAll();

    // Removes the replay's file from the engine's writable data folder and its name from
    // the list; the record stays, so the page can take its row out first. True when the
    // file went.
    bool DeleteReplayFile(int id);
    // Drops the record of id.
    void RemoveReplay(int id);
    // DeleteReplayFile, then RemoveReplay when the file went.
    bool DeleteReplay(int id);

    // Throws std::runtime_error when there is no record of id.
    Replay& GetReplay(int id);
    replay_map_t& GetReplaysMap() { return m_replay_map; }
    // Stores a copy under its id, replacing any record of that id.
    Replay& AddReplay(const Replay& replay);

    const std::vector<wxString>& GetFilenames() const { return m_filenames; }
    bool IsLoading() const { return m_load_timer.IsRunning(); }

    // The readers of one file. The path is a name of the content library's file system.
    // False when the file carries no start script: the file is left out.
    static bool GetReplayInfos(const wxString& path, Replay& ret);
    static bool GetReplayInfos(const wxString& path, ReplaySource& file, Replay& ret);
    static void GetScriptFromReplay(const wxString& path, wxString& script);
    static void GetScriptFromReplay(ReplaySource& file, wxString& script);
    static void GetHeaderInfo(Replay& rep, const wxString& path);
    static void GetHeaderInfo(Replay& rep, ReplaySource& file);
    static void GetBattleFromScript(const wxString& script, OfflineBattle& battle);
    // The same from the script's bytes (UTF-8 in its shortest forms) in one pass, without a
    // TDF tree; false, the battle untouched, for text the TDF reader reports errors in.
    static bool GetBattleFromScriptBytes(const char* script, size_t length, OfflineBattle& battle);
    // Sets map_name and engine_version from the name "<date>_<time>_<map>_<version>.trp".
    static void SplitFileName(const wxString& path, Replay& ret);

private:
    void OnTimer(wxTimerEvent& event);

    replay_map_t m_replay_map;
    wxTimer m_load_timer;
    unsigned int m_load_pos = 0;
    ReplayListPage& m_parent_tab;
    std::vector<wxString> m_filenames;
    int m_last_id = 0;

    wxDECLARE_EVENT_TABLE();
};

#endif
