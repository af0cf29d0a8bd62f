#pragma once
/// A screen transition that plays two authored clips of the object's clip
/// player, "Show" and "Hide", advanced here on real time at a speed that fits
/// each into the Manager's animation duration. Without the clip player or the
/// named clip, the screen shows or hides at once.

#include <string>

#include "framework/view/SceneAnimation.h"

namespace Engine {
class Animation;
class AnimationState;
} // namespace Engine

namespace Orvel::View {

class SceneLegacyAnimation : public SceneAnimation {
public:
    /// Fits both clips into the Manager's animation duration when it is above 0
    /// (zero, negative or not a number: the clips keep their own speed).
    void Awake() override;
    /// The base's frame steps, then advances the playing clip on real time.
    void Update() override;

    /// The object's clip player, looked up on first use; nullptr when it has none.
    Engine::Animation* GetAnimation();
    /// A clip is being played.
    bool IsPlayingLegacyAnim() const { return m_IsPlayingLegacyAnim; }

    /// Name of the show clip.
    std::string m_ShowAnimName = "Show";
    /// Name of the hide clip.
    std::string m_HideAnimName = "Hide";

protected:
    /// Stands the object in the first pose of the show clip.
    void HideBeforeShowing() override;
    void Show() override;
    void Hide() override;

private:
    /// Starts the named clip by hand from time 0; reports the end at once without it.
    void PlayClip(const std::string& name, bool show);
    /// Reports the end of the clip of that name.
    void ReportEnd(const std::string& name);

    float m_TimeAtLastFrame = 0;
    float m_TimeAtCurrentFrame = 0;
    float m_DeltaTime = 0;
    float m_AccumTime = 0;
    bool m_IsPlayingLegacyAnim = false;
    bool m_IsEndAnim = false;
    std::string m_CurrClipName;
    Engine::Handle<Engine::Animation> m_Animation;
};

} // namespace Orvel::View
