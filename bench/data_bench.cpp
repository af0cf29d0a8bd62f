// Cost of User::Save() for a player with 1,000 levels in progress, each with 30
// placed pieces: the JSON writing and the durable commit apart, and the whole.

#include <benchmark/benchmark.h>

#include "data/User.h"
#include "data/UserDataCodec.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/json/Json.h"
#include "support/TestWorld.h"

namespace {

constexpr int LEVELS = 1000;
constexpr int PIECES = 30;

// Fills the record the same way on each call, so the benchmarks here work on the same levels,
// pieces and hints.
void FillRecord(UserData& data)
{
    data.current_normal_level = LEVELS + 1;
    data.money = 123456;
    for (int level = 1; level <= LEVELS; ++level) {
        auto list = std::make_shared<std::vector<std::string>>();
        // 17 and 40 share no factor, so the 30 numbers within one level never repeat: level 1 gets
        // 1, 18, 35, 12 and so on, all from 0 to 39.
        for (int piece = 0; piece < PIECES; ++piece)
            list->push_back(std::to_string((piece * 17 + level) % 40));
        data.SaveCurrentPiecesCompleted(level, list);
        // Hints cycle through 1 to 5: level 4 gets 5, level 5 gets 1.
        data.SetCurrentLevelHint(level, level % 5 + 1);
        data.SaveTotal(level, 40);
    }
}

/// The same record built as a JSON document and written by the JSON writer,
/// for comparison with the direct writer.
std::string WriteThroughDocument(const UserData& data)
{
    using Engine::Json::Value;
    Value record = Value::object();
    record["current_normal_level"] = data.current_normal_level;
    record["current_special_level"] = data.current_special_level;
    record["last_level_clicked"] = data.last_level_clicked;
    record["money"] = data.money;
    // This reference points into the record, so the hints are filled in before the next key is
    // added; the pieces and totals below follow the same order.
    Value& hints = record["current_level_hints"] = Value::object();
    for (const auto& [level, hint] : data.current_level_hints)
        hints[std::to_string(level)] = hint;
    Value& pieces = record["current_pieces_completed"] = Value::object();
    for (const auto& [level, list] : data.current_pieces_completed)
        pieces[std::to_string(level)] = *list;
    Value& totals = record["total_item"] = Value::object();
    for (const auto& [level, total] : data.total_item)
        totals[std::to_string(level)] = total;
    return Engine::Json::Write(record);
}

void BM_WriteRecordJson(benchmark::State& state)
{
    UserData data;
    FillRecord(data);
    size_t bytes = 0;
    for (auto _ : state) {
        // The text is built and freed inside the loop, so its allocation is part of the measured
        // time.
        const std::string text = UserDataCodec::Write(data);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The record does not change between rounds, so the size of the last text stands for all of
    // them.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteRecordJson)->Unit(benchmark::kMicrosecond);

void BM_WriteRecordThroughJsonDocument(benchmark::State& state)
{
    UserData data;
    FillRecord(data);
    for (auto _ : state) {
        const std::string text = WriteThroughDocument(data);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_WriteRecordThroughJsonDocument)->Unit(benchmark::kMicrosecond);

/// Setting the written text and flushing the store file; two texts that differ
/// in the money take turns, so every commit writes the whole value.
void BM_CommitRecord(benchmark::State& state)
{
    Testing::TestWorldOptions options;
    options.storeOnDisk = true;
    Testing::TestWorld world(options);
    FillRecord(User::data());
    User::Save();
    std::string texts[2];
    for (int i = 0; i < 2; ++i) {
        // 200000 and 200001 have the same number of digits, so both texts are equally long; both
        // also differ from the 123456 saved above, so the first commit is a change too.
        User::data().money = 200000 + i;
        // Both texts are written before the loop, which keeps the JSON work out of the commit's
        // time.
        texts[i] = UserDataCodec::Write(User::data());
    }
    Engine::KeyValueStore& store = world.Runtime().Store();
    size_t turn = 0;
    for (auto _ : state) {
        store.SetString(User::USER_DATA_KEY, texts[turn++ % 2]);
        if (!store.Flush())
            state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_CommitRecord)->Unit(benchmark::kMicrosecond);

void BM_UserSave(benchmark::State& state)
{
    Testing::TestWorldOptions options;
    options.storeOnDisk = true;
    Testing::TestWorld world(options);
    FillRecord(User::data());
    int money = 0;
    for (auto _ : state) {
        // Money stays between 100000 and 199999, always six digits, and differs from the round
        // before: the first is 100001, and after 199999 comes 100000.
        User::data().money = ++money % 100000 + 100000;
        if (!User::Save())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_UserSave)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    Engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; anything left over ends the program with 1 before a
    // benchmark runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
