/*
 * Checks the life of objects and components in a Runtime: creation, hooks, reparenting, templates,
 * messages and destruction. HookRecorder writes each hook into a shared Journal, so a test
 * compares the order of events as a list of names. Awake comes as soon as a component is on a live
 * object, Start and Update wait for a frame in which it is enabled and active in the hierarchy,
 * and OnDestroy waits for the end of the frame. Handles, in contrast, read empty from the moment
 * Destroy is called.
 */
#include <gtest/gtest.h>

#include "platform/engine/Runtime.h"
#include "platform/engine/Template.h"
#include "support/TestWorld.h"
#include "Recorder.h"

using namespace Engine;
using Testing::HookRecorder;
using Testing::Journal;
using Testing::TestWorld;

namespace {

struct Marker : Component {
    int value = 0;
};

class ObjectTree : public ::testing::Test {
protected:
    Journal journal; // outlives the world, whose teardown still records
    TestWorld world;
    Runtime& runtime = world.Runtime();
};

TEST_F(ObjectTree, HandlesReadEmptyOnceDestroyedAndMemoryGoesAtFrameEnd)
{
    Object& parent = runtime.CreateObject("parent");
    Object& child = runtime.CreateObject("child", &parent);
    auto& recorder = child.AddComponent<HookRecorder>(journal, "child");
    Handle<Object> parentHandle(&parent);
    Handle<Object> childHandle(&child);
    Handle<HookRecorder> recorderHandle(&recorder);

    // Destroying the parent must empty the handles to its child and to the child's component too,
    // before a frame has run.
    parent.Destroy();
    EXPECT_FALSE(parentHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(recorderHandle);
    EXPECT_TRUE(journal.empty() || journal.back() != "child.OnDestroy") << "OnDestroy waits for the end of the frame";

    world.Step();
    EXPECT_EQ(journal.back(), "child.OnDestroy");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.OnDestroy"), 1);
    EXPECT_EQ(runtime.FindFirstObjectOfType<HookRecorder>(), nullptr);
    EXPECT_EQ(runtime.LiveComponentCount(), 0);
}

TEST_F(ObjectTree, DestroyingParentAndChildInOneFrameFreesEachOnce)
{
    Object& parent = runtime.CreateObject("parent");
    Object& child = runtime.CreateObject("child", &parent);
    parent.AddComponent<HookRecorder>(journal, "parent");
    child.AddComponent<HookRecorder>(journal, "child");
    // The child is destroyed on its own and again as part of its parent's tree. Each OnDestroy
    // must still be recorded once, or something would be freed twice.
    child.Destroy();
    parent.Destroy();
    world.Step();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "parent.OnDestroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.OnDestroy"), 1);
}

TEST_F(ObjectTree, HooksRunOnlyWhileEnabledAndActiveInHierarchy)
{
    Object& parent = runtime.CreateObject("parent");
    Object& child = runtime.CreateObject("child", &parent);
    auto& recorder = child.AddComponent<HookRecorder>(journal, "c");
    // Awake has already run inside AddComponent, without a step.
    EXPECT_EQ(journal, (Journal{"c.Awake"}));

    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    world.Step();
    EXPECT_EQ(journal, (Journal{"c.Awake"})) << "no first frame while hidden";

    parent.SetActive(true);
    // The parent is on again and only the component is off, so that the two conditions are tested
    // apart from each other.
    recorder.SetEnabled(false);
    world.Step();
    EXPECT_EQ(journal, (Journal{"c.Awake"})) << "no first frame while switched off";

    recorder.SetEnabled(true);
    world.Step();
    // The first frame that counts runs Start and then Update, and Awake is not repeated.
    EXPECT_EQ(journal, (Journal{"c.Awake", "c.Start", "c.Update"}));
}

TEST_F(ObjectTree, ComponentAddedDuringFramePassStartsNextFrame)
{
    struct Spawner : Component {
        Journal* journal = nullptr;
        bool spawned = false;
        void Update() override
        {
            if (spawned)
                return;
            // Without the flag a new recorder would be added in each frame, and the journal of the
            // second step would hold further entries.
            spawned = true;
            GetObject().AddComponent<HookRecorder>(*journal, "late");
        }
    };
    Object& object = runtime.CreateObject("spawner");
    object.AddComponent<Spawner>().journal = &journal;
    // The late component gets its Awake in the middle of the pass, but the pass under way gives it
    // neither Start nor Update. Both come in the second step.
    world.Step();
    EXPECT_EQ(journal, (Journal{"late.Awake"}));
    world.Step();
    EXPECT_EQ(journal, (Journal{"late.Awake", "late.Start", "late.Update"}));
}

