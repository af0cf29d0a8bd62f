#pragma once
/// The game's event logger on the social SDK: when created it registers as
/// the one instance, survives scene loads, and counts one app activation
/// (starting the SDK first if needed). Its logging operations send app
/// events, starting the SDK first when it has not started; the event is then
/// sent from the SDK's completion, and never when it cannot start.

#include <string>

#include "platform/engine/Component.h"
#include "platform/social/SocialSdk.h"

class FacebookManager : public Engine::Component {
public:
    /// Name of the level-achieved event and of its level parameter.
    static constexpr const char* LEVEL_ACHIEVED_EVENT = "fb_mobile_level_achieved";
    static constexpr const char* LEVEL_PARAMETER = "fb_level";

    /// The live logger, or nullptr.
    static FacebookManager* instance();

    /// "fb_mobile_level_achieved", amount score, "fb_level" = level as decimal text.
    static void LogAchievedLevelEvent(int level, int score);
    /// An event with one parameter.
    static void LogGameEvent(const std::string& eventName, const std::string& param, const Social::ParameterValue& value);
    /// An event with two parameters (with equal names, the second value stays).
    static void LogGameEvent(const std::string& eventName, const std::string& param1, const Social::ParameterValue& value1,
                             const std::string& param2, const Social::ParameterValue& value2);
    /// Accepted and ignored: sends nothing.
    static void LogEvent(const std::string& logEvent, float valueToSum);

    /// Registers and activates the app, or, when a logger lives already,
    /// destroys its own object.
    void Awake() override;

private:
    /// Runs send once the social SDK has started (starting it when it has not).
    static void WhenStarted(std::function<void()> send);
    static void logAchievedLevelEvent(int level, int score);
    static void logGameEvent(const std::string& eventName, const std::string& param, const Social::ParameterValue& value);
    static void logGameEvent(const std::string& eventName, const std::string& param1, const Social::ParameterValue& value1,
                             const std::string& param2, const Social::ParameterValue& value2);
};
