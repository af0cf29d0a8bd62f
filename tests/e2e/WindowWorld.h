#pragma once
/// What the end-to-end tests need to play the real program in a real window:
/// a private Xvfb display, the game started on it as a separate process with
/// its test probe on, the probe read back as JSON, and real X pointer and key
/// events from xdotool, sent to the game's window as a person's mouse would.
/// Times are real: every wait polls with a deadline.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Testing {

/// A private X server (Xvfb) on a display number it picks itself; stopped with the object.
class VirtualDisplay {
public:
    /// Starts Xvfb; when it cannot run here, Reason() says why and Number() is empty.
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    /// The display number (":N" is its name), or none when Xvfb did not start.
    std::optional<int> Number() const { return m_Number; }
    /// ":N".
    std::string Name() const { return ":" + std::to_string(m_Number.value_or(-1)); }
    /// Why the display could not be started.
    const std::string& Reason() const { return m_Reason; }

private:
    pid_t m_Pid = -1;
    std::optional<int> m_Number;
    std::string m_Reason;
};

/// The game running in a window on a display, its output kept in a file.
class WindowGame {
public:
    /// Starts build/…/bin/piecewise with the data folder, the probe file and the extra arguments.
    WindowGame(const VirtualDisplay& display, const std::filesystem::path& dataFolder, const std::vector<std::string>& arguments = {});
    /// Kills the game if it still runs.
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    /// The last probe written, or null JSON before the first.
    nlohmann::json Probe() const;
    /// Polls the probe until `condition` holds for it; returns it then, or null
    /// JSON at the deadline. An advert that comes up meanwhile is closed once
    /// its close button shows, as a player does.
    nlohmann::json WaitFor(const std::function<bool(const nlohmann::json&)>& condition, std::chrono::seconds deadline = std::chrono::seconds(30));
    /// Waits for the screen of that name, taking input (no fade under way).
    nlohmann::json WaitForScreen(const std::string& screen, std::chrono::seconds deadline = std::chrono::seconds(30));

    /// The game's X window id (searched once, by the window's title).
    const std::string& Window();
    /// Taps the middle of a probe rectangle [x, y, width, height] with the X pointer.
    void Tap(const nlohmann::json& rect);
    /// Taps the tappable of that name in the probe; false when it is not there.
    bool TapNamed(const nlohmann::json& probe, const std::string& name);
    /// Presses the button at `from`, moves to `to` in small steps a frame or two apart, and lets go.
    void Drag(int fromX, int fromY, int toX, int toY, int steps = 12);
    /// Drags as a hand lifts a piece out of the item list: straight up from
    /// `from` to the height `liftY`, then on to `to`.
    void LiftAndDrag(int fromX, int fromY, int liftY, int toX, int toY);
    /// Presses and releases a key (an X key name: "Escape") with the window focused.
    void PressKey(const std::string& key);
    /// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
    bool CloseWindow();
    /// Kills the game with SIGKILL, as a phone kills an app in the background.
    void Kill();
    /// Waits for the game to end by itself; its exit status, or none at the deadline (or when killed by a signal).
    std::optional<int> WaitForExit(std::chrono::seconds deadline = std::chrono::seconds(15));

    /// What the game printed, for failure messages.
    std::string Output() const;
    /// The last probe and the end of the output, for failure messages.
    std::string Report() const;

private:
    void Xdotool(const std::string& commands) const;

    std::string m_Display;
    std::filesystem::path m_ProbeFile;
    std::filesystem::path m_OutputFile;
    pid_t m_Pid = -1;
    std::string m_Window;
};

/// The rectangle of the tappable of that name in a probe, or null JSON.
nlohmann::json TapRect(const nlohmann::json& probe, const std::string& name);

} // namespace Testing
