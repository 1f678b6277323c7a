/*
 * Keeps a runtime's component types in two maps, one by name that owns the descriptions and one by
 * C++ type that points into it. The registry lives in the runtime's services and is handed to them
 * as their type lookup when it is made.
 */
#include "engine/content/Registry.h"

#include "engine/core/Runtime.h"

namespace engine {

Registry& Registry::of(Runtime& runtime) {
    Services& services = runtime.services();
    if (Registry* known = services.find<Registry>()) return *known;
    Registry& made = services.get<Registry>();
    services.set_types(&made);
    return made;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(const std::type_index& type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : by_name_) out.push_back(name);
    return out;
}

const TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
    const TypeInfo* raw = info.get();
    // A type added under a second name keeps its first entry here.
    by_type_.emplace(info->type, raw);
    by_name_.emplace(info->name, std::move(info));
    return *raw;
}

}  // namespace engine
