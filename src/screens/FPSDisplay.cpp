/*
 * Turns unscaled frame times into a smoothed rate on a label.
 */
#include "screens/FPSDisplay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/engine/Runtime.h"
#include "platform/ui/Label.h"

void FPSDisplay::Update()
{
    // From 0.02, a 0.03 s frame gives 0.021, shown as 48.
    m_DeltaTime += (GetRuntime().GetTime().UnscaledDeltaTime() - m_DeltaTime) * SMOOTHING;
    Engine::Label* label = m_FPSText.Get();
    if (!label || m_DeltaTime <= 0)
        return;
    // A float's shortest text: 60, not 60.0.
    label->SetText(fmt::format("{}", std::ceil(1.0f / m_DeltaTime)));
}
