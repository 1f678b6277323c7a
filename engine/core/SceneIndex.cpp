/*
 * Keeps sorted lists of a scene's objects and components and answers finds by tag, registered name
 * and C++ type from them. Entries come in through add_object and add_component, and later changes
 * edit the same lists by binary search, so the hierarchy must still give the order they were filed
 * in. Type finds use a cached query that points at the lists of matching exact types. queries_ and
 * types_ point into each other, which holds because unordered_map never moves its elements, and
 * clear empties both.
 */
#include "engine/core/SceneIndex.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

namespace {

int depth_of(const Object* o) {
    int depth = 0;
    for (const Object* p = o->parent(); p; p = p->parent()) ++depth;
    return depth;
}

// A component that is not in its object's list gets list.size(), which sorts it after those that
// are.
std::size_t component_slot(const Component* c) {
    const auto& list = c->object().components();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == c) return i;
    return list.size();
}

// Picks one overload by type, since the algorithms below can't deduce a comparator from an
// overloaded name.
template <class T>
bool before(const T* a, const T* b) {
    return scene_order_before(a, b);
}

}  // namespace

// A strict order, as lower_bound needs: an object is not before itself. The deeper object first
// climbs to the other's level: with a at depth 3 and b at depth 1, a climbs twice, and if it meets
// b there, b is its ancestor and comes first.
bool scene_order_before(const Object* a, const Object* b) {
    if (a == b) return false;
    int da = depth_of(a), db = depth_of(b);
    // An ancestor comes before everything under it.
    for (; da > db; --da) {
        a = a->parent();
        if (a == b) return false;
    }
    for (; db > da; --db) {
        b = b->parent();
        if (b == a) return true;
    }
    // Same depth, different branches: both climb until they are siblings. Two roots share the null
    // parent, which ends the loop as well.
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->sibling_index() < b->sibling_index();
}

bool scene_order_before(const Component* a, const Component* b) {
    const Object* oa = &a->object();
    const Object* ob = &b->object();
    if (oa != ob) return scene_order_before(oa, ob);
    return component_slot(a) < component_slot(b);
}

template <class T>
void SceneOrderList<T>::insert(T* item) {
    // Objects are mostly built in scene order: most items join at the back.
    if (items_.empty() || before<T>(items_.back(), item)) {
        items_.push_back(item);
        return;
    }
    auto at = std::lower_bound(items_.begin(), items_.end(), item, before<T>);
    // An item already in the list is found here and not added twice.
    if (at == items_.end() || *at != item) items_.insert(at, item);
}

template <class T>
void SceneOrderList<T>::erase(T* item) {
    auto at = std::lower_bound(items_.begin(), items_.end(), item, before<T>);
    if (at != items_.end() && *at == item) {
        items_.erase(at);
        return;
    }
    // Out of place would mean a move the index missed; never leave a dangling entry.
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
}

// insert and erase have their bodies in this source file, so both kinds are instantiated here for
// other sources to link against.
template class SceneOrderList<Object>;
template class SceneOrderList<Component>;

void SceneIndex::add_object(Object* object) {
    ++changes_;
    if (object->active()) tags_[object->tag()].insert(object);
    for (const auto& c : object->components()) add_component(c.get());
}

// The object's tag, active state and place must still be the ones it was filed under: they choose
// the lists and steer the search.
void SceneIndex::remove_object(Object* object) {
    ++changes_;
    const bool active = object->active();
    if (active) tags_[object->tag()].erase(object);
    for (const auto& owned : object->components()) {
        Component* c = owned.get();
        Members& members = members_of_type(c);
        members.all.erase(c);
        if (active) members.active.erase(c);
        if (!c->type()) continue;
        Members& named = names_[c->type()->name];
        named.all.erase(c);
        if (active) named.active.erase(c);
    }
}

// Expects the new state to be set on the object already. The `all` lists keep its components
// either way.
void SceneIndex::activation_changed(Object* object) {
    ++changes_;
    ++activation_changes_;
    const bool active = object->active();
    if (active)
        tags_[object->tag()].insert(object);
    else
        tags_[object->tag()].erase(object);
    for (const auto& c : object->components()) set_component_active(c.get(), active);
}

