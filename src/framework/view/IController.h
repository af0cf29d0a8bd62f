#pragma once
/// The one operation every screen offers the framework: its scene name.

#include <string>

namespace Orvel::View {

class IController {
public:
    virtual ~IController() = default;
    /// Name of the scene this screen lives in.
    virtual std::string SceneName() const = 0;
};

} // namespace Orvel::View
