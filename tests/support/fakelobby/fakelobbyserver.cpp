/*
 * Runs a line-based TCP server for one client at a time on a thread of its own. The thread polls a
 * wake pipe, the listening socket and the client; it cuts what it reads into lines, gathers the
 * answers and queues them. Apart from the greeting, output goes through that one queue, filled by
 * the Send calls from other threads as well, and a byte in the pipe ends the poll so that it is
 * looked at. One mutex guards the shared state, but responders and observers run without it. Stop
 * must join the thread before the sockets are closed for good.
 */
#include "support/fakelobby/fakelobbyserver.h"

#include "support/loopback.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// One step of the output queue. A Close waits its turn like a Write, so what was queued before it
// is still sent first.
struct OutAction
{
    enum Kind { Write, Close } kind = Write;
    std::string bytes;
    int delay_ms = 0;  // pause before this action, counted from the previous one
    int connection = 0;  // 0: whichever client is connected; else only that connection
};

// A canned answer to a command word. Rules with the same word all answer, in the order they were
// added; `used` matters only together with `once`.
struct ReplyRule
{
    std::string command;
    std::vector<std::string> lines;
    bool once = false;
    bool used = false;
};

// Splits "#12 PING x" into prefix "#12 " and the rest "PING x".
void SplitReplyPrefix(const std::string& line, std::string& prefix, std::string& rest)
{
    // Strict about the form: '#', at least one digit, then a blank. Anything else, such as "#x
    // PING" or "#12" alone, stays whole in `rest` with an empty prefix.
    prefix.clear();
    rest = line;
    if (line.size() < 2 || line[0] != '#')
        return;
    std::size_t i = 1;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9')
        ++i;
    if (i == 1 || i >= line.size() || line[i] != ' ')
        return;
    prefix = line.substr(0, i + 1);
    rest = line.substr(i + 1);
}

std::string CommandWord(const std::string& text)
{
    return text.substr(0, text.find(' '));
}

// send may take only part of the bytes, so the loop goes on from where it stopped until all are
// out. Both callers leave the result aside; a broken connection shows at the next read.
bool WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a client that has gone an error here; without it SIGPIPE could end
        // the whole test process.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd p{fd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// Has no line end, as Accept adds it when it sends the greeting.
std::string FakeLobbyGreeting::Line() const
{
    return "NaxServer " + version + " " + engine + " " + std::to_string(udp_port) + " " + std::to_string(lan);
}

// What the server's thread and its callers share. The thread is given a plain pointer to it, so it
// must outlive the thread; the destructor joins first.
struct FakeLobbyServer::Impl
{
    mutable std::mutex mutex;
    int listen_fd = -1;
    // The read end is polled by the thread, the write end is for Wake; -1 until the pipe exists.
    int wake_fds[2] = {-1, -1};
    unsigned short port = 0;
    std::thread thread;
    bool stopping = false;

    // Guarded by mutex.
    std::string greeting;
    bool answer_ping = true;
    std::vector<ReplyRule> rules;
    Responder responder;
    std::vector<Responder> more_responders;
    std::vector<SentObserver> observers;
    std::deque<OutAction> out;
    // The moment that the front action's delay counts from: the last action taken or, for a new
    // client, his arrival.
    Clock::time_point last_action = Clock::now();
    int client_fd = -1;
    // Also the number of the present connection. It is 1 for the first client, which leaves 0 free
    // to mean "any client" in OutAction.
    int connections = 0;
    int closed = 0;
    // Raised after `connections`, once the greeting has been written, so waiting for it ensures
    // that nothing of the greeting is still to come.
    int greeted = 0;
    std::vector<FakeLobbyLine> lines;
    std::string bytes;
    std::string partial;  // the current connection's unfinished line

