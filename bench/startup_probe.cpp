// SPDX-FileCopyrightText: 2026 The Kelmora developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Starts two programs in turn on the current display, each many times, alternating; for each
// run it takes the time from exec to the window's first showing, the CPU time the child had
// spent by then, and the child's peak resident memory from wait4().
//
//   startup_probe x11 LABEL RUNS TOOL BARE
//     on the X display of $DISPLAY: the first map of a top-level window of the child (its
//     _NET_WM_PID names the child); the window is then closed as a window manager would.
//   startup_probe wayland LABEL RUNS TOOL BARE WESTON_LOG
//     on a weston started with WAYLAND_DEBUG=server, its standard error going to the file
//     WESTON_LOG: the first commit of a buffer to a toplevel's surface, stamped by weston as it
//     received it; the child is then ended with SIGTERM.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double milliseconds;    // wall time from exec to the first frame
    double cpuMilliseconds; // CPU time the child spent by then, all its threads
    long peakKibibytes;
};

// The CPU time a process has spent so far, in milliseconds, from the scheduler's nanosecond
// count of each of its threads (/proc/PID/task/TID/schedstat); negative if it cannot be read.
double cpuMillisecondsOf(pid_t process) {
    const std::string tasks = "/proc/" + std::to_string(process) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) {
        return -1.0;
    }
    double nanoseconds = 0;
    bool any = false;
    while (const dirent* entry = readdir(directory)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::FILE* stat = std::fopen((tasks + "/" + entry->d_name + "/schedstat").c_str(), "r");
        unsigned long long onCpu = 0;
        if (stat != nullptr && std::fscanf(stat, "%llu", &onCpu) == 1) {
            nanoseconds += double(onCpu);
            any = true;
        }
        if (stat != nullptr) {
            std::fclose(stat);
        }
    }
    closedir(directory);
    return any ? nanoseconds / 1e6 : -1.0;
}

// Sleeps until the descriptor is readable or the deadline has passed.
void awaitReadable(int descriptor, Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd watched{descriptor, POLLIN, 0};
    poll(&watched, 1, static_cast<int>(std::clamp<long long>(left, 0, 1000)));
}

// The child's first frame as the probe saw it.
struct FirstFrame {
    double milliseconds;    // from start
    double cpuMilliseconds; // the child's CPU time, read the moment the frame was seen
};

// How one platform tells that a child's window is showing, and how it is closed. The child goes
// on working after its first frame (it paints, on X11), so each watch sleeps until the display
// server or its log has news, and reads the child's CPU time first thing when the frame is there:
// what the child does after the frame is not counted.
class FirstFrameWatch {
public:
    virtual ~FirstFrameWatch() = default;
    // Forgets what earlier runs left, just before the next child starts.
    virtual void reset() = 0;
    // The child's first frame, or nothing before the deadline.
    virtual std::optional<FirstFrame> wait(pid_t child, Clock::time_point start,
                                           Clock::time_point deadline) = 0;
    virtual void close(pid_t child) = 0;
};

class X11MapWatch final : public FirstFrameWatch {
public:
    X11MapWatch() : display_(XOpenDisplay(nullptr)) {
        if (!display_) {
            std::fprintf(stderr, "startup_probe: cannot open the X display\n");
            std::exit(2);
        }
        pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
        XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
        XSync(display_, False);
    }
    ~X11MapWatch() override { XCloseDisplay(display_); }
    X11MapWatch(const X11MapWatch&) = delete;
    X11MapWatch& operator=(const X11MapWatch&) = delete;

    void reset() override { XSync(display_, True); }

    std::optional<FirstFrame> wait(pid_t child, Clock::time_point start,
                                   Clock::time_point deadline) override {
        while (Clock::now() < deadline) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == MapNotify && !event.xmap.override_redirect) {
                    const double cpu = cpuMillisecondsOf(child);
                    const auto mapped = Clock::now();
                    if (ownerOf(event.xmap.window) != child) {
                        std::fprintf(stderr, "startup_probe: a window not of the child mapped\n");
                        std::exit(3);
                    }
                    shown_ = event.xmap.window;
                    return FirstFrame{
                        std::chrono::duration<double, std::milli>(mapped - start).count(), cpu};
                }
            }
            awaitReadable(ConnectionNumber(display_), deadline);
        }
        return std::nullopt;
    }

    void close(pid_t) override {
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = shown_;
        message.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        message.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, shown_, False, NoEventMask, &message);
        XFlush(display_);
    }

private:
    // The process that says it owns the window; Qt sets _NET_WM_PID before the map.
    pid_t ownerOf(Window window) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        pid_t owner = -1;
        if (XGetWindowProperty(display_, window, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format,
                               &items, &after, &data) == Success &&
            data != nullptr && items == 1 && format == 32) {
            owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        }
        if (data != nullptr) {
            XFree(data);
        }
        return owner;
    }

    ::Display* display_;
    Atom pidAtom_;
    Window shown_ = None;
};

