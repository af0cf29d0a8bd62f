// Cost of a committed write to the key-value store, as the game pays it on
// every save, and what the durability setting costs against the cheaper one.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "support/TestWorld.h"

namespace {

/// A store holding 50 values like the game's: a player record of about 8 KB,
/// volumes, and small ints and strings.
std::unique_ptr<Engine::KeyValueStore> MakeStore(const std::filesystem::path& file)
{
    auto store = Engine::KeyValueStore::Open(file);
    store->SetString("USER_DATA", std::string(8 * 1024, 'r'));
    for (const char* volume : {"BGM_VOLUME", "SFX_VOLUME", "VOICE_VOLUME"})
        store->SetFloat(volume, 0.8f);
    for (int i = 0; i < 46; ++i) {
        if (i % 2 == 0)
            store->SetInt("int " + std::to_string(i), i);
        else
            store->SetString("text " + std::to_string(i), "value " + std::to_string(i));
    }
    store->Flush();
    return store;
}

void BM_FlushAfterOneIntChanged(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    Testing::TempFolder folder;
    auto store = MakeStore(folder.Path() / "piecewise.store");
    int counter = 0;
    for (auto _ : state) {
        store->SetInt("int 0", ++counter);
        if (!store->Flush())
            state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushAfterOneIntChanged)->Unit(benchmark::kMicrosecond);

void BM_FlushAfterPlayerRecordChanged(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    Testing::TempFolder folder;
    auto store = MakeStore(folder.Path() / "piecewise.store");
    std::string record(8 * 1024, 'r');
    size_t counter = 0;
    for (auto _ : state) {
        record[counter++ % record.size()] ^= 1;
        store->SetString("USER_DATA", record);
        if (!store->Flush())
            state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushAfterPlayerRecordChanged)->Unit(benchmark::kMicrosecond);

void BM_OpenStoreOf50Values(benchmark::State& state)
{
    Engine::Log::SetConsoleEnabled(false);
    Testing::TempFolder folder;
    const std::filesystem::path file = folder.Path() / "piecewise.store";
    MakeStore(file).reset();
    for (auto _ : state) {
        auto store = Engine::KeyValueStore::Open(file);
        benchmark::DoNotOptimize(store->GetInt("int 0"));
    }
}
BENCHMARK(BM_OpenStoreOf50Values)->Unit(benchmark::kMicrosecond);

/// One upserted row per commit on a bare SQLite file in WAL mode, with
/// synchronous=NORMAL (argument 1) or FULL (argument 2), for comparison.
void BM_BareSqliteCommit(benchmark::State& state)
{
    Testing::TempFolder folder;
    sqlite3* db = nullptr;
    sqlite3_open((folder.Path() / "bare.db").c_str(), &db);
    const std::string pragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=" + std::to_string(state.range(0)) + ";";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)", nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO entries VALUES ('k', ?1) ON CONFLICT (key) DO UPDATE SET value = excluded.value", -1,
                       &upsert, nullptr);
    int counter = 0;
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_reset(upsert);
        sqlite3_bind_int(upsert, 1, ++counter);
        sqlite3_step(upsert);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("commit failed");
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteCommit)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