    // The pipe does not block: if it is full the write fails, which does no harm, since the bytes
    // already in it wake the thread anyway.
    void Wake()
    {
        char c = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_fds[1], &c, 1);
    }

    // Observers hear of the bytes when they are queued, not when they are written, so they are
    // also told of output that is dropped later. The bytes are copied first because the action is
    // moved into the queue.
    void Enqueue(OutAction action)
    {
        std::vector<SentObserver> told;
        const std::string bytes = action.bytes;
        {
            std::lock_guard<std::mutex> lock(mutex);
            out.push_back(std::move(action));
            told = observers;
        }
        // Only after the push, so that the woken thread finds the action.
        Wake();
        Tell(told, bytes);
    }

    // Without the mutex: an observer may call back into the server.
    static void Tell(const std::vector<SentObserver>& told, const std::string& bytes)
    {
        for (const SentObserver& observer : told)
            observer(bytes);
    }

    // With the mutex held.
    void CloseClientLocked()
    {
        // Makes a second call harmless: `closed` goes up once for each connection.
        if (client_fd < 0)
            return;
        // An unfinished last line is kept as a line of its own, under the number of the connection
        // that sent it.
        if (!partial.empty()) {
            lines.push_back({partial, Clock::now(), connections});
            partial.clear();
        }
        ::shutdown(client_fd, SHUT_RDWR);
        ::close(client_fd);
        client_fd = -1;
        ++closed;
    }

    // With the mutex held: the built-in and rule answers to one received line.
    std::string AnswersLocked(const FakeLobbyLine& line)
    {
        std::string prefix, rest;
        SplitReplyPrefix(line.text, prefix, rest);
        const std::string command = CommandWord(rest);
        std::string answer;
        // The sender's prefix goes before the answer, so "#3 PING" gets "#3 PONG". Rules for PING
        // add to this answer; they replace it only when answer_ping is off.
        if (answer_ping && command == "PING")
            answer += prefix + "PONG\n";
        for (ReplyRule& rule : rules) {
            if (rule.command != command || (rule.once && rule.used))
                continue;
            rule.used = true;
            for (const std::string& l : rule.lines)
                answer += prefix + l + "\n";
        }
        return answer;
    }

    void Accept()
    {
        int fd = ::accept(listen_fd, nullptr, nullptr);
        if (fd < 0)
            return;
        // Switches off the joining of small writes, so that pieces sent apart are not held back.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        std::string hello;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Must precede the new number and descriptor, so that the old client's unfinished line
            // is stored under his own number.
            CloseClientLocked();  // one client at a time: a new one replaces the old
            client_fd = fd;
            ++connections;
            partial.clear();
            last_action = Clock::now();
            if (!greeting.empty())
                hello = greeting + "\n";
        }
        // Written directly, not queued: the thread gets to the queue only after this call, so the
        // greeting comes before output that was waiting for a client.
        if (!hello.empty())
            WriteAll(fd, hello);
        std::lock_guard<std::mutex> lock(mutex);
        ++greeted;
    }

    void ReadClient()
    {
        char buffer[4096];
        int fd;
        {
            std::lock_guard<std::mutex> lock(mutex);
            fd = client_fd;
        }
        if (fd < 0)
            return;
        ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        // Nothing was read but the connection still stands; the next poll tries again.
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        std::vector<std::pair<FakeLobbyLine, std::string>> received;  // line, its answers so far
        std::vector<Responder> respond;
        int connection;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // The mutex was off during recv, so the data counts only if this is still the client's
            // descriptor.
            if (fd != client_fd)
                return;
            // 0 means that the client has closed his side, a negative value that the connection
            // failed; both end it.
            if (n <= 0) {
                CloseClientLocked();
                return;
            }
            const Clock::time_point now = Clock::now();
            bytes.append(buffer, static_cast<std::size_t>(n));
            // Lines may come in pieces or several at once: "PI" waits here until "NG\n" completes
            // it.
            partial.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            while ((end = partial.find('\n')) != std::string::npos) {
                std::string text = partial.substr(0, end);
                partial.erase(0, end + 1);
                if (!text.empty() && text.back() == '\r')
                    text.pop_back();
                lines.push_back({text, now, connections});
                // Asked under the lock, because the rules are marked as used on the way.
                received.emplace_back(lines.back(), AnswersLocked(lines.back()));
            }
            // Copies, so a responder may be replaced or added while these run; a change takes
            // effect from the next read. The one from SetResponder goes first, then the added ones
            // in order.
            if (responder)
                respond.push_back(responder);
            respond.insert(respond.end(), more_responders.begin(), more_responders.end());
            connection = connections;
        }
        // The responder runs without the lock, so it may call back into the server.
        std::string answers;
        // Answers keep the order of the lines, and for each line the built-in and rule answers
        // precede the responders'. What a responder sends by itself with SendLine is queued at
        // once and so goes out before all of these.
        for (auto& [line, answer] : received) {
            answers += answer;
            std::string prefix, rest;
            SplitReplyPrefix(line.text, prefix, rest);
            for (const Responder& one : respond)
                for (const std::string& l : one(line))
                    answers += prefix + l + "\n";
        }
        // Queued, not written at once: output still pending (a line sent in pieces) must
        // not be cut by an answer, as a real server never splits one line with another.
        if (!answers.empty())
            Enqueue({OutAction::Write, answers, 0, connection});
    }

    // Runs queued output that is due; returns the poll time-out until the next due action.
    int RunOutput()
    {
        for (;;) {
            OutAction action;
            int fd;
            {
                std::lock_guard<std::mutex> lock(mutex);
                // Answers to a connection that has ended are not for the next client.
                while (!out.empty() && out.front().connection != 0 &&
                       (client_fd < 0 || out.front().connection != connections))
                    out.pop_front();
                // -1 lets poll wait without limit until something wakes it. Output for any client
                // stays queued and goes to the next one to connect.
                if (out.empty() || client_fd < 0)
                    return -1;
                const Clock::time_point due = last_action + std::chrono::milliseconds(out.front().delay_ms);
                const Clock::time_point now = Clock::now();
                // The cast cuts off fractions, so one is added: with 4.7 ms to go the time-out is
                // 5, not 4, and poll does not return just before the action is due.
                if (due > now)
                    return static_cast<int>(
                               std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()) + 1;
                action = std::move(out.front());
                out.pop_front();
                last_action = now;
                fd = client_fd;
                if (action.kind == OutAction::Close) {
                    CloseClientLocked();
                    continue;
                }
            }
            // The mutex is off so that a slow client does not block the callers. The descriptor
            // stays open meanwhile, because while the thread runs only the thread itself closes
            // it.
            WriteAll(fd, action.bytes);
        }
    }

    void Serve()
    {
        for (;;) {
            // Due output goes first; what is left sets how long poll may sleep.
            const int timeout = RunOutput();
            int fd;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (stopping)
                    break;
                fd = client_fd;
            }
            pollfd fds[3] = {{wake_fds[0], POLLIN, 0}, {listen_fd, POLLIN, 0}, {fd, POLLIN, 0}};
            // The client's entry comes last so that it can simply be left out when there is none.
            int r = ::poll(fds, fd >= 0 ? 3 : 2, timeout);
            if (r < 0 && errno != EINTR)
                break;
            if (r <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                char drain[64];
                // Empties the pipe, or the next poll would return at once. It ends because the
                // read end does not block.
                while (::read(wake_fds[0], drain, sizeof(drain)) > 0) {
                }
            }
            if (fds[1].revents & POLLIN)
                Accept();
            // A hang-up or an error goes to ReadClient as well, where recv reports the end and the
            // connection is closed.
            if (fd >= 0 && (fds[2].revents & (POLLIN | POLLHUP | POLLERR)))
                ReadClient();
        }
        std::lock_guard<std::mutex> lock(mutex);
        CloseClientLocked();
    }
};