void SceneIndex::tag_changed(Object* object, const std::string& old_tag) {
    ++changes_;
    // Inactive objects are in no tag list; activation_changed files them under the tag they have
    // by then.
    if (!object->active()) return;
    tags_[old_tag].erase(object);
    tags_[object->tag()].insert(object);
}

void SceneIndex::add_component(Component* component) {
    ++changes_;
    const bool active = component->object().active();
    join(members_of_type(component), component, active);
    if (component->type()) join(names_[component->type()->name], component, active);
}

void SceneIndex::clear() {
    ++changes_;
    queries_.clear();
    types_.clear();
    names_.clear();
    tags_.clear();
}

// Also settles the queries that met this type while its list was empty, testing each once on the
// new arrival. Lists in names_ have none waiting, since query walks types_ alone.
void SceneIndex::join(Members& members, Component* component, bool active) {
    members.all.insert(component);
    if (active) members.active.insert(component);
    for (TypeQuery* q : members.untested)
        if (q->matches(component)) q->members.push_back(&members);
    members.untested.clear();
}

void SceneIndex::set_component_active(Component* component, bool active) {
    Members& members = members_of_type(component);
    Members* named = component->type() ? &names_[component->type()->name] : nullptr;
    if (active) {
        members.active.insert(component);
        if (named) named->active.insert(component);
    } else {
        members.active.erase(component);
        if (named) named->active.erase(component);
    }
}

SceneIndex::Members& SceneIndex::members_of_type(const Component* component) {
    auto [it, fresh] = types_.try_emplace(std::type_index(typeid(*component)));
    // A new exact type: the queries asked so far learn whether it is theirs.
    if (fresh)
        for (auto& entry : queries_)
            if (entry.second.matches(component)) entry.second.members.push_back(&it->second);
    return it->second;
}

const SceneIndex::TypeQuery& SceneIndex::query(std::type_index type, Matcher matches) const {
    auto [it, fresh] = queries_.try_emplace(type);
    TypeQuery& q = it->second;
    if (!fresh) return q;
    q.matches = matches;
    for (auto& entry : types_) {
        const Members& members = entry.second;
        // A type with no component left is tested on the next one to arrive.
        if (Component* sample = members.all.first())
            if (matches(sample)) q.members.push_back(&members);
        if (!members.all.first()) members.untested.push_back(&q);
    }
    return q;
}

// Each list is sorted, so comparing their first items is enough.
Component* SceneIndex::first_of(const TypeQuery& query, bool include_inactive) {
    Component* best = nullptr;
    for (const Members* members : query.members) {
        Component* c = (include_inactive ? members->all : members->active).first();
        if (c && (!best || scene_order_before(c, best))) best = c;
    }
    return best;
}

std::vector<Component*> SceneIndex::all_of(const TypeQuery& query, bool include_inactive) {
    std::vector<Component*> out;
    for (const Members* members : query.members) {
        const auto& items = (include_inactive ? members->all : members->active).items();
        if (items.empty()) continue;
        // Both parts are sorted: with 3 items held and 2 appended, middle is 3 and the merge joins
        // the two runs. A component has one exact type, so none appears twice.
        const auto middle = static_cast<std::ptrdiff_t>(out.size());
        out.insert(out.end(), items.begin(), items.end());
        if (middle > 0) std::inplace_merge(out.begin(), out.begin() + middle, out.end(), before<Component>);
    }
    return out;
}

Object* SceneIndex::first_with_tag(const std::string& tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() ? nullptr : it->second.first();
}

std::vector<Object*> SceneIndex::all_with_tag(const std::string& tag) const {
    auto it = tags_.find(tag);
    return it == tags_.end() ? std::vector<Object*>() : it->second.items();
}

Component* SceneIndex::first_by_type_name(const std::string& name, bool include_inactive) const {
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    return (include_inactive ? it->second.all : it->second.active).first();
}

}  // namespace engine
