/*
 * Runs the game headless and without sound, and plays scripted input into it, so that a caller can
 * bring it to a wanted screen and save the picture. The constructor sets up the backend, runtime,
 * adverts, player record and content in that order, and Start then loads the first scene. The
 * input methods queue an event and go through Step, the one place here where the clock moves on.
 * Ready has to be true before a method that uses the runtime is called.
 */
#include "Stage.h"

#include "content/GameContent.h"
#include "framework/view/Manager.h"
#include "platform/ads/DesktopAppOpenSdk.h"
#include "platform/ads/DesktopMediationSdk.h"
#include "platform/backend/SdlBackend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderDevice.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "screens/LibraryController.h"

namespace Screenshots {

namespace {

std::filesystem::path ProgramFolder()
{
    // The link names the running program on Linux; where it can't be read, the current folder
    // stands in.
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : self.parent_path();
}

} // namespace

Stage::Stage(const std::filesystem::path& scratch, const std::string& record, std::uint32_t seed)
{
    static int made = 0;
    // The counter gives each stage of this process its own folder (stage-1, stage-2), and clearing
    // it first drops what an earlier process left under the same number.
    m_DataFolder = scratch / ("stage-" + std::to_string(++made));
    std::error_code error;
    std::filesystem::remove_all(m_DataFolder, error);
    std::filesystem::create_directories(m_DataFolder, error);

    Engine::BackendOptions backendOptions;
    backendOptions.headless = true;
    backendOptions.audio = false;
    m_Backend = Engine::SdlBackend::Create(backendOptions);
    // Leaves m_Runtime null, which is what Ready reports.
    if (!m_Backend)
        return;
    Engine::RuntimeOptions options;
    options.clock = &m_Clock;
    options.assetRoot = Engine::ResolveAssetRoot(std::nullopt, ProgramFolder());
    options.dataFolder = m_DataFolder;
    options.randomSeed = seed;
    m_Runtime = std::make_unique<Engine::Runtime>(options);
    m_Backend->Attach(*m_Runtime);
    Ads::MediationSdk::Install(*m_Runtime, std::make_shared<Ads::DesktopMediationSdk>(*m_Runtime, Ads::TestAdMode::Off));
    Ads::AppOpenAdSdk::Install(*m_Runtime, std::make_shared<Ads::DesktopAppOpenSdk>(*m_Runtime, Ads::TestAdMode::Off));
    // The record goes in before the content is registered and before Start loads a scene, so both
    // find it in the store.
    if (!record.empty()) {
        m_Runtime->Store().SetString("USER_DATA", record);
        m_Runtime->Store().Flush();
    }
    Content::RegisterGameContent(*m_Runtime);
}

Stage::~Stage()
{
    // The runtime goes before the backend it is attached to, and both before the folder the
    // runtime keeps its data in.
    m_Runtime.reset();
    m_Backend.reset();
    std::error_code error;
    std::filesystem::remove_all(m_DataFolder, error);
}

void Stage::Start()
{
    m_Runtime->Scenes().LoadScene(Content::FIRST_SCENE_NAME, Engine::LoadSceneMode::Single);
    Step();
}

void Stage::Step(int frames)
{
    for (int i = 0; i < frames; ++i) {
        m_Clock.Advance(FRAME);
        m_Runtime->Step();
    }
}

void Stage::StepSeconds(double seconds)
{
    // Adding 0.5 rounds to the nearest frame: 0.3 s is 18 frames, 0.01 s (0.6 of a frame) is 1.
    Step(static_cast<int>(seconds / FRAME + 0.5));
}

bool Stage::StepUntil(const std::function<bool()>& condition, int maxFrames)
{
    // The condition is tested before each frame, so none runs if it already holds; the final test
    // counts the effect of the last frame.
    for (int frame = 0; frame < maxFrames && !condition(); ++frame)
        Step();
    return condition();
}

bool Stage::WaitForLibrary()
{
    return StepUntil([] {
        return Orvel::View::Manager::stackCount() == 1 && dynamic_cast<LibraryController*>(Orvel::View::Manager::TopController())
               && !Orvel::View::Manager::IsActiveShield();
    });
}

Engine::Vec2 Stage::ScreenCentre(const Engine::Object& object)
{
    const auto corners = object.GetComponent<Engine::RectTransform>()->GetWorldCorners();
    // Corners 0 and 2 are opposite: (100, 40) and (300, 120) give (200, 80). Without an event
    // camera, the centre is taken as a screen point already.
    const Engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const Engine::Canvas* canvas = Engine::Canvas::RootOf(object);
    const Engine::Camera* camera = canvas ? canvas->EventCamera() : nullptr;
    return camera ? camera->WorldToScreenPoint(centre).XY() : centre.XY();
}

void Stage::TapOn(const Engine::Object& object)
{
    // Brings the rectangles up to date before the centre is read from them.
    Engine::UiSystem::Of(*m_Runtime).UpdateLayout();
    const Engine::Vec2 point = ScreenCentre(object);
    m_Runtime->GetInput().QueuePointerDown(point);
    Step();
    m_Runtime->GetInput().QueuePointerUp(point);
    Step();
}

void Stage::PressBack()
{
    PressKey(Engine::Key::Escape);
}

void Stage::PressKey(Engine::Key key)
{
    m_Runtime->GetInput().QueueKeyDown(key);
    Step();
    m_Runtime->GetInput().QueueKeyUp(key);
    Step();
}

void Stage::Drag(Engine::Vec2 from, Engine::Vec2 to)
{
    constexpr int STEPS = 8;
    m_Runtime->GetInput().QueuePointerDown(from);
    Step();
    for (int i = 1; i <= STEPS; ++i) {
        // The cast keeps the division from being a whole-number one, which would give 0 until the
        // last step. At i = 8 the pointer is exactly at `to`, ready for the release.
        m_Runtime->GetInput().QueuePointerMove(Engine::Lerp(from, to, static_cast<float>(i) / STEPS));
        Step();
    }
    m_Runtime->GetInput().QueuePointerUp(to);
    Step();
}

bool Stage::Save(const std::filesystem::path& file)
{
    Engine::RenderDevice* device = m_Runtime->GetRenderDevice();
    if (!device || !device->SaveScreenshot(file))
        return false;
    Engine::Log::InfoFormat("saved {}", file.string());
    return true;
}

} // namespace Screenshots