TEST_F(ObjectTree, DestroyDuringAnotherComponentsUpdateStopsItsUpdateAtOnce)
{
    struct Killer : Component {
        Handle<Object> victim;
        void Update() override
        {
            // The handle reads empty after the first Destroy, so later updates would do nothing.
            if (Object* target = victim.Get())
                target->Destroy();
        }
    };
    // Created before the victim, so that its Update comes first and can still prevent the
    // victim's.
    Object& killer = runtime.CreateObject("killer");
    Object& victim = runtime.CreateObject("victim");
    auto& killing = killer.AddComponent<Killer>();
    victim.AddComponent<HookRecorder>(journal, "v");
    killing.victim = &victim;
    world.Step();
    // Start is there because starts have run before the killer's Update. Update is missing because
    // the victim was destroyed earlier in the same pass, and OnDestroy follows within the same
    // step.
    EXPECT_EQ(journal, (Journal{"v.Awake", "v.Start", "v.OnDestroy"}));
}

TEST_F(ObjectTree, SiblingOrderAndReparenting)
{
    Object& root = runtime.CreateObject("root");
    Object& a = runtime.CreateObject("a", &root);
    Object& b = runtime.CreateObject("b", &root);
    Object& c = runtime.CreateObject("c", &root);
    // The order a, b, c becomes c, a, b, which moves b from index 1 to 2.
    c.SetSiblingIndex(0);
    EXPECT_EQ(root.Child(0), &c);
    EXPECT_EQ(root.Child(1), &a);
    EXPECT_EQ(b.SiblingIndex(), 2);

    a.GetTransform().SetLocalPosition({1, 2, 0});
    root.GetTransform().SetLocalPosition({10, 0, 0});
    Object& other = runtime.CreateObject("other");
    other.GetTransform().SetLocalPosition({-5, 0, 0});
    // With true the world position is kept and the local one recomputed: a stands at 10 + 1 = 11,
    // and under a parent at -5 that is 11 - (-5) = 16.
    a.SetParent(&other, true);
    EXPECT_EQ(a.Parent(), &other);
    EXPECT_EQ(root.ChildCount(), 2);
    EXPECT_FLOAT_EQ(a.GetTransform().Position().x, 11);
    EXPECT_FLOAT_EQ(a.GetTransform().LocalPosition().x, 16);
}

TEST_F(ObjectTree, TemplatesBuildFreshTreesAndMissingResourcesReadEmpty)
{
    runtime.GetResources().RegisterTemplate("Things/Lamp", Template("Lamp", [this] {
        // The tree is built on its own, outside the runtime, so its components get no Awake until
        // Instantiate brings it in.
        auto root = std::make_unique<Object>("Lamp");
        root->AddComponent<HookRecorder>(journal, "lamp");
        root->AddChild(std::make_unique<Object>("Bulb"));
        return root;
    }));
    auto lamp = runtime.GetResources().LoadTemplate("Things/Lamp");
    ASSERT_TRUE(lamp);
    EXPECT_TRUE(journal.empty()) << "building is not creating";
    Object& first = runtime.Instantiate(*lamp);
    // Runs the builder again, which gives a second tree with its own Awake. The parent passed here
    // is the first lamp.
    Object& second = runtime.Instantiate(*lamp, &first);
    EXPECT_EQ(journal, (Journal{"lamp.Awake", "lamp.Awake"}));
    EXPECT_NE(&first, &second);
    EXPECT_EQ(second.Parent(), &first);
    EXPECT_NE(first.FindChild("Bulb"), nullptr);

    EXPECT_EQ(runtime.GetResources().LoadTemplate("Things/Missing"), nullptr);
    EXPECT_FALSE(runtime.GetResources().FindFile("../../etc/passwd", {""}));
}

TEST_F(ObjectTree, ProvidedTemplatesAreMadeOnceUntilAssetsAreReleased)
{
    int made = 0;
    // Called for paths under "Levels/". An empty result makes LoadTemplate return null and is not
    // counted, so made holds the number of templates produced, not of objects built.
    runtime.GetResources().AddTemplateProvider("Levels/", [&made](std::string_view path) -> std::optional<Template> {
        if (path == "Levels/Broken")
            return std::nullopt;
        ++made;
        return Template(std::string(path), [] { return std::make_unique<Object>("Level"); });
    });
    auto held = runtime.GetResources().LoadTemplate("Levels/One");
    ASSERT_TRUE(held);
    // The same pointer comes back, so the provider was not asked a second time.
    EXPECT_EQ(runtime.GetResources().LoadTemplate("Levels/One"), held);
    EXPECT_EQ(runtime.GetResources().LoadTemplate("Levels/Broken"), nullptr);
    // Lets go of the kept templates. The one in held stays valid through its own pointer, but the
    // next load of the same path has to ask the provider again, which brings made from 1 to 2.
    runtime.GetResources().UnloadUnusedAssets();
    EXPECT_EQ(held->Build()->Name(), "Level") << "a held template outlives the release";
    runtime.GetResources().LoadTemplate("Levels/One");
    EXPECT_EQ(made, 2);
}

