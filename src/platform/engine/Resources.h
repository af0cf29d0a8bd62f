#pragma once
/// Resources by path ("Levels/Level 7", "Sounds/Sfx/Click", "ManagerObject"):
/// object templates registered in code or made by providers, and files under
/// the asset root. A missing path reads as empty, never throws.

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Template.h"

namespace Engine {

/// The asset root: the override if given, else $PIECEWISE_ASSETS, else the
/// folder "assets" beside the executable.
std::filesystem::path ResolveAssetRoot(const std::optional<std::filesystem::path>& commandLineOverride,
                                       const std::filesystem::path& executableFolder);

class Resources {
public:
    /// Makes templates for paths under a prefix on first request; returns none
    /// for a path it cannot serve (after logging why).
    using TemplateProvider = std::function<std::optional<Template>(std::string_view path)>;

    explicit Resources(std::filesystem::path assetRoot) : m_AssetRoot(std::move(assetRoot)) {}

    const std::filesystem::path& AssetRoot() const { return m_AssetRoot; }

    /// Registers (or replaces) the template at a path.
    void RegisterTemplate(std::string path, Template objectTemplate);
    /// Serves every path that starts with the prefix and is not registered.
    void AddTemplateProvider(std::string prefix, TemplateProvider provider);
    /// The template at the path, or nullptr. Holders keep it alive; releasing
    /// unused assets only drops the cache's own reference.
    std::shared_ptr<const Template> LoadTemplate(std::string_view path);

    /// The file for a resource path under the asset root, trying each extension
    /// in order ("Sounds/Sfx/Click" with {".wav", ".ogg"}), or none.
    std::optional<std::filesystem::path> FindFile(std::string_view path, std::initializer_list<std::string_view> extensions) const;

    /// Asks every asset cache to drop what nothing references any more, and
    /// forgets templates made by providers (they are made again on request).
    void UnloadUnusedAssets();
    /// Registers a cache's release step for UnloadUnusedAssets.
    void AddUnusedAssetsListener(std::function<void()> release);

private:
    std::filesystem::path m_AssetRoot;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> m_Templates;
    std::map<std::string, std::shared_ptr<const Template>, std::less<>> m_Provided;
    std::vector<std::pair<std::string, TemplateProvider>> m_Providers;
    std::vector<std::function<void()>> m_UnusedAssetsListeners;
};

} // namespace Engine
