/*
 * Holds the money total and moves a label towards it. Start reads the total from the player
 * record; IncreateScore starts a routine that raises and saves the record first and animates
 * afterwards, so a count cut short loses no money. The total in m_Score jumps at once, while the
 * number on the label lags behind it.
 */
#include "gameplay/DisplayScore.h"

#include <limits>
#include <string>

#include "data/User.h"
#include "framework/view/Manager.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Label.h"

int DisplayScore::AddMoney(int money, int reward)
{
    // The sum is widened first, because an int sum could overflow before it was compared.
    const long long sum = static_cast<long long>(money) + reward;
    if (sum > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

DisplayScore* DisplayScore::instance()
{
    Engine::Runtime* runtime = Engine::Runtime::CurrentOrNull();
    return runtime ? runtime->Service<DisplayScoreState>().instance.Get() : nullptr;
}

void DisplayScore::Awake()
{
    DisplayScoreState& state = GetRuntime().Service<DisplayScoreState>();
    if (!state.instance)
        state.instance = this;
}

void DisplayScore::Start()
{
    m_Score = User::data().money;
    Show(m_Score);
}

void DisplayScore::IncreateScore(int score)
{
    StartRoutine(coIncreateScore(score));
}

Engine::Routine DisplayScore::coIncreateScore(int score)
{
    long long shown = m_Score;
    m_Score = AddMoney(m_Score, score);
    User::data().money = m_Score;
    User::Save();
    if (shown >= m_Score) {
        // Nothing to count (money already at the largest int): leave at once.
        Show(m_Score);
        Orvel::View::Manager::Load(LIBRARY_SCENE_NAME);
        co_return;
    }
    // From 100 with 5 to add, the label reads 102, 104 and then 105: the last step is cut to the
    // total.
    while (shown < m_Score) {
        co_await Engine::WaitSeconds{STEP_SECONDS};
        shown += STEP;
        if (shown >= m_Score) {
            shown = m_Score;
            Orvel::View::Manager::Load(LIBRARY_SCENE_NAME);
        }
        Show(shown);
    }
}

void DisplayScore::Show(long long value)
{
    if (Engine::Label* label = m_ScoreText.Get())
        label->SetText(std::to_string(value));
}
