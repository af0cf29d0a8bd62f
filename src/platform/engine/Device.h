#pragma once
/// Facts about the device and the application's settings that the game reads
/// and writes: screen, dpi, safe area, memory, platform, frame rate, volume.

#include <string>

#include "platform/engine/Math.h"

namespace Engine {

/// What the device is; the backend fills it in and updates it on resize.
struct DeviceInfo {
    int screenWidth = 720;
    int screenHeight = 1280;
    float dpi = 320;
    Rect safeArea{0, 0, 720, 1280};
    int systemMemoryMegabytes = 4096;
    std::string platform = "Linux";
};

/// Settings the game asks of the application; the backend honours them.
struct ApplicationSettings {
    /// Frames per second to aim for; -1 lets the backend choose.
    int targetFrameRate = -1;
    /// Master volume of all sound output, 0 to 1.
    float masterVolume = 1;
    int qualityLevel = 0;
    /// The resolution last asked for with SetResolution; 0 means the screen's.
    int requestedWidth = 0;
    int requestedHeight = 0;
    bool quitRequested = false;
};

} // namespace Engine