FakeLobbyServer::FakeLobbyServer(const FakeLobbyGreeting& greeting) : FakeLobbyServer(greeting, "127.0.0.1", 0)
{
}

// A failing step returns early and leaves listen_fd at -1 with no thread started, so callers must
// ask IsListening.
FakeLobbyServer::FakeLobbyServer(const FakeLobbyGreeting& greeting, const std::string& address,
                                 unsigned short port)
    : m_impl(new Impl)
{
    m_impl->greeting = greeting.Line();
    in_addr parsed{};
    if (::inet_pton(AF_INET, address.c_str(), &parsed) != 1)
        return;
    if (::pipe(m_impl->wake_fds) != 0)
        return;
    // Needed at both ends: the thread drains the pipe until a read fails, and Wake must not hang
    // on a full one.
    for (int fd : m_impl->wake_fds)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);

    const int fd = BindLoopback(SOCK_STREAM, port, 8, m_impl->port, ntohl(parsed.s_addr));
    if (fd < 0)
        return;
    // Set before the thread starts, since the thread reads it without the lock.
    m_impl->listen_fd = fd;
    m_impl->thread = std::thread([impl = m_impl.get()] { impl->Serve(); });
}

FakeLobbyServer::~FakeLobbyServer()
{
    // First of all, because the thread still polls the pipe and Stop itself writes to it.
    Stop();
    for (int fd : m_impl->wake_fds)
        if (fd >= 0)
            ::close(fd);
}

bool FakeLobbyServer::IsListening() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->listen_fd >= 0 && !m_impl->stopping;
}

unsigned short FakeLobbyServer::Port() const
{
    // Needs no lock, as the port is written only in the constructor, before the thread starts.
    return m_impl->port;
}

