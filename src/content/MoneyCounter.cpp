#include "content/MoneyCounter.h"

#include "gameplay/DisplayScore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Label.h"

namespace Content {

namespace {
constexpr Engine::Vec2 COIN_SIZE{56, 56};
/// The coin sits 8 units in from the pill's left edge, on the pill (above its shadow).
constexpr float COIN_INSET = 8;
constexpr float SHADOW = 6;
constexpr int NUMBER_SIZE = 32;
} // namespace

DisplayScore& AddMoneyCounter(Engine::Object& parent, const Kit::Placement& placement)
{
    using namespace Kit;
    Engine::Object& counter = AddUi(parent, "MoneyCounter", placement);
    AddArt(counter, "coin-counter", Palette::CARD);
    // Centred on its pivot: a coin flown into it lands on its local origin.
    Engine::Object& coin = AddUi(counter, "Coin", {{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {COIN_INSET + COIN_SIZE.x / 2, SHADOW / 2}, COIN_SIZE});
    AddArt(coin, "coin", Palette::SUN);
    // A box of fixed width, so that the pill never jitters while digits change.
    const float numberLeft = COIN_INSET + COIN_SIZE.x;
    Engine::Object& number = AddUi(counter, "Money", Stretched(numberLeft, SHADOW, 12, 0));
    Engine::Label& label = AddText(number, "0", NUMBER_SIZE, true);

    DisplayScore& display = counter.AddComponent<DisplayScore>();
    display.m_ScoreText = &label;
    display.m_Icon = &RectOf(coin);
    return display;
}

} // namespace Content
