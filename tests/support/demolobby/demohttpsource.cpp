/*
 * Prepares each offered file once, at construction, as a torrent and a paced route with its bytes,
 * and later answers tracker lines by pointing at that route. Only files that passed both steps
 * enter m_files, the list AnswerTracker searches, so a web seed is named just for a file that has
 * a route.
 */
#include "support/demolobby/demohttpsource.h"

#include <libtorrent/bencode.hpp>
#include <libtorrent/create_torrent.hpp>
#include <libtorrent/error_code.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr int kPieceSize = 16 * 1024;

std::string FileName(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

std::string Folder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream all;
    all << in.rdbuf();
    bytes = all.str();
    return true;
}

} // namespace

std::string DemoHttpSource::MakeTorrent(const std::string& path)
{
    try {
        lt::file_storage storage;
        lt::add_files(storage, path);
        // A folder would add several files, and the web seed serves exactly one.
        if (storage.num_files() != 1)
            return std::string();
        lt::create_torrent torrent(storage, kPieceSize);
        torrent.set_creator("vossmere demo server");
        lt::error_code failed;
        // The storage holds the path from the file's own name on, so hashing starts at the folder
        // around it.
        lt::set_piece_hashes(torrent, Folder(path), failed);
        if (failed)
            return std::string();
        std::string bytes;
        lt::bencode(std::back_inserter(bytes), torrent.generate());
        return bytes;
    } catch (const std::exception&) {
        // Library exceptions end as the same empty string as the other failures, the one sign the
        // constructor tests.
        return std::string();
    }
}

DemoHttpSource::DemoHttpSource(const std::string& address, unsigned short port, const std::vector<DemoFile>& files,
                               std::size_t pace_bytes, int pace_ms)
    : m_http(address, port), m_address(address)
{
    for (const DemoFile& file : files) {
        std::string bytes;
        const std::string torrent = MakeTorrent(file.path);
        if (torrent.empty() || !ReadFile(file.path, bytes)) {
            m_problems.push_back("cannot offer " + file.path);
            continue;
        }
        m_http.SetBody("/torrents/" + std::to_string(file.checksum) + ".torrent", torrent);
        FakeHttpServer::Route body;
        body.body = bytes;
        body.pace_bytes = pace_bytes;
        body.pace_ms = pace_ms;
        m_http.SetRoute("/files/" + FileName(file.path), body);
        m_files.push_back(file);
    }
}

std::string DemoHttpSource::WebSeed(const DemoFile& file) const
{
    return "http://" + m_address + ":" + std::to_string(Port()) + "/files/" + FileName(file.path);
}

std::vector<std::string> DemoHttpSource::AnswerTracker(const std::string& line) const
{
    if (line.compare(0, 3, "N+|") != 0)
        return {};
    const std::string hash = line.substr(3);
    char* end = nullptr;
    // The wide type takes both spellings of a hash: "-1" and "4294967295" end as the same 32 bits.
    const long long value = std::strtoll(hash.c_str(), &end, 10);
    // Rejects trailing text such as "12x". Empty text needs its own test, since there the end
    // pointer also stands on the terminator.
    if (hash.empty() || *end != '\0')
        return {};
    // Hashes travel in signed form; the checksum's 32 bits are what counts.
    const uint32_t checksum = static_cast<uint32_t>(value);
    // The answer repeats the hash as the client spelled it, so the client can match it to its
    // request.
    for (const DemoFile& file : m_files)
        if (file.checksum == checksum)
            return {"M+|" + hash + "|" + WebSeed(file)};
    return {};
}
