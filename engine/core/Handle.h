#pragma once
// References between objects that survive removal: a handle is a slot index
// plus the slot's generation, so a removed object reads as missing.
#include <cstdint>
#include <vector>

namespace engine {

class Object;
class Component;

namespace handle_detail {
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
// Objects live on the main thread only, so one table serves the process.
// Inline: handles are read in every frame's hottest loops.
inline std::vector<Slot>& slots() {
    static std::vector<Slot> table(1);  // slot 0 is never used
    return table;
}
}  // namespace handle_detail

class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(const Object* object);

    Object* get() const {
        if (generation_ == 0) return nullptr;
        const auto& table = handle_detail::slots();
        if (index_ >= table.size()) return nullptr;
        const handle_detail::Slot& slot = table[index_];
        return slot.generation == generation_ ? slot.object : nullptr;
    }
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectRef& other) const { return index_ == other.index_ && generation_ == other.generation_; }
    bool empty() const { return generation_ == 0; }

    // Slot bookkeeping, used by Object only.
    static std::uint32_t acquire(Object* object, std::uint32_t& generation);
    static void release(std::uint32_t index);

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 never names a live object
};

// A component reference that reads as missing once its object is removed.
template <class T>
class CompRef {
public:
    CompRef() = default;
    CompRef(T* component);  // defined in Component.h

    T* get() const { return owner_ ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    Object* object() const { return owner_.get(); }

private:
    ObjectRef owner_;
    T* ptr_ = nullptr;
};

}  // namespace engine
