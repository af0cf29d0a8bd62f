#include "platform/social/DesktopSocialSdk.h"

namespace Social {

void DesktopSocialSdk::Init(std::function<void()> onInitComplete)
{
    if (!m_Initialized) {
        m_Initialized = true;
        m_Journal.Write({SERVICE, "initialize"});
    }
    if (onInitComplete)
        onInitComplete();
}

void DesktopSocialSdk::ActivateApp()
{
    m_Journal.Write({SERVICE, "activate_app"});
}

void DesktopSocialSdk::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum, const Parameters& parameters)
{
    Analytics::EventJournal::Entry entry{SERVICE, eventName};
    // Named, not a structured binding: clang 14 cannot capture those.
    for (const auto& parameter : parameters) {
        const std::string& name = parameter.first;
        std::visit([&entry, &name](const auto& typed) { entry.parameters[name] = typed; }, parameter.second);
    }
    if (valueToSum)
        entry.valueToSum = *valueToSum;
    m_Journal.Write(entry);
}

} // namespace Social
