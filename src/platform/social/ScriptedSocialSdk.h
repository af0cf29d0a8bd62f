#pragma once
/// A social SDK for tests: it records every call, and starts only when the
/// test completes the start (or at once, when told to).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/social/SocialSdk.h"

namespace Social {

class ScriptedSocialSdk final : public SocialSdk {
public:
    /// One app event as logged.
    struct AppEvent {
        std::string name;
        std::optional<float> valueToSum;
        Parameters parameters;
    };

    bool IsInitialized() const override { return m_Initialized; }
    /// Keeps the callback until CompleteInit (or runs it at once once started).
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override { ++m_Activations; }
    void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const Parameters& parameters) override
    {
        m_Events.push_back({eventName, valueToSum, parameters});
    }

    /// Starts the SDK and runs the waiting callbacks in order.
    void CompleteInit();
    /// Init calls made so far.
    int InitCount() const { return m_InitCount; }
    /// App activations counted.
    int Activations() const { return m_Activations; }
    /// App events in the order logged.
    const std::vector<AppEvent>& Events() const { return m_Events; }

private:
    bool m_Initialized = false;
    int m_InitCount = 0;
    int m_Activations = 0;
    std::vector<std::function<void()>> m_Waiting;
    std::vector<AppEvent> m_Events;
};

} // namespace Social
