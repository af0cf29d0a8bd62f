#pragma once
/// Which baked levels the library offers. Levels are counted as
/// "Levels/Level 1", "Levels/Level 2", … until the first missing folder; a
/// level among them whose manifest cannot be read (damaged, truncated, from
/// another format), that has too many pieces, or that names a picture missing
/// from its folder is left out of the library, with one error line per run.
/// A level left out keeps its number and whatever the player's record holds
/// for it; the library offers the levels after it, so that the player can go
/// on past it. The check reads each manifest and looks for each file it names,
/// without decoding any picture, once per runtime.

#include <string>
#include <vector>

namespace Engine {
class Runtime;
} // namespace Engine

namespace Content {

class LevelCatalog {
public:
    /// The runtime's catalogue, checked on first use.
    static LevelCatalog& Of(Engine::Runtime& runtime);

    /// Baked level folders, from level 1 up to the first one missing.
    int Count() const { return m_Count; }
    /// Level numbers left out of the library, in ascending order.
    const std::vector<int>& LeftOut() const { return m_LeftOut; }

    /// Why the baked level in `folder` (its number `level`) cannot be played,
    /// or empty when it can.
    static std::string ProblemOf(Engine::Runtime& runtime, int level);

private:
    void Check(Engine::Runtime& runtime);

    bool m_Checked = false;
    int m_Count = 0;
    std::vector<int> m_LeftOut;
};

} // namespace Content
