// The lobby protocol under load: what a server sends arrives through the real receive path
// (Socket::Receive, the framing, the dispatcher, the server events and the lobby model)
// from a socket fed from memory, with a user interface that does nothing; quiet (warnings
// only) and with the program's own log set-up writing every line to a real file. Beside
// it, the bare cutting of the same bytes into lines and words, the least any receive path
// costs, and that cutting after the toolkit's checked UTF-8 decode.
//
// Counters: lines per second, heap allocations per line, the heap the model holds after
// the burst (MB), the log a burst writes (MB), the page faults of the timed part (fresh
// memory touched) and the time as a multiple of the bare split of the same bytes, measured
// in the same run (x_bare).
#include "core/globalobjectholder.h"
#include "core/logtargets.h"
#include "model/channel.h"
#include "net/naxserver.h"
#include "support/fakeui/fakeui.h"
#include "support/memorysocket/memorysocket.h"

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

// Every allocation of the program is counted. (The compiler takes the free of what this
// operator new gave for a mismatch.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<unsigned long long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// The toolkit, a HOME of its own for the settings the server events read, no log target
// (as the program has before its own set-up) with only warnings and errors passing, and a
// user interface that records nothing.
// The global objects go before the toolkit, as at the program's exit: content access's
// worker logs as it stops.
class Environment
{
public:
    Environment()
    {
        char pattern[] = "/tmp/vx-bench-home-XXXXXX";
        if (mkdtemp(pattern) != nullptr) {
            m_home = pattern;
            setenv("HOME", pattern, 1);
        }
        wxInitialize();
        wxAppConsole::GetInstance()->SetAppName("vossmere");
        wxLog::DontCreateOnDemand();
        delete wxLog::SetActiveTarget(nullptr);
        wxLog::SetLogLevel(wxLOG_Warning);
        wxLog::SetVerbose(false);
        FakeUi::SetRecording(false);
    }
    ~Environment()
    {
        DestroyGlobals();
        wxUninitialize();
        if (!m_home.empty())
            wxFileName::Rmdir(m_home, wxPATH_RMDIR_RECURSIVE);
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

    const std::string& Home() const { return m_home; }

private:
    std::string m_home;
};

Environment* g_environment = nullptr;

// While it lives, the program's own log set-up (SetupLogTargets) writes every line to a
// file of the benchmark's HOME in place of standard output; then the quiet log returns.
class ProgramLog
{
public:
    ProgramLog() : m_path(g_environment->Home() + "/vossmere-log.txt")
    {
        m_file.open(m_path, std::ios::out | std::ios::trunc | std::ios::binary);
        m_stdout = std::cout.rdbuf(&m_file);
        SetupLogTargets();
    }
    ~ProgramLog()
    {
        // The chain puts back the empty target and frees the program's own.
        delete wxLog::GetActiveTarget();
        std::cout.rdbuf(m_stdout);
        m_file.close();
        std::remove(m_path.c_str());
        wxLog::SetLogLevel(wxLOG_Warning);
        wxLog::SetVerbose(false);
    }
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

