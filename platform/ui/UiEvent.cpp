#include "platform/ui/UiEvent.h"

#include <algorithm>

int UiEvent::AddListener(Listener listener) {
    _listeners.push_back({_nextId, std::move(listener)});
    return _nextId++;
}

void UiEvent::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const Entry& entry) { return entry.id == id; });
}

void UiEvent::Invoke() const {
    // A copy, so listeners that change the list do not pull it from under this loop.
    std::vector<Entry> listeners = _listeners;
    for (const Entry& entry : listeners)
        entry.listener();
}
