#pragma once
/// Shows the finished picture of the level just completed on the completed
/// screen's panel: the level of the game screen below, or, without one, the
/// level tapped last in the library.

#include "platform/engine/Component.h"

namespace Content {

class CompletedPicture : public Engine::Component {
public:
    /// Sets the picture on the object's image; a missing picture leaves the image as it is.
    void Start() override;
};

} // namespace Content
