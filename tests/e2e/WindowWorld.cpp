/*
 * Runs a private X server and the game as child processes and drives the game from outside. Input
 * goes out as xdotool commands run through the shell, or as an X client message for closing, and
 * the results come back through a JSON probe file that is polled. The display must exist before a
 * game is started on it and must outlive that game. Each object owns its child's process id, where
 * -1 means there is nothing to signal or reap. Window coordinates come from probe rectangles, so a
 * tap is as current as the probe it was taken from.
 */
#include "WindowWorld.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace Testing {

namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// The pause between two looks at the probe, the window search or the child's state; it bounds how
// late a change is noticed.
constexpr auto POLL = 50ms;

/// The program's path in PATH, or empty.
std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    // Folders are tried in PATH order and the first executable match wins, as a shell would do.
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

// The pointers refer to the strings in the vector passed in, so that vector must stay alive and
// unchanged until execv has run. The closing null marks the end of the list for execv.
std::vector<char*> Argv(std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return argv;
}

/// The first line of a command's output.
std::string FirstLine(const std::string& command)
{
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    // At most 255 characters are taken, and a longer line is cut.
    std::array<char, 256> buffer{};
    std::string line;
    if (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        line = buffer.data();
    ::pclose(pipe);
    // The line end is removed because the result is pasted into the middle of further shell
    // commands.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// A file that cannot be opened gives an empty string, so a report can still be built before the
// game has written anything.
std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Each way of failing sets the reason and leaves the number empty, which is what callers test. The
// number is read back from the server instead of being chosen here, so parallel runs do not
// compete for one.
VirtualDisplay::VirtualDisplay()
{
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        m_Reason = "Xvfb is not installed (./scripts/deps installs it)";
        return;
    }
    if (FindProgram("xdotool").empty()) {
        m_Reason = "xdotool is not installed (./scripts/deps installs it)";
        return;
    }
    int numberPipe[2];
    if (::pipe(numberPipe) != 0) {
        m_Reason = "no pipe for Xvfb's display number";
        return;
    }
    m_Pid = ::fork();
    if (m_Pid == 0) {
        ::close(numberPipe[0]);
        // The server's own messages are discarded; the display number travels through the pipe and
        // is not affected.
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(quiet, STDERR_FILENO);
        // Xvfb picks a free display itself and writes its number to the pipe.
        std::vector<std::string> arguments{xvfb, "-displayfd", std::to_string(numberPipe[1]), "-screen", "0", "1024x1440x24", "-nolisten", "tcp"};
        ::execv(xvfb.c_str(), Argv(arguments).data());
        ::_exit(127);
    }
    ::close(numberPipe[1]);
    std::string number;
    // Polling in steps of 100 ms keeps the deadline in force, where a plain read would block for
    // as long as the server stays silent.
    pollfd wait{numberPipe[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
        if (::poll(&wait, 1, 100) <= 0)
            continue;
        char chunk[16];
        const ssize_t read = ::read(numberPipe[0], chunk, sizeof chunk);
        // The parent has closed its copy of the write end, so a server that dies closes the pipe
        // and the read returns 0. The loop then ends at once instead of using up the 10 seconds.
        if (read <= 0)
            break;
        // The number may arrive in several chunks, so reading goes on until the newline that ends
        // it.
        number.append(chunk, static_cast<size_t>(read));
    }
    ::close(numberPipe[0]);
    try {
        // Parsing stops at the newline, so "99\n" gives 99; empty text throws and becomes the
        // reason below.
        m_Number = std::stoi(number);
    } catch (const std::exception&) {
        m_Reason = "Xvfb did not start here (no display number within 10 s)";
    }
}

VirtualDisplay::~VirtualDisplay()
{
    // The check matters because kill with -1 would signal every process the user may signal.
    // Waiting afterwards reaps the child, so no zombie remains.
    if (m_Pid > 0) {
        ::kill(m_Pid, SIGTERM);
        ::waitpid(m_Pid, nullptr, 0);
    }
}

WindowGame::WindowGame(const VirtualDisplay& display, const std::filesystem::path& dataFolder, const std::vector<std::string>& arguments)
    : m_Display(display.Name()), m_ProbeFile(dataFolder / "probe.json"), m_OutputFile(dataFolder / "output.log")
{
    std::filesystem::create_directories(dataFolder);
    // A probe left by an earlier game in the same folder would otherwise satisfy the first wait
    // before this game has drawn anything.
    std::filesystem::remove(m_ProbeFile);
    m_Pid = ::fork();
    if (m_Pid == 0) {
        ::setenv("DISPLAY", m_Display.c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("SDL_VIDEODRIVER");
        ::unsetenv("WAYLAND_DISPLAY");
        // Appending keeps the output of earlier games in the same folder, so a report after a
        // restart can show both runs.
        const int output = ::open(m_OutputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        // The extra arguments follow the fixed ones. If the program cannot be executed, the child
        // ends with 127, which WaitForExit returns as its status.
        std::vector<std::string> all{std::string(PIECEWISE_RUNTIME_DIR) + "/piecewise", "--data-dir", dataFolder.string(), "--probe",
                                     m_ProbeFile.string(), "--renderer", "software"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ::execv(all.front().c_str(), Argv(all).data());
        ::_exit(127);
    }
}

WindowGame::~WindowGame()
{
    if (m_Pid > 0)
        Kill();
}

json WindowGame::Probe() const
{
    std::ifstream file(m_ProbeFile);
    if (!file)
        return nullptr;
    // Parsing without exceptions turns a file caught half written into null, and the polling
    // callers simply try again.
    json probe = json::parse(file, nullptr, false);
    return probe.is_discarded() ? json(nullptr) : probe;
}

// The condition is never called with null, and the probe returned is the very one that met it. It
// is checked before the advert is handled, so a caller can also wait for the advert itself. The do
// loop gives at least one look even with a deadline of zero.
json WindowGame::WaitFor(const std::function<bool(const json&)>& condition, std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    do {
        const json probe = Probe();
        if (!probe.is_null() && condition(probe))
            return probe;
        // An advert may come between any two moves; a player closes it once its close button is there.
        if (!probe.is_null() && probe["screen"] == "Advert" && TapNamed(probe, "Close"))
            std::this_thread::sleep_for(500ms);
        std::this_thread::sleep_for(POLL);
    } while (std::chrono::steady_clock::now() < end);
    return nullptr;
}

json WindowGame::WaitForScreen(const std::string& screen, std::chrono::seconds deadline)
{
    // Both keys are read from a const probe, so each probe the game writes must contain them.
    return WaitFor([&](const json& probe) { return probe["screen"] == screen && probe["busy"] == false; }, deadline);
}

// The search is repeated for up to 10 seconds, as the process may be running before its window
// exists. Once found, the id is kept for the object's life; if the search fails the string stays
// empty and the next call searches again.
const std::string& WindowGame::Window()
{
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (m_Window.empty() && std::chrono::steady_clock::now() < end) {
        m_Window = FirstLine("DISPLAY=" + m_Display + " xdotool search --name '^Piecewise$' 2>/dev/null");
        if (m_Window.empty())
            std::this_thread::sleep_for(POLL);
    }
    return m_Window;
}

void WindowGame::Xdotool(const std::string& commands) const
{
    const std::string line = "DISPLAY=" + m_Display + " xdotool " + commands + " >/dev/null 2>&1";
    // The call blocks until xdotool has finished, sleeps included. Its status is dropped because
    // success is judged by what the probe shows next.
    [[maybe_unused]] const int status = std::system(line.c_str());
}

void WindowGame::Tap(const json& rect)
{
    // A rectangle [100, 200, 50, 30] is tapped at (125, 215), relative to the window.
    const int x = rect[0].get<int>() + rect[2].get<int>() / 2;
    const int y = rect[1].get<int>() + rect[3].get<int>() / 2;
    const std::string at = "mousemove --window " + Window() + " " + std::to_string(x) + " " + std::to_string(y);
    // The button is held for 80 ms so that press and release do not fall together.
    Xdotool(at + " sleep 0.05 mousedown 1 sleep 0.08 mouseup 1");
}

bool WindowGame::TapNamed(const json& probe, const std::string& name)
{
    // The position comes from the probe given, not from a new one, so an old probe taps where the
    // item was.
    const json rect = TapRect(probe, name);
    if (rect.is_null())
        return false;
    Tap(rect);
    return true;
}

namespace {

/// xdotool commands that move the pointer from one point to another in small steps a frame or two apart.
std::string MovesBetween(const std::string& window, int fromX, int fromY, int toX, int toY, int steps)
{
    // Multiplying before dividing keeps the rounding from adding up: 0 to 100 in 3 steps gives 33,
    // 66 and 100, so the last move lands exactly on the target. The start point is not emitted;
    // the caller has already put the pointer there.
    std::string commands;
    for (int step = 1; step <= steps; ++step)
        commands += " mousemove --window " + window + " " + std::to_string(fromX + (toX - fromX) * step / steps) + " "
                  + std::to_string(fromY + (toY - fromY) * step / steps) + " sleep 0.03";
    return commands;
}

} // namespace

// The whole gesture is one xdotool run, so no process start falls between the moves. With 12 steps
// the moves take about 0.36 s, after a hold of 0.15 s and before a last pause of 0.1 s.
void WindowGame::Drag(int fromX, int fromY, int toX, int toY, int steps)
{
    const std::string window = Window();
    Xdotool("mousemove --window " + window + " " + std::to_string(fromX) + " " + std::to_string(fromY) + " sleep 0.05 mousedown 1 sleep 0.15"
            + MovesBetween(window, fromX, fromY, toX, toY, steps) + " sleep 0.1 mouseup 1");
}

void WindowGame::LiftAndDrag(int fromX, int fromY, int liftY, int toX, int toY)
{
    const std::string window = Window();
    // The second leg starts where the first one ended, and the button stays down across both.
    Xdotool("mousemove --window " + window + " " + std::to_string(fromX) + " " + std::to_string(fromY) + " sleep 0.05 mousedown 1 sleep 0.15"
            + MovesBetween(window, fromX, fromY, fromX, liftY, 4) + MovesBetween(window, fromX, liftY, toX, toY, 10)
            + " sleep 0.1 mouseup 1");
}

void WindowGame::PressKey(const std::string& key)
{
    // Keys go to the window that has the focus; no window manager gives it here.
    Xdotool("windowfocus --sync " + Window() + " sleep 0.1 key " + key);
}

bool WindowGame::CloseWindow()
{
    Display* display = XOpenDisplay(m_Display.c_str());
    if (!display)
        return false;
    // The leading :: selects Xlib's Window type, which the member function of the same name hides
    // here.
    const ::Window window = std::stoul(Window());
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes the receiver read the data as longs, the first being the protocol atom and
    // the second a time stamp.
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &close);
    XFlush(display);
    XCloseDisplay(display);
    // True says that the message was sent, not that the game has closed; WaitForExit shows that.
    return sent != 0;
}

void WindowGame::Kill()
{
    // Does nothing once the child has been reaped, so an explicit Kill followed by the destructor
    // is fine.
    if (m_Pid <= 0)
        return;
    ::kill(m_Pid, SIGKILL);
    ::waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
}

std::optional<int> WindowGame::WaitForExit(std::chrono::seconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (m_Pid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(m_Pid, &status, WNOHANG);
        if (done == m_Pid) {
            // Forgetting the id after reaping stops the destructor from signalling a process that
            // may since have been given the same number.
            m_Pid = -1;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        // At the deadline the id is kept, so the game can still be killed later by Kill or the
        // destructor.
        if (std::chrono::steady_clock::now() >= end)
            return std::nullopt;
        std::this_thread::sleep_for(POLL);
    }
    return std::nullopt;
}

std::string WindowGame::Output() const
{
    return ReadFile(m_OutputFile);
}

std::string WindowGame::Report() const
{
    const std::string output = Output();
    // Output of 5000 bytes is shown from byte 2000 on, while anything up to 3000 is shown whole.
    const size_t tail = output.size() > 3000 ? output.size() - 3000 : 0;
    return "last probe: " + Probe().dump() + "\nend of the game's output:\n" + output.substr(tail);
}

json TapRect(const json& probe, const std::string& name)
{
    // Null probes are accepted and give null, and the first item of that name wins.
    if (probe.is_object() && probe.contains("taps"))
        for (const json& tap : probe["taps"])
            if (tap["name"] == name)
                return tap["rect"];
    return nullptr;
}

} // namespace Testing
