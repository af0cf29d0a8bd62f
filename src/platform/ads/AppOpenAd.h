#pragma once
/// One app-open advert, loaded by the app-open SDK (AppOpenAdSdk): handlers
/// subscribe to its events, and Show puts it on the screen. Its events reach
/// the handlers on the main thread, never from inside Show.

#include <functional>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace Ads {

class AppOpenAd {
public:
    /// The advert's events; an empty handler is not called.
    struct Events {
        /// The player closed the advert.
        std::function<void()> dismissed;
        /// The advert could not be shown.
        std::function<void(const AdError&)> failedToPresent;
        /// The advert took the screen.
        std::function<void()> presented;
        std::function<void()> impressionRecorded;
        std::function<void(const AdValue&)> paid;
    };

    virtual ~AppOpenAd() = default;

    /// Adds handlers of this advert's events (each subscription is called).
    void Subscribe(Events events) { m_Subscribers.push_back(std::move(events)); }
    /// Puts the advert on the screen: presented, then dismissed; or failed to present.
    virtual void Show() = 0;

protected:
    /// Calls one handler of every subscriber, in subscription order (the list
    /// is copied first: a handler may subscribe more).
    template <class Handler, class... Args>
    void Fire(Handler Events::*member, const Args&... args) const
    {
        const std::vector<Events> copy = m_Subscribers;
        for (const Events& events : copy)
            if (const auto& handler = events.*member)
                handler(args...);
    }

private:
    std::vector<Events> m_Subscribers;
};

} // namespace Ads
