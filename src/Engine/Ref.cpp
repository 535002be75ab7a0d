// The table of generations behind Engine::Ref: one entry per slot, slots reused through a
// free list. The table is never freed, so objects that die during exit still find it.
#include "Engine/Ref.h"

#include <cassert>
#include <cstdlib>
#include <new>
#include <vector>

namespace Engine::LifeTable {
namespace {

uint32_t capacity = 0;
uint32_t used = 0;            // slots ever handed out
std::vector<uint32_t>* freed; // released slots, taken again last-in first-out

} // namespace

uint32_t Take(uint32_t& generation) {
    if (!freed) freed = new std::vector<uint32_t>();
    uint32_t slot;
    if (!freed->empty()) {
        slot = freed->back();
        freed->pop_back();
    } else {
        if (used == capacity) {
            const uint32_t grown = capacity ? capacity * 2 : 4096;
            // The old table stays readable until the new one is in place; nothing else runs
            // meanwhile, since objects and Refs belong to the main thread.
            auto* table = static_cast<uint32_t*>(std::realloc(generations, grown * sizeof(uint32_t)));
            if (!table) throw std::bad_alloc();
            generations = table;
            capacity = grown;
        }
        slot = used++;
        generations[slot] = 1;
    }
    generation = generations[slot];
    return slot;
}

void Release(uint32_t slot) {
    assert(slot < used && "a slot that was handed out");
    // Generation 0 is never handed out, so a slot wraps from the largest value back to 1.
    uint32_t& generation = generations[slot];
    generation = generation == UINT32_MAX ? 1 : generation + 1;
    freed->push_back(slot);
}

} // namespace Engine::LifeTable
