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
    if (auto list = _list.lock())
        std::erase(*list, _handler);
    _list.reset();
    _handler.reset();
}

MatchEvents::Subscription MatchEvents::Subscribe(Handler handler) {
    auto shared = std::make_shared<Handler>(std::move(handler));
    _handlers->push_back(shared);
    return Subscription(_handlers, shared);
}

void MatchEvents::Publish(const MatchEvent& event) const {
    // A copy, so a handler that subscribes or cancels leaves this round as it began; one cancelled
    // meanwhile is not called.
    std::vector<std::shared_ptr<Handler>> round = *_handlers;
    for (const std::shared_ptr<Handler>& handler : round) {
        if (std::find(_handlers->begin(), _handlers->end(), handler) != _handlers->end())
            (*handler)(event);
    }
}
