/*
 * Finds object templates and asset files by path. LoadTemplate looks at registered templates, then
 * at cached provider results, and only then asks a provider. Unloading empties the provider cache
 * alone, so registered templates stay.
 */
#include "platform/engine/Resources.h"

#include <cstdlib>

namespace Engine {

std::filesystem::path ResolveAssetRoot(const std::optional<std::filesystem::path>& commandLineOverride,
                                       const std::filesystem::path& executableFolder)
{
    if (commandLineOverride && !commandLineOverride->empty())
        return *commandLineOverride;
    // A variable that is set but empty counts as unset.
    if (const char* fromEnvironment = std::getenv("PIECEWISE_ASSETS"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return executableFolder / "assets";
}

void Resources::RegisterTemplate(std::string path, Template objectTemplate)
{
    m_Templates.insert_or_assign(std::move(path), std::make_shared<const Template>(std::move(objectTemplate)));
}

void Resources::AddTemplateProvider(std::string prefix, TemplateProvider provider)
{
    m_Providers.emplace_back(std::move(prefix), std::move(provider));
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path)
{
    if (auto found = m_Templates.find(path); found != m_Templates.end())
        return found->second;
    if (auto found = m_Provided.find(path); found != m_Provided.end())
        return found->second;
    for (const auto& [prefix, provider] : m_Providers) {
        // Providers are tried in the order they were added and the first matching prefix decides,
        // so a narrower prefix must be added before a broader one.
        if (!path.starts_with(prefix))
            continue;
        if (std::optional<Template> made = provider(path)) {
            auto& slot = m_Provided[std::string(path)];
            slot = std::make_shared<const Template>(std::move(*made));
            return slot;
        }
        // A failed request is not cached: the next load of this path asks the provider again.
        return nullptr;
    }
    return nullptr;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path, std::initializer_list<std::string_view> extensions) const
{
    // Resource paths never climb out of the asset root.
    const std::filesystem::path relative(path);
    // Joining an absolute path to the root would discard the root.
    if (relative.is_absolute())
        return std::nullopt;
    for (const auto& part : relative)
        if (part == "..")
            return std::nullopt;
    for (std::string_view extension : extensions) {
        std::filesystem::path candidate = m_AssetRoot / relative;
        // Appends to the name and replaces nothing: "a.b" with ".png" becomes "a.b.png".
        candidate += std::string(extension);
        std::error_code error;
        // With the error code, a path that cannot be examined counts as not found and does not
        // throw.
        if (std::filesystem::is_regular_file(candidate, error))
            return candidate;
    }
    return std::nullopt;
}

void Resources::UnloadUnusedAssets()
{
    // Cleared before the listeners run, so that assets held only by these templates are already
    // unreferenced when the caches look.
    m_Provided.clear();
    for (const auto& release : m_UnusedAssetsListeners)
        release();
}

void Resources::AddUnusedAssetsListener(std::function<void()> release)
{
    m_UnusedAssetsListeners.push_back(std::move(release));
}

} // namespace Engine
