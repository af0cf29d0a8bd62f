/*
 * Checks what the compositor sends to the render device in a frame: which sprites are drawn, in
 * what order, through which cameras, and with what position, colour and dissolve. Most tests build
 * a small world, call Step, and read back the commands or quads kept by a recording device, so no
 * real picture is needed. Where order matters, sprites share one white texture and carry their
 * identity in the red of their colour, which comes back with the quad. Expected positions are
 * screen pixels with y pointing up, worked out from the transform, the sprite size and the camera.
 */
#include <cmath>

#include "RenderTestSupport.h"

namespace {

using namespace Engine;
using RenderTesting::AddCamera;
using RenderTesting::AddSprite;
using RenderTesting::RecordingWorld;
using Command = RecordingRenderDevice::Command;

/// Sprites told apart by their colour's red value.
std::vector<float> RedsOf(const std::vector<DrawQuad>& draws)
{
    std::vector<float> reds;
    for (const DrawQuad& quad : draws)
        reds.push_back(quad.color.r);
    return reds;
}

// The size in world units is the texture size over pixelsPerUnit, so 64 x 32 pixels at 32 give 2 x
// 1 units. The pivot is a fraction of the sprite, with {0, 0} its lower left corner.
std::shared_ptr<Sprite> SpriteOf(RenderDevice& device, int width, int height, float pixelsPerUnit, Vec2 pivot = {0.5f, 0.5f})
{
    auto sprite = Sprite::WholeTexture(RenderTesting::SolidTexture(device, width, height, RenderTesting::Rgba(255, 255, 255)), "s", pixelsPerUnit);
    sprite->pivot = pivot;
    return sprite;
}

/// One interface layer that draws one plain quad of red 0.5.
class OneQuadLayer final : public LayerSource {
public:
    void CollectLayers(std::vector<LayerSlot>& out) override { out.push_back({}); }
    // The index is ignored because CollectLayers offers a single slot. Red 0.5 differs from the
    // reds of the sprites in the camera test, so the quad can be picked out of the recorded calls.
    void DrawLayer(int, RenderDevice& device) override
    {
        DrawQuad quad;
        quad.color = {0.5f, 1, 0, 1};
        device.Draw(quad);
    }
};

TEST(CompositorTest, DrawsBySortingOrderThenHierarchyOrder)
{
    RecordingWorld world;
    Runtime& runtime = world.Runtime();
    AddCamera(runtime);
    auto sprite = SpriteOf(world.Device(), 8, 8, 8);
    // The id becomes the red value that RedsOf reads back. The renderer is returned so that it can
    // be switched off, moved or destroyed afterwards.
    auto add = [&](float id, int order, Object* parent = nullptr) -> SpriteRenderer& {
        SpriteRenderer& renderer = AddSprite(runtime, sprite, "s", parent);
        renderer.SetColor({id, 1, 1, 1});
        renderer.SetSortingOrder(order);
        return renderer;
    };
    SpriteRenderer& a = add(0.1f, 2);
    // A child with a lower order than its parent: it must be drawn first, which shows that the
    // sorting order outranks the hierarchy.
    add(0.2f, -1, &a.GetObject());
    add(0.3f, 0);
    SpriteRenderer& d = add(0.4f, 2);
    // Three ways to leave the picture: the renderer off, the object inactive, the object
    // destroyed. Reds 0.5, 0.6 and 0.7 must not turn up below.
    add(0.5f, 0).SetEnabled(false);
    add(0.6f, 0).GetObject().SetActive(false);
    add(0.7f, 5).GetObject().Destroy();

    world.World().Step();
    EXPECT_EQ(RedsOf(world.Device().Draws()), (std::vector<float>{0.2f, 0.3f, 0.1f, 0.4f}));

    // Equal orders follow the hierarchy, not the order of making.
    d.GetObject().SetSiblingIndex(0);
    world.World().Step();
    EXPECT_EQ(RedsOf(world.Device().Draws()), (std::vector<float>{0.2f, 0.3f, 0.4f, 0.1f}));

    // A new order counts from the next frame: -5 is below -1, so 0.4 moves from third place to
    // first.
    d.SetSortingOrder(-5);
    world.World().Step();
    EXPECT_EQ(RedsOf(world.Device().Draws()), (std::vector<float>{0.4f, 0.2f, 0.3f, 0.1f}));
}

TEST(CompositorTest, CamerasDrawTheirLayersInDepthOrderThenTheInterface)
{
    RecordingWorld world;
    Runtime& runtime = world.Runtime();
    // Made first but given the greater depth, so drawing the cameras in order of making would
    // clear blue first and fail.
    Camera& interfaceCamera = AddCamera(runtime, 5, "UI Camera");
    interfaceCamera.m_Depth = 10;
    interfaceCamera.m_CullingMask = 1u << Layers::UI;
    interfaceCamera.m_ClearFlags = Camera::ClearFlags::SolidColor;
    interfaceCamera.m_BackgroundColor = {0, 0, 1, 1};
    Camera& worldCamera = AddCamera(runtime, 5, "World Camera");
    worldCamera.m_CullingMask = 1u << Layers::DEFAULT;
    worldCamera.m_ClearFlags = Camera::ClearFlags::SolidColor;
    worldCamera.m_BackgroundColor = {1, 0, 0, 1};
    // Sees to it that a disabled camera adds nothing: any call made for it would break the exact
    // list expected below.
    Camera& idleCamera = AddCamera(runtime, 5, "Switched-off Camera");
    idleCamera.m_Depth = 5;
    idleCamera.SetEnabled(false);

    auto sprite = SpriteOf(world.Device(), 8, 8, 8);
    SpriteRenderer& onDefault = AddSprite(runtime, sprite);
    onDefault.SetColor({0.25f, 1, 1, 1});
    SpriteRenderer& onInterface = AddSprite(runtime, sprite);
    onInterface.SetColor({0.75f, 1, 1, 1});
    onInterface.GetObject().SetLayer(Layers::UI);

    OneQuadLayer layer;
    runtime.Service<Compositor>().AddLayerSource(layer);
    world.World().Step();

    // The frame is flattened to text so that one comparison covers clears, draws and frame limits
    // in their common order.
    std::vector<std::string> calls;
    for (const Command& command : world.Device().Commands()) {
        switch (command.kind) {
        case Command::Kind::BeginFrame: calls.push_back("begin"); break;
        case Command::Kind::EndFrame: calls.push_back("end"); break;
        // Clip changes are left out, so the expected list does not depend on how often the clip is
        // set.
        case Command::Kind::SetClip: break;
        case Command::Kind::Clear: calls.push_back(command.color.r == 1 ? "clear red" : "clear blue"); break;
        // to_string writes six decimals, so 0.25 becomes 0.250000 and its first four characters
        // are 0.25.
        case Command::Kind::Draw: calls.push_back("draw " + std::to_string(command.quad.color.r).substr(0, 4)); break;
        case Command::Kind::LeftAsDrawn: calls.push_back("left as drawn"); break;
        }
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "clear red", "draw 0.25", "clear blue", "draw 0.75", "draw 0.50", "end"}));

    // A camera that does not clear leaves the picture as it was.
    worldCamera.m_ClearFlags = Camera::ClearFlags::Nothing;
    // The interface sprite of red 0.75 goes with its camera, while the quad of the layer source
    // stays, since it does not need that camera.
    interfaceCamera.SetEnabled(false);
    world.World().Step();
    for (const Command& command : world.Device().Commands())
        EXPECT_NE(command.kind, Command::Kind::Clear);
    EXPECT_EQ(RedsOf(world.Device().Draws()), (std::vector<float>{0.25f, 0.5f}));
}

