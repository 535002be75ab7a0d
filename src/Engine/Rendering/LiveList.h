// A list of the live instances of one component type, for backends that walk every renderer,
// camera or canvas once a frame without searching the world. A class holds one LiveList member
// built from `this`; the entry joins at construction and leaves at destruction, so the list
// holds exactly the instances that exist (active or not: callers test IsActiveAndEnabled).
// Main thread only. Do not keep the vector across a frame step: creations and destructions
// change it.
#pragma once

#include <algorithm>
#include <vector>

namespace Engine {

template <class T>
class LiveList {
public:
    explicit LiveList(T* item) : _item(item) { Items().push_back(item); }
    ~LiveList() {
        auto& items = Items();
        // Destructions come mostly in reverse creation order: search from the back.
        auto found = std::find(items.rbegin(), items.rend(), _item);
        if (found != items.rend()) items.erase(std::next(found).base());
    }
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;

    // Every existing instance in creation order.
    static const std::vector<T*>& All() { return Items(); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    T* _item;
};

} // namespace Engine