// May be called again: the thread is then no longer joinable and the descriptors are already -1.
// Not for use inside a responder, which runs on the very thread that is joined here.
void FakeLobbyServer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        // Set before the wake-up, so that the thread sees it when poll returns; the lock is
        // released before the join because the thread needs it to finish.
        m_impl->stopping = true;
    }
    if (m_impl->thread.joinable()) {
        m_impl->Wake();
        m_impl->thread.join();
    }
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->CloseClientLocked();
    if (m_impl->listen_fd >= 0) {
        ::close(m_impl->listen_fd);
        m_impl->listen_fd = -1;
    }
}

void FakeLobbyServer::SetGreeting(const FakeLobbyGreeting& greeting)
{
    SetGreetingLine(greeting.Line());
}

// Takes effect with the next client. An empty line means no greeting at all.
void FakeLobbyServer::SetGreetingLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->greeting = line;
}

void FakeLobbyServer::SetAnswerPing(bool answer)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->answer_ping = answer;
}

// The lines are given without prefix and line end; AnswersLocked adds both.
void FakeLobbyServer::AddReply(const std::string& command, std::vector<std::string> lines, bool once)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->rules.push_back({command, std::move(lines), once, false});
}

void FakeLobbyServer::SetResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->responder = std::move(responder);
}

void FakeLobbyServer::AddResponder(Responder responder)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->more_responders.push_back(std::move(responder));
}

// Hears what the Send calls and the answers queue, but neither the greeting nor a closing.
void FakeLobbyServer::AddSentObserver(SentObserver observer)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->observers.push_back(std::move(observer));
}

void FakeLobbyServer::SendLine(const std::string& line)
{
    SendRaw(line + "\n");
}

void FakeLobbyServer::SendReply(int reply_id, const std::string& line)
{
    SendRaw("#" + std::to_string(reply_id) + " " + line + "\n");
}

// Tied to no connection, so without a client the bytes wait for the next one.
void FakeLobbyServer::SendRaw(const std::string& bytes)
{
    m_impl->Enqueue({OutAction::Write, bytes, 0});
}

// All pieces are queued under one lock, so no other output gets between them. {"PI", "NG\n"} with
// a gap of 50 sends "PI" at once and the rest 50 ms later, while observers are told "PING\n" in
// one go.
void FakeLobbyServer::SendInPieces(const std::vector<std::string>& pieces, int gap_ms)
{
    std::vector<SentObserver> told;
    std::string bytes;
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            m_impl->out.push_back({OutAction::Write, pieces[i], i == 0 ? 0 : gap_ms});
            bytes += pieces[i];
        }
        told = m_impl->observers;
    }
    m_impl->Wake();
    Impl::Tell(told, bytes);
}

void FakeLobbyServer::CloseClient()
{
    {
        std::lock_guard<std::mutex> lock(m_impl->mutex);
        // Without this check the queued Close would wait and hit the next client.
        if (m_impl->client_fd < 0)
            return;
        m_impl->out.push_back({OutAction::Close, std::string(), 0});
    }
    m_impl->Wake();
}

bool FakeLobbyServer::HasClient() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->client_fd >= 0;
}

int FakeLobbyServer::ConnectionCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->connections;
}

int FakeLobbyServer::GreetedCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->greeted;
}

int FakeLobbyServer::ClosedCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->closed;
}

std::vector<FakeLobbyLine> FakeLobbyServer::Lines() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->lines;
}

std::vector<std::string> FakeLobbyServer::LineTexts() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    std::vector<std::string> texts;
    for (const FakeLobbyLine& line : m_impl->lines)
        texts.push_back(line.text);
    return texts;
}

// Works on the copy that Lines returns, so the predicate runs without the lock and may call the
// server.
std::vector<FakeLobbyLine> FakeLobbyServer::LinesMatching(const LinePredicate& predicate) const
{
    std::vector<FakeLobbyLine> matches;
    for (const FakeLobbyLine& line : Lines())
        if (predicate(line))
            matches.push_back(line);
    return matches;
}

std::size_t FakeLobbyServer::CountLines(const LinePredicate& predicate) const
{
    return LinesMatching(predicate).size();
}

std::string FakeLobbyServer::ReceivedBytes() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->bytes;
}

std::size_t FakeLobbyServer::ReceivedByteCount() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->bytes.size();
}

// Leaves the counters and the current unfinished line alone, so a line that is half received
// appears whole once it is complete.
void FakeLobbyServer::ClearReceived()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->lines.clear();
    m_impl->bytes.clear();
}
