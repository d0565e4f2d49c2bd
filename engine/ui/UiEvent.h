// A list of listeners for one UI event (click, value changed, end edit). Listeners may add or
// remove listeners while it fires; the change applies from the next firing.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace encore {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    /// Adds a listener; the id removes it.
    int Add(Listener listener) {
        _listeners.push_back({++_nextId, std::move(listener)});
        return _nextId;
    }
    void Remove(int id) {
        std::erase_if(_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { _listeners.clear(); }
    std::size_t Count() const { return _listeners.size(); }
    void Invoke(Args... args) const {
        const std::vector<Entry> copy = _listeners;
        for (const Entry& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> _listeners;
    int _nextId = 0;
};

} // namespace encore
