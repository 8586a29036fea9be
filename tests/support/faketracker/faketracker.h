#ifndef VX_TESTS_SUPPORT_FAKETRACKER_FAKETRACKER_H
#define VX_TESTS_SUPPORT_FAKETRACKER_FAKETRACKER_H

// A download tracker stand-in: it speaks the tracker's line protocol on a loopback socket,
// on a thread of its own, one client at a time. It sends no greeting and answers nothing
// unless told to (AddReply); it records every line it receives. It sends scripted lines
// whole (SendLine), several in one write (SendRaw) or split over several writes
// (SendInPieces), drops the client (CloseClient) and refuses connections once stopped
// (Stop). It listens when made and stops when destroyed.
//
//   FakeDownloadTracker tracker;       // 127.0.0.1, a port of its own
//   settings().SetTorrentTracker(0, "127.0.0.1");
//   settings().SetTorrentTrackerPort(tracker.Port());
//   ... torrent().ConnectToTorrentSystem(0); tracker.WaitForClient();
//   tracker.SendLine("T+|5|SomeMap|MAP");

#include "support/fakelobby/fakelobbyserver.h"

#include <string>
#include <vector>

class FakeDownloadTracker
{
public:
    FakeDownloadTracker();
    // On a fixed loopback address and port (the demo's, or one of three for the rotation).
    FakeDownloadTracker(const std::string& address, unsigned short port);

    bool IsListening() const { return m_server.IsListening(); }
    unsigned short Port() const { return m_server.Port(); }
    void Stop() { m_server.Stop(); }

    // Sent to every client as it connects, in one write (empty: nothing).
    void SetOnConnectLines(const std::vector<std::string>& lines);
    // The lines answered to every received line whose first field is `command` ("PING").
    void AddReply(const std::string& command, std::vector<std::string> lines);
    void SetResponder(FakeLobbyServer::Responder responder) { m_server.SetResponder(std::move(responder)); }

    void SendLine(const std::string& line) { m_server.SendLine(line); }
    void SendRaw(const std::string& bytes) { m_server.SendRaw(bytes); }
    void SendInPieces(const std::vector<std::string>& pieces, int gap_ms = 50)
    {
        m_server.SendInPieces(pieces, gap_ms);
    }
    void CloseClient() { m_server.CloseClient(); }

    bool HasClient() const { return m_server.HasClient(); }
    int ConnectionCount() const { return m_server.ConnectionCount(); }
    std::vector<std::string> LineTexts() const { return m_server.LineTexts(); }
    std::string ReceivedBytes() const { return m_server.ReceivedBytes(); }
    void ClearReceived() { m_server.ClearReceived(); }

    bool WaitForClient(int timeout_ms = 5000) const { return m_server.WaitForClient(timeout_ms); }
    bool WaitForConnectionCount(int count, int timeout_ms = 5000) const
    {
        return m_server.WaitForConnectionCount(count, timeout_ms);
    }
    bool WaitForNoClient(int timeout_ms = 5000) const { return m_server.WaitForNoClient(timeout_ms); }
    // Until a received line equals `text`.
    bool WaitForLine(const std::string& text, int timeout_ms = 5000) const
    {
        return m_server.WaitForLine([&text](const FakeLobbyLine& l) { return l.text == text; }, timeout_ms)
            .has_value();
    }
    bool WaitForBytes(std::size_t count, int timeout_ms = 5000) const
    {
        return m_server.WaitForBytes(count, timeout_ms);
    }

private:
    void Quiet();

    FakeLobbyServer m_server;
};

#endif
