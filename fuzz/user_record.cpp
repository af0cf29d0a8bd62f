// The player record as the game loads it: the input is the text under
// "USER_DATA" of an in-memory store, and the first touch of User reads it.
// Checks that a text that is not read whole is kept aside byte for byte, that
// an unreadable one leaves a fresh record stored, and that what the game
// would save reads back whole and writes back the same.

#include <chrono>
#include <string>

#include "FuzzSupport.h"
#include "data/User.h"
#include "data/UserDataCodec.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/UtcStamp.h"

namespace {

/// The time kept-aside copies are named after, fixed so the key is known.
std::chrono::system_clock::time_point FixedTime()
{
    return std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 57));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::Log::SetConsoleEnabled(false);
    const std::string text(Fuzz::AsText(data, size));
    const UserDataReadResult read = UserDataCodec::Read(text);

    Engine::Runtime runtime;
    Engine::KeyValueStore& store = runtime.Store();
    store.SetString(User::USER_DATA_KEY, text);
    runtime.Service<UserState>().m_WallClock = FixedTime;
    const std::string saved = UserDataCodec::Write(User::data());

    const std::string damagedKey = std::string(User::DAMAGED_KEY_PREFIX) + Engine::CompactUtcStamp(FixedTime());
    if (text.empty() || read.outcome == UserDataReadResult::Outcome::Unreadable)
        Fuzz::Check(store.GetString(User::USER_DATA_KEY) == UserDataCodec::Write(UserData()), "a record that is not read is replaced by a fresh one");
    if (!text.empty() && read.outcome != UserDataReadResult::Outcome::Whole)
        Fuzz::Check(store.GetString(damagedKey, "(none)") == text, "a record that is not read whole is kept aside as it was");
    else
        Fuzz::Check(!store.HasKey(damagedKey), "a record read whole is not kept aside");

    const UserDataReadResult again = UserDataCodec::Read(saved);
    Fuzz::Check(again.outcome == UserDataReadResult::Outcome::Whole, "a saved record reads back whole");
    Fuzz::Check(UserDataCodec::Write(again.data) == saved, "a saved record writes back the same");
    return 0;
}
