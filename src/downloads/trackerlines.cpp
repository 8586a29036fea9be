/*
 * Turns text from the tracker link into changes of the torrent table. Feed collects chunks until a
 * line feed completes a line, cuts that line off and hands it to ReceiveAndExecute, which splits
 * it and picks the action by its first field. Rows are found by hash through RowOf; a line with an
 * unknown command, too few fields or a hash without a row changes nothing. Replies and web seeds
 * leave through the actions object.
 */
#include "downloads/trackerlines.h"

#include "content/icorvane.h"
#include "core/conversion.h"

#include <wx/log.h>

namespace {

constexpr int kMediaMap = 0;
constexpr int kMediaMod = 1;

class LibraryContent : public TrackerContent
{
public:
    bool MapExists(const wxString& name, const wxString& hash) override { return corvane().MapExists(name, hash); }
    bool ModExists(const wxString& name, const wxString& hash) override { return corvane().ModExists(name, hash); }
    wxString MapHash(const wxString& name) override { return corvane().GetMap(name).hash; }
    wxString ModHash(const wxString& name) override { return corvane().GetMod(name).hash; }
};

} // namespace

TrackerContent& LibraryTrackerContent()
{
    // A static object outlives the call, so a TrackerLines can keep the reference in m_content.
    static LibraryContent content;
    return content;
}

TrackerLines::TrackerLines(TorrentTable& table, TrackerLinkActions& actions, TrackerContent& content)
    : m_table(table), m_actions(actions), m_content(content)
{
}

void TrackerLines::Feed(const wxString& text)
{
    m_buffer += text;
    // A line's action may reset the link (and this buffer), so the line is cut off first.
    for (int end = m_buffer.Find('\n'); end != wxNOT_FOUND; end = m_buffer.Find('\n')) {
        const wxString line = m_buffer.Left(end);
        m_buffer.erase(0, end + 1);
        ReceiveAndExecute(line);
    }
}

wxArrayString TrackerLines::SplitFields(const wxString& line)
{
    // Bars at the end are cut off before splitting: "T-|5||" gives "T-" and "5", while "a||b"
    // keeps its empty middle field and "||" gives no fields at all.
    wxArrayString fields;
    size_t last = line.length();
    while (last > 0 && line[last - 1] == '|')
        --last;
    if (last == 0)
        return fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = line.find('|', start);
        if (bar == wxString::npos || bar >= last) {
            fields.Add(line.substr(start, last - start));
            return fields;
        }
        fields.Add(line.substr(start, bar - start));
        start = bar + 1;
    }
}

TorrentTable::PRow TrackerLines::RowOf(const wxString& hash) const
{
    // The hash goes through the same conversion AddFile applies before storing it; without that,
    // the text of a line and the text in the table could differ for one hash.
    return m_table.RowByHash(HashToUnsignedText(hash));
}

void TrackerLines::AddFile(const wxArrayString& fields)
{
    TorrentTable::PRow row(new TorrentTable::Row);
    row->hash = HashToUnsignedText(fields[1]);
    row->name = fields[2];
    // Another kind than these two still gets its row, with the type and status a new Row starts
    // with.
    const wxString& kind = fields[3];
    if (kind == "MAP") {
        row->type = kMediaMap;
        if (m_content.MapExists(row->name, row->hash))
            row->status = ROW_STORED;
    } else if (kind == "MOD") {
        row->type = kMediaMod;
        if (m_content.ModExists(row->name, row->hash))
            row->status = ROW_STORED;
    }
    m_table.InsertRow(row);
}

void TrackerLines::AnswerQuery(const wxArrayString& fields)
{
    const wxString& kind = fields[2];
    const wxString& name = fields[3];
    wxString hash;
    if (kind == "MAP")
        hash = m_content.MapHash(name);
    else if (kind == "MOD")
        hash = m_content.ModHash(name);
    // An unknown kind or name leaves the hash empty, and the query then gets no reply. Otherwise
    // the query's first argument is sent back unchanged beside the hash.
    if (!hash.empty())
        m_actions.SendToTorrentSystem("QH|" + fields[1] + "|" + HashToSignedText(hash));
}

void TrackerLines::ReceiveAndExecute(const wxString& line)
{
    wxLogMessage("T recive: %s", line);
    const wxArrayString fields = SplitFields(line);
    const size_t n = fields.size();
    if (n == 0)
        return;
    const wxString& command = fields[0];
    // The count tests in this chain guard the field indexes used behind them. As trailing empty
    // fields are dropped, "T+|5|name|" has three fields and is ignored.
    if (command == "T+" && n >= 4) {
        AddFile(fields);
    } else if (command == "T-" && n >= 2) {
        const TorrentTable::PRow row = RowOf(fields[1]);
        if (row.ok())
            m_table.RemoveRow(row);
    } else if (command == "S+" && n >= 2) {
        const TorrentTable::PRow row = RowOf(fields[1]);
        if (row.ok())
            m_table.AddSeedRequest(row);
    } else if (command == "S-" && n >= 2) {
        const TorrentTable::PRow row = RowOf(fields[1]);
        if (row.ok())
            m_table.RemoveSeedRequest(row);
    } else if (command == "M+" && n >= 3) {
        const TorrentTable::PRow row = RowOf(fields[1]);
        if (row.ok()) {
            // One line may carry several addresses: every field from the third on is a web seed of
            // the same row.
            for (size_t i = 2; i < n; ++i)
                m_actions.AddUrlSeed(row, fields[i]);
        }
    } else if (command == "PING") {
        m_actions.SendToTorrentSystem("PING");
    } else if (command == "IH" && n >= 3) {
        const TorrentTable::PRow row = RowOf(fields[1]);
        if (row.ok())
            row->infohash = fields[2];
    } else if (command == "QH" && n >= 4) {
        AnswerQuery(fields);
    }
}
