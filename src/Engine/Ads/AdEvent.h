// The events of an ad network's objects (loaded, closed, failed to load, rewarded). An adapter
// subscribes its handlers when it makes an ad and unsubscribes them by id when it lets the ad
// go. Networks raise events only from the main-thread delivery (MainThreadQueue.h), never from
// inside a call the game made.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Engine::Ads {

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
    // Runs the handlers subscribed when the raise began, in subscription order. A handler may
    // subscribe, unsubscribe or even let go of the object that owns this event: the event is
    // not touched again after the handlers have been copied.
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

} // namespace Engine::Ads
