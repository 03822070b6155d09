#include "services/MatchEvents.h"

#include <algorithm>

MatchEvents::Subscription& MatchEvents::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        Cancel();
        _list = std::move(other._list);
        _handler = std::move(other._handler);
    }
    return *this;
}

void MatchEvents::Subscription::Cancel() {
    if (auto list = _list.lock()) {
        auto found = std::find(list->handlers.begin(), list->handlers.end(), _handler);
        if (found != list->handlers.end()) {
            // Under a round the slot is only emptied, so the round's places stay where they are.
            if (list->publishing > 0)
                found->reset();
            else
                list->handlers.erase(found);
        }
    }
    _list.reset();
    _handler.reset();
}

MatchEvents::Subscription MatchEvents::Subscribe(Handler handler) {
    auto shared = std::make_shared<Handler>(std::move(handler));
    _subscribers->handlers.push_back(shared);
    return Subscription(_subscribers, shared);
}

void MatchEvents::Publish(const MatchEvent& event) const {
    // Kept alive for the round, as the handlers may end the subscriptions (or the events) they hear through.
    std::shared_ptr<Subscribers> list = _subscribers;
    ++list->publishing;
    // Those who subscribe while the round is under way hear from the next event on.
    std::size_t count = list->handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::shared_ptr<Handler> handler = list->handlers[i];
        if (handler)
            (*handler)(event);
    }
    if (--list->publishing == 0)
        std::erase(list->handlers, nullptr);
}
