// vossmere's start-up as a user meets it: from the exec of the program to the X server's
// MapNotify of its main window, on a normal (not first) start, and the program's peak
// memory by then. Each run starts the program afresh in a HOME of its own that holds a saved
// configuration, watches the root window for its top-level windows being mapped, and kills
// the program once the main window is, so the configuration stays as it was for the next
// run. One run first warms the disk cache and the program's content cache; the median of
// the runs after it is the figure.
//
//   bench_startup [runs [wrapper ...]]
//     runs: default 5. Needs a display without a window manager, such as Xvfb (a manager
//     maps its own frame instead). A wrapper (such as valgrind --tool=callgrind) runs the
//     program; it is then ended with SIGTERM, which lets the wrapper write its report.
//     VX_STARTUP_PROGRAM names another build's program to compare with.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const kMainWindowTitle = "Vossmere";
// A wrapper such as valgrind makes a start take minutes.
constexpr int kTimeoutSeconds = 60;
constexpr int kWrappedTimeoutSeconds = 600;

std::string WindowTitle(Display* display, Window window)
{
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom net_name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

struct Run {
    double seconds = -1;
    long peak_kilobytes = 0;
};

// One start: exec to the main window's MapNotify, then the program is killed.
Run StartOnce(Display* display, const std::vector<std::string>& command, const std::string& home)
{
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    // What is buffered would go out twice, the child's copy too.
    std::fflush(nullptr);
    const auto started = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("HOME", home.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    Run run;
    const int fd = ConnectionNumber(display);
    const int timeout = command.size() > 1 ? kWrappedTimeoutSeconds : kTimeoutSeconds;
    while (run.seconds < 0 && Clock::now() - started < std::chrono::seconds(timeout)) {
        if (XPending(display) == 0) {
            fd_set read;
            FD_ZERO(&read);
            FD_SET(fd, &read);
            timeval wait{0, 100000};
            select(fd + 1, &read, nullptr, nullptr, &wait);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify)
            continue;
        const auto mapped = Clock::now();
        if (WindowTitle(display, event.xmap.window) == kMainWindowTitle)
            run.seconds = std::chrono::duration<double>(mapped - started).count();
    }
    kill(pid, command.size() > 1 ? SIGTERM : SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peak_kilobytes = usage.ru_maxrss;
    XSelectInput(display, root, NoEventMask);
    return run;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<std::string> command(argv + std::min(argc, 2), argv + argc);
    const char* other = std::getenv("VX_STARTUP_PROGRAM");
    command.push_back(other != nullptr ? other : VOSSMERE_PROGRAM);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::printf("bench_startup: no display, nothing measured\n");
        return 0;
    }
    char pattern[] = "/tmp/vx-bench-startup-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string home = pattern;
    fs::create_directories(home + "/.vossmere");
    std::ofstream(home + "/.vossmere/vossmere.conf") << "[General]\nfirstrun=0\nCacheVersion=9\nSettingsVersion=12\n";

    std::vector<double> seconds;
    std::vector<double> peaks;
    for (int i = 0; i <= runs; ++i) {
        const Run run = StartOnce(display, command, home);
        if (run.seconds < 0) {
            std::printf("bench_startup: the main window was not mapped in time\n");
            fs::remove_all(home);
            return 1;
        }
        std::printf("%s %d: %.3f s to the main window mapped, peak memory %.1f MB\n", i == 0 ? "warm-up" : "run",
                    i, run.seconds, run.peak_kilobytes / 1024.0);
        if (i > 0) {
            seconds.push_back(run.seconds);
            peaks.push_back(run.peak_kilobytes / 1024.0);
        }
    }
    double load = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1)
            load = -1;
        std::fclose(file);
    }
    std::printf("bench_startup: median of %d normal starts %.3f s (target under 0.5 s), peak memory %.1f MB, load %.2f\n",
                runs, Median(seconds), Median(peaks), load);
    XCloseDisplay(display);
    fs::remove_all(home);
    return 0;
}
