/*
 * Checks the common drawing order of world sprites, particles and interface canvases. The fixture
 * builds one fixed scene, each test changes orders, cameras or masks, and Frame steps the world
 * once and turns the recorded commands into names. Two orders are at work: each camera's pass,
 * which canvases can join through a world sorting order, and the interface order, drawn after
 * those passes, which sprites and particles can join in turn. An empty optional takes an item back
 * to its usual order.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "RenderTestSupport.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using namespace Engine;
using Command = RecordingRenderDevice::Command;

/// A game screen in miniature: a world camera (depth 0, Default layer) with
/// the board and a dragged piece, the interface camera (depth 100, UI layer),
/// the screen's canvas holding the item list, a stacked popup's canvas, and a
/// card canvas that layouts may place under the pieces. Every drawn quad is
/// told apart by its red value.
class GameScreenOrder : public ::testing::Test {
public:
    GameScreenOrder()
    {
        worldCamera = &RenderTesting::AddCamera(runtime, 5, "World Camera");
        worldCamera->m_CullingMask = 1u << Layers::DEFAULT;
        uiCamera = &RenderTesting::AddCamera(runtime, 640, "UI Camera");
        uiCamera->GetObject().SetTag("Untagged");
        uiCamera->m_Depth = 100;
        uiCamera->m_CullingMask = 1u << Layers::UI;

        auto sprite = Sprite::WholeTexture(RenderTesting::SolidTexture(world.Device(), 8, 8, RenderTesting::Rgba(255, 255, 255)), "s", 8);
        board = &AddSprite(sprite, "board", 0);
        piece = &AddSprite(sprite, "piece", 201);
        screen = &AddCanvas("list", 0, uiCamera);
        popup = &AddCanvas("popup", 1, uiCamera);
        // Belongs to the world camera although it is on the UI layer, which that camera's mask
        // leaves out. The tests still expect it to be drawn, so a canvas follows its camera and
        // not the culling mask.
        card = &AddCanvas("card", -5, worldCamera);
    }

    SpriteRenderer& AddSprite(std::shared_ptr<Sprite> sprite, const std::string& name, int order)
    {
        SpriteRenderer& renderer = RenderTesting::AddSprite(runtime, std::move(sprite), name);
        renderer.SetSortingOrder(order);
        renderer.SetColor({Red(name), 1, 1, 1});
        return renderer;
    }

    // The canvas itself has no picture, so a child image under it makes the quad that is
    // recognised by name.
    Canvas& AddCanvas(const std::string& name, int sortingOrder, Camera* camera)
    {
        Object& object = runtime.CreateObject(name + " canvas");
        object.SetLayer(Layers::UI);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        canvas.SetWorldCamera(camera);
        canvas.SetSortingOrder(sortingOrder);
        Object& child = runtime.CreateObject(name, &object);
        child.SetLayer(Layers::UI);
        RectTransform& rect = RectTransform::Of(child);
        // Anchors in opposite corners with no extra size stretch the image over the whole canvas,
        // so it has an area to draw.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        child.AddComponent<Image>().SetColor({Red(name), 1, 1, 1});
        return canvas;
    }

    // Hands out the next multiple of 0.05 and remembers its name: board gets 0.05, piece 0.10,
    // list 0.15. Each call takes a new value, even for a name used before, so call it once per
    // item.
    float Red(const std::string& name)
    {
        const float red = 0.05f * static_cast<float>(m_Names.size() + 1);
        m_Names[red] = name;
        return red;
    }

    /// The frame's calls: draws by name, and camera clears.
    std::vector<std::string> Frame()
    {
        world.World().Step();
        std::vector<std::string> calls;
        for (const Command& command : world.Device().Commands()) {
            if (command.kind == Command::Kind::Clear)
                calls.push_back("clear");
            else if (command.kind == Command::Kind::Draw)
                calls.push_back(m_Names.at(command.quad.color.r));
        }
        return calls;
    }

    RenderTesting::RecordingWorld world;
    // Must stay below world, since members are initialised in order of declaration and this one is
    // taken from it.
    Runtime& runtime = world.Runtime();
    Camera* worldCamera = nullptr;
    Camera* uiCamera = nullptr;
    SpriteRenderer* board = nullptr;
    SpriteRenderer* piece = nullptr;
    Canvas* screen = nullptr;
    Canvas* popup = nullptr;
    Canvas* card = nullptr;

private:
    std::map<float, std::string> m_Names;
};

TEST_F(GameScreenOrder, WorldAndInterfaceFollowOneOrder)
{
    struct Case {
        const char* name;
        std::function<void(GameScreenOrder&)> arrange;
        std::vector<std::string> calls;
    };
    // The piece has world order 201, and the canvases have interface orders -5 for card, 0 for
    // list and 1 for popup. Ties put the canvas below in both orders: the piece at interface order
    // 0 covers the list, and the card at world order 201 stays under the piece. The world order
    // counts only within one camera's pass, so the popup at -1000 still comes after the board,
    // which an earlier camera draws.
    const Case cases[] = {
        {"by default the world draws first and every canvas over it", [](GameScreenOrder&) {},
         {"board", "piece", "card", "list", "popup"}},
        {"a piece in the interface order of the screen draws over its list and under the popup",
         [](GameScreenOrder& t) { t.piece->SetInterfaceOrder(0); }, {"board", "card", "list", "piece", "popup"}},
        {"a canvas in the world order sits below the world sprites of higher orders",
         [](GameScreenOrder& t) { t.card->SetWorldSortingOrder(-5); }, {"card", "board", "piece", "list", "popup"}},
        {"a canvas between two world sorting orders",
         [](GameScreenOrder& t) { t.card->SetWorldSortingOrder(100); }, {"board", "card", "piece", "list", "popup"}},
        {"at an equal world order the canvas draws below the sprite",
         [](GameScreenOrder& t) { t.card->SetWorldSortingOrder(201); }, {"board", "card", "piece", "list", "popup"}},
        {"both at once: card under the pieces, dragged piece over the list",
         [](GameScreenOrder& t) {
             t.card->SetWorldSortingOrder(-5);
             t.piece->SetInterfaceOrder(0);
         },
         {"card", "board", "list", "piece", "popup"}},
        {"a canvas joins the pass of its own camera",
         [](GameScreenOrder& t) { t.popup->SetWorldSortingOrder(-1000); }, {"board", "piece", "popup", "card", "list"}},
        {"an overlay canvas keeps the interface order",
         [](GameScreenOrder& t) {
             t.card->SetRenderMode(Canvas::RenderMode::ScreenSpaceOverlay);
             t.card->SetWorldSortingOrder(-5);
         },
         {"board", "piece", "card", "list", "popup"}},
        {"a canvas whose camera is off is not drawn",
         [](GameScreenOrder& t) {
             t.card->SetWorldSortingOrder(-5);
             t.worldCamera->SetEnabled(false);
         },
         {"list", "popup"}},
        {"a piece in the interface order above every canvas",
         [](GameScreenOrder& t) { t.piece->SetInterfaceOrder(50); }, {"board", "card", "list", "popup", "piece"}},
        {"a piece in the interface order below every canvas still draws after the world",
         [](GameScreenOrder& t) {
             t.card->SetWorldSortingOrder(300);
             t.piece->SetInterfaceOrder(-50);
         },
         {"board", "card", "piece", "list", "popup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one scene, so whatever an earlier case changed is put back first. A new
        // case that changes something else needs its reset here too.
        piece->SetInterfaceOrder(std::nullopt);
        for (Canvas* canvas : {screen, popup, card}) {
            canvas->SetWorldSortingOrder(std::nullopt);
            canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
        }
        worldCamera->SetEnabled(true);
        c.arrange(*this);
        EXPECT_EQ(Frame(), c.calls);
    }
}

TEST_F(GameScreenOrder, ACanvasInTheWorldOrderDrawsAfterItsCameraClears)
{
    card->SetWorldSortingOrder(-5);
    worldCamera->m_ClearFlags = Camera::ClearFlags::SolidColor;
    uiCamera->m_ClearFlags = Camera::ClearFlags::SolidColor;
    // The card comes after the first clear, not before it; otherwise the world camera's background
    // would wipe it out.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"clear", "card", "board", "piece", "clear", "list", "popup"}));
}

TEST_F(GameScreenOrder, ARendererInTheInterfaceOrderDrawsThroughEveryCameraThatSeesIt)
{
    piece->SetInterfaceOrder(0);
    struct Case {
        const char* name;
        std::uint32_t uiCullingMask;
        std::vector<std::string> calls;
    };
    // A second camera that sees the Default layer repeats the board in its own pass. The piece is
    // also drawn twice, but both times at its place in the interface order, between list and
    // popup.
    const Case cases[] = {
        {"seen by the world camera only", 1u << Layers::UI, {"board", "card", "list", "piece", "popup"}},
        {"seen by both cameras", (1u << Layers::UI) | (1u << Layers::DEFAULT), {"board", "board", "card", "list", "piece", "piece", "popup"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uiCamera->m_CullingMask = c.uiCullingMask;
        EXPECT_EQ(Frame(), c.calls);
    }
    // With no camera seeing the Default layer, board and piece vanish; the card stays, because its
    // camera is still on. The interface mask is set back as well, since the last case left both
    // layers in it.
    worldCamera->m_CullingMask = 0;
    uiCamera->m_CullingMask = 1u << Layers::UI;
    EXPECT_EQ(Frame(), (std::vector<std::string>{"card", "list", "popup"})) << "seen by no camera: not drawn";
}

TEST_F(GameScreenOrder, ParticlesPutIntoTheInterfaceOrderDrawOverTheScreen)
{
    ParticleSystem& burst = runtime.CreateObject("burst").AddComponent<ParticleSystem>();
    burst.m_Settings.count = 2;
    // Red is called once, so both particles share one value and appear as two calls named spark.
    burst.m_Settings.colors = {Color{Red("spark"), 1, 1, 1}};
    burst.m_Settings.fadeOut = false;
    // Must have no effect while an interface order is set: by 500 the sparks would cover the
    // popup, by 0 they fall between list and popup.
    burst.SetSortingOrder(500);
    burst.SetInterfaceOrder(0);
    burst.Play();
    EXPECT_EQ(Frame(), (std::vector<std::string>{"board", "piece", "card", "list", "spark", "spark", "popup"}));
}

TEST_F(GameScreenOrder, PieceLeavingTheInterfaceOrderOrGoneDrawsNoMore)
{
    piece->SetInterfaceOrder(0);
    // Draws one frame with the piece in the interface order, so that the next one shows it really
    // leaving and not merely never having joined.
    Frame();
    piece->SetInterfaceOrder(std::nullopt);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"board", "piece", "card", "list", "popup"}));
    piece->SetInterfaceOrder(0);
    // Destroyed straight after joining, with no frame between, so the order must not keep hold of
    // an object that is gone. The card checks the same for a canvas.
    piece->GetObject().Destroy();
    card->GetObject().Destroy();
    EXPECT_EQ(Frame(), (std::vector<std::string>{"board", "list", "popup"}));
}

} // namespace
