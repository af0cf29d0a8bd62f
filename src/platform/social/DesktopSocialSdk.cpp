/*
 * Turns SDK calls into event journal entries; the start is remembered, so only the first Init is
 * journaled.
 */
#include "platform/social/DesktopSocialSdk.h"

namespace Social {

void DesktopSocialSdk::Init(std::function<void()> onInitComplete)
{
    if (!m_Initialized) {
        m_Initialized = true;
        m_Journal.Write({SERVICE, "initialize"});
    }
    // Runs on repeated calls too, so a later caller still gets its answer.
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
    // The visit unpacks each variant, so the entry is assigned the held type itself.
    for (const auto& [name, value] : parameters)
        std::visit([&entry, &name](const auto& typed) { entry.parameters[name] = typed; }, value);
    if (valueToSum)
        entry.valueToSum = *valueToSum;
    m_Journal.Write(entry);
}

} // namespace Social
