#ifndef VX_DOWNLOADS_TRACKERLINES_H
#define VX_DOWNLOADS_TRACKERLINES_H

// The download tracker's line protocol as the client reads it: framing at line feeds,
// "|"-separated fields, and what each line does to the torrent table. What a line asks of
// the link or the torrent session goes to TrackerLinkActions, so the protocol runs
// without either (the fuzz target does).

#include "downloads/torrenttable.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class TrackerLinkActions
{
public:
    virtual ~TrackerLinkActions() = default;
    virtual void SendToTorrentSystem(const wxString& line) = 0;
    // A web seed for the row's torrent; a row without one in the session is skipped.
    virtual void AddUrlSeed(const TorrentTable::PRow& row, const wxString& url) = 0;
};

// The look-ups of the maps and games on disk that the lines need; hashes as decimal text,
// empty for an unknown name.
class TrackerContent
{
public:
    virtual ~TrackerContent() = default;
    virtual bool MapExists(const wxString& name, const wxString& hash) = 0;
    virtual bool ModExists(const wxString& name, const wxString& hash) = 0;
    virtual wxString MapHash(const wxString& name) = 0;
    virtual wxString ModHash(const wxString& name) = 0;
};

// The content library's answers (corvane()).
TrackerContent& LibraryTrackerContent();

class TrackerLines
{
public:
    TrackerLines(TorrentTable& table, TrackerLinkActions& actions, TrackerContent& content = LibraryTrackerContent());

    // Appends received text and acts on every complete line in it.
    void Feed(const wxString& text);
    // Forgets the text of an unfinished line.
    void ClearBuffer() { m_buffer.clear(); }
    const wxString& Buffer() const { return m_buffer; }

    // Acts on one line (without its line feed).
    void ReceiveAndExecute(const wxString& line);

    // Fields between "|": empty ones count, except after the last non-empty text.
    static wxArrayString SplitFields(const wxString& line);

private:
    void AddFile(const wxArrayString& fields);
    void AnswerQuery(const wxArrayString& fields);
    TorrentTable::PRow RowOf(const wxString& hash) const;

    TorrentTable& m_table;
    TrackerLinkActions& m_actions;
    TrackerContent& m_content;
    wxString m_buffer;
};

#endif
