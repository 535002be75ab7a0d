// A list of the live instances of one component type, for backends that walk every renderer,
// camera or canvas once a frame without searching the world. A class holds one LiveList member
// built from `this`; the entry joins at construction and leaves at destruction, so the list
// holds exactly the instances that exist (active or not: callers test IsActiveAndEnabled).
// Leaving costs constant time: the entry knows its place and leaves a gap there, and the next
// All() closes the gaps in one pass (as does a leave that makes gaps half the list), so a scene
// unload of n renderers is linear, not n searches.
// Main thread only. Do not keep the vector across a frame step: creations and destructions
// change it.
#pragma once

#include <cstddef>
#include <vector>

namespace Engine {

template <class T>
class LiveList {
public:
    explicit LiveList(T* item) : _index(Entries().size()) {
        Items().push_back(item);
        Entries().push_back(this);
    }
    ~LiveList() {
        Items()[_index] = nullptr;
        Entries()[_index] = nullptr;
        // A list nobody reads (renderers in a headless run) closes its gaps once they are half
        // of it, so it never grows beyond twice the live instances; still linear overall.
        if (++Gaps() > MinGapsToClose && Gaps() * 2 > Entries().size()) Close();
    }
    LiveList(const LiveList&) = delete;
    LiveList& operator=(const LiveList&) = delete;

    // Every existing instance in creation order.
    static const std::vector<T*>& All() {
        if (Gaps() > 0) Close();
        return Items();
    }

private:
    // Never destroyed: instances still alive when the program's statics go (a world torn
    // down at exit) leave lists that are still there.
    static std::vector<T*>& Items() {
        static auto* items = new std::vector<T*>();
        return *items;
    }
    static std::vector<LiveList*>& Entries() {
        static auto* entries = new std::vector<LiveList*>();
        return *entries;
    }
    static size_t& Gaps() {
        static size_t gaps = 0;
        return gaps;
    }
    // Moves the survivors forward in order and tells each its new place.
    static void Close() {
        std::vector<T*>& items = Items();
        std::vector<LiveList*>& entries = Entries();
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            LiveList* entry = entries[i];
            if (!entry) continue;
            entry->_index = kept;
            entries[kept] = entry;
            items[kept] = items[i];
            ++kept;
        }
        entries.resize(kept);
        items.resize(kept);
        Gaps() = 0;
    }

    static constexpr size_t MinGapsToClose = 64;

    size_t _index; // place in Items() and Entries()
};

} // namespace Engine
