#pragma once
/// Where the desktop analytics and social SDKs keep what the game sends them:
/// one JSON object per line, {"time": UTC time, "service": ..., "event": ...,
/// "parameters": {...}} (and "valueToSum" when the event has one), in
/// "events.jsonl" in the data folder, on standard output, or in memory.
///
/// Lines for a file are kept in memory and written when the application is
/// paused, when the runtime ends, and once 64 KiB are waiting, so that no
/// frame of play waits on the disk. A file that cannot be written gives one
/// error line; the game goes on and the lines are dropped.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Handle.h"

namespace Engine {
class Object;
class Runtime;
} // namespace Engine

namespace Analytics {

class EventJournal {
public:
    /// Name of the journal file in the data folder.
    static constexpr const char* FILE_NAME = "events.jsonl";
    /// Lines waiting for a file are written once they reach this size.
    static constexpr size_t FLUSH_THRESHOLD_BYTES = 64 * 1024;

    /// Where lines go.
    struct Destination {
        enum class Kind { Memory, File, StandardOutput };
        Kind kind = Kind::Memory;
        std::filesystem::path file;

        /// Kept in memory only (Lines reads them).
        static Destination InMemory() { return {}; }
        /// Appended to a file.
        static Destination ToFile(std::filesystem::path file) { return {Kind::File, std::move(file)}; }
        /// Written to standard output as they come.
        static Destination ToStandardOutput() { return {Kind::StandardOutput, {}}; }
    };

    /// One event.
    struct Entry {
        Entry(std::string service, std::string event, nlohmann::ordered_json parameters = nlohmann::ordered_json::object())
            : service(std::move(service)), event(std::move(event)), parameters(std::move(parameters))
        {
        }
        /// "analytics" or "social".
        std::string service;
        std::string event;
        nlohmann::ordered_json parameters;
        /// The amount to add up, for events that have one.
        std::optional<double> valueToSum;
    };

    /// Made by the runtime's Service (see Of); writes to "events.jsonl" in the
    /// runtime's data folder, or keeps lines in memory when it has none.
    EventJournal();
    /// Writes what is waiting.
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    /// The journal of a runtime.
    static EventJournal& Of(Engine::Runtime& runtime);

    /// Sends lines elsewhere from now on (what waits goes to the old place first).
    void SetDestination(Destination destination);
    const Destination& GetDestination() const { return m_Destination; }

    /// Adds one line stamped with the runtime's UTC time.
    void Write(const Entry& entry);
    /// Writes the lines waiting for a file now.
    void Flush();

    /// The lines kept in memory, in order (only with the in-memory destination).
    const std::vector<std::string>& Lines() const { return m_Lines; }

private:
    class PauseListener;

    /// Gives up on the file after one error line.
    void Fail(const std::string& reason);

    Engine::Runtime* m_Runtime = nullptr;
    Destination m_Destination;
    std::vector<std::string> m_Lines;
    std::string m_Waiting;
    std::ofstream m_File;
    bool m_Failed = false;
    Engine::Handle<Engine::Object> m_Listener;
};

/// A moment as "2026-01-01T09:30:00.250Z".
std::string IsoUtc(std::chrono::system_clock::time_point moment);

} // namespace Analytics
