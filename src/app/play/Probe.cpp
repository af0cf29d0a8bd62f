/*
 * Turns a screen reading into JSON in window points and keeps a file holding the latest one. After
 * a frame is rendered, OnFrame reads the screen, has ProbeJson build the text through the
 * WindowMap, and compares it with the text of the last successful write, so an unchanged screen
 * costs no write. A changed one goes to a partial file that is then renamed over the target. The
 * first failure it detects stops the probe for good.
 */
#include "app/play/Probe.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace App {

namespace {

using nlohmann::json;

json Point(Engine::Vec2 point)
{
    return json::array({std::lround(point.x), std::lround(point.y)});
}

json Box(const Engine::Rect& rect)
{
    return json::array({std::lround(rect.x), std::lround(rect.y), std::lround(rect.width), std::lround(rect.height)});
}

} // namespace

Engine::Vec2 WindowMap::ToWindow(Engine::Vec2 screen) const
{
    const float outputX = static_cast<float>(frame.x) + screen.x;
    // Flips y, which counts up from the picture's lower edge: with frame.y 0, height 1280 and
    // scale 2, screen y 1280 gives 0 and y 280 gives 500.
    const float outputY = static_cast<float>(frame.y + frame.height) - screen.y;
    return {outputX / outputScaleX, outputY / outputScaleY};
}

Engine::Rect WindowMap::ToWindow(const Engine::Rect& screen) const
{
    // The screen rectangle's top left corner is its lowest x and highest y.
    const Engine::Vec2 topLeft = ToWindow(Engine::Vec2{screen.x, screen.YMax()});
    return {topLeft.x, topLeft.y, screen.width / outputScaleX, screen.height / outputScaleY};
}

std::string ProbeJson(const ScreenReading& reading, const WindowMap& map)
{
    json out;
    out["screen"] = reading.screen;
    out["busy"] = reading.busy;
    out["window"] = json::array({map.windowWidth, map.windowHeight});
    json taps = json::array();
    for (const Tappable& tap : reading.taps)
        taps.push_back({{"name", tap.name}, {"rect", Box(map.ToWindow(tap.rect))}});
    out["taps"] = std::move(taps);
    if (reading.game) {
        out["level"] = reading.game->level;
        out["list"] = Box(map.ToWindow(reading.game->list));
        out["placed"] = reading.game->placedPieces;
        json entries = json::array();
        for (const EntryReading& entry : reading.game->entries) {
            if (!entry.visible)
                continue;
            json item{{"piece", entry.piece}, {"centre", Point(map.ToWindow(entry.centre))}, {"current", entry.current}};
            // A piece without a known place gets neither key, so a reader of the file must test
            // for them.
            if (entry.place)
                item["place"] = Point(map.ToWindow(*entry.place));
            if (entry.drop)
                item["drop"] = Point(map.ToWindow(*entry.drop));
            entries.push_back(std::move(item));
        }
        out["entries"] = std::move(entries);
    }
    if (reading.library) {
        json cards = json::array();
        for (const CardReading& card : reading.library->cards)
            if (card.inView)
                cards.push_back({{"level", card.level}, {"look", card.look}, {"rect", Box(map.ToWindow(card.rect))}});
        out["cards"] = std::move(cards);
    }
    if (reading.completed) {
        out["reward"] = reading.completed->reward;
        out["adClaimShown"] = reading.completed->adClaimShown;
        out["claimShown"] = reading.completed->claimShown;
    }
    if (reading.popup)
        out["text"] = reading.popup->text;
    return out.dump();
}

Probe::Probe(Engine::Runtime& runtime, std::filesystem::path file, MapSource map)
    : m_Runtime(runtime), m_File(std::move(file)), m_Map(std::move(map))
{
    m_FrameHook = m_Runtime.AddFrameHook(Engine::FramePass::Render, [this] { OnFrame(); });
}

Probe::~Probe()
{
    // The hook's lambda holds this object, so it must not outlive it.
    m_Runtime.RemoveFrameHook(m_FrameHook);
}

void Probe::OnFrame()
{
    if (m_Failed)
        return;
    // This text has no frame number; with one it would differ on every frame and force a write
    // each time.
    std::string content = ProbeJson(ReadScreen(m_Runtime), m_Map());
    if (content == m_Last)
        return;
    // The reader may look at any moment: it sees the old file or the new one, whole.
    json written = json::parse(content);
    written["sequence"] = m_Writes + 1;
    written["frame"] = m_Runtime.GetTime().FrameCount();
    std::filesystem::path partial = m_File;
    partial += ".partial";
    {
        // The inner block destroys the stream, which flushes and closes the partial file before
        // the rename.
        std::ofstream out(partial, std::ios::trunc);
        out << written.dump() << '\n';
        if (!out) {
            m_Failed = true;
            Engine::Log::ErrorFormat("the probe cannot write {}; it stops", partial.string());
            return;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, m_File, error);
    if (error) {
        m_Failed = true;
        Engine::Log::ErrorFormat("the probe cannot write {} ({}); it stops", m_File.string(), error.message());
        return;
    }
    // Both change only after the rename succeeded, so the sequence numbers run 1, 2, 3 without
    // gaps.
    m_Last = std::move(content);
    ++m_Writes;
}

} // namespace App
