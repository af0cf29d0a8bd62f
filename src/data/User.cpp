#include "data/User.h"

#include <ctime>
#include <string>

#include <fmt/format.h>

#include "data/UserDataCodec.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/UtcStamp.h"

namespace {

UserState& State()
{
    return Engine::Runtime::Current().Service<UserState>();
}

/// Copies `text` to a free "USER_DATA_DAMAGED-<UTC time>[-n]" key and returns
/// the key.
std::string KeepAside(Engine::KeyValueStore& store, const std::string& text, std::chrono::system_clock::time_point now)
{
    const std::string base = std::string(User::DAMAGED_KEY_PREFIX) + Engine::CompactUtcStamp(now);
    std::string key = base;
    for (int attempt = 2; store.HasKey(key); ++attempt)
        key = base + "-" + std::to_string(attempt);
    store.SetString(key, text);
    return key;
}

std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text.append(text.empty() ? "" : "; ").append(problem);
    return text;
}

} // namespace

UserData& User::data()
{
    UserState& state = State();
    if (!state.m_Loaded)
        Load();
    return state.m_Data;
}

void User::Load()
{
    UserState& state = State();
    // Set first: the save below touches User again.
    state.m_Loaded = true;
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    const std::string text = store.GetString(USER_DATA_KEY, "");
    if (text.empty()) {
        state.m_Data = UserData();
        Save();
        return;
    }

    UserDataReadResult read = UserDataCodec::Read(text);
    if (read.outcome == UserDataReadResult::Outcome::Whole) {
        state.m_Data = std::move(read.data);
        return;
    }

    // The copy is committed before anything can be saved over the original; if
    // this flush fails, the copy stays pending and goes in the same commit as
    // the next save.
    const std::string key = KeepAside(store, text, state.m_WallClock());
    store.Flush();
    state.m_Data = std::move(read.data);
    if (read.outcome == UserDataReadResult::Outcome::Unreadable) {
        Engine::Log::ErrorFormat("player record \"{}\" cannot be read ({}); its text was kept under \"{}\" and the game starts from a fresh record",
            USER_DATA_KEY, Joined(read.problems), key);
        Save();
        return;
    }
    Engine::Log::ErrorFormat("player record \"{}\" was read in part ({}); its text was kept under \"{}\"",
        USER_DATA_KEY, Joined(read.problems), key);
}

bool User::Save()
{
    const std::string text = UserDataCodec::Write(data());
    Engine::KeyValueStore& store = Engine::Runtime::Current().Store();
    store.SetString(USER_DATA_KEY, text);
    return store.Flush();
}
