// The key-value store opened on a damaged file: the input is written as the
// store file in a private folder, which is opened, read, written and closed,
// then opened again. Whatever the file held, the store opens on disk (kept
// aside and replaced if need be); a value it read is still there after the
// reopening, and so is the value it committed.

#include <cstring>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

namespace {

/// The keys the game stores, read before and after the reopening.
constexpr const char* GAME_KEYS[] = {"USER_DATA", "BGM_VOLUME", "SFX_VOLUME", "VOICE_VOLUME", "GAME_VOLUME", "DEMO_RUNS"};
constexpr const char* PROBE_KEY = "FUZZ_PROBE";
constexpr const char* PROBE_VALUE = "written by the fuzz target";

/// What the store holds under `key`, whatever its type.
struct Held {
    bool present = false;
    std::string text;
    int number = 0;
    float real = 0;

    static Held Of(const Engine::KeyValueStore& store, const char* key)
    {
        return {store.HasKey(key), store.GetString(key), store.GetInt(key), store.GetFloat(key)};
    }

    bool operator==(const Held& other) const
    {
        // Floats compared by bits, so that a stored NaN still equals itself.
        return present == other.present && text == other.text && number == other.number &&
               std::memcmp(&real, &other.real, sizeof real) == 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine::Log::SetConsoleEnabled(false);
    static const Fuzz::ScratchFolder folder("store_file");
    folder.Empty();
    const std::filesystem::path file = folder.Path() / "piecewise.store";
    Fuzz::Check(Fuzz::WriteFile(file, Fuzz::AsText(data, size)), "the input is written as the store file");

    Held before[std::size(GAME_KEYS)];
    {
        const std::unique_ptr<Engine::KeyValueStore> store = Engine::KeyValueStore::Open(file);
        for (std::size_t key = 0; key < std::size(GAME_KEYS); ++key)
            before[key] = Held::Of(*store, GAME_KEYS[key]);
        // Only the file system (locks, permissions, a full disk) may leave
        // a store in memory: whatever a file holds, it is used or replaced.
        Fuzz::Check(store->IsDurable(), "a store file in a writable folder is used or replaced, never left for memory only");
        store->SetString(PROBE_KEY, PROBE_VALUE);
        Fuzz::Check(store->Flush(), "the store commits a new value");
    }

    const std::unique_ptr<Engine::KeyValueStore> reopened = Engine::KeyValueStore::Open(file);
    Fuzz::Check(reopened->GetString(PROBE_KEY) == PROBE_VALUE, "a committed value is there after reopening");
    for (std::size_t key = 0; key < std::size(GAME_KEYS); ++key)
        Fuzz::Check(Held::Of(*reopened, GAME_KEYS[key]) == before[key], "a value read at opening is there after reopening");
    return 0;
}
