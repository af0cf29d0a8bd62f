#pragma once
/// Reading the object tree as a person reads the screen: an object found by
/// its name, and where an interface object stands on the screen.

#include <string>

#include "platform/engine/Math.h"

namespace Engine {
class Object;
class Runtime;
} // namespace Engine

namespace Testing {

/// The first active object of that name in any searched scene, depth first, or nullptr.
Engine::Object* FindActiveObject(Engine::Runtime& runtime, const std::string& name);

/// Where the centre of an interface object's rectangle is on the screen.
Engine::Vec2 ScreenCentre(const Engine::Object& object);

} // namespace Testing