    // Everything logged so far, in the file.
    std::string Written()
    {
        wxLog::FlushActive();
        m_file.pubsync();
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_path;
    std::filebuf m_file;
    std::streambuf* m_stdout = nullptr;
};

std::string Nick(int i)
{
    char nick[32];
    std::snprintf(nick, sizeof nick, "player%05d", i);
    return nick;
}

const char* const kCountries[] = {"DE", "FI", "US", "RU", "SE", "PL", "GB", "FR", "NL", "CZ", "BR", "XX"};
const char* const kMaps[] = {"Cinder Reach v2", "Hollow Spire v1", "Tidal Flats 3", "Glass Basin", "Redstone Pass"};

void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

void Append(std::string& out, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out.append(line, static_cast<std::size_t>(length));
}

// A server's log-on burst: every user, one battle for ten users with its founder and five
// more players, every user's status, and the channel list. The first user is me.
std::string LogOnBurst(int users)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(users) * 90 + 20000);
    Append(out, "ACCEPTED %s\n", Nick(0).c_str());
    for (int i = 0; i < users; ++i)
        Append(out, "ADDUSER %s %s %d\n", Nick(i).c_str(), kCountries[i % 12], 1800 + i % 1700);
    for (int b = 0; b < users / 10; ++b) {
        const int founder = b * 10 + 1;
        Append(out, "BATTLEOPENED %d 0 %d %s 10.%d.%d.%d 8452 %d %d %d %d %s\tBattle of %s, all welcome\tVeldt Wars 3.1\n",
               1000 + b, b % 2, Nick(founder).c_str(), b / 65536, b / 256 % 256, b % 256, 4 + b % 12, b % 5 == 0,
               b % 4, -1234567 - b, kMaps[b % 5], Nick(founder).c_str());
        for (int k = 1; k <= 5 && founder + k < users; ++k)
            Append(out, "JOINEDBATTLE %d %s\n", 1000 + b, Nick(founder + k).c_str());
    }
    for (int i = 0; i < users; ++i)
        Append(out, "CLIENTSTATUS %s %d\n", Nick(i).c_str(), (i % 7) << 2 | (i % 13 == 0) | (i % 17 == 0) << 1);
    for (int c = 0; c < 200; ++c)
        Append(out, "CHANNEL channel%03d %d Topic of channel %d: be nice, no spam\n", c, c * 7 % 300, c);
    return out;
}

unsigned long long Allocations()
{
    return g_allocations.load(std::memory_order_relaxed);
}

double HeapInUseMB()
{
    return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// The bare split: the bytes cut into lines and words as views, nothing decoded or kept.
std::size_t BareSplit(std::string_view bytes)
{
    std::size_t words = 0;
    const char* line = bytes.data();
    const char* const end = line + bytes.size();
    while (line < end) {
        const void* found = std::memchr(line, '\n', static_cast<std::size_t>(end - line));
        const char* const stop = found != nullptr ? static_cast<const char*>(found) : end;
        for (const char* word = line;; ++word) {
            const char* gap = word;
            while (gap < stop && *gap != ' ' && *gap != '\t')
                ++gap;
            benchmark::DoNotOptimize(std::string_view(word, static_cast<std::size_t>(gap - word)));
            ++words;
            if (gap >= stop)
                break;
            word = gap;
        }
        line = stop + 1;
    }
    return words;
}

// Minor page faults of the process so far: fresh memory the receive path touches.
long PageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The least CPU time of a bare split of the bytes, for the ratios.
double BareSplitSeconds(const std::string& bytes)
{
    double best = 1e9;
    for (int run = 0; run < 20; ++run) {
        const double start = CpuSeconds();
        benchmark::DoNotOptimize(BareSplit(bytes));
        best = std::min(best, CpuSeconds() - start);
    }
    return best;
}

// The protocol client as the program makes it, with its socket.
struct Client
{
    Client() { server.SetSocket(&sock); }
    ~Client() { server.SetSocket(nullptr); }

    void Receive(const std::string& bytes, std::size_t read_size)
    {
        sock.Feed(bytes, read_size);
        sock.DeliverAll();
    }

    // The timed part of a receive: the memory socket's queue of the bytes is made before it
    // (Feed), as a network's bytes wait in the kernel before the program reads them. The
    // copy into the queue is the harness's, not the program's, and for one long line it is
    // fresh memory the program never touches.
    void Queue(const std::string& bytes, std::size_t read_size) { sock.Feed(bytes, read_size); }
    void DeliverQueued() { sock.DeliverAll(); }

    NaxServer server;
    MemorySocket sock{server};
};

std::size_t CountLines(const std::string& bytes)
{
    std::size_t lines = 0;
    for (char c : bytes)
        lines += c == '\n';
    return lines;
}

void SetCounters(benchmark::State& state, std::size_t lines, unsigned long long allocations)
{
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["allocs/line"] = static_cast<double>(allocations) / static_cast<double>(lines) /
                                    static_cast<double>(state.iterations());
}

// Arguments: users, read size in bytes (0: the whole burst in one read). With the
// program's log, the file must then hold the burst's last line as the receive path logs it.
void LogOnBurstThroughTheClient(benchmark::State& state, bool logged)
{
    const std::string burst = LogOnBurst(static_cast<int>(state.range(0)));
    const std::size_t read_size = static_cast<std::size_t>(state.range(1));
    unsigned long long allocations = 0;
    double heap = 0;
    double cpu = 0;
    long faults = 0;
    std::unique_ptr<ProgramLog> log;
    if (logged)
        log = std::make_unique<ProgramLog>();
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        client->Queue(burst, read_size);
        const double before = HeapInUseMB();
        const unsigned long long counted = Allocations();
        const long faulted = PageFaults();
        const double started = CpuSeconds();
        state.ResumeTiming();
        client->DeliverQueued();
        if (logged)
            wxLog::FlushActive();
        state.PauseTiming();
        cpu += CpuSeconds() - started;
        faults += PageFaults() - faulted;
        allocations += Allocations() - counted;
        heap = HeapInUseMB() - before;
        if (client->server.GetUserList().GetNumUsers() != state.range(0))
            state.SkipWithError("the burst did not list every user");
        client.reset();
        state.ResumeTiming();
    }
    if (log) {
        const std::string last = burst.substr(burst.rfind('\n', burst.size() - 2) + 1);
        const std::string written = log->Written();
        if (written.size() < burst.size() || written.find(last) == std::string::npos)
            state.SkipWithError("the log file lacks the burst's lines");
        state.counters["log_MB"] =
            static_cast<double>(written.size()) / static_cast<double>(state.iterations()) / (1024.0 * 1024.0);
    }
    SetCounters(state, CountLines(burst), allocations);
    state.counters["heap_MB"] = heap;
    state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
    state.counters["x_bare"] = cpu / static_cast<double>(state.iterations()) / BareSplitSeconds(burst);
}

