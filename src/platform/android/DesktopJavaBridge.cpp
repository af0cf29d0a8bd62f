/*
 * Refuses every class lookup, so CurrentActivity, which begins with one, raises the same error.
 */
#include "platform/android/DesktopJavaBridge.h"

#include <string>

namespace Android {

std::unique_ptr<JavaClass> DesktopJavaBridge::FindClass(std::string_view className)
{
    throw JavaError(std::string(NO_ANDROID_SYSTEM) + ": cannot reach the Java class " + std::string(className));
}

} // namespace Android
