#pragma once
// Finds without a scene walk: active objects by tag, and components by
// their exact type and by their registered name, every list kept in scene
// order as objects join, leave, move, activate and change tag. A find by a
// base type looks at the exact types that derive from it, worked out once.
#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Object;

// Scene order: depth-first, children in order, a component's object first
// and then the order the object's components were added in.
bool scene_order_before(const Object* a, const Object* b);
bool scene_order_before(const Component* a, const Component* b);

// Distinct items kept sorted in scene order. Only a move in the hierarchy
// changes the order of items already in the list, and a move takes the moved
// objects out and puts them back.
template <class T>
class SceneOrderList {
public:
    void insert(T* item);
    void erase(T* item);
    T* first() const { return items_.empty() ? nullptr : items_.front(); }
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;
};

class SceneIndex {
public:
    SceneIndex() = default;
    SceneIndex(const SceneIndex&) = delete;
    SceneIndex& operator=(const SceneIndex&) = delete;

    // Kept current by Scene and Object: an object that joins or leaves the
    // scene (its own entries, not its children's), whose active state or tag
    // changes, or that gets a component.
    void add_object(Object* object);
    void remove_object(Object* object);
    void activation_changed(Object* object);
    // Counts the objects whose active state changed, so a list of what was
    // active can tell that it is out of date.
    std::uint64_t activation_changes() const { return activation_changes_; }
    // Counts every change to what the finds return (objects joining,
    // leaving, moving or switching, tags, components), so a list found once
    // can tell that it is out of date.
    std::uint64_t changes() const { return changes_; }
    void tag_changed(Object* object, const std::string& old_tag);
    void add_component(Component* component);
    void clear();

    Object* first_with_tag(const std::string& tag) const;
    std::vector<Object*> all_with_tag(const std::string& tag) const;
    Component* first_by_type_name(const std::string& name, bool include_inactive) const;
    template <class T>
    T* first_component(bool include_inactive) const;
    template <class T>
    std::vector<T*> all_components(bool include_inactive) const;

private:
    using Matcher = bool (*)(const Component*);
    template <class T>
    static bool is_a(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    struct TypeQuery;
    struct Members {
        SceneOrderList<Component> all;
        SceneOrderList<Component> active;  // those on active objects
        // Queries made while no component of this type was there to test.
        mutable std::vector<TypeQuery*> untested;
    };
    struct TypeQuery {
        Matcher matches;
        std::vector<const Members*> members;  // of every exact type that matches
    };

    const TypeQuery& query(std::type_index type, Matcher matches) const;
    static Component* first_of(const TypeQuery& query, bool include_inactive);
    static std::vector<Component*> all_of(const TypeQuery& query, bool include_inactive);
    Members& members_of_type(const Component* component);
    void join(Members& members, Component* component, bool active);
    void set_component_active(Component* component, bool active);
    void set_object_active(Object* object, bool active);

    std::unordered_map<std::string, SceneOrderList<Object>> tags_;
    std::unordered_map<std::type_index, Members> types_;
    std::unordered_map<std::string, Members> names_;
    mutable std::unordered_map<std::type_index, TypeQuery> queries_;
    std::uint64_t activation_changes_ = 0;
    std::uint64_t changes_ = 0;
};

template <class T>
T* SceneIndex::first_component(bool include_inactive) const {
    const TypeQuery& q = query(typeid(T), &is_a<T>);
    Component* found = first_of(q, include_inactive);
    return found ? dynamic_cast<T*>(found) : nullptr;
}

template <class T>
std::vector<T*> SceneIndex::all_components(bool include_inactive) const {
    const TypeQuery& q = query(typeid(T), &is_a<T>);
    std::vector<T*> out;
    for (Component* c : all_of(q, include_inactive)) out.push_back(dynamic_cast<T*>(c));
    return out;
}

}  // namespace engine
