/*
 * Hands out table slots to objects and takes them back, raising a slot's generation on release so
 * that old handles stop matching.
 */
#include "engine/core/Handle.h"

#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace {
using handle_detail::slots;
std::vector<std::uint32_t>& free_slots() {
    static std::vector<std::uint32_t> list;
    return list;
}
}  // namespace

ObjectRef::ObjectRef(const Object* object) {
    if (!object) return;
    index_ = object->slot_index();
    generation_ = object->slot_generation();
}

// The slot freed last is reused first. If slot 5 is released at generation 1, its next object gets
// 5 with generation 2, and a handle holding 5 and 1 reads as missing.
std::uint32_t ObjectRef::acquire(Object* object, std::uint32_t& generation) {
    auto& table = slots();
    auto& free_list = free_slots();
    std::uint32_t index;
    if (!free_list.empty()) {
        index = free_list.back();
        free_list.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.size());
        table.emplace_back();
    }
    table[index].object = object;
    generation = table[index].generation;
    return index;
}

void ObjectRef::release(std::uint32_t index) {
    auto& table = slots();
    table[index].object = nullptr;
    // Skip 0 on wrap-around: it marks an empty handle.
    if (++table[index].generation == 0) table[index].generation = 1;
    free_slots().push_back(index);
}

}  // namespace engine
