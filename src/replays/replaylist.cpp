/*
 * Fills the replay map from the names the content library lists and hands each record that could
 * be read to the page. RefreshList starts a load; OnTimer carries a long one on, moving m_load_pos
 * through m_filenames until the names run out. A std::map leaves its elements in place when others
 * come or go, so pointers to records hold until their own record is erased.
 */
#include "replays/replaylist.h"

#include "content/icorvane.h"
#include "core/settings.h"
#include "replays/replaylistpage.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Every LoadReplays call of the process, for the log only.
int g_load_calls = 0;

} // namespace

wxBEGIN_EVENT_TABLE(ReplayList, wxEvtHandler)
    EVT_TIMER(wxID_ANY, ReplayList::OnTimer)
wxEND_EVENT_TABLE()

ReplayList::ReplayList(ReplayListPage& parent) : m_load_timer(this, wxID_ANY), m_parent_tab(parent)
{
}

ReplayList::~ReplayList()
{
    m_load_timer.Stop();
}

void ReplayList::RefreshList()
{
    ICorvane& content = corvane();
    if (!content.IsLoaded())
        return;
    content.GetReplayList(m_filenames);
    // The page's rows point into the records that go now.
    if (!m_replay_map.empty())
        m_parent_tab.RemoveAllReplays();
    m_replay_map.clear();
    m_load_timer.Stop();
    const unsigned int count = static_cast<unsigned int>(m_filenames.size());
    if (count <= kLoadAtOnce) {
        LoadReplays(0, count);
        return;
    }
    // With 320 names this call reads 0 to 49 and the ticks go on from 50, the next index to read.
    LoadReplays(0, kLoadStep);
    m_load_pos = kLoadStep;
    m_load_timer.Start(kLoadStepMs, wxTIMER_CONTINUOUS);
}

void ReplayList::OnTimer(wxTimerEvent&)
{
    const unsigned int count = static_cast<unsigned int>(m_filenames.size());
    // With 320 names the tick at 300 finds 350 past the end, stops the timer and reads the last
    // 20. After RemoveAll the count is 0, which ends the load here too.
    if (m_load_pos + kLoadStep > count) {
        m_load_timer.Stop();
        LoadReplays(m_load_pos, count);
        return;
    }
    LoadReplays(m_load_pos, m_load_pos + kLoadStep);
    m_load_pos += kLoadStep;
}

void ReplayList::LoadReplays(unsigned int from, unsigned int to)
{
    wxLogMessage("ReplayList::LoadReplays(%d,%d) call #%d", static_cast<int>(from), static_cast<int>(to),
                 g_load_calls);
    const unsigned int end = std::min(to, static_cast<unsigned int>(m_filenames.size()));
    for (unsigned int i = from; i < end; ++i) {
        // A new record made in its place: copying an empty one in costs a battle's copy.
        const int id = m_last_id++;
        const auto [place, made] = m_replay_map.try_emplace(id);
        // AddReplay can have stored a record under this id already. It is reset so that no old
        // value shows through.
        if (!made)
            place->second = Replay();
        Replay& stored = place->second;
        stored.id = id;
        if (GetReplayInfos(m_filenames[i], stored)) {
            m_parent_tab.AddReplay(stored);
        } else {
            // The id is given back as well, so the next file takes it.
            RemoveReplay(stored.id);
            --m_last_id;
        }
    }
    wxLogMessage("done ReplayList::LoadReplays(%d,%d) %d", static_cast<int>(from), static_cast<int>(to),
                 g_load_calls);
    ++g_load_calls;
}

void ReplayList::RemoveAll()
{
    m_filenames.clear();
    m_replay_map.clear();
    m_last_id = 0;
    m_parent_tab.RemoveAllReplays();
}

bool ReplayList::DeleteReplayFile(int id)
{
    const wxString filename = GetReplay(id).filename;
    const wxString path = settings().GetTarnelDataDir() + wxFileName::GetPathSeparator() + filename;
    if (!wxFileName::FileExists(path))
        return false;
    {
        wxLogNull quiet;
        if (!wxRemoveFile(path))
            return false;
    }
    // Names erased below the next one to read move it down as well.
    unsigned int erased_below = 0;
    // Going from the back, an erase shifts only names already looked at, so i is still the old
    // index and compares rightly with m_load_pos.
    for (size_t i = m_filenames.size(); i-- > 0;) {
        if (m_filenames[i] != filename)
            continue;
        if (i < m_load_pos)
            ++erased_below;
        m_filenames.erase(m_filenames.begin() + static_cast<long>(i));
    }
    // If m_load_pos is 100 and the name at 20 goes, the next unread name now stands at 99, and a
    // position left at 100 would skip it.
    m_load_pos -= std::min(erased_below, m_load_pos);
    return true;
}

void ReplayList::RemoveReplay(int id)
{
    m_replay_map.erase(id);
}

bool ReplayList::DeleteReplay(int id)
{
    // This must come first: it takes the file's name from the record.
    if (!DeleteReplayFile(id))
        return false;
    RemoveReplay(id);
    return true;
}

Replay& ReplayList::GetReplay(int id)
{
    const auto it = m_replay_map.find(id);
    if (it == m_replay_map.end())
        throw std::runtime_error("ReplayList_Iter::GetReplay(): no such replay");
    return it->second;
}

Replay& ReplayList::AddReplay(const Replay& replay)
{
    Replay& stored = m_replay_map[replay.id];
    stored = replay;
    return stored;
}
