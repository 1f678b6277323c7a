#pragma once
// References between objects that survive removal: a handle is a slot index
// plus the slot's generation, so a removed object reads as missing.
#include <cstdint>

namespace engine {

class Object;
class Component;

class ObjectRef {
public:
    ObjectRef() = default;
    explicit ObjectRef(const Object* object);

    Object* get() const;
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
