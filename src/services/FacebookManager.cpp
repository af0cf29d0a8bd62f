/*
 * Sends app events through the social SDK and makes sure the SDK is started first. Awake keeps a
 * single logger object alive across scenes and activates the app. The public logging calls are
 * static and need no live logger: each wraps its arguments in a function, and WhenStarted runs it
 * at once or hands it to the SDK's Init. The private functions of nearly the same names do the
 * actual sending.
 */
#include "services/FacebookManager.h"

#include "platform/engine/Object.h"
#include "platform/engine/Runtime.h"

namespace {

/// Class-level state of FacebookManager, one per runtime.
struct FacebookManagerState {
    Engine::Handle<FacebookManager> instance;
};

FacebookManagerState& State()
{
    return Engine::Runtime::Current().Service<FacebookManagerState>();
}

} // namespace

FacebookManager* FacebookManager::instance()
{
    return State().instance.Get();
}

void FacebookManager::Awake()
{
    FacebookManagerState& state = State();
    // A second logger leaves here before it touches the shared state, so the first stays
    // registered and the app is not activated again.
    if (state.instance && state.instance.Get() != this) {
        GetObject().Destroy();
        return;
    }
    state.instance = this;
    GetRuntime().DontDestroyOnLoad(GetObject());
    // Once per run: coming back from the background does not activate again.
    Social::SocialSdk& sdk = Social::SocialSdk::Of(GetRuntime());
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        sdk.Init([] { Social::SocialSdk::Current().ActivateApp(); });
}

void FacebookManager::WhenStarted(std::function<void()> send)
{
    Social::SocialSdk& sdk = Social::SocialSdk::Current();
    // On a started SDK the event goes out before this returns; otherwise it goes out from Init's
    // completion, so callers can't count on it having been sent.
    if (sdk.IsInitialized())
        send();
    else
        sdk.Init(std::move(send));
}

void FacebookManager::LogAchievedLevelEvent(int level, int score)
{
    WhenStarted([level, score] { logAchievedLevelEvent(level, score); });
}

void FacebookManager::LogGameEvent(const std::string& eventName, const std::string& param, const Social::ParameterValue& value)
{
    // Everything is captured by value, because the function may run after the caller's strings are
    // gone.
    WhenStarted([eventName, param, value] { logGameEvent(eventName, param, value); });
}

void FacebookManager::LogGameEvent(const std::string& eventName, const std::string& param1, const Social::ParameterValue& value1,
                                   const std::string& param2, const Social::ParameterValue& value2)
{
    WhenStarted([eventName, param1, value1, param2, value2] { logGameEvent(eventName, param1, value1, param2, value2); });
}

void FacebookManager::LogEvent(const std::string&, float) {}

void FacebookManager::logAchievedLevelEvent(int level, int score)
{
    // Level 7 with score 120 is sent as amount 120.0 and level parameter "7".
    Social::SocialSdk::Current().LogAppEvent(LEVEL_ACHIEVED_EVENT, static_cast<float>(score), {{LEVEL_PARAMETER, std::to_string(level)}});
}

void FacebookManager::logGameEvent(const std::string& eventName, const std::string& param, const Social::ParameterValue& value)
{
    Social::SocialSdk::Current().LogAppEvent(eventName, std::nullopt, {{param, value}});
}

void FacebookManager::logGameEvent(const std::string& eventName, const std::string& param1, const Social::ParameterValue& value1,
                                   const std::string& param2, const Social::ParameterValue& value2)
{
    Social::Parameters parameters{{param1, value1}};
    // insert_or_assign lets the second value replace the first when both names are equal; a plain
    // insert would keep the first.
    parameters.insert_or_assign(param2, value2);
    Social::SocialSdk::Current().LogAppEvent(eventName, std::nullopt, parameters);
}
