/*
 * Points file descriptor 2 at an unlinked temporary file and back again, which also catches output
 * that bypasses the stderr stream. A saved descriptor of -1 means no capture is running; Finish
 * checks it first, so calling it again, or after a failed start, does nothing.
 */
#include "platform/backend/StderrCapture.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace {
/// A driver's complaint is a few lines; more is cut off.
constexpr size_t MAX_CAPTURED_BYTES = 4096;
} // namespace

StderrCapture::StderrCapture()
{
    // Text buffered before the capture still goes to the console.
    std::fflush(stderr);
    FILE* file = std::tmpfile();
    if (!file)
        return;
    // The descriptor outlives the FILE: tmpfile's file is already unlinked.
    m_CaptureDescriptor = dup(fileno(file));
    std::fclose(file);
    m_SavedDescriptor = dup(STDERR_FILENO);
    if (m_CaptureDescriptor < 0 || m_SavedDescriptor < 0 || dup2(m_CaptureDescriptor, STDERR_FILENO) < 0) {
        if (m_CaptureDescriptor >= 0)
            close(m_CaptureDescriptor);
        if (m_SavedDescriptor >= 0)
            close(m_SavedDescriptor);
        m_CaptureDescriptor = -1;
        m_SavedDescriptor = -1;
    }
}

StderrCapture::~StderrCapture()
{
    Finish();
}

std::string StderrCapture::Finish()
{
    if (m_SavedDescriptor < 0)
        return {};
    // Buffered text belongs to the capture, so it is flushed while descriptor 2 still leads to the
    // file.
    std::fflush(stderr);
    dup2(m_SavedDescriptor, STDERR_FILENO);
    close(m_SavedDescriptor);
    m_SavedDescriptor = -1;

    std::string text;
    // Duplicated descriptors share one file offset, which the writing left at the end.
    if (lseek(m_CaptureDescriptor, 0, SEEK_SET) == 0) {
        char buffer[MAX_CAPTURED_BYTES];
        const ssize_t read = ::read(m_CaptureDescriptor, buffer, sizeof buffer);
        if (read > 0)
            text.assign(buffer, static_cast<size_t>(read));
    }
    close(m_CaptureDescriptor);
    m_CaptureDescriptor = -1;
    return text;
}

} // namespace Engine