TEST_F(ObjectTree, MessagesAndDelayedCallsReachRegisteredMethods)
{
    struct Receiver : Component {
        std::vector<int> received;
        // Awake runs inside AddComponent, so the names are registered before the test sends its
        // first message.
        void Awake() override
        {
            // The cast needs an argument that really holds an int; std::any_cast throws for
            // another type.
            RegisterMethod("GoToScreen", [this](const std::any& argument) { received.push_back(std::any_cast<int>(argument)); });
            RegisterMethod("Ping", [this](const std::any&) { received.push_back(-1); });
        }
    };
    Object& object = runtime.CreateObject("pager");
    auto& receiver = object.AddComponent<Receiver>();
    // The result tells whether a method of that name was found, so an unknown name gives false and
    // leaves the receiver untouched.
    EXPECT_TRUE(object.SendMessage("GoToScreen", 3));
    EXPECT_FALSE(object.SendMessage("Unknown"));
    EXPECT_EQ(receiver.received, (std::vector<int>{3}));

    // Due after 0.5 s: the first step of 0.25 s must leave the list at one entry, and the second
    // adds the -1.
    receiver.Invoke("Ping", 0.5f);
    world.Step(0.25);
    EXPECT_EQ(receiver.received.size(), 1u);
    world.Step(0.25);
    EXPECT_EQ(receiver.received, (std::vector<int>{3, -1}));
}

TEST_F(ObjectTree, DelayedCallCancelledByAnEarlierCallOfTheSameFrameNeverRuns)
{
    struct Receiver : Component {
        std::vector<std::string> calls;
        void Awake() override
        {
            RegisterMethod("First", [this](const std::any&) {
                calls.push_back("First");
                CancelInvoke("Second");
            });
            RegisterMethod("Second", [this](const std::any&) { calls.push_back("Second"); });
        }
    };
    auto& receiver = runtime.CreateObject("receiver").AddComponent<Receiver>();
    receiver.Invoke("First", 0.25f);
    // Both calls fall due in the same step, First ahead of Second. The cancellation must therefore
    // hold even for a call that is already due.
    receiver.Invoke("Second", 0.25f);
    world.Step(0.25);
    // A second step would show a Second that was merely put off instead of cancelled.
    world.Step(0.25);
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"First"}));
}

TEST_F(ObjectTree, DelayedCallOfDestroyedComponentNeverRuns)
{
    struct Receiver : Component {
        // The counter lives in the test, because the component is gone by the time the result is
        // read.
        int* calls = nullptr;
        void Awake() override
        {
            RegisterMethod("Ping", [this](const std::any&) { ++*calls; });
        }
    };
    int calls = 0;
    Object& object = runtime.CreateObject("receiver");
    auto& receiver = object.AddComponent<Receiver>();
    receiver.calls = &calls;
    receiver.Invoke("Ping", 0.1f);
    // The call is still pending at this point. Its method captures this, so running it later would
    // use a destroyed component.
    object.Destroy();
    world.StepFor(1.0);
    EXPECT_EQ(calls, 0);
}

TEST_F(ObjectTree, ApplicationPauseReachesEveryLiveComponent)
{
    runtime.CreateObject("a").AddComponent<HookRecorder>(journal, "a");
    Object& hidden = runtime.CreateObject("b");
    hidden.AddComponent<HookRecorder>(journal, "b");
    hidden.SetActive(false);
    // Removes the Awake entries, so that only the pause and resume hooks are compared.
    journal.clear();
    runtime.NotifyApplicationPause(true);
    runtime.NotifyApplicationPause(false);
    // The inactive object is told as well, unlike with Start and Update. Each notification reaches
    // both objects before the next one begins.
    EXPECT_EQ(journal, (Journal{"a.Pause", "b.Pause", "a.Resume", "b.Resume"}));
}

} // namespace

namespace {

TEST_F(ObjectTree, ChildrenAddedToLiveObjectsGoLiveAtEveryDepth)
{
    Object& root = runtime.CreateObject("root");
    Object& child = root.AddChild(std::make_unique<Object>("child"));
    auto grandchildTree = std::make_unique<Object>("grandchild");
    // Added while the tree is still detached, so Awake has to wait until AddChild hangs it under a
    // live object.
    grandchildTree->AddComponent<HookRecorder>(journal, "g");
    Object& grandchild = child.AddChild(std::move(grandchildTree));
    EXPECT_EQ(grandchild.GetScene(), root.GetScene());
    EXPECT_TRUE(grandchild.IsLive());
    world.Step();
    EXPECT_EQ(journal, (Journal{"g.Awake", "g.Start", "g.Update"}));
    Handle<Object> handle(&grandchild);
    // Destroys two levels above the recorder. The handle to the grandchild empties at once, and
    // its OnDestroy follows with the next step.
    root.Destroy();
    EXPECT_FALSE(handle);
    world.Step();
    EXPECT_EQ(journal.back(), "g.OnDestroy");
}

} // namespace
