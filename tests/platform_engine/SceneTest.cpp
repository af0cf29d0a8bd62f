/*
 * Checks when scenes load, unload and announce themselves, and which objects a load leaves alive.
 * SetUp registers three small scenes whose first root writes its hooks into a journal, and a load
 * subscriber writes into the same journal, so one list shows the order of creation, notification
 * and frame hooks. Loads and unloads are only requests until the world is stepped, which is why
 * the tests look at the state both before and after a step.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "support/TestWorld.h"
#include "Recorder.h"

using namespace Engine;
using Testing::HookRecorder;
using Testing::Journal;
using Testing::TestWorld;

namespace {

class Scenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The builder runs later, at load time, so it captures name by value; the pointer stays
        // valid because it refers to a string literal. Only the first root carries a recorder, so
        // a scene writes each hook once.
        for (const char* name : {"A", "B", "C"})
            world.RegisterScene(name, [this, name](Scene& scene) {
                Object& root = scene.CreateRoot(std::string(name) + "-root");
                root.AddComponent<HookRecorder>(journal, name);
                scene.CreateRoot(std::string(name) + "-second");
            });
        runtime.Scenes().SubscribeLoaded([this](Scene& scene, LoadSceneMode mode) {
            journal.push_back(scene.Name() + (mode == LoadSceneMode::Single ? ".LoadedSingle" : ".LoadedAdditive"));
        });
    }

    std::vector<std::string> LoadedNames() const
    {
        std::vector<std::string> names;
        for (Scene* scene : runtime.Scenes().LoadedScenes())
            names.push_back(scene->Name());
        return names;
    }

    // Declared before the world and therefore destroyed after it: the recorders inside the world
    // hold a reference to this journal.
    Journal journal;
    TestWorld world;
    Runtime& runtime = world.Runtime();
};

TEST_F(Scenes, LoadCompletesOnALaterFrameWithNotificationBetweenCreationAndFirstFrame)
{
    runtime.Scenes().LoadScene("A", LoadSceneMode::Single);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(LoadedNames().empty());
    world.Step();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.LoadedSingle", "A.Start", "A.Update"}));
    Scene* scene = runtime.Scenes().LoadedScenes().front();
    ASSERT_EQ(scene->RootCount(), 2);
    EXPECT_EQ(scene->Root(0)->Name(), "A-root");
    EXPECT_EQ(scene->Root(1)->Name(), "A-second");
}

TEST_F(Scenes, SingleLoadReplacesAllButPersistentObjects)
{
    world.LoadSceneNow("A");
    world.LoadSceneNow("B", LoadSceneMode::Additive);
    Object& keeper = runtime.CreateObject("keeper");
    runtime.DontDestroyOnLoad(keeper);
    Handle<Object> keeperHandle(&keeper);
    // Drops the hooks written while A and B loaded, so the first entries below belong to the
    // replacement: old scenes are destroyed in load order before the new one wakes.
    journal.clear();

    world.LoadSceneNow("C");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"C"}));
    EXPECT_TRUE(keeperHandle);
    EXPECT_EQ(journal.front(), "A.OnDestroy");
    EXPECT_EQ(journal[1], "B.OnDestroy");
    EXPECT_EQ(journal[2], "C.Awake");
}

TEST_F(Scenes, AdditiveLoadsStackAndUnloadAsynchronously)
{
    world.LoadSceneNow("A");
    runtime.Scenes().LoadScene("B", LoadSceneMode::Additive);
    runtime.Scenes().LoadScene("C", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(runtime.Scenes().ActiveScene()->Name(), "A") << "additive loads leave the active scene";

    Scene* b = runtime.Scenes().LoadedScenes()[1];
    // The reference is taken while the scene still exists. After the unload it is looked up
    // through Find, which answers null, and the raw pointer is not used again.
    const SceneRef bRef = b->Ref();
    runtime.Scenes().UnloadSceneAsync(bRef);
    EXPECT_EQ(LoadedNames().size(), 3u) << "unloading is not immediate";
    journal.clear();
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "C"}));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "B.OnDestroy"), journal.end());
    EXPECT_EQ(runtime.Scenes().Find(bRef), nullptr);
    runtime.Scenes().UnloadSceneAsync(bRef); // a stale reference is harmless
    world.Step();
}

TEST_F(Scenes, UnknownSceneIsLoggedAndNothingLoads)
{
    Log::Capture log;
    runtime.Scenes().LoadScene("Nowhere", LoadSceneMode::Single);
    world.Step();
    EXPECT_TRUE(LoadedNames().empty());
    EXPECT_EQ(log.Count(Log::Level::Error, "Nowhere"), 1);
}

TEST_F(Scenes, FindFirstObjectOfTypeSearchesLoadedScenesInOrder)
{
    world.LoadSceneNow("A");
    world.LoadSceneNow("B", LoadSceneMode::Additive);
    HookRecorder* found = runtime.FindFirstObjectOfType<HookRecorder>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetObject().Name(), "A-root");
    EXPECT_EQ(runtime.FindObjectsOfType<HookRecorder>().size(), 2u);

    // By default the search passes over inactive objects, so B's recorder becomes the first match;
    // the argument true brings A's back.
    found->GetObject().SetActive(false);
    EXPECT_EQ(runtime.FindFirstObjectOfType<HookRecorder>()->GetObject().Name(), "B-root");
    EXPECT_EQ(runtime.FindFirstObjectOfType<HookRecorder>(true)->GetObject().Name(), "A-root");
}

TEST_F(Scenes, LoadAskedForDuringNotificationWaitsForTheNextFrame)
{
    bool asked = false;
    runtime.Scenes().SubscribeLoaded([&](Scene& scene, LoadSceneMode) {
        if (scene.Name() == "A" && !asked) {
            asked = true;
            // Asked for from inside A's own notification. If the load ran at once, B would already
            // be in the list when LoadSceneNow returns; it appears only after the next step.
            runtime.Scenes().LoadScene("B", LoadSceneMode::Additive);
        }
    });
    world.LoadSceneNow("A");
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A"}));
    world.Step();
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"A", "B"}));
}

} // namespace
