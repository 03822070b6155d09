#pragma once

#include <functional>
#include <vector>

// A list of parameterless listeners, such as a button's click listeners. Listeners run in the order
// they were added; one may add or remove listeners while the event runs, which takes effect next time.
class UiEvent {
public:
    using Listener = std::function<void()>;

    // Adds a listener; the number returned removes it again.
    int AddListener(Listener listener);
    // Removes the listener added under `id`; an unknown id is ignored.
    void RemoveListener(int id);
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }
    // Calls every listener.
    void Invoke() const;

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> _listeners;
    int _nextId = 1;
};
