#pragma once
/// When the next frame of a real-time run is due: frames one period apart at
/// the target rate, each period counted from when the last frame was due
/// rather than from when it ended, so that the time a frame takes does not
/// shift the next one. A frame that starts late moves the schedule to its
/// own start instead of making the frames after it hurry to catch up. Holds
/// no clock of its own: the caller says when a frame started.

#include <chrono>

namespace Engine {

class FramePacer {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// The moment the frame after the one that started at frameStart is due,
    /// at framesPerSecond (at least 1). A new rate starts a new schedule.
    TimePoint NextFrame(TimePoint frameStart, int framesPerSecond);

private:
    TimePoint m_Due;
    int m_Rate = 0;
};

} // namespace Engine
