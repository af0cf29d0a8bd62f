#include "GameWorld.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "content/GameScene.h"
#include "content/ManagerObjectTemplate.h"
#include "content/PopupScene.h"
#include "framework/view/Controller.h"
#include "framework/view/Manager.h"
#include "framework/view/ManagerObject.h"
#include "framework/view/SceneAnimation.h"
#include "gameplay/HintController.h"
#include "gameplay/PieceNumber.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/backend/RecordingRenderDevice.h"
#include "platform/backend/SdlBackend.h"
#include "platform/engine/Compositor.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/AudioSystem.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "services/MaxManager.h"

namespace GameTesting {

namespace {

using Orvel::View::Manager;

/// A stand-in for a screen the game screen opens: it writes its notifications.
class StandInScreen : public Orvel::View::Controller {
public:
    // The journal is kept by reference and has to outlive the screen.
    StandInScreen(Journal& journal, std::string sceneName) : m_Journal(journal), m_SceneName(std::move(sceneName)) {}
    std::string SceneName() const override { return m_SceneName; }
    // An entry is the scene's name, a dot and the callback, as in "Completed.OnActive". Tests
    // compare these strings whole, so changing the form breaks them.
    void OnActive(const std::any& /*data*/) override { m_Journal.push_back(m_SceneName + ".OnActive"); }
    void OnShown() override { m_Journal.push_back(m_SceneName + ".OnShown"); }
    void OnHidden() override { m_Journal.push_back(m_SceneName + ".OnHidden"); }

private:
    Journal& m_Journal;
    std::string m_SceneName;
};

void BuildStandIn(Engine::Scene& scene, Journal& journal)
{
    auto root = std::make_unique<Engine::Object>(scene.Name());
    auto& controller = root->AddComponent<StandInScreen>(journal, scene.Name());
    auto canvas = std::make_unique<Engine::Object>("Canvas");
    canvas->SetLayer(Engine::Layers::UI);
    canvas->AddComponent<Engine::RectTransform>();
    canvas->AddComponent<Engine::Canvas>().SetRenderMode(Engine::Canvas::RenderMode::ScreenSpaceCamera);
    // Set while the canvas is still at hand. Moving the unique_ptr into the root passes on
    // ownership but leaves the object where it is, so this pointer stays valid, as does the
    // controller reference.
    controller.Animation = &canvas->AddComponent<Orvel::View::SceneAnimation>();
    root->AddChild(std::move(canvas));
    scene.AddRoot(std::move(root));
}

void AddAudioManager(Engine::Runtime& runtime)
{
    Engine::Object& root = runtime.CreateObject("AudioManager");
    // The child is handed to the root first and the component is added to it there, so the
    // returned reference points into an object that the root owns.
    auto source = [&root](const char* name) -> Engine::AudioSource& {
        return root.AddChild(std::make_unique<Engine::Object>(name)).AddComponent<Engine::AudioSource>();
    };
    auto& manager = root.AddComponent<AudioManager>();
    manager.m_BgmSource = &source("Bgm");
    manager.m_SfxSource = &source("Sfx");
    manager.m_VoiceSource = &source("Voice");
}

// Null as long as there is no manager object. PointOf allows for that.
Engine::Camera* InterfaceCamera()
{
    Orvel::View::ManagerObject* managerObject = Manager::Object();
    return managerObject ? managerObject->UICamera() : nullptr;
}

} // namespace

GameWorld::GameWorld(Options options) : m_World(std::move(options.world))
{
    // The initializer list has moved options.world away. The other options are untouched and can
    // still be read here.
    const Drawing drawing = options.drawing;
    if (drawing == Drawing::Offscreen) {
        // Draws for real but without a window, and leaves the sound to the recorder installed
        // below. If no backend can be made there is nothing to test with, so the run aborts.
        Engine::BackendOptions backend;
        backend.headless = true;
        backend.audio = false;
        m_Backend = Engine::SdlBackend::Create(backend);
        if (!m_Backend)
            std::abort();
        m_Backend->Attach(Runtime());
    } else {
        auto device = std::make_unique<Engine::RecordingRenderDevice>();
        // The plain pointer is taken before the move, after which the unique_ptr is empty. The
        // runtime owns the device from then on; the audio recorder below is handed over in the
        // same way.
        m_Device = device.get();
        Runtime().SetRenderDevice(std::move(device));
        if (drawing == Drawing::Recorded)
            Runtime().Service<Engine::Compositor>();
    }
    auto audio = std::make_unique<Engine::RecordingAudioOutput>();
    m_Audio = audio.get();
    Engine::AudioSystem::Of(Runtime()).SetOutput(std::move(audio));
    // With test adverts m_Adverts is not assigned here, so the scripted start signal at the end of
    // the constructor is left out.
    if (options.testAdverts)
        Ads::MediationSdk::Install(Runtime(), std::make_shared<Ads::DesktopMediationSdk>(Runtime(), Ads::TestAdMode::Test));
    else
        m_Adverts = &Ads::MediationSdk::Install(Runtime(), std::make_shared<Ads::ScriptedMediationSdk>());
    m_Analytics = &Analytics::AnalyticsSdk::Install(Runtime(), std::make_shared<Analytics::ScriptedAnalyticsSdk>());
    m_Haptics = &Haptics::Install(Runtime(), std::make_shared<Haptics::RecordingHaptics>());
    Content::RegisterManagerObjectTemplate(Runtime());
    Content::RegisterGameScene(Runtime());
    Content::RegisterPopupScene(Runtime());
    // The lambda captures this and looks up the journal when a scene is built, so the GameWorld
    // has to stay at its address for as long as scenes can load.
    for (const char* name : {GameController::COMPLETED_SCENE_NAME, GameController::LIBRARY_SCENE_NAME})
        m_World.RegisterScene(name, [this](Engine::Scene& scene) { BuildStandIn(scene, m_Journal); });
    AddAudioManager(Runtime());
    // The ad manager, started: the SDK's events reach it from now on.
    Runtime().Scenes().PersistentScene().CreateRoot("MaxManager").AddComponent<MaxManager>();
    // This frame runs before the scripted SDK announces itself, so that MaxManager has been
    // started and can hear it.
    m_World.Step(FRAME);
    if (m_Adverts)
        m_Adverts->FireInitialized();
}

GameWorld::~GameWorld() = default;

// False without an offscreen backend, without a device, or when writing the picture fails.
bool GameWorld::SaveFrame(const std::filesystem::path& file)
{
    Engine::RenderDevice* device = Runtime().GetRenderDevice();
    return m_Backend && device && device->SaveScreenshot(file);
}

void GameWorld::StepSeconds(double seconds)
{
    m_World.StepFor(seconds, FRAME);
}

bool GameWorld::StepUntil(const std::function<bool()>& done, double seconds)
{
    // The condition is tested before each frame and once more after the last. A condition that
    // already holds costs no frame, and one met by the very last frame still counts.
    for (double waited = 0; waited < seconds; waited += FRAME) {
        if (done())
            return true;
        m_World.Step(FRAME);
    }
    return done();
}

void GameWorld::OpenGame(const std::any& data)
{
    Manager::Load(GameController::GAME_SCENE_NAME, data);
    // The game screen being the main controller is not enough: the manager object must have gone
    // inactive too. The result is dropped, so after a timeout it is the next call to Game() that
    // aborts if the screen isn't there.
    StepUntil([] {
        auto* game = dynamic_cast<GameController*>(Manager::MainController());
        Orvel::View::ManagerObject* managerObject = Manager::Object();
        return game && managerObject && !managerObject->Active();
    });
}

void GameWorld::OpenLevel(int level, bool waitForList)
{
    OpenGame(level);
    // Returns before Board() is touched, which lets callers open a level that doesn't exist.
    if (!waitForList)
        return;
    const int pieces = static_cast<int>(Board().m_LstSprites.size());
    // The time limit grows with the level: 12 pieces get 1.2 s on top of the set-up time and 5 s
    // to spare.
    StepUntil([this, pieces] { return static_cast<int>(Game().rans.size()) == pieces; }, SET_UP_SECONDS + pieces * 0.1 + 5);
    // The last entry has only just been made and still has to grow to its full size.
    StepSeconds(ItemController::GROW_SECONDS);
}

GameController& GameWorld::Game() const
{
    // The cast gives null for no screen as well as for one of another type, such as the library.
    // Aborting stops the run here and not at some later use of a bad reference.
    auto* game = dynamic_cast<GameController*>(Manager::MainController());
    if (!game)
        std::abort();
    return *game;
}

LevelController& GameWorld::Board() const
{
    LevelController* board = Game().Level();
    if (!board)
        std::abort();
    return *board;
}

// Null means that no live entry has this number, which OpenPiecesOfCurrentPart uses to leave a
// piece out.
ItemController* GameWorld::Entry(int piece) const
{
    for (const auto& entry : Game().m_LstItem)
        if (entry && entry->id() == piece)
            return entry.Get();
    return nullptr;
}

Engine::Object* GameWorld::Place(int piece) const
{
    // Searches the places of every part, not just the current one. The part's own object is passed
    // over, so a part that happens to be named like a piece isn't taken for a place.
    for (const auto& part : Board().LstHint())
        for (const auto& element : part->ChildsTransform())
            if (element && element.Get() != &part->GetObject() && element->Name() == std::to_string(piece))
                return element.Get();
    return nullptr;
}

std::vector<int> GameWorld::OpenPiecesOfCurrentPart() const
{
    std::vector<int> open;
    const auto& pieces = Board().Pieces();
    // Starts at 1, so the first element doesn't count as a piece, and an empty list simply yields
    // nothing. Elements whose names are no piece number are dropped, as are pieces without an
    // entry in the list.
    for (size_t i = 1; i < pieces.size(); ++i)
        if (const std::optional<int> number = ParsePieceNumber(pieces[i]->Name()); number && Entry(*number))
            open.push_back(*number);
    return open;
}

std::vector<int> GameWorld::EntriesOfLaterParts() const
{
    std::vector<int> later;
    const std::vector<int> open = OpenPiecesOfCurrentPart();
    for (const auto& entry : Game().m_LstItem)
        if (entry && std::find(open.begin(), open.end(), entry->id()) == open.end())
            later.push_back(entry->id());
    return later;
}

Engine::Vec2 GameWorld::PointOf(const Engine::RectTransform& rect) const
{
    const auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 lie opposite each other, so their average is the centre: (0, 0) and (4, 2)
    // give (2, 1). Without an interface camera that world position is returned as it is.
    const Engine::Vec3 middle = (corners[0] + corners[2]) * 0.5f;
    const Engine::Camera* camera = InterfaceCamera();
    return camera ? camera->WorldToScreenPoint(middle).XY() : middle.XY();
}

Engine::Vec2 GameWorld::EntryPoint(int piece) const
{
    ItemController* entry = Entry(piece);
    if (!entry)
        std::abort();
    // Aims at the cell inside the entry, because the entry's own rectangle can have a different
    // middle.
    const Engine::Object* cell = entry->GetObject().FindChild("Cell");
    return PointOf(*cell->GetComponent<Engine::RectTransform>());
}

Engine::Vec2 GameWorld::PlacePoint(int piece, Engine::Vec2 miss) const
{
    const Engine::Object* place = Place(piece);
    if (!place)
        std::abort();
    // A held piece is shown at the pointer plus m_OffSet, so the offset is taken off here. For a
    // place at y = 5 and an offset of 1 the pointer goes to 4, and the piece then sits at 5. A
    // miss is added on top, to drop it beside its place on purpose.
    const Engine::Vec3 target = place->GetTransform().Position() + Engine::Vec3(miss) - Board().m_OffSet;
    return Engine::Camera::Main()->WorldToScreenPoint(target).XY();
}

bool GameWorld::EntryInView(int piece) const
{
    ItemController* entry = Entry(piece);
    Engine::ScrollRect* scroll = Game().m_ScrollRect.Get();
    if (!entry || !scroll)
        return false;
    const Engine::Object* cell = entry->GetObject().FindChild("Cell");
    const auto cellCorners = cell->GetComponent<Engine::RectTransform>()->GetWorldCorners();
    const auto viewCorners = Engine::RectTransform::Of(scroll->GetObject()).GetWorldCorners();
    // The whole cell must fit between the left and right edges. The small tolerance forgives
    // rounding for a cell flush with an edge, and height isn't looked at.
    return cellCorners[0].x >= viewCorners[0].x - 1e-3f && cellCorners[2].x <= viewCorners[2].x + 1e-3f;
}

bool GameWorld::EntryPressable(int piece) const
{
    Engine::ScrollRect* scroll = Game().m_ScrollRect.Get();
    if (!Entry(piece) || !scroll)
        return false;
    const Engine::Vec2 point = EntryPoint(piece);
    const auto viewCorners = Engine::RectTransform::Of(scroll->GetObject()).GetWorldCorners();
    const Engine::Camera* camera = InterfaceCamera();
    const float left = camera->WorldToScreenPoint(viewCorners[0]).x;
    const float right = camera->WorldToScreenPoint(viewCorners[2]).x;
    // Weaker than EntryInView: the middle of the cell is enough, so an entry cut off at the edge
    // can still be pressed.
    return point.x > left && point.x < right;
}

void GameWorld::ScrollToEntry(int piece)
{
    Engine::ScrollRect* scroll = Game().m_ScrollRect.Get();
    const Engine::RectTransform& view = Engine::RectTransform::Of(scroll->GetObject());
    // Gives up after 20 drags without a word, so a caller that depends on the scroll has to check
    // the outcome itself.
    for (int attempt = 0; attempt < 20 && !EntryInView(piece); ++attempt) {
        // Grab the list just above the cells, where no entry takes the press.
        const auto viewCorners = view.GetWorldCorners();
        const Engine::Camera* camera = InterfaceCamera();
        const Engine::Vec2 viewTop = camera->WorldToScreenPoint(viewCorners[1]).XY();
        const Engine::Vec2 viewBottom = camera->WorldToScreenPoint(viewCorners[0]).XY();
        const Engine::Vec2 viewMiddle = PointOf(view);
        // 4% of the view's height below its top edge: a view from 100 to 600 is grabbed at 580.
        const float grabY = viewTop.y - (viewTop.y - viewBottom.y) * 0.04f;
        const float distance = viewMiddle.x - EntryPoint(piece).x;
        // The drag moves the entry towards the middle, by at most 200 a time. With the middle at
        // 500 and the entry at 900 the distance is -400, so the first drag goes 200 to the left
        // and the next round measures again.
        const float step = std::clamp(distance, -200.0f, 200.0f);
        const Engine::Vec2 from{viewMiddle.x, grabY};
        Press(from);
        for (int i = 1; i <= 10; ++i)
            Move({from.x + step * static_cast<float>(i) / 10, grabY});
        // Held still before letting go, so the list does not coast on.
        for (int i = 0; i < 8; ++i)
            Move({from.x + step, grabY});
        Release({from.x + step, grabY});
        StepSeconds(1);
    }
}

// Each pointer helper steps a frame after its event, so the game handles a press, a move and a
// release one after the other and not all in one frame.
void GameWorld::Press(Engine::Vec2 point)
{
    m_World.PointerDown(point);
    m_World.Step(FRAME);
}

void GameWorld::Move(Engine::Vec2 point)
{
    m_World.PointerMove(point);
    m_World.Step(FRAME);
}

void GameWorld::Release(Engine::Vec2 point)
{
    m_World.PointerUp(point);
    m_World.Step(FRAME);
}

Engine::Vec2 GameWorld::TakeEntry(int piece)
{
    const Engine::Vec2 pressed = EntryPoint(piece);
    const Engine::Canvas* canvas = Game().GetCanvas();
    const float pixelsPerUnit = canvas ? canvas->ScaleFactor() : 1;
    // The upward pull is 1.5 times the distance at which an entry counts as taken, scaled from
    // canvas units to pixels. A scale of 2 thus makes it 3 times TAKE_DISTANCE in pixels. The
    // pointer is still down on return, so the caller has to release it.
    const Engine::Vec2 lifted = pressed + Engine::Vec2{0, 1.5f * ItemController::TAKE_DISTANCE * pixelsPerUnit};
    Press(pressed);
    Move(lifted);
    return lifted;
}

void GameWorld::DragEntryTo(int piece, Engine::Vec2 to)
{
    const Engine::Vec2 from = TakeEntry(piece);
    constexpr int STEPS = 6;
    // Goes there in six equal moves: from 0 to 60 the stops are 10, 20 and so on up to 60. The
    // game sees a drag and not a jump.
    for (int i = 1; i <= STEPS; ++i)
        Move(Engine::Lerp(from, to, static_cast<float>(i) / STEPS));
    // One more frame at exactly the target, free of any rounding left by the interpolation.
    Move(to);
    Release(to);
}

void GameWorld::PlacePiece(int piece)
{
    // Scrolling comes first, because the entry's screen point is read when the drag begins.
    ScrollToEntry(piece);
    DragEntryTo(piece, PlacePoint(piece));
}

void GameWorld::CompleteCurrentPart()
{
    const int part = Board().HintCount();
    // A finished part shows as a changed hint count, and after the last part the board reports
    // itself completed. Either one ends the loop.
    while (Board().HintCount() == part && !Board().Completed()) {
        const std::vector<int> open = OpenPiecesOfCurrentPart();
        if (open.empty())
            return;
        const int placed = Board().ItemCount();
        PlacePiece(open.front());
        // The drop did not count, and the same piece would be first again in the next round.
        // Returning here prevents an endless loop.
        if (Board().ItemCount() == placed)
            return;
        StepSeconds(0.25);
    }
}

void GameWorld::TapButton(const Engine::Object& button)
{
    // The point comes from the rectangle alone, so a hidden button can be tapped too. The press
    // then goes to whatever is at that spot.
    const Engine::Vec2 point = PointOf(*button.GetComponent<Engine::RectTransform>());
    Press(point);
    Release(point);
}

int GameWorld::OneShotsOf(const std::string& clip) const
{
    int count = 0;
    // Counts over everything recorded so far, so a sound played earlier in the same world is
    // included.
    for (const auto& event : m_Audio->EventsOf(Engine::RecordingAudioOutput::EventKind::OneShot))
        if (event.clip == clip)
            ++count;
    return count;
}

} // namespace GameTesting
