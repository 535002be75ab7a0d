// Memory blocks given back are kept and handed out again, so objects the frame loop makes and
// drops by the dozen each level (tween and routine states, routine frames) cost no heap
// allocation once as many have lived at once as ever before. The kept blocks are never given
// back to the system: the most that ever lived at once stays reserved. Each thread keeps its
// own blocks.
#pragma once

#include <cstddef>
#include <new>

namespace Engine {

// Blocks of `Size` bytes (aligned for any ordinary object).
template <std::size_t Size>
class BlockRecycler {
public:
    static void* Take() {
        if (Node* node = Head()) {
            Head() = node->next;
            return node;
        }
        return ::operator new(Size < sizeof(Node) ? sizeof(Node) : Size);
    }
    static void Give(void* block) noexcept {
        Node* node = static_cast<Node*>(block);
        node->next = Head();
        Head() = node;
    }

private:
    struct Node {
        Node* next;
    };
    static Node*& Head() {
        static thread_local Node* head = nullptr;
        return head;
    }
};

// An allocator over BlockRecycler for std::allocate_shared of single objects.
template <class T>
struct RecyclingAllocator {
    using value_type = T;
    RecyclingAllocator() = default;
    template <class U>
    RecyclingAllocator(const RecyclingAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count != 1 || alignof(T) > alignof(std::max_align_t))
            return static_cast<T*>(::operator new(count * sizeof(T)));
        return static_cast<T*>(BlockRecycler<sizeof(T)>::Take());
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (count != 1 || alignof(T) > alignof(std::max_align_t)) {
            ::operator delete(block);
            return;
        }
        BlockRecycler<sizeof(T)>::Give(block);
    }
    template <class U>
    bool operator==(const RecyclingAllocator<U>&) const noexcept {
        return true;
    }
};

// Blocks of any size up to `MaxSize`, in steps of `Step` bytes; larger ones come from the heap
// each time. For coroutine frames, whose size each routine function sets.
class SizedRecycler {
public:
    static constexpr std::size_t Step = 64, MaxSize = 1024;
    static void* Take(std::size_t size);
    static void Give(void* block, std::size_t size) noexcept;
};

} // namespace Engine
