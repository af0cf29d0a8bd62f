#pragma once
/// Keeps what the process writes to its standard error off the console for
/// a while: libraries that print their own errors there (sound drivers,
/// display libraries) are heard by the log instead of the player. While a
/// capture lives, everything written to file descriptor 2 goes to a private
/// temporary file; Finish (or the end of the capture) puts the console back.

#include <string>

namespace Engine {

class StderrCapture {
public:
    /// Starts capturing; if the redirection cannot be made, nothing is captured.
    StderrCapture();
    /// Puts the console back if Finish was not called.
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Puts the console back and returns what was written meanwhile (at most
    /// a few kilobytes); empty after the first call.
    std::string Finish();

private:
    int m_SavedDescriptor = -1;
    int m_CaptureDescriptor = -1;
};

} // namespace Engine
