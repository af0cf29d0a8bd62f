/*
 * Feeds a frame pacer the start times of successive frames and checks when it says the next one is
 * due. A start slightly after the due time keeps the schedule, so the next due time is the last
 * one plus a period; a start far behind, or a new rate, counts a period from the start itself.
 */
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/FramePacer.h"

namespace {

using namespace Engine;
using std::chrono::microseconds;

TEST(FramePacerTest, FramesAreDueOnePeriodApartFromWhenTheLastWasDue)
{
    struct Frame {
        /// When the frame starts, from the first frame's start.
        microseconds start;
        // Frames per second. In the last case 60 follows 30, so the next is due at 33400 + 16667 =
        // 50067, not at 33333 + 16667 = 50000.
        int rate;
        /// When the next one is due, from the same origin.
        microseconds due;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // 60 frames per second: 16667 µs apart (rounded to the steady clock's nanoseconds).
    const Case cases[] = {
        {"waking a little late keeps the schedule", {{microseconds(0), 60, microseconds(16667)},
                                                     {microseconds(16767), 60, microseconds(33333)},
                                                     {microseconds(33400), 60, microseconds(50000)}}},
        {"a frame that ends late is made up by the next wait", {{microseconds(0), 60, microseconds(16667)},
                                                                {microseconds(22000), 60, microseconds(33333)}}},
        {"a frame more than half a period late moves the schedule", {{microseconds(0), 60, microseconds(16667)},
                                                                     {microseconds(40000), 60, microseconds(56667)},
                                                                     {microseconds(56700), 60, microseconds(73333)}}},
        {"a new rate starts a new schedule", {{microseconds(0), 30, microseconds(33333)},
                                              {microseconds(33400), 60, microseconds(50067)},
                                              {microseconds(50100), 60, microseconds(66733)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pacer remembers the last due time and rate, so each case needs its own and must pass
        // its frames in order.
        FramePacer pacer;
        const FramePacer::TimePoint origin{std::chrono::seconds(1000)};
        for (const Frame& frame : c.frames) {
            const auto due = pacer.NextFrame(origin + frame.start, frame.rate);
            const double dueMicroseconds = std::chrono::duration<double, std::micro>(due - origin).count();
            // The table is in whole microseconds, hence the tolerance of one.
            EXPECT_NEAR(dueMicroseconds, static_cast<double>(frame.due.count()), 1.0) << "frame starting at " << frame.start.count() << " µs";
        }
    }
}

} // namespace