// Reads weston's protocol log (WAYLAND_DEBUG=server): every request weston receives is one line
// "[ MMMMMM.UUU] interface@id.request(arguments)", stamped with CLOCK_REALTIME in microseconds
// modulo 2^32, printed as milliseconds.
class WaylandCommitWatch final : public FirstFrameWatch {
public:
    explicit WaylandCommitWatch(const char* logPath)
        : log_(open(logPath, O_RDONLY)), logChanges_(inotify_init1(IN_NONBLOCK)) {
        if (log_ < 0 || logChanges_ < 0 || inotify_add_watch(logChanges_, logPath, IN_MODIFY) < 0) {
            std::fprintf(stderr, "startup_probe: cannot open or watch weston's log %s\n", logPath);
            std::exit(2);
        }
    }
    ~WaylandCommitWatch() override {
        ::close(logChanges_);
        ::close(log_);
    }
    WaylandCommitWatch(const WaylandCommitWatch&) = delete;
    WaylandCommitWatch& operator=(const WaylandCommitWatch&) = delete;

    void reset() override {
        while (const auto line = nextLine()) {
        }
        xdgSurfaces_.clear();
        toplevelSurface_.clear();
        attached_ = false;
        startStamp_ = realtimeStamp();
    }

    std::optional<FirstFrame> wait(pid_t child, Clock::time_point,
                                   Clock::time_point deadline) override {
        static const std::regex xdgSurface(
            R"(xdg_wm_base@\d+\.get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\))");
        static const std::regex toplevel(R"(xdg_surface@(\d+)\.get_toplevel\()");
        static const std::regex attach(R"(wl_surface@(\d+)\.attach\((\S+),)");
        static const std::regex commit(R"(wl_surface@(\d+)\.commit\(\))");
        static const std::regex stamp(R"(^\[\s*(\d+)\.(\d{3})\])");
        std::smatch match;
        while (Clock::now() < deadline) {
            const auto line = nextLine();
            if (!line) {
                awaitReadable(logChanges_, deadline);
                char changes[4096];
                while (read(logChanges_, changes, sizeof changes) > 0) {
                }
                continue;
            }
            // Most requests are of no interest; the regular expressions are slow.
            if (line->find("xdg_surface") == std::string::npos &&
                line->find("wl_surface") == std::string::npos) {
                continue;
            }
            if (std::regex_search(*line, match, xdgSurface)) {
                xdgSurfaces_.emplace_back(match[1].str(), match[2].str());
            } else if (std::regex_search(*line, match, toplevel)) {
                for (const auto& [xdg, surface] : xdgSurfaces_) {
                    if (xdg == match[1].str()) {
                        toplevelSurface_ = surface;
                    }
                }
            } else if (std::regex_search(*line, match, attach) && !toplevelSurface_.empty() &&
                       match[1].str() == toplevelSurface_) {
                attached_ = match[2].str() != "nil";
            } else if (std::regex_search(*line, match, commit) && attached_ &&
                       match[1].str() == toplevelSurface_ &&
                       std::regex_search(*line, match, stamp)) {
                const double cpu = cpuMillisecondsOf(child);
                const auto received = static_cast<std::uint32_t>(
                    std::stoull(match[1].str()) * 1000 + std::stoull(match[2].str()));
                // Unsigned arithmetic takes the wrap of the stamp in its stride.
                return FirstFrame{
                    static_cast<double>(static_cast<std::uint32_t>(received - startStamp_)) /
                        1000.0,
                    cpu};
            }
        }
        return std::nullopt;
    }

    void close(pid_t child) override { kill(child, SIGTERM); }

private:
    static std::uint32_t realtimeStamp() {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000000U +
                                          static_cast<std::uint64_t>(now.tv_nsec) / 1000U);
    }

    std::optional<std::string> nextLine() {
        for (;;) {
            const auto end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            char chunk[4096];
            // At the end of the file for now; weston appends as requests arrive.
            const ssize_t got = read(log_, chunk, sizeof chunk);
            if (got <= 0) {
                return std::nullopt;
            }
            buffer_.append(chunk, static_cast<std::size_t>(got));
        }
    }

    int log_;
    int logChanges_;
    std::string buffer_;
    std::vector<std::pair<std::string, std::string>> xdgSurfaces_;
    std::string toplevelSurface_;
    bool attached_ = false;
    std::uint32_t startStamp_ = 0;
};