void BM_LogOnBurst(benchmark::State& state)
{
    LogOnBurstThroughTheClient(state, false);
}

// The same with the program's own log set-up writing every line to a file.
void BM_LogOnBurstLogged(benchmark::State& state)
{
    LogOnBurstThroughTheClient(state, true);
}

// The baseline: the same bytes cut into lines and words, nothing more.
void BM_LogOnBurstBareSplit(benchmark::State& state)
{
    const std::string burst = LogOnBurst(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BareSplit(burst));
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(CountLines(burst)), benchmark::Counter::kIsIterationInvariantRate);
}

// The same split after the toolkit's checked decode of the bytes from UTF-8, which the
// receive path runs only for lines beyond ASCII.
void BM_LogOnBurstDecodeAndSplit(benchmark::State& state)
{
    const std::string burst = LogOnBurst(static_cast<int>(state.range(0)));
    std::size_t words = 0;
    for (auto _ : state) {
        const wxString text = wxString::FromUTF8(burst.data(), burst.size());
        const wxStringCharType* begin = text.wx_str();
        const wxStringCharType* const end = begin + text.length();
        words = 0;
        for (const wxStringCharType* line = begin; line < end;) {
            const wxStringCharType* stop = line;
            while (stop < end && *stop != '\n')
                ++stop;
            for (const wxStringCharType* word = line; word < stop; ++word) {
                const wxStringCharType* gap = word;
                while (gap < stop && *gap != ' ' && *gap != '\t')
                    ++gap;
                ++words;
                word = gap;
            }
            line = stop + 1;
        }
        benchmark::DoNotOptimize(words);
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(CountLines(burst)), benchmark::Counter::kIsIterationInvariantRate);
}

void BurstArguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"users", "read"});
    for (int users : {1000, 10000, 50000})
        for (int read : {1337, 65536, 0})
            b->Args({users, read});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LogOnBurst)->Apply(BurstArguments);
BENCHMARK(BM_LogOnBurstLogged)
    ->ArgNames({"users", "read"})
    ->Args({10000, 1337})
    ->Args({10000, 65536})
    ->Args({10000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogOnBurstBareSplit)->ArgName("users")->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogOnBurstDecodeAndSplit)
    ->ArgName("users")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond);

