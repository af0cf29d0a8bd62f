#include "screens/GameplayController.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace {
/// The runtime's cameras draw from their own plane on: their near clip distance is 0.
constexpr float NEAR_CLIP_DISTANCE = 0;
} // namespace

void GameplayController::Start()
{
    cam = Engine::Camera::Main();
}

void GameplayController::Update()
{
    Engine::Camera* camera = cam.Get();
    Engine::Object* target = cube.Get();
    if (!camera || !target)
        return;
    const Engine::Vec2 pointer = GetRuntime().GetInput().PointerPosition();
    screenPoint = {pointer.x, pointer.y, NEAR_CLIP_DISTANCE + FOLLOW_DEPTH};
    wouldPosition = camera->ScreenToWorldPoint(screenPoint);
    target->GetTransform().SetPosition(wouldPosition);
}
