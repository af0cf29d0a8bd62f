#pragma once
/// The Java bridge of a desktop build: there is no Android system behind it,
/// so every request raises JavaError("no Android system: ...").

#include "platform/android/JavaBridge.h"

namespace Android {

class DesktopJavaBridge final : public JavaBridge {
public:
    /// Raises JavaError naming the class asked for.
    std::unique_ptr<JavaClass> FindClass(std::string_view className) override;
};

} // namespace Android
