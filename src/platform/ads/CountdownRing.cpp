/*
 * Draws the countdown ring pixel by pixel into a texture and hands it to the image on the same
 * object. SetRemaining turns the share left into a whole step and calls Redraw only when that step
 * changes. Redraw colours each pixel from the angle and coverage tables, which MeasurePixels fills
 * on the first real drawing.
 */
#include "platform/ads/CountdownRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"

namespace Ads {

namespace {

std::uint32_t Pack(Engine::Color color, float coverage)
{
    auto channel = [](float value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    // Red goes in the top byte and alpha in the lowest. Coverage scales alpha alone, so edges fade
    // without darkening.
    return channel(color.r) << 24 | channel(color.g) << 16 | channel(color.b) << 8 | channel(color.a * coverage);
}

} // namespace

void CountdownRing::MeasurePixels()
{
    const int size = TEXTURE_SIZE;
    const float centre = size / 2.0f;
    const float outer = centre - 1;
    // With the default thickness of 0.12, outer is 127 and inner is 127 * 0.88 = 111.76 pixels.
    const float inner = outer * (1 - m_Thickness);
    m_Angles.resize(static_cast<size_t>(size * size));
    m_Coverage.resize(m_Angles.size());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Rows run from the top; the angle runs clockwise from twelve o'clock.
            const float dx = x + 0.5f - centre;
            const float dy = centre - (y + 0.5f);
            const float distance = std::sqrt(dx * dx + dy * dy);
            const size_t index = static_cast<size_t>(y * size + x);
            // Distance to the nearer edge plus a half: a pixel centred exactly on an edge gets
            // 0.5, which smooths the outline.
            m_Coverage[index] = std::clamp(std::min(outer - distance, distance - inner) + 0.5f, 0.0f, 1.0f);
            // Passing dx first makes zero point up and angles grow clockwise. The left half comes
            // out negative, so nine o'clock, -0.25, becomes 0.75.
            float turn = std::atan2(dx, dy) / (2 * std::numbers::pi_v<float>);
            m_Angles[index] = turn < 0 ? turn + 1 : turn;
        }
}

void CountdownRing::SetRemaining(float remaining)
{
    m_Remaining = std::clamp(remaining, 0.0f, 1.0f);
    // Rounding up keeps a sliver visible until the time is really out: 0.001 * 120 = 0.12 gives
    // step 1.
    const int step = static_cast<int>(std::ceil(m_Remaining * STEPS));
    if (step != m_DrawnStep)
        Redraw(step);
}

void CountdownRing::Redraw(int step)
{
    // Recorded before the checks below, so a step that finds no image or device is not tried again
    // until the step changes.
    m_DrawnStep = step;
    Engine::Image* image = GetObject().GetComponent<Engine::Image>();
    Engine::RenderDevice* device = GetRuntime().GetRenderDevice();
    if (!image || !device)
        return;
    // The tables are filled once; changing m_Thickness afterwards has no effect on them.
    if (m_Angles.empty())
        MeasurePixels();
    // The arc covers the first `shown` of the turn, counted clockwise from the top,
    // so it shrinks back towards twelve o'clock as the time runs out.
    const float shown = static_cast<float>(step) / STEPS;
    std::vector<std::uint32_t> pixels(m_Angles.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        const float coverage = m_Coverage[i];
        if (coverage <= 0)
            continue;
        pixels[i] = Pack(m_Angles[i] < shown ? m_ArcColor : m_TrackColor, coverage);
    }
    std::shared_ptr<Engine::Texture> texture = device->CreateTexture(TEXTURE_SIZE, TEXTURE_SIZE, pixels, "countdown ring");
    if (!texture)
        return;
    image->SetSprite(Engine::Sprite::WholeTexture(std::move(texture), "countdown ring"));
    image->SetColor({1, 1, 1, 1});
}

} // namespace Ads
