#pragma once
/// A marker component for scene layouts: its first-frame and frame hooks do nothing.

#include "platform/engine/Component.h"

class DataModelHere : public Engine::Component {
};
