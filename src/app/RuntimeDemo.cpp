#include "app/RuntimeDemo.h"

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace App {

namespace {

using namespace Engine;

/// Drops a piece every half second and lets each one fall for a second.
class PieceDropper : public Component {
public:
    void Start() override
    {
        Log::InfoFormat("[{:5.2f}s] {} starts dropping pieces", GetRuntime().GetTime().GameTime(), GetObject().Name());
        StartRoutine(DropPieces(this));
        RegisterMethod("SwitchScene", [this](const std::any&) {
            Log::InfoFormat("[{:5.2f}s] delayed call: switching to the second scene", GetRuntime().GetTime().GameTime());
            GetRuntime().Scenes().LoadScene("Demo Garden", LoadSceneMode::Single);
        });
        Invoke("SwitchScene", 2.5f);
    }
    void OnDestroy() override { Log::Info("the dropper goes with its scene; its routine ends with it"); }

private:
    static Routine DropPieces(PieceDropper* self)
    {
        for (int piece = 1;; ++piece) {
            co_await WaitSeconds{0.5f};
            Runtime& runtime = self->GetRuntime();
            Object& made = runtime.CreateObject("piece " + std::to_string(piece));
            made.GetTransform().SetPosition({static_cast<float>(runtime.GetRandom().Range(-3, 4)), 5, 0});
            made.AddComponent<Falling>();
            Log::InfoFormat("[{:5.2f}s] made {} at x = {}", runtime.GetTime().GameTime(), made.Name(), made.GetTransform().Position().x);
        }
    }

    class Falling : public Component {
    public:
        void Update() override
        {
            Transform& transform = GetTransform();
            const float dt = GetRuntime().GetTime().DeltaTime();
            m_Speed += 9.8f * dt;
            transform.SetPosition(transform.Position() - Vec3{0, m_Speed * dt, 0});
            m_Age += dt;
            if (m_Age >= 1.0f) {
                Log::InfoFormat("[{:5.2f}s] {} landed at y = {:.2f} and is destroyed", GetRuntime().GetTime().GameTime(),
                                GetObject().Name(), transform.Position().y);
                GetObject().Destroy();
            }
        }

    private:
        float m_Speed = 0;
        float m_Age = 0;
    };
};

/// Counts the runs in the key-value store and greets the garden.
class Gardener : public Component {
public:
    void Awake() override
    {
        KeyValueStore& store = GetRuntime().Store();
        const int runs = store.GetInt("DEMO_RUNS", 0) + 1;
        store.SetInt("DEMO_RUNS", runs);
        store.Flush();
        Log::InfoFormat("[{:5.2f}s] second scene loaded; this is run {} of the demo in this data folder", GetRuntime().GetTime().GameTime(), runs);
    }
};

} // namespace

void StartRuntimeDemo(Runtime& runtime)
{
    runtime.Scenes().RegisterScene("Demo Workshop", [](Scene& scene) { scene.CreateRoot("Dropper").AddComponent<PieceDropper>(); });
    runtime.Scenes().RegisterScene("Demo Garden", [](Scene& scene) { scene.CreateRoot("Gardener").AddComponent<Gardener>(); });
    runtime.Scenes().SubscribeLoaded([&runtime](Scene& scene, LoadSceneMode) {
        Log::InfoFormat("[{:5.2f}s] scene \"{}\" loaded with {} root object(s)", runtime.GetTime().GameTime(), scene.Name(), scene.RootCount());
    });
    runtime.Scenes().LoadScene("Demo Workshop", LoadSceneMode::Single);
}

} // namespace App
