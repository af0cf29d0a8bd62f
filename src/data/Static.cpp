/*
 * Counts attempts by picking one of four GlobalVar maps for the kind and using the current level
 * as its key. Set the level before counting or reading.
 */
#include "data/Static.h"

#include "data/GlobalVar.h"
#include "framework/view/Manager.h"
#include "platform/engine/Log.h"

std::map<int, int>* Static::MapOf(AttempNumEnum attempNumEnum)
{
    switch (attempNumEnum) {
    case AttempNumEnum::StartEnum:
        return &GlobalVar::dic_attempNumStart();
    case AttempNumEnum::CompleteEnum:
        return &GlobalVar::dic_attempNumComplete();
    case AttempNumEnum::FailEnum:
        return &GlobalVar::dic_attempNumFail();
    case AttempNumEnum::RestartEnum:
        return &GlobalVar::dic_attempNumReStart();
    }
    // Reached only by a value cast from outside the four enumerators.
    return nullptr;
}

void Static::AddAttemp(AttempNumEnum attempNumEnum)
{
    if (std::map<int, int>* map = MapOf(attempNumEnum))
        CheckDictionary(*map);
}

int Static::GetAttemp(AttempNumEnum attempNumEnum)
{
    if (std::map<int, int>* map = MapOf(attempNumEnum))
        return GetFromDictionary(*map);
    Engine::Log::Error("cant get attemp number");
    return 0;
}

void Static::CheckDictionary(std::map<int, int>& map)
{
    // An existing entry is left as it is, so the first call stores 1 and the second raises it to
    // 2.
    const auto [entry, added] = map.try_emplace(GlobalVar::currentLevel(), 1);
    if (!added)
        ++entry->second;
}

int Static::GetFromDictionary(std::map<int, int>& map)
{
    // Reading also inserts: a read followed by one AddAttemp gives 2.
    return map.try_emplace(GlobalVar::currentLevel(), 1).first->second;
}

void Static::GoGame()
{
    Orvel::View::Manager::Load("Game", {});
}
