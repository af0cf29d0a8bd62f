#pragma once
/// Helpers shared by the rendering tests: a test world that draws into a
/// recording device or an offscreen SDL picture, plain-colour textures, and
/// sprites on new objects.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/backend/RecordingRenderDevice.h"
#include "platform/backend/SdlBackend.h"
#include "platform/backend/SdlRenderDevice.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Compositor.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace RenderTesting {

/// SDL never looks for a display or a sound card in these tests.
inline void UseHeadlessDrivers()
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// A packed 0xRRGGBBAA pixel.
constexpr std::uint32_t Rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255)
{
    return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 | static_cast<std::uint32_t>(b) << 8 | a;
}

/// A texture of one colour made by the device.
inline std::shared_ptr<Engine::Texture> SolidTexture(Engine::RenderDevice& device, int width, int height, std::uint32_t rgba, std::string name = "solid")
{
    return device.CreateTexture(width, height, std::vector<std::uint32_t>(static_cast<size_t>(width) * static_cast<size_t>(height), rgba), std::move(name));
}

/// An interface rectangle placed from its parent's lower-left corner, pivot at its lower left.
inline Engine::RectTransform& Place(Engine::Runtime& runtime, Engine::Object& parent, const char* name, Engine::Rect place)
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

/// A camera object tagged as the main camera, at z = -10.
inline Engine::Camera& AddCamera(Engine::Runtime& runtime, float orthographicSize = 5, std::string name = "Main Camera")
{
    Engine::Object& object = runtime.CreateObject(std::move(name));
    object.SetTag(Engine::Camera::MAIN_CAMERA_TAG);
    object.GetTransform().SetPosition({0, 0, -10});
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.m_OrthographicSize = orthographicSize;
    return camera;
}

/// A new object (child of parent, if given) with a sprite renderer.
inline Engine::SpriteRenderer& AddSprite(Engine::Runtime& runtime, std::shared_ptr<Engine::Sprite> sprite, std::string name = "sprite",
                                         Engine::Object* parent = nullptr)
{
    Engine::Object& object = runtime.CreateObject(std::move(name), parent);
    auto& renderer = object.AddComponent<Engine::SpriteRenderer>();
    renderer.SetSprite(std::move(sprite));
    return renderer;
}

/// A test world drawing into a recording device of the screen's size.
class RecordingWorld {
public:
    explicit RecordingWorld(Testing::TestWorldOptions options = {}) : m_World(options)
    {
        auto device = std::make_unique<Engine::RecordingRenderDevice>(options.device.screenWidth, options.device.screenHeight);
        m_Device = device.get();
        m_World.Runtime().SetRenderDevice(std::move(device));
        m_World.Runtime().Service<Engine::Compositor>();
    }
    Testing::TestWorld& World() { return m_World; }
    Engine::Runtime& Runtime() { return m_World.Runtime(); }
    /// Owned by the runtime; lives as long as this world.
    Engine::RecordingRenderDevice& Device() { return *m_Device; }

private:
    Testing::TestWorld m_World;
    Engine::RecordingRenderDevice* m_Device = nullptr;
};

/// A test world drawing offscreen with SDL's software renderer.
class OffscreenWorld {
public:
    explicit OffscreenWorld(int width, int height, Engine::BackendOptions options = {})
    {
        UseHeadlessDrivers();
        options.headless = true;
        options.width = width;
        options.height = height;
        options.audio = false;
        m_Backend = Engine::SdlBackend::Create(options);
        if (m_Backend)
            m_Backend->Attach(m_World.Runtime());
    }
    bool Ready() const { return m_Backend != nullptr; }
    Testing::TestWorld& World() { return m_World; }
    Engine::Runtime& Runtime() { return m_World.Runtime(); }
    Engine::SdlBackend& Backend() { return *m_Backend; }
    Engine::SdlRenderDevice& Device() { return dynamic_cast<Engine::SdlRenderDevice&>(*m_World.Runtime().GetRenderDevice()); }

    /// The pixel at a screen point (origin lower left), 0x00RRGGBB.
    static std::uint32_t PixelAt(const std::vector<std::uint32_t>& pixels, int width, int height, int x, int yFromBottom)
    {
        return pixels[static_cast<size_t>(height - 1 - yFromBottom) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }

private:
    Testing::TestWorld m_World;
    std::unique_ptr<Engine::SdlBackend> m_Backend;
};

} // namespace RenderTesting
