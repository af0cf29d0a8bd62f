#include "platform/engine/Log.h"

#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine::Log {

namespace {
/// Detail lines travel at their own level, which only the sinks beside the console receive.
constexpr spdlog::level::level_enum DETAIL_LEVEL = spdlog::level::debug;
} // namespace

struct Capture::Sink final : spdlog::sinks::base_sink<std::mutex> {
    std::vector<Line> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override
    {
        const Level level = message.level >= spdlog::level::err ? Level::Error
            : message.level == DETAIL_LEVEL                    ? Level::Detail
                                                               : Level::Info;
        lines.push_back({level, std::string(message.payload.data(), message.payload.size())});
    }
    void flush_() override {}
};

namespace {

struct Logger {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    std::shared_ptr<spdlog::logger> logger = std::make_shared<spdlog::logger>("piecewise", console);
    bool hasFile = false;

    Logger()
    {
        logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
    }
};

Logger& Instance()
{
    static Logger instance;
    return instance;
}

} // namespace

void Info(std::string_view message)
{
    Instance().logger->info(message);
}

void Error(std::string_view message)
{
    Instance().logger->error(message);
}

void Detail(std::string_view message)
{
    Logger& log = Instance();
    const spdlog::details::log_msg line(log.logger->name(), DETAIL_LEVEL, message);
    for (const spdlog::sink_ptr& sink : log.logger->sinks())
        if (sink != log.console) {
            sink->log(line);
            sink->flush();
        }
}

void OpenFile(const std::filesystem::path& folder)
{
    Logger& log = Instance();
    if (log.hasFile)
        return;
    try {
        std::filesystem::create_directories(folder);
        auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>((folder / "piecewise.log").string(), false);
        log.logger->sinks().push_back(file);
        log.hasFile = true;
    } catch (const std::exception& error) {
        log.logger->error("cannot open the log file in {}: {}", folder.string(), error.what());
    }
}

void SetConsoleEnabled(bool enabled)
{
    Instance().console->set_level(enabled ? spdlog::level::trace : spdlog::level::off);
}

Capture::Capture() : m_Sink(std::make_shared<Sink>())
{
    Instance().logger->sinks().push_back(m_Sink);
}

Capture::~Capture()
{
    auto& sinks = Instance().logger->sinks();
    std::erase(sinks, m_Sink);
}

const std::vector<Line>& Capture::Lines() const
{
    return m_Sink->lines;
}

int Capture::Count(Level level, std::string_view fragment) const
{
    int count = 0;
    for (const Line& line : m_Sink->lines)
        if (line.level == level && line.text.find(fragment) != std::string::npos)
            ++count;
    return count;
}

} // namespace Engine::Log
