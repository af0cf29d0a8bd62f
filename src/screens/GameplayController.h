#pragma once
/// A test screen for pointer-to-world conversion: an object follows the
/// pointer at 10 units beyond the main camera's near clip plane.

#include <string>

#include "framework/view/Controller.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

class GameplayController : public Orvel::View::Controller {
public:
    /// The test screen's scene.
    static constexpr const char* GAMEPLAY_SCENE_NAME = "Gameplay";
    /// How far beyond the camera's near clip plane the object follows the pointer.
    static constexpr float FOLLOW_DEPTH = 10;

    /// The main camera, taken on the first frame.
    Engine::Handle<Engine::Camera> cam;
    /// The object that follows the pointer, set in the scene.
    Engine::Handle<Engine::Object> cube;
    /// The pointer's screen position with the depth of the follow plane.
    Engine::Vec3 screenPoint;
    /// That point in world space.
    Engine::Vec3 wouldPosition;

    /// "Gameplay".
    std::string SceneName() const override { return GAMEPLAY_SCENE_NAME; }
    /// Takes the main camera.
    void Start() override;
    /// Moves the object to the world point under the pointer.
    void Update() override;
};
