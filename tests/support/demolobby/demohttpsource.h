#ifndef VX_TESTS_SUPPORT_DEMOLOBBY_DEMOHTTPSOURCE_H
#define VX_TESTS_SUPPORT_DEMOLOBBY_DEMOHTTPSOURCE_H

// The demo server's HTTP source, on loopback beside its tracker: for each file it offers
// the torrent "/torrents/<checksum>.torrent" (made as the source starts, one file in
// pieces of 16 KiB) and the file itself "/files/<file name>" as its web seed, with byte
// ranges and paced bodies, so that a download can be watched as it runs. The tracker
// hands a downloading client the web seed's address (AnswerTracker).

#include "support/demolobby/demolobby.h"
#include "support/fakehttp/fakehttpserver.h"

#include <cstddef>
#include <string>
#include <vector>

class DemoHttpSource
{
public:
    // Files that cannot be read, or are not of the one-file form, go to Problems().
    DemoHttpSource(const std::string& address, unsigned short port, const std::vector<DemoFile>& files,
                   std::size_t pace_bytes = 4096, int pace_ms = 100);

    bool IsListening() const { return m_http.IsListening(); }
    unsigned short Port() const { return m_http.Port(); }
    const FakeHttpServer& Server() const { return m_http; }
    // Further routes (the demo's update host) are served beside the files.
    FakeHttpServer& Server() { return m_http; }
    const std::vector<DemoFile>& Files() const { return m_files; }
    const std::vector<std::string>& Problems() const { return m_problems; }

    // "http://<address>:<port>/files/<file name>"
    std::string WebSeed(const DemoFile& file) const;
    // The tracker's answer to a line of a client: "M+|<hash>|<web seed>" to the client's
    // "N+|<hash>" (it downloads that file) for a file of the source, else nothing.
    std::vector<std::string> AnswerTracker(const std::string& line) const;

    // The single-file torrent of a file, bencoded; empty when the file cannot be read.
    static std::string MakeTorrent(const std::string& path);

private:
    FakeHttpServer m_http;
    std::string m_address;
    std::vector<DemoFile> m_files;
    std::vector<std::string> m_problems;
};

#endif
