/*
 * Turns each feedback into one log line, worded by FeedbackName.
 */
#include "platform/haptics/DesktopHaptics.h"

#include "platform/engine/Log.h"

namespace Haptics {

void DesktopHaptics::Play(Feedback feedback)
{
    Engine::Log::InfoFormat("haptic feedback: {}", FeedbackName(feedback));
}

} // namespace Haptics
