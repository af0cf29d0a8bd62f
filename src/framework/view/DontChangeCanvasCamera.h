#pragma once
/// Marker: a canvas on an object carrying this keeps its render mode and
/// camera when the manager object points every canvas at the interface camera.

#include "platform/engine/Component.h"

namespace Orvel::View {

class DontChangeCanvasCamera : public Engine::Component {};

} // namespace Orvel::View
