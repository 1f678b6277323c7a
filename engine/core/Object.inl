#pragma once
// Template members of Object; included at the end of Object.h.
#include <typeindex>

namespace engine {

template <class T, class... Args>
T* Object::add(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "add<T> needs a component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    add_component_with_hooks(std::move(component), registered_type(typeid(T)), hook_mask_of<T>());
    return raw;
}

template <class T>
T* Object::get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
T* Object::get_in_children(bool include_inactive) const {
    if (!include_inactive && !active()) return nullptr;
    if (T* own = get<T>()) return own;
    for (const auto& child : children_)
        if (T* found = child->get_in_children<T>(include_inactive)) return found;
    return nullptr;
}

template <class T>
void Object::get_all_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->get_all_in_children<T>(out, include_inactive);
}

}  // namespace engine
