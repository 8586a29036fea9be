#include "support/faketracker/faketracker.h"

FakeDownloadTracker::FakeDownloadTracker()
{
    Quiet();
}

FakeDownloadTracker::FakeDownloadTracker(const std::string& address, unsigned short port)
    : m_server(FakeLobbyGreeting(), address, port)
{
    Quiet();
}

// A tracker greets nobody, and its keep-alive is its own "PING", never a lobby's "PONG".
void FakeDownloadTracker::Quiet()
{
    m_server.SetGreetingLine("");
    m_server.SetAnswerPing(false);
}

void FakeDownloadTracker::AddReply(const std::string& command, std::vector<std::string> lines)
{
    m_server.SetResponder([command, lines](const FakeLobbyLine& line) {
        // Without a '|' find gives npos and the whole line is compared: "PING" stays "PING",
        // "T+|5" gives "T+".
        const std::string first = line.text.substr(0, line.text.find('|'));
        return first == command ? lines : std::vector<std::string>();
    });
}

void FakeDownloadTracker::SetOnConnectLines(const std::vector<std::string>& lines)
{
    // Joined as "A\nB"; the server adds the last line end.
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    m_server.SetGreetingLine(text);
}
