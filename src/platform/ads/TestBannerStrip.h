#pragma once
/// The desktop test banner: a strip along the bottom of the window, 100 units
/// high on the reference canvas, in the banner's background colour, showing
/// a test banner once one has loaded. A tap on it reports a click.

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Engine {
class Image;
class Label;
class Object;
} // namespace Engine

namespace Ads {

class TestBannerStrip : public Engine::Component {
public:
    /// Height of the strip in canvas units of the 640 x 1136 reference canvas.
    static constexpr float HEIGHT_UNITS = 100;

    /// What the strip holds.
    enum class Content { Loading, Loaded, Failed };

    /// Builds a hidden strip on a new child of parent, drawn at sortingOrder.
    static TestBannerStrip& Create(Engine::Object& parent, int sortingOrder, std::string adUnitId, std::function<void()> onClicked);

    /// Colour of the area behind the banner's content.
    void SetBackgroundColor(Engine::Color color);
    /// Shows a loaded test banner, or a quiet note while loading or after a failure.
    void SetContent(Content content);
    /// Shows or hides the strip.
    void SetVisible(bool visible);
    /// The strip is shown.
    bool IsVisible() const;

private:
    void Build(const std::string& adUnitId);

    std::function<void()> m_OnClicked;
    Engine::Handle<Engine::Object> m_Strip;
    Engine::Handle<Engine::Image> m_Background;
    Engine::Handle<Engine::Object> m_Banner;
    Engine::Handle<Engine::Label> m_Note;
};

} // namespace Ads