// One CLIENTS line that lists a channel's members: the argument is the number of nicks,
// all of them online.
void BM_ClientsLine(benchmark::State& state)
{
    const int nicks = static_cast<int>(state.range(0));
    std::string users = "ACCEPTED " + Nick(0) + "\n";
    for (int i = 0; i < nicks; ++i)
        Append(users, "ADDUSER %s XX 2000\n", Nick(i).c_str());
    users += "JOIN main\n";
    std::string line = "CLIENTS main";
    for (int i = 0; i < nicks; ++i)
        line += " " + Nick(i);
    line += "\n";
    double cpu = 0;
    long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        client->Receive(users, 65536);
        client->Queue(line, 0);
        const long faulted = PageFaults();
        const double started = CpuSeconds();
        state.ResumeTiming();
        client->DeliverQueued();
        state.PauseTiming();
        cpu += CpuSeconds() - started;
        faults += PageFaults() - faulted;
        if (client->server.GetChannel("main").GetNumUsers() != nicks)
            state.SkipWithError("the channel did not list every nick");
        client.reset();
        state.ResumeTiming();
    }
    state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
    state.counters["x_bare"] = cpu / static_cast<double>(state.iterations()) / BareSplitSeconds(line);
}
BENCHMARK(BM_ClientsLine)->ArgName("nicks")->Arg(1000)->Arg(5000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A channel flood of 10^6 lines from a hundred users, in 64 KiB reads, quiet or with the
// program's own log writing every line to a file: the heap in use after the first tenth
// and at the end (MB) shows whether anything piles up.
void ChannelFlood(benchmark::State& state, bool logged)
{
    const int lines = static_cast<int>(state.range(0));
    std::string logon = "ACCEPTED " + Nick(0) + "\n";
    for (int i = 0; i < 100; ++i)
        Append(logon, "ADDUSER %s XX 2000\n", Nick(i).c_str());
    logon += "JOIN main\n";
    double heap_tenth = 0;
    double heap_end = 0;
    double cpu = 0;
    unsigned long long allocations = 0;
    std::unique_ptr<ProgramLog> log;
    if (logged)
        log = std::make_unique<ProgramLog>();
    for (auto _ : state) {
        state.PauseTiming();
        auto client = std::make_unique<Client>();
        client->Receive(logon, 0);
        const double before = HeapInUseMB();
        const unsigned long long counted = Allocations();
        std::string chunk;
        bool tenth = false;
        for (int n = 0; n < lines;) {
            chunk.clear();
            for (; n < lines && chunk.size() < 65000; ++n)
                Append(chunk, "SAID main %s line %d of the flood, with a few words to read\n",
                       Nick(n % 100).c_str(), n);
            const double started = CpuSeconds();
            state.ResumeTiming();
            client->Receive(chunk, 65536);
            state.PauseTiming();
            cpu += CpuSeconds() - started;
            if (!tenth && n >= lines / 10) {
                tenth = true;
                heap_tenth = HeapInUseMB() - before;
            }
        }
        heap_end = HeapInUseMB() - before;
        allocations += Allocations() - counted;
        client.reset();
        state.ResumeTiming();
    }
    SetCounters(state, static_cast<std::size_t>(lines), allocations);
    state.counters["heap_tenth_MB"] = heap_tenth;
    state.counters["heap_end_MB"] = heap_end;
    state.counters["us/line"] = cpu / static_cast<double>(state.iterations()) / lines * 1e6;
    if (log && log->Written().find("line " + std::to_string(lines - 1) + " of the flood") == std::string::npos)
        state.SkipWithError("the log file lacks the flood's last line");
}

void BM_ChannelFlood(benchmark::State& state)
{
    ChannelFlood(state, false);
}
BENCHMARK(BM_ChannelFlood)->ArgName("lines")->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ChannelFloodLogged(benchmark::State& state)
{
    ChannelFlood(state, true);
}
BENCHMARK(BM_ChannelFloodLogged)->ArgName("lines")->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    Environment environment;
    g_environment = &environment;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
