/*
 * Formats events as JSON lines and passes them to the destination in use. Memory and standard
 * output take a line at once, while lines for a file gather in m_Waiting until Flush appends them
 * in one write. Flush runs at the size threshold, on a pause, before a change of destination and
 * on destruction. After a failure, m_Failed stops file output until SetDestination resets it.
 */
#include "platform/analytics/EventJournal.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>

#include <fmt/format.h>

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace Analytics {

/// Writes the journal when the application goes to the background.
class EventJournal::PauseListener : public Engine::Component {
public:
    explicit PauseListener(EventJournal& journal) : m_Journal(journal) {}
    void OnApplicationPause(bool paused) override
    {
        if (paused)
            m_Journal.Flush();
    }

private:
    // The journal is a service of the runtime: it outlives every object.
    EventJournal& m_Journal;
};

std::string IsoUtc(std::chrono::system_clock::time_point moment)
{
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()).count();
    // Division truncates towards zero, so moments before 1970 need a step down to keep the
    // fraction positive: -250 ms gives second -1 and fraction 750, or "1969-12-31T23:59:59.750Z".
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
    const long long fraction = ((millis % 1000) + 1000) % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", stamp, fraction);
}

EventJournal::EventJournal() : m_Runtime(Engine::Runtime::CurrentOrNull())
{
    // Without a runtime the journal keeps lines in memory, has no pause listener, and Write takes
    // the system clock.
    if (!m_Runtime)
        return;
    if (!m_Runtime->DataFolder().empty())
        m_Destination = Destination::ToFile(m_Runtime->DataFolder() / FILE_NAME);
    Engine::Object& listener = m_Runtime->Scenes().PersistentScene().CreateRoot("Event journal");
    listener.AddComponent<PauseListener>(*this);
    m_Listener = &listener;
}

EventJournal::~EventJournal()
{
    Flush();
    // The listener refers to this journal, so it is destroyed too if it still exists.
    if (Engine::Object* listener = m_Listener.Get())
        listener->Destroy();
}

EventJournal& EventJournal::Of(Engine::Runtime& runtime)
{
    return runtime.Service<EventJournal>();
}

void EventJournal::SetDestination(Destination destination)
{
    Flush();
    // Closing makes the next Flush open the new file. On a stream that was never opened this sets
    // the fail bit, which a successful open clears.
    m_File.close();
    m_Failed = false;
    m_Destination = std::move(destination);
}

void EventJournal::Write(const Entry& entry)
{
    nlohmann::ordered_json line;
    line["time"] = IsoUtc(m_Runtime ? m_Runtime->GetTime().UtcNow() : std::chrono::system_clock::now());
    line["service"] = entry.service;
    line["event"] = entry.event;
    line["parameters"] = entry.parameters;
    if (entry.valueToSum)
        line["valueToSum"] = *entry.valueToSum;
    // Indent -1 keeps the object on one line, and the replace handler substitutes invalid UTF-8
    // where the default would throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    switch (m_Destination.kind) {
    case Destination::Kind::Memory:
        m_Lines.push_back(std::move(text));
        return;
    case Destination::Kind::StandardOutput:
        std::cout << text << '\n' << std::flush;
        return;
    case Destination::Kind::File:
        if (m_Failed)
            return;
        m_Waiting += text;
        m_Waiting += '\n';
        if (m_Waiting.size() >= FLUSH_THRESHOLD_BYTES)
            Flush();
        return;
    }
}

void EventJournal::Flush()
{
    if (m_Destination.kind != Destination::Kind::File || m_Failed || m_Waiting.empty())
        return;
    if (!m_File.is_open()) {
        // Cleared so that an older error is not reported as the reason; if opening leaves it at 0,
        // the fixed text is used.
        errno = 0;
        m_File.open(m_Destination.file, std::ios::out | std::ios::app | std::ios::binary);
        if (!m_File.is_open()) {
            Fail(errno ? std::strerror(errno) : "it cannot be opened");
            return;
        }
    }
    m_File.write(m_Waiting.data(), static_cast<std::streamsize>(m_Waiting.size()));
    m_File.flush();
    if (!m_File) {
        Fail("writing failed");
        return;
    }
    m_Waiting.clear();
}

void EventJournal::Fail(const std::string& reason)
{
    // From here Write drops file lines and Flush returns early, so the error is logged once per
    // destination.
    m_Failed = true;
    m_Waiting.clear();
    m_File.close();
    Engine::Log::ErrorFormat("cannot write the event journal {} ({}); the game goes on without keeping its events",
                             m_Destination.file.string(), reason);
}

} // namespace Analytics
