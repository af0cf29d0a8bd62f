/*
 * Looks properties up by string_view through the map's transparent comparator, so a std::string
 * key is built only when SetFloat adds a new name.
 */
#include "platform/engine/Material.h"

namespace Engine {

float Material::GetFloat(std::string_view name) const
{
    const auto found = m_Floats.find(name);
    return found == m_Floats.end() ? 0.0f : found->second;
}

void Material::SetFloat(std::string_view name, float value)
{
    if (auto found = m_Floats.find(name); found != m_Floats.end())
        found->second = value;
    else
        m_Floats.emplace(std::string(name), value);
}

// Tells a property set to 0 from a missing one, which GetFloat cannot.
bool Material::HasFloat(std::string_view name) const
{
    return m_Floats.find(name) != m_Floats.end();
}

} // namespace Engine
