// The colliders a query found, held without the heap while there are few of them: a query
// asked each fixed step (what lies next to the piece) then allocates nothing. Beyond the
// inline slots the rest go to a vector. A value: keep it as long as needed.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

namespace Engine {

class BoxCollider;

class ColliderList {
public:
    static constexpr size_t InlineCount = 8;

    void push_back(BoxCollider* collider) {
        if (_count < InlineCount) _inline[_count] = collider;
        else
            _more.push_back(collider);
        ++_count;
    }
    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    BoxCollider* operator[](size_t i) const { return i < InlineCount ? _inline[i] : _more[i - InlineCount]; }

    class Iterator {
    public:
        Iterator(const ColliderList* list, size_t at) : _list(list), _at(at) {}
        BoxCollider* operator*() const { return (*_list)[_at]; }
        Iterator& operator++() {
            ++_at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return _at != other._at; }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        const ColliderList* _list;
        size_t _at;
    };
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, _count}; }

private:
    std::array<BoxCollider*, InlineCount> _inline {};
    std::vector<BoxCollider*> _more;
    size_t _count = 0;
};

} // namespace Engine
