#pragma once
/// A picture named by its resource path ("Levels/Level 3/finished") and
/// decoded only when something asks for it. The library keeps one per level
/// and decodes the pictures of the entries in view only.

#include <memory>
#include <string>

namespace Engine {
class Runtime;
struct Sprite;
} // namespace Engine

class SpriteRef {
public:
    /// Names no picture.
    SpriteRef() = default;
    /// Names the picture at a resource path under the asset root.
    explicit SpriteRef(std::string path) : m_Path(std::move(path)) {}

    /// The resource path, empty for none.
    const std::string& Path() const { return m_Path; }
    /// A path is set (the picture may still be missing).
    bool IsSet() const { return !m_Path.empty(); }

    /// The image file is there under the runtime's asset root; nothing is decoded.
    bool Exists(Engine::Runtime& runtime) const;
    /// The sprite, decoded now or taken from the sprite loader's cache;
    /// nullptr (after the loader's log line) when it is missing.
    std::shared_ptr<Engine::Sprite> Load(Engine::Runtime& runtime) const;

private:
    std::string m_Path;
};
