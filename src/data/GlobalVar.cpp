/*
 * Keeps the run's variables in one state object per runtime and hands out references into it.
 * Callers therefore write straight into shared state.
 */
#include "data/GlobalVar.h"

#include "platform/engine/Runtime.h"

namespace {

struct GlobalVarState {
    int m_CurrentLevel = 1;
    int m_CurrentMoney = 0;
    std::map<int, int> m_AttempNumStart;
    std::map<int, int> m_AttempNumComplete;
    std::map<int, int> m_AttempNumFail;
    std::map<int, int> m_AttempNumReStart;
};

// Looked up at each call, so the values follow the current runtime; a reference kept from an
// earlier runtime does not.
GlobalVarState& State()
{
    return Engine::Runtime::Current().Service<GlobalVarState>();
}

} // namespace

int& GlobalVar::currentLevel()
{
    return State().m_CurrentLevel;
}

int& GlobalVar::currentMoney()
{
    return State().m_CurrentMoney;
}

std::map<int, int>& GlobalVar::dic_attempNumStart()
{
    return State().m_AttempNumStart;
}

std::map<int, int>& GlobalVar::dic_attempNumComplete()
{
    return State().m_AttempNumComplete;
}

std::map<int, int>& GlobalVar::dic_attempNumFail()
{
    return State().m_AttempNumFail;
}

std::map<int, int>& GlobalVar::dic_attempNumReStart()
{
    return State().m_AttempNumReStart;
}