Sample runOnce(FirstFrameWatch& watch, const char* program) {
    watch.reset();
    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    const std::optional<FirstFrame> shown =
        watch.wait(child, start, start + std::chrono::seconds(20));
    const double cpu = shown ? shown->cpuMilliseconds : -1.0;
    // Let the first paint happen, as a user would see it, before the window is closed.
    usleep(300'000);
    if (shown) {
        watch.close(child);
    }
    int status = 0;
    rusage usage{};
    for (int waited = 0; waited < 100; ++waited) {
        if (wait4(child, &status, WNOHANG, &usage) == child) {
            break;
        }
        if (waited == 99) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
        }
        usleep(50'000);
    }
    if (!shown) {
        std::fprintf(stderr, "startup_probe: %s showed no window\n", program);
        std::exit(3);
    }
    if (cpu <= 0) {
        std::fprintf(stderr, "startup_probe: no CPU time of %s could be read\n", program);
        std::exit(3);
    }
    return {shown->milliseconds, cpu, usage.ru_maxrss};
}

template <class T> double median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? double(values[middle])
                                  : (double(values[middle - 1]) + double(values[middle])) / 2;
}

// The median of the ratios of the pairs (a tool's run against the bare run right after it, so
// that both met the same load), and how far the median of each third of the pairs (every third
// pair, so that each third spans the whole run) lies from it at most.
struct Ratio {
    double value;
    double spread;
};

template <class T> Ratio ratioOf(const std::vector<T>& tool, const std::vector<T>& bare) {
    std::vector<double> pairs;
    for (std::size_t pair = 0; pair < tool.size(); ++pair) {
        pairs.push_back(double(tool[pair]) / double(bare[pair]));
    }
    Ratio ratio{median(pairs), 0.0};
    for (std::size_t third = 0; third < 3; ++third) {
        std::vector<double> kept;
        for (std::size_t pair = third; pair < pairs.size(); pair += 3) {
            kept.push_back(pairs[pair]);
        }
        if (!kept.empty()) {
            ratio.spread = std::max(ratio.spread, std::abs(median(kept) - ratio.value));
        }
    }
    return ratio;
}

} // namespace

int main(int argc, char* argv[]) {
    const bool wayland = argc == 7 && std::strcmp(argv[1], "wayland") == 0;
    if (!wayland && !(argc == 6 && std::strcmp(argv[1], "x11") == 0)) {
        std::fprintf(stderr, "usage: startup_probe x11 LABEL RUNS TOOL BARE\n"
                             "       startup_probe wayland LABEL RUNS TOOL BARE WESTON_LOG\n");
        return 2;
    }
    const char* label = argv[2];
    const int runs = std::max(3, std::atoi(argv[3]));
    const char* toolProgram = argv[4];
    const char* bareProgram = argv[5];
    std::unique_ptr<FirstFrameWatch> watch;
    if (wayland) {
        watch = std::make_unique<WaylandCommitWatch>(argv[6]);
    } else {
        watch = std::make_unique<X11MapWatch>();
    }
    std::vector<double> toolTimes, bareTimes, toolCpu, bareCpu;
    std::vector<long> toolPeaks, barePeaks;
    // Uncounted pairs first: the file cache, the font cache's pages and the X server's or the
    // compositor's own first-client work are warm for both before anything counts.
    constexpr int kWarmUpPairs = 3;
    for (int pair = 0; pair < kWarmUpPairs; ++pair) {
        runOnce(*watch, toolProgram);
        runOnce(*watch, bareProgram);
    }
    for (int run = 0; run < runs; ++run) {
        const Sample tool = runOnce(*watch, toolProgram);
        const Sample bare = runOnce(*watch, bareProgram);
        std::printf("%s run %2d  tool %6.1f ms (CPU %5.1f) %6ld KiB   bare %6.1f ms (CPU %5.1f) "
                    "%6ld KiB\n",
                    label, run + 1, tool.milliseconds, tool.cpuMilliseconds, tool.peakKibibytes,
                    bare.milliseconds, bare.cpuMilliseconds, bare.peakKibibytes);
        toolCpu.push_back(tool.cpuMilliseconds);
        bareCpu.push_back(bare.cpuMilliseconds);
        toolTimes.push_back(tool.milliseconds);
        bareTimes.push_back(bare.milliseconds);
        toolPeaks.push_back(tool.peakKibibytes);
        barePeaks.push_back(bare.peakKibibytes);
    }
    std::printf("%s median  tool %6.1f ms (CPU %5.1f) %6.0f KiB   bare %6.1f ms (CPU %5.1f) "
                "%6.0f KiB\n",
                label, median(toolTimes), median(toolCpu), median(toolPeaks), median(bareTimes),
                median(bareCpu), median(barePeaks));
    // The goal's time is the CPU time to the first frame: the machine is shared, and wall time
    // also counts whatever else held the cores meanwhile. Wall time is printed beside it.
    const Ratio time = ratioOf(toolCpu, bareCpu);
    const Ratio wall = ratioOf(toolTimes, bareTimes);
    const Ratio memory = ratioOf(toolPeaks, barePeaks);
    std::printf("ratio startup %s %.2f ±%.2f (wall time %.2f ±%.2f)\n", label, time.value,
                time.spread, wall.value, wall.spread);
    std::printf("ratio startup-peak-memory %s %.2f ±%.2f\n", label, memory.value, memory.spread);
    return 0;
}
