/*
 * Turns each presented moment into a line of text; when the file could not be opened, the
 * constructor logs it once and Add does nothing.
 */
#include "platform/backend/PresentTimesLog.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace Engine {

PresentTimesLog::PresentTimesLog(const std::filesystem::path& file) : m_Out(file, std::ios::trunc)
{
    if (!m_Out.is_open())
        Log::ErrorFormat("cannot write the present times to {}", file.string());
}

void PresentTimesLog::Add(std::chrono::steady_clock::time_point presented)
{
    if (!m_Out.is_open())
        return;
    const double seconds = std::chrono::duration<double>(presented.time_since_epoch()).count();
    // Six decimals keep microseconds.
    m_Out << fmt::format("{:.6f}\n", seconds);
}

} // namespace Engine
