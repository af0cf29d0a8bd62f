#pragma once
/// Helpers of the widget tests: a render device that records what it is told
/// (text measures a fixed width per character), recorders of pointer events,
/// and a fixture that builds canvases and widgets placed in screen pixels.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace Testing {

class FakeTexture : public Engine::Texture {
public:
    FakeTexture(int width, int height, std::string name) : Texture(width, height, std::move(name)) {}
};

/// One Draw call with the clip that was in force.
struct DrawnQuad {
    Engine::DrawQuad quad;
    std::optional<Engine::Rect> clip;
};

class FakeRenderDevice : public Engine::RenderDevice {
public:
    /// Text is TEXT_CHAR_WIDTH × pixel size wide per byte (bold adds a fifth) and 1.25 × pixel size high.
    static constexpr float TEXT_CHAR_WIDTH = 0.5f;

    std::vector<DrawnQuad> draws;
    std::vector<std::string> renderedTexts;
    int clipCalls = 0;

    int Width() const override { return 720; }
    int Height() const override { return 1280; }
    void BeginFrame() override { draws.clear(); }
    void Clear(Engine::Color) override {}
    void Draw(const Engine::DrawQuad& quad) override { draws.push_back({quad, m_Clip}); }
    void SetClip(std::optional<Engine::Rect> screenRect) override
    {
        m_Clip = screenRect;
        ++clipCalls;
    }
    void EndFrame() override {}
    std::shared_ptr<Engine::Texture> LoadTexture(const std::filesystem::path&) override { return nullptr; }
    std::shared_ptr<Engine::Texture> CreateTexture(int width, int height, const std::vector<std::uint32_t>&, std::string name) override
    {
        return std::make_shared<FakeTexture>(width, height, std::move(name));
    }
    Engine::Vec2 MeasureText(std::string_view utf8, const Engine::TextStyle& style) override
    {
        const float perChar = TEXT_CHAR_WIDTH * static_cast<float>(style.pixelSize) * (style.bold ? 1.2f : 1.0f);
        return {perChar * static_cast<float>(utf8.size()), 1.25f * static_cast<float>(style.pixelSize)};
    }
    std::shared_ptr<Engine::Texture> RenderText(std::string_view utf8, const Engine::TextStyle& style) override
    {
        renderedTexts.emplace_back(utf8);
        const Engine::Vec2 size = MeasureText(utf8, style);
        return std::make_shared<FakeTexture>(static_cast<int>(size.x), static_cast<int>(size.y), std::string(utf8));
    }
    bool SaveScreenshot(const std::filesystem::path&) override { return false; }

private:
    std::optional<Engine::Rect> m_Clip;
};

using Journal = std::vector<std::string>;

/// Writes pointer down, up and click into a journal as "<name>.Down" and so on.
class PressRecorder : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerClickHandler {
public:
    PressRecorder(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void OnPointerDown(const Engine::PointerEventData&) override { m_Journal.push_back(m_Name + ".Down"); }
    void OnPointerUp(const Engine::PointerEventData&) override { m_Journal.push_back(m_Name + ".Up"); }
    void OnPointerClick(const Engine::PointerEventData&) override { m_Journal.push_back(m_Name + ".Click"); }

private:
    Journal& m_Journal;
    std::string m_Name;
};

/// Writes the drag events into a journal ("<name>.BeginDrag", ".Drag", ".EndDrag").
class DragRecorder : public Engine::Component,
                     public Engine::IBeginDragHandler,
                     public Engine::IDragHandler,
                     public Engine::IEndDragHandler {
public:
    DragRecorder(Journal& journal, std::string name) : m_Journal(journal), m_Name(std::move(name)) {}
    void OnBeginDrag(const Engine::PointerEventData&) override { m_Journal.push_back(m_Name + ".BeginDrag"); }
    void OnDrag(const Engine::PointerEventData& data) override
    {
        m_Journal.push_back(m_Name + ".Drag");
        lastPosition = data.position;
    }
    void OnEndDrag(const Engine::PointerEventData&) override { m_Journal.push_back(m_Name + ".EndDrag"); }

    Engine::Vec2 lastPosition;

private:
    Journal& m_Journal;
    std::string m_Name;
};

/// A runtime on the default 720 × 1280 screen with an event system.
class UiFixture : public ::testing::Test {
protected:
    UiFixture()
    {
        Engine::Object& events = runtime.CreateObject("EventSystem");
        eventSystem = &events.AddComponent<Engine::EventSystem>();
        events.AddComponent<Engine::StandaloneInputModule>();
    }

    /// A screen-space overlay canvas (scale 1: canvas units are screen pixels).
    Engine::Canvas& MakeCanvas(const char* name, int sortingOrder = 0)
    {
        Engine::Canvas& canvas = runtime.CreateObject(name).AddComponent<Engine::Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    /// An object under parent whose rectangle sits at (x, y, width, height)
    /// from the parent's lower-left corner, pivot at its lower left.
    Engine::RectTransform& MakeRect(Engine::Object& parent, const char* name, Engine::Rect place)
    {
        Engine::Object& object = runtime.CreateObject(name, &parent);
        object.SetLayer(Engine::Layers::UI);
        Engine::RectTransform& rect = Engine::RectTransform::Of(object);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        rect.SetAnchoredPosition({place.x, place.y});
        rect.SetSizeDelta({place.width, place.height});
        return rect;
    }

    /// An image placed like MakeRect.
    Engine::Image& MakeImage(Engine::Object& parent, const char* name, Engine::Rect place, Engine::Color color = {1, 1, 1, 1})
    {
        Engine::Image& image = MakeRect(parent, name, place).GetObject().AddComponent<Engine::Image>();
        image.SetColor(color);
        return image;
    }

    /// Gives the runtime a recording device and returns it.
    FakeRenderDevice& UseFakeDevice()
    {
        auto device = std::make_unique<FakeRenderDevice>();
        FakeRenderDevice& result = *device;
        runtime.SetRenderDevice(std::move(device));
        return result;
    }

    TestWorld world;
    Engine::Runtime& runtime = world.Runtime();
    Engine::EventSystem* eventSystem = nullptr;
};

} // namespace Testing
