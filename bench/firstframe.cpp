// firstframe: the time from starting a program until the X server has seen painting on its
// first N top-level windows, taken from outside the program. Run by hand, on an X display where
// nothing else opens windows meanwhile:
//     build/bench/firstframe [--windows N] [--timeout SECONDS] -- COMMAND [ARGUMENT...]
// It prints "firstframe <ms> <ms of each window, in the order they painted>", counted from just
// before the program is started, and ends the program (SIGTERM) unless it has ended by itself.
//
// It watches the server, not the program: every window created on the root after the start
// gets a Damage object at once, and a window counts once the server reports drawing on it and
// its _NET_WM_PID names the started process. A window can be drawn on only after it was mapped and
// its Expose reached the program, so the Damage object, asked for as soon as the window's
// creation is reported, is in place before the first frame. It waits on the X connection and
// on the program's end only; past the timeout (default 30 s) it fails, saying what it saw.

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

double nowMs()
{
    timespec t {};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

[[noreturn]] void die(const std::string &why)
{
    std::fprintf(stderr, "firstframe: %s\n", why.c_str());
    std::exit(2);
}

struct Watched
{
    pid_t owner = 0; // from _NET_WM_PID, once written
    bool painted = false;
    bool destroyed = false;
};

struct FreeReply
{
    void operator()(void *p) const { std::free(p); }
};

template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        x, xcb_intern_atom(x, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    if (!reply)
        die(std::string("the server gave no atom ") + name);
    return reply->atom;
}

// The process that says it owns `window`, or 0.
pid_t windowPid(xcb_connection_t *x, xcb_window_t window, xcb_atom_t netWmPid)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        x, xcb_get_property(x, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return 0;
    return pid_t(*static_cast<std::uint32_t *>(xcb_get_property_value(reply.get())));
}

std::string ending(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(WEXITSTATUS(status));
}

void usage()
{
    std::fprintf(
        stderr, "usage: firstframe [--windows N] [--timeout SECONDS] -- COMMAND [ARGUMENT...]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char **argv)
{
    int wanted = 2;
    double timeoutS = 30;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--windows" && i + 1 < argc)
            wanted = std::atoi(argv[++i]);
        else if (arg == "--timeout" && i + 1 < argc)
            timeoutS = std::atof(argv[++i]);
        else
            usage();
    }
    if (i >= argc || wanted < 1 || timeoutS <= 0)
        usage();
    char **command = argv + i;

    int screenNumber = 0;
    xcb_connection_t *x = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(x))
        die("cannot connect to the X display (DISPLAY is unset or the server is gone)");
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x));
    for (int s = 0; s < screenNumber && screens.rem; ++s)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present)
        die("the X server has no DAMAGE extension");
    Reply<xcb_damage_query_version_reply_t> version(xcb_damage_query_version_reply(x,
        xcb_damage_query_version(x, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION), nullptr));
    if (!version)
        die("the DAMAGE extension did not answer");
    const xcb_atom_t netWmPid = atom(x, "_NET_WM_PID");

    // Creations and destructions of top-level windows, from before the program starts.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (std::unique_ptr<xcb_generic_error_t, FreeReply> error {xcb_request_check(
            x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))})
        die("cannot watch the root window");

    const double started = nowMs();
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, command[0], nullptr, nullptr, command, environ))
        die(std::string("cannot start ") + command[0] + ": " + std::strerror(error));
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        die(std::string("cannot watch the program's end: ") + std::strerror(errno));

    std::map<xcb_window_t, Watched> windows;
    std::vector<double> painted;
    bool ended = false;
    int status = 0;
    const double deadline = started + timeoutS * 1e3;
    const auto livingWindows = [&] {
        int n = 0;
        for (const auto &[id, w] : windows)
            n += !w.destroyed;
        return n;
    };

    while (int(painted.size()) < wanted) {
        while (std::unique_ptr<xcb_generic_event_t, FreeReply> event {xcb_poll_for_event(x)}) {
            const std::uint8_t type = event->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event.get());
                if (created->parent != root)
                    continue;
                // Errors for a window already gone come back as events, and are let go.
                xcb_damage_create(
                    x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                // The owner is read while the window lives: a program that ends right after
                // its first frame takes its windows with it before their damage is read here.
                const std::uint32_t properties = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(x, created->window, XCB_CW_EVENT_MASK, &properties);
                windows[created->window].owner = windowPid(x, created->window, netWmPid);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto *changed = reinterpret_cast<xcb_property_notify_event_t *>(event.get());
                auto w = windows.find(changed->window);
                if (changed->atom == netWmPid && w != windows.end() && !w->second.owner)
                    w->second.owner = windowPid(x, changed->window, netWmPid);
            } else if (type == XCB_DESTROY_NOTIFY) {
                const auto *gone = reinterpret_cast<xcb_destroy_notify_event_t *>(event.get());
                if (auto w = windows.find(gone->window); w != windows.end())
                    w->second.destroyed = true;
            } else if (type == damage->first_event + XCB_DAMAGE_NOTIFY) {
                const double at = nowMs();
                const auto *drawn = reinterpret_cast<xcb_damage_notify_event_t *>(event.get());
                auto w = windows.find(drawn->drawable);
                if (w == windows.end() || w->second.painted)
                    continue;
                if (!w->second.owner)
                    w->second.owner = windowPid(x, drawn->drawable, netWmPid);
                w->second.painted = true;
                if (w->second.owner == pid)
                    painted.push_back(at - started);
            }
        }
        if (int(painted.size()) >= wanted)
            break;
        if (xcb_connection_has_error(x))
            die("the X connection broke");
        // Once the program has ended, the server has read all it sent by the time it has
        // destroyed the program's windows: nothing more will be painted.
        if (ended && livingWindows() == 0) {
            die("the program ended (" + ending(status) + ") after painting "
                + std::to_string(painted.size()) + " of " + std::to_string(wanted) + " windows");
        }
        const double left = deadline - nowMs();
        if (left <= 0) {
            kill(pid, SIGTERM);
            die("timed out after " + std::to_string(int(timeoutS))
                + " s: " + std::to_string(painted.size()) + " of " + std::to_string(wanted)
                + " windows painted, " + std::to_string(windows.size()) + " created");
        }
        pollfd fds[2] = {
            {xcb_get_file_descriptor(x), POLLIN, 0},
            {        ended ? -1 : pidfd, POLLIN, 0}
        };
        if (poll(fds, 2, int(left) + 1) < 0 && errno != EINTR)
            die(std::string("poll: ") + std::strerror(errno));
        if (!ended && (fds[1].revents & POLLIN)) {
            waitpid(pid, &status, 0);
            ended = true;
        }
    }

    if (!ended) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    std::printf("firstframe %.2f", painted.back());
    for (double ms : painted)
        std::printf(" %.2f", ms);
    std::printf("\n");
    xcb_disconnect(x);
    return 0;
}
