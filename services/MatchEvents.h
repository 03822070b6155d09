#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "services/MatchEvent.h"

// The match's events and who hears them: any number of subscribers, each called in the order it
// subscribed, at the moment the event happens. A subscription lasts as long as the handle Subscribe
// returns. With nobody listening, `on()` is false and call sites skip building their events.
class MatchEvents {
public:
    using Handler = std::function<void(const MatchEvent&)>;

    // The subscribers, shared with their subscriptions so that either may go first.
    struct Subscribers {
        std::vector<std::shared_ptr<Handler>> handlers;  // a cancelled one is empty until the round ends
        int publishing = 0;                              // rounds under way
    };

    // Ends its subscription when it goes.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept { *this = std::move(other); }
        Subscription& operator=(Subscription&& other) noexcept;
        ~Subscription() { Cancel(); }
        // Stops the handler hearing further events.
        void Cancel();

    private:
        friend class MatchEvents;
        Subscription(std::weak_ptr<Subscribers> list, std::shared_ptr<Handler> handler)
            : _list(std::move(list)), _handler(std::move(handler)) {}
        std::weak_ptr<Subscribers> _list;
        std::shared_ptr<Handler> _handler;
    };

    // Hands every later event to `handler`, until the returned subscription goes.
    [[nodiscard]] Subscription Subscribe(Handler handler);
    bool on() const { return !_subscribers->handlers.empty(); }
    // Tells every subscriber, in subscription order; a handler may subscribe or cancel as it hears.
    void Publish(const MatchEvent& event) const;

private:
    std::shared_ptr<Subscribers> _subscribers = std::make_shared<Subscribers>();
};
