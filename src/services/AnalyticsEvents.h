#pragma once
/// The game's calls into the analytics SDK: its start (after the tracking
/// question on the iPhone) and the level progression events, named after
/// the level board's object.
///
///     AnalyticsEvents::StartAnalytics();                 // the start-up screen's first step
///     AnalyticsEvents::LevelStarted(board.GetObject().Name());
///     AnalyticsEvents::LevelCompleted(board.GetObject().Name());

#include <string>

class AnalyticsEvents {
public:
    /// Static only.
    AnalyticsEvents() = delete;

    /// The platform name of the iPhone, as the device reports it.
    static constexpr const char* IPHONE_PLATFORM = "iOS";

    /// On the iPhone, asks the tracking question and starts the SDK on any of
    /// its four answers; elsewhere starts it at once.
    static void StartAnalytics();
    /// A progression event of status start for the level board of that name.
    static void LevelStarted(const std::string& progression);
    /// A debug line naming the complete status and ending with the board's
    /// name, then a progression event of status complete.
    static void LevelCompleted(const std::string& progression);
};