/// Where the quad's texture axes land on screen: its centre, and the screen
/// steps from the texture's left edge to its right and from its bottom to its top.
struct Placement {
    Vec2 center;
    Vec2 right;
    Vec2 up;
};

// Turns size and angle into two screen vectors, the width along (c, s) and the height along (-s,
// c). Comparing these is fairer than comparing size and angle, because different pairs can give
// the same picture: size (-256, 128) at 0 degrees and (256, -128) at 180 degrees both yield right
// (-256, 0) and up (0, 128).
Placement PlacementOf(const DrawQuad& quad)
{
    const float radians = quad.rotationDegrees * DEG_TO_RAD;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {quad.center, {quad.size.x * c, quad.size.x * s}, {-quad.size.y * s, quad.size.y * c}};
}

TEST(CompositorTest, PlacesSpritesByTransformSpriteSizeAndCamera)
{
    // Screen 720 x 1280; camera size 5 gives 128 pixels per unit. The sprite is
    // 64 x 32 texture pixels at 32 per unit: 2 x 1 units, 256 x 128 pixels.
    struct Case {
        const char* name;
        Vec3 position;
        float rotation;
        Vec3 scale;
        Vec2 pivot;
        Vec3 cameraPosition;
        float cameraRotation;
        float cameraSize;
        bool underTurnedParent;
        Placement expected;
    };
    const float c30 = std::cos(30 * DEG_TO_RAD);
    const float s30 = std::sin(30 * DEG_TO_RAD);
    // Unmoved, the centre is the middle of the screen, 360, 640. At (1, 2) it shifts by 128 and
    // 256 pixels to 488, 896, and z has no effect. With the pivot at the lower left the centre
    // lies half a sprite further right and up, by 128 and 64. At camera size 2.5 a unit is 256
    // pixels, so a camera at x 1 puts the sprite at 360 - 256 = 104. A camera turned 90 degrees
    // sees (1, 0) one unit below the middle, at 640 - 128 = 512.
    const Case cases[] = {
        {"at the origin", {0, 0, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, {0, 0, -10}, 0, 5, false, {{360, 640}, {256, 0}, {0, 128}}},
        {"moved", {1, 2, 3}, 0, {1, 1, 1}, {0.5f, 0.5f}, {0, 0, -10}, 0, 5, false, {{488, 896}, {256, 0}, {0, 128}}},
        {"turned 30 degrees", {0, 0, 0}, 30, {1, 1, 1}, {0.5f, 0.5f}, {0, 0, -10}, 0, 5, false,
         {{360, 640}, {256 * c30, 256 * s30}, {-128 * s30, 128 * c30}}},
        {"scaled unevenly", {0, 0, 0}, 0, {2, 0.5f, 1}, {0.5f, 0.5f}, {0, 0, -10}, 0, 5, false, {{360, 640}, {512, 0}, {0, 64}}},
        {"mirrored on x", {0, 0, 0}, 0, {-1, 1, 1}, {0.5f, 0.5f}, {0, 0, -10}, 0, 5, false, {{360, 640}, {-256, 0}, {0, 128}}},
        {"pivot at the lower left", {0, 0, 0}, 0, {1, 1, 1}, {0, 0}, {0, 0, -10}, 0, 5, false, {{488, 704}, {256, 0}, {0, 128}}},
        {"camera moved and zoomed in", {0, 0, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, {1, 0, -10}, 0, 2.5f, false, {{104, 640}, {512, 0}, {0, 256}}},
        {"camera turned 90 degrees", {1, 0, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, {0, 0, -10}, 90, 5, false, {{360, 512}, {0, -256}, {128, 0}}},
        // Parent at (1, 1), turned 90 degrees, scale 2; the child sits at local (1, 0).
        {"below a turned, scaled parent", {1, 0, 0}, 0, {1, 1, 1}, {0.5f, 0.5f}, {0, 0, -10}, 0, 5, true, {{488, 1024}, {0, 512}, {-256, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorld world;
        Runtime& runtime = world.Runtime();
        Camera& camera = AddCamera(runtime, c.cameraSize);
        camera.GetTransform().SetPosition(c.cameraPosition);
        camera.GetTransform().SetLocalEulerAngles({0, 0, c.cameraRotation});
        Object* parent = nullptr;
        if (c.underTurnedParent) {
            // The child's local (1, 0) is scaled to (2, 0), turned to (0, 2) and moved to (1, 3),
            // which is 360 + 128, 640 + 384 on screen. The parent's scale also doubles the quad to
            // 512 x 256.
            parent = &runtime.CreateObject("parent");
            parent->GetTransform().SetLocalPosition({1, 1, 0});
            parent->GetTransform().SetLocalEulerAngles({0, 0, 90});
            parent->GetTransform().SetLocalScale({2, 2, 2});
        }
        SpriteRenderer& renderer = AddSprite(runtime, SpriteOf(world.Device(), 64, 32, 32, c.pivot), "sprite", parent);
        Transform& transform = renderer.GetTransform();
        transform.SetLocalPosition(c.position);
        transform.SetLocalEulerAngles({0, 0, c.rotation});
        transform.SetLocalScale(c.scale);
        world.World().Step();

        const std::vector<DrawQuad> draws = world.Device().Draws();
        // Must stop the test on a mismatch, because draws[0] is read next.
        ASSERT_EQ(draws.size(), 1u);
        const Placement placed = PlacementOf(draws[0]);
        constexpr float TOLERANCE = 0.01f;
        EXPECT_NEAR(placed.center.x, c.expected.center.x, TOLERANCE);
        EXPECT_NEAR(placed.center.y, c.expected.center.y, TOLERANCE);
        EXPECT_NEAR(placed.right.x, c.expected.right.x, TOLERANCE);
        EXPECT_NEAR(placed.right.y, c.expected.right.y, TOLERANCE);
        EXPECT_NEAR(placed.up.x, c.expected.up.x, TOLERANCE);
        EXPECT_NEAR(placed.up.y, c.expected.up.y, TOLERANCE);
        // The source is in texture pixels and stays whole in every case; scale, mirroring and zoom
        // show in the placement instead.
        EXPECT_EQ(draws[0].source, (Rect{0, 0, 64, 32}));
    }
}

TEST(CompositorTest, ColourAndDissolveReachTheQuad)
{
    // An empty dissolve leaves the material property unset, and an empty expectedDissolve means
    // that no quad may be drawn.
    struct Case {
        const char* name;
        Color color;
        std::optional<float> dissolve;
        std::optional<float> expectedDissolve;
    };
    const Case cases[] = {
        {"no dissolve property: whole", {1, 0.5f, 0.25f, 0.8f}, std::nullopt, 1.0f},
        {"dissolving", {1, 1, 1, 1}, 0.25f, 0.25f},
        {"dissolved away: not drawn", {1, 1, 1, 1}, 0.0f, std::nullopt},
        {"past whole: held at whole", {1, 1, 1, 1}, 1.5f, 1.0f},
        {"fully transparent: not drawn", {1, 1, 1, 0}, 1.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingWorld world;
        AddCamera(world.Runtime());
        SpriteRenderer& renderer = AddSprite(world.Runtime(), SpriteOf(world.Device(), 4, 4, 4));
        renderer.SetColor(c.color);
        // Unset and zero must stay distinct: an unset property draws the sprite whole, while a set
        // 0 hides it, although GetFloat reads 0 for an unset property.
        if (c.dissolve)
            renderer.GetMaterial().SetFloat(Material::DISSOLVE_PROPERTY, *c.dissolve);
        world.World().Step();
        const std::vector<DrawQuad> draws = world.Device().Draws();
        if (!c.expectedDissolve) {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_FLOAT_EQ(draws[0].dissolve, *c.expectedDissolve);
        // Dissolve travels beside the colour and is not multiplied into it: at dissolve 0.25 the
        // alpha is still 1.
        EXPECT_EQ(draws[0].color, c.color);
    }
}

TEST(CompositorTest, SpriteWithoutTextureDrawsNothingAndMaterialReadsZeroWhenUnset)
{
    RecordingWorld world;
    AddCamera(world.Runtime());
    // Both kinds of empty are covered: a renderer with no sprite, and below it a renderer whose
    // sprite has no texture.
    SpriteRenderer& empty = AddSprite(world.Runtime(), nullptr);
    AddSprite(world.Runtime(), std::make_shared<Sprite>());
    world.World().Step();
    EXPECT_TRUE(world.Device().Draws().empty());
    EXPECT_FALSE(empty.GetMaterial().HasFloat("_Other"));
    EXPECT_EQ(empty.GetMaterial().GetFloat("_Other"), 0.0f);
    empty.GetMaterial().SetFloat("_Other", 0.5f);
    // A second write to the same name replaces the first, so 0.75 is read back.
    empty.GetMaterial().SetFloat("_Other", 0.75f);
    EXPECT_TRUE(empty.GetMaterial().HasFloat("_Other"));
    EXPECT_EQ(empty.GetMaterial().GetFloat("_Other"), 0.75f);
}

TEST(CompositorTest, RendersOnceThereIsADevice)
{
    Testing::TestWorld world;
    Runtime& runtime = world.Runtime();
    runtime.Service<Compositor>();
    AddCamera(runtime).m_ClearFlags = Camera::ClearFlags::SolidColor;
    world.Step(); // no device yet: nothing to draw to, nothing breaks

    auto device = std::make_unique<RecordingRenderDevice>();
    // The reference is taken before the move empties the pointer; moving a unique_ptr leaves the
    // device itself at the same address.
    RecordingRenderDevice& recorder = *device;
    runtime.SetRenderDevice(std::move(device));
    world.StepFrames(3);
    // Only the three frames after the device arrived count; the earlier step is not made up for.
    EXPECT_EQ(recorder.FramesEnded(), 3);
}

} // namespace
