#include "platform/engine/Log.h"

#include <cstdio>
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
    spdlog::sink_ptr file;
    bool hasFile = false;
    /// Why writing the log file failed (a full disk), once it has.
    std::string fileFailure;

    Logger()
    {
        logger->set_pattern("[%H:%M:%S.%e] %^%l%$ %v");
        logger->set_level(spdlog::level::info);
        logger->flush_on(spdlog::level::info);
        // Called while the logger walks its sinks: the failing file is dropped at the next line.
        logger->set_error_handler([this](const std::string& reason) {
            if (fileFailure.empty())
                fileFailure = reason.empty() ? "unknown error" : reason;
        });
    }

    /// A log file that could not be written is let go, and the player told once:
    /// a full disk must not stop the game, nor fill the console with the same complaint.
    void DropFailedFile()
    {
        if (fileFailure.empty() || !file)
            return;
        std::erase(logger->sinks(), file);
        file.reset();
        std::fprintf(stderr, "piecewise: the log file cannot be written (%s); log lines go to the console only\n", fileFailure.c_str());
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
    Logger& log = Instance();
    log.DropFailedFile();
    log.logger->info(message);
}

void Error(std::string_view message)
{
    Logger& log = Instance();
    log.DropFailedFile();
    log.logger->error(message);
}

void Detail(std::string_view message)
{
    Logger& log = Instance();
    log.DropFailedFile();
    const spdlog::details::log_msg line(log.logger->name(), DETAIL_LEVEL, message);
    for (const spdlog::sink_ptr& sink : log.logger->sinks())
        if (sink != log.console) {
            try {
                sink->log(line);
                sink->flush();
            } catch (const std::exception& error) {
                if (log.fileFailure.empty())
                    log.fileFailure = error.what();
            }
        }
}

void OpenFile(const std::filesystem::path& folder)
{
    Logger& log = Instance();
    if (log.hasFile)
        return;
    try {
        std::filesystem::create_directories(folder);
        log.file = std::make_shared<spdlog::sinks::basic_file_sink_mt>((folder / "piecewise.log").string(), false);
        log.logger->sinks().push_back(log.file);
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
