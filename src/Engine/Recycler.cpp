/*
 * Keeps returned small blocks in per-thread lists, one per size class, and hands them out again
 * before asking operator new. Sizes above MaxSize bypass the lists both ways.
 */
#include "Engine/Recycler.h"

namespace Engine {
namespace {

struct Node {
    Node* next;
};

constexpr std::size_t Classes = SizedRecycler::MaxSize / SizedRecycler::Step;

// The kept blocks of each size class (class n holds blocks of (n + 1) * Step bytes).
Node*& Head(std::size_t sizeClass) {
    static thread_local Node* heads[Classes] = {};
    return heads[sizeClass];
}

// The - 1 keeps an exact multiple in the lower class: Step gives 0, Step + 1 gives 1.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / SizedRecycler::Step; }

} // namespace

void* SizedRecycler::Take(std::size_t size) {
    if (size > MaxSize) return ::operator new(size);
    const std::size_t sizeClass = ClassOf(size);
    if (Node* node = Head(sizeClass)) {
        Head(sizeClass) = node->next;
        return node;
    }
    // Allocates the full class size, since the block may later serve a larger request of its
    // class.
    return ::operator new((sizeClass + 1) * Step);
}

void SizedRecycler::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size > MaxSize) {
        ::operator delete(block);
        return;
    }
    Node* node = static_cast<Node*>(block);
    // The link overwrites the start of the block; size must fall in the class it was taken with.
    node->next = Head(ClassOf(size));
    Head(ClassOf(size)) = node;
}

} // namespace Engine
