#pragma once
/// The per-renderer set of named float properties that shaders of a real
/// engine would read; drawing reads "_FullAlphaDissolveFade" (the noise
/// dissolve, 0 invisible to 1 whole).

#include <map>
#include <string>
#include <string_view>

namespace Engine {

class Material {
public:
    /// The property that drives the noise dissolve of a sprite.
    static constexpr const char* DISSOLVE_PROPERTY = "_FullAlphaDissolveFade";

    /// The property's value, or 0 when it was never set.
    float GetFloat(std::string_view name) const;
    /// Sets (or adds) a property.
    void SetFloat(std::string_view name, float value);
    /// The property was set at least once.
    bool HasFloat(std::string_view name) const;

private:
    std::map<std::string, float, std::less<>> m_Floats;
};

} // namespace Engine
