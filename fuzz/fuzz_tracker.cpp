// The download tracker's lines as the client reads them: bytes in reads of any size
// through the framing, the field split and the table effects, with the stand-in engine
// install's maps and games (read by the stand-in library's own reader) answering the
// look-ups. Each read is one length byte (1 to 64) and that many bytes of text. Checks: no
// line sent holds a line feed, the unfinished text holds none, and every row of the hash
// index is filed under its own unsigned hash.
#include "core/conversion.h"
#include "downloads/torrenttable.h"
#include "downloads/trackerlines.h"
#include "standin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "tracker check failed: %s\n", what);
    std::abort();
}

class Actions : public TrackerLinkActions
{
public:
    void SendToTorrentSystem(const wxString& line) override
    {
        if (line.find('\n') != wxString::npos)
            Fail("a sent line holds a line feed");
    }
    void AddUrlSeed(const TorrentTable::PRow& row, const wxString& /*url*/) override
    {
        if (!row.ok())
            Fail("a web seed for no row");
    }
};

class StandinContent : public TrackerContent
{
public:
    StandinContent() : m_install(standin::LoadContent(VX_STANDIN_CONTENT))
    {
        if (!m_install || m_install->maps.empty())
            Fail("the stand-in install has no maps");
    }

    bool MapExists(const wxString& name, const wxString& hash) override
    {
        return !hash.empty() && MapHash(name) == hash;
    }
    bool ModExists(const wxString& name, const wxString& hash) override
    {
        return !hash.empty() && ModHash(name) == hash;
    }
    wxString MapHash(const wxString& name) override
    {
        const standin::Map* map = m_install->FindMap(std::string(name.utf8_str()));
        return map ? wxString::Format("%u", map->checksum) : wxString();
    }
    wxString ModHash(const wxString& name) override
    {
        const int game = m_install->FindGame(std::string(name.utf8_str()));
        return game >= 0 ? wxString::Format("%u", m_install->games[game].checksum) : wxString();
    }

private:
    std::unique_ptr<standin::Content> m_install;
};

wxString Decode(const uint8_t* data, size_t size)
{
    // As the socket decodes: UTF-8, else Latin-1.
    const wxString text = wxString::FromUTF8(reinterpret_cast<const char*>(data), size);
    if (!text.empty() || size == 0)
        return text;
    return wxString::From8BitData(reinterpret_cast<const char*>(data), size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static StandinContent content;
    TorrentTable table;
    Actions actions;
    TrackerLines lines(table, actions, content);
    size_t at = 0;
    while (at < size) {
        const size_t length = std::min<size_t>(data[at] % 64 + 1, size - at - 1);
        ++at;
        lines.Feed(Decode(data + at, length));
        at += length;
        if (lines.Buffer().find('\n') != wxString::npos)
            Fail("a line feed left in the unfinished text");
    }
    // A row replacing two different rows (its hash one's, its name the other's) leaves each
    // of them under its other key, so only the hash index is checked against its rows.
    for (const auto& [hash, row] : table.RowsByHash()) {
        if (!row.ok() || row->hash != hash || row->hash != HashToUnsignedText(row->hash))
            Fail("a row under another hash than its own");
    }
    return 0;
}
