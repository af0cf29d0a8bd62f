#pragma once
/// The money counter: a label with a coin icon that shows the player's money,
/// and counts it up when a reward lands on it. The money is added to the
/// player record and stored before the count is seen; the count then steps
/// by 2 every 0.025 s of game time and opens the library on its last step.
///
/// The first live counter of a runtime is the one the completed screen finds
/// through instance(); it belongs to that screen's own layout.

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace Engine {
class Label;
class RectTransform;
} // namespace Engine

class DisplayScore;

/// Class-level state of DisplayScore, kept per runtime.
struct DisplayScoreState {
    /// The first live counter.
    Engine::Handle<DisplayScore> instance;
};

class DisplayScore : public Engine::Component {
public:
    /// Game time between two steps of the count.
    static constexpr float STEP_SECONDS = 0.025f;
    /// What each step adds to the number shown.
    static constexpr int STEP = 2;
    /// The scene opened on the count's last step.
    static constexpr const char* LIBRARY_SCENE_NAME = "LibraryNew";

    /// Shows the money, set in the scene.
    Engine::Handle<Engine::Label> m_ScoreText;
    /// The counter's coin icon, where a claimed reward flies to, set in the scene.
    Engine::Handle<Engine::RectTransform> m_Icon;

    /// money + reward, held at the ends of int instead of overflowing (a
    /// damaged record may hold any money).
    static int AddMoney(int money, int reward);

    /// The first live counter of the current runtime, or nullptr.
    static DisplayScore* instance();
    /// The coin icon, or nullptr.
    Engine::RectTransform* Icon() const { return m_Icon.Get(); }
    /// The money this counter works with (the record's, from its first frame on).
    int Score() const { return m_Score; }

    /// Registers as instance unless a live counter already is.
    void Awake() override;
    /// Reads the player's money and shows it.
    void Start() override;

    /// Starts the count-up routine for score on this counter.
    void IncreateScore(int score);
    /// Adds score to the money, stores the record, then counts the label up
    /// to the new total and opens the library on the last step (at once when
    /// there is nothing to count). A total that would pass the largest int
    /// stays at the largest int.
    Engine::Routine coIncreateScore(int score);

private:
    void Show(long long value);

    int m_Score = 0;
};
