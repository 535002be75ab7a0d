// An event: handlers run in the order they subscribed, each raise running the handlers
// subscribed when it began. A handler may subscribe, unsubscribe or even let go of the object
// that owns the event: the event is not touched again after the handlers have been copied.
// Raising it with no handler is safe. Used by the saved-record relay and the ad networks.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id for Unsubscribe.
    int Subscribe(Handler handler) {
        _handlers.emplace_back(_nextId, std::move(handler));
        return _nextId++;
    }
    void Unsubscribe(int id) {
        std::erase_if(_handlers, [id](const auto& entry) { return entry.first == id; });
    }
    void Invoke(Args... args) const {
        const auto handlers = _handlers;
        for (const auto& [id, handler] : handlers)
            if (handler) handler(args...);
    }
    int Count() const { return static_cast<int>(_handlers.size()); }

private:
    std::vector<std::pair<int, Handler>> _handlers;
    int _nextId = 1;
};

} // namespace Engine
