/*
 * Builds object trees from parsed scene and template JSON in two passes. The first creates objects
 * and components and records field values as pointers into the JSON; the second converts those
 * values, resolves references and binds events, once the objects they may name exist. Instances of
 * file templates are built by the same builder, so an instance's entry can replace recorded values
 * before they are applied. The library finds templates and queues referenced ones for a trial
 * build. TemplateBuilder runs the same two passes to make a copy of a template on request.
 */
#include "engine/content/SceneFileBuilder.h"

#include <algorithm>
#include <initializer_list>

#include "engine/content/Registry.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace engine::scene_file {

namespace {

// Keys outside these lists are errors, so a key that the builder learns to read must be added here
// too.
const std::initializer_list<const char*> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                                        "scale", "components", "children", "template"};
const std::initializer_list<const char*> kComponentKeys = {"type", "enabled", "fields"};
const std::initializer_list<const char*> kBindingKeys = {"target", "method", "arg"};

// The first key of a JSON object that is not in `allowed`.
bool unknown_key(const Json& entry, std::initializer_list<const char*> allowed, std::string& key) {
    for (const auto& item : entry.items()) {
        const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return item.key() == k; });
        if (!known) {
            key = item.key();
            return true;
        }
    }
    return false;
}

// Names are path parts: "." and ".." would read as relative paths.
bool valid_object_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/#") == std::string::npos;
}

bool check_name(const Json& value, std::string& name, std::string& problem) {
    if (!value.is_string()) {
        problem = "\"name\" must be a string, got " + describe_json(value);
        return false;
    }
    name = value.get<std::string>();
    if (!valid_object_name(name)) {
        problem = "bad name \"" + name + "\": a name is not empty, not '.' or '..', and has no '/' or '#'";
        return false;
    }
    return true;
}

// Where an entry goes before its name is known.
std::string placeholder_path(const Object* parent, std::size_t index) {
    // The slot stands in for the name in messages: entry 2 under "Room" becomes "Room/(child 2)",
    // and at the top level it is "(object 2)". Indices count from 0.
    const std::string slot = "(" + std::string(parent ? "child " : "object ") + std::to_string(index) + ")";
    return parent ? parent->path() + "/" + slot : slot;
}

// Messages name component types as scenes do: by their registered name.
std::string scene_type_name(const Registry& registry, const std::string& display_name) {
    // A linear search, used here for error texts. A type registered under several names gets the
    // first in map order, and a type that is not registered keeps its display name.
    for (const std::string& name : registry.names()) {
        const TypeInfo* info = registry.find(name);
        if (info && type_display_name(info->type) == display_name) return name;
    }
    return display_name;
}

void split_reference(const std::string& ref, std::string& path, std::string& type, bool& has_type) {
    // "Door/Lock#Hinge" gives path "Door/Lock" and type "Hinge". Without '#', substr(0, npos)
    // takes the whole text. has_type is kept apart from type so that "Door#", with an empty type,
    // is not taken for plain "Door".
    const std::size_t hash = ref.find('#');
    has_type = hash != std::string::npos;
    path = ref.substr(0, hash);
    type = has_type ? ref.substr(hash + 1) : std::string();
}

}  // namespace

// The name becomes a file name in TemplateLibrary::find, so the allowed set has no '/' or '.' that
// could lead to another folder. The ASCII ranges are spelled out so that the result does not
// depend on the locale.
bool valid_template_name(const std::string& name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// target() gives a pointer when the stored callable is exactly a TemplateBuilder. For a template
// made in code it is null, and so is the result; callers use that to tell the two kinds apart.
std::shared_ptr<const TemplateDef> file_template_def(const Template& tmpl) {
    const TemplateBuilder* builder = tmpl.build.target<TemplateBuilder>();
    return builder ? builder->def : nullptr;
}

// Makes one copy of a file template: builds it in a staging scene, detaches the root and attaches
// it under parent, or as a root of scene when parent is null. On failure it returns null with
// error set, and what was built goes away with its owner.
Object* TemplateBuilder::operator()(Scene& scene, Object* parent, std::string& error) const {
    if (!def) {
        error = "the template has no content";
        return nullptr;
    }
    // Built in a scene that is not live, so that no hook runs before the
    // caller brings the copy to life; then moved into place.
    Scene staging(&scene.runtime(), scene.name(), scene.build_index());
    TemplateLibrary library(scene.runtime(), std::string(), false);
    // Plain paths are looked up in the destination scene, while the new objects go into staging.
    // Since the copy is not in that scene yet, its own objects are reached through "./" paths.
    SceneBuilder builder(library, staging, scene);
    Object* root = builder.build_template(def);
    if (!root) {
        error = builder.error();
        return nullptr;
    }
    // Ownership moves out of staging before staging is destroyed; root stays valid because the
    // object itself does not move in memory.
    std::unique_ptr<Object> owned = staging.detach_root(root);
    if (!owned) {
        error = "the template's root is not where it was built";
        return nullptr;
    }
    if (parent) {
        parent->attach_child(std::move(owned));
        // The copy was built without a parent, so its active state has not yet taken the parent's
        // into account.
        root->refresh_active(parent->active());
    } else {
        scene.attach_root(std::move(owned));
    }
    return root;
}

// ---------------------------------------------------------------- library

TemplateRef TemplateLibrary::find(const std::string& name, std::string& problem, std::string& full_error) {
    // Failures are told in one of two ways: problem is a fragment that the caller puts into a
    // message about the place that named the template, while full_error is a finished message
    // about the template file itself. Callers test full_error first.
    if (!valid_template_name(name)) {
        problem = "bad template name \"" + name + "\": use letters, digits, '_' and '-' only";
        return nullptr;
    }
    // Known templates win over files, and a file is read at most once during a load: loaded_ holds
    // those read but not yet registered.
    if (TemplateRef found = runtime_.find_template(name)) return found;
    for (const TemplateRef& t : loaded_)
        if (t->name == name) return t;
    const std::string label = "templates/" + name + ".json";
    if (dir_.empty()) {
        problem = "no template '" + name + "'";
        return nullptr;
    }
    std::string text;
    std::string why;
    if (!read_text_file(dir_ + "/" + name + ".json", text, why)) {
        problem = "no template '" + name + "': " + why;
        return nullptr;
    }
    // The definition is shared between the template's build function and the builders that keep it
    // while their recorded fields point into its JSON.
    auto def = std::make_shared<TemplateDef>();
    def->name = name;
    def->label = label;
    if (!parse_json(text, label, def->entry, full_error)) return nullptr;
    if (!def->entry.is_object()) {
        full_error = file_error(label, "a template file holds one object entry {...}");
        return nullptr;
    }
    auto tmpl = std::make_shared<Template>();
    tmpl->name = name;
    tmpl->build = TemplateBuilder{def};
    loaded_.push_back(tmpl);
    return tmpl;
}

// Queues a referenced file template for its trial build. checked_ lets a name in once, which also
// ends the checking when templates refer to each other; templates made in code have no definition
// and are skipped.
void TemplateLibrary::note_referenced(const TemplateRef& tmpl) {
    if (!check_referenced_ || !tmpl || checked_.count(tmpl->name)) return;
    if (auto def = file_template_def(*tmpl)) {
        checked_.insert(tmpl->name);
        to_check_.push_back(std::move(def));
    }
}

std::shared_ptr<const TemplateDef> TemplateLibrary::next_to_check() {
    if (to_check_.empty()) return nullptr;
    auto def = std::move(to_check_.back());
    to_check_.pop_back();
    return def;
}

void TemplateLibrary::register_loaded() {
    for (const TemplateRef& t : loaded_) runtime_.register_template(t);
    loaded_.clear();
}

// ---------------------------------------------------------------- first pass

const Registry& SceneBuilder::registry() const { return Registry::of(into_.runtime()); }

bool SceneBuilder::fail(const std::string& file, const std::string& path, const std::string& problem) {
    // The first failure wins. Callers further out may fail again with a vaguer text while the
    // error travels up, and that must not replace the precise one.
    if (error_.empty()) error_ = "SCENE: [" + file + "] '" + path + "': " + problem;
    return false;
}

bool SceneBuilder::fail_field(const std::string& file, const std::string& path, const std::string& field,
                              const std::string& problem) {
    if (error_.empty()) error_ = "SCENE: [" + file + "] '" + path + "'." + field + ": " + problem;
    return false;
}

// Runs the first pass over the top-level entries, then the second over what they recorded. The
// list is walked in full before recorded fields are set, so a field of the first object may refer
// to the last.
bool SceneBuilder::build_scene(const Json& doc, const std::string& label) {
    if (!doc.is_object()) {
        error_ = file_error(label, "a scene file is a JSON object {\"objects\": [...]}");
        return false;
    }
    std::string key;
    if (unknown_key(doc, {"objects"}, key)) {
        error_ = file_error(label, "unknown key '" + key + "'");
        return false;
    }
    const auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        error_ = file_error(label, "\"objects\" must be a list of object entries");
        return false;
    }
    for (std::size_t i = 0; i < objects->size(); ++i)
        if (!build_entry((*objects)[i], label, nullptr, nullptr, false, 1, i)) return false;
    return resolve_fields();
}

// Builds one template as a root of into_. The definition is kept because recorded fields point
// into its JSON, and its name goes on instancing_ so that a template that contains itself is
// caught at the first repeat.
Object* SceneBuilder::build_template(const std::shared_ptr<const TemplateDef>& def) {
    keep_.push_back(def);
    instancing_.push_back(def->name);
    Object* root = build_entry(def->entry, def->label, nullptr, nullptr, true, 1, 0);
    instancing_.pop_back();
    if (!root || !resolve_fields()) return nullptr;
    return root;
}

// Builds queued templates in scratch scenes, so that mistakes in a template that is merely named
// by a field show at load time. The trial shares the library, so templates it refers to join the
// same queue. lookup_ is passed on because a copy's plain paths are resolved in the scene and not
// in the scratch one.
bool SceneBuilder::check_referenced_templates() {
    while (auto def = library_.next_to_check()) {
        Scene staging(&into_.runtime(), into_.name(), into_.build_index());
        SceneBuilder trial(library_, staging, lookup_);
        if (!trial.build_template(def)) {
            error_ = trial.error();
            return false;
        }
    }
    return true;
}

// Creates the object for one entry, or the copy if it names a template, and applies the rest of
// the entry. base is where "./" paths start, and instance_root makes the new object its own base.
// Returns null once an error is recorded.
Object* SceneBuilder::build_entry(const Json& entry, const std::string& file, Object* parent, Object* base,
                                  bool instance_root, int depth, std::size_t index) {
    std::string where = placeholder_path(parent, index);
    if (!entry.is_object()) return fail(file, where, "an object entry must be a JSON object {...}"), nullptr;

    std::string name;
    std::string problem;
    const auto name_it = entry.find("name");
    if (name_it != entry.end() && !check_name(*name_it, name, problem)) return fail(file, where, problem), nullptr;
    const auto tmpl_it = entry.find("template");
    // Messages name the object as it will be called, as far as that is known yet.
    std::string shown = name;
    if (shown.empty() && tmpl_it != entry.end() && tmpl_it->is_string()) shown = tmpl_it->get<std::string>();
    if (!shown.empty()) where = parent ? parent->path() + "/" + shown : shown;

    std::string key;
    if (unknown_key(entry, kObjectKeys, key)) return fail(file, where, "unknown key '" + key + "'"), nullptr;
    if (depth > kMaxObjectDepth)
        return fail(file, where, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels"), nullptr;
    // Entries are counted, and a file template's own entries pass here too: an entry that
    // instances a template of 3 plain objects adds 4.
    if (++object_count_ > kMaxObjects)
        return fail(file, where, "more than " + std::to_string(kMaxObjects) + " objects"), nullptr;

    if (tmpl_it != entry.end()) {
        if (!tmpl_it->is_string())
            return fail(file, where, "\"template\" must be a string, got " + describe_json(*tmpl_it)), nullptr;
        Object* root = instantiate(tmpl_it->get<std::string>(), file, where, parent, depth, index);
        if (!root) return nullptr;
        // The entry itself is the instance: its "./" paths start at the copy's root.
        return apply_entry(entry, file, root, root, true, depth) ? root : nullptr;
    }

    if (name_it == entry.end()) return fail(file, where, "an object entry needs a \"name\""), nullptr;
    Object* object = into_.create_object(name, parent);
    // The root of a template is its own base; plain objects below it inherit that base, so "./"
    // means the same place throughout the template.
    return apply_entry(entry, file, object, instance_root ? object : base, false, depth) ? object : nullptr;
}

Object* SceneBuilder::instantiate(const std::string& name, const std::string& file, const std::string& where,
                                  Object* parent, int depth, std::size_t index) {
    if (!valid_template_name(name))
        return fail(file, where, "bad template name \"" + name + "\": use letters, digits, '_' and '-' only"), nullptr;
    // instancing_ lists the templates being built, outermost first. If A contains B and B contains
    // A, the second A is found while the list is A, B, and the message reads "A -> B -> A".
    if (std::find(instancing_.begin(), instancing_.end(), name) != instancing_.end()) {
        std::string chain;
        for (const std::string& t : instancing_) chain += t + " -> ";
        return fail(file, where, "template cycle: " + chain + name), nullptr;
    }
    if (instancing_.size() >= kMaxTemplateNesting)
        return fail(file, where, "templates nested deeper than " + std::to_string(kMaxTemplateNesting)), nullptr;

    std::string problem;
    std::string full_error;
    TemplateRef tmpl = library_.find(name, problem, full_error);
    if (!tmpl) {
        if (!full_error.empty()) {
            if (error_.empty()) error_ = full_error;
            return nullptr;
        }
        return fail(file, where, problem), nullptr;
    }
    library_.note_instantiated(name);

    Object* root = nullptr;
    instancing_.push_back(name);
    // A file template is built by this builder rather than through tmpl->build, so that its fields
    // wait in pending_ and the instance's entry can still replace them. base is null here because
    // instance_root makes the new root the base.
    if (auto def = file_template_def(*tmpl)) {
        keep_.push_back(def);
        root = build_entry(def->entry, def->label, parent, nullptr, true, depth, index);
    } else {
        std::string why;
        root = tmpl->build ? tmpl->build(into_, parent, why) : nullptr;
        if (!root) fail(file, where, "template '" + name + "' built nothing" + (why.empty() ? "" : ": " + why));
    }
    instancing_.pop_back();
    return root;
}

// Applies an entry's keys to an object that already exists. With overriding set the object came
// from a template: keys that are absent leave its values alone, and components and children are
// matched to existing ones before new ones are added.
bool SceneBuilder::apply_entry(const Json& entry, const std::string& file, Object* object, Object* base,
                               bool overriding, int depth) {
    std::string problem;
    if (overriding) {
        const auto name_it = entry.find("name");
        std::string name;
        if (name_it != entry.end()) {
            if (!check_name(*name_it, name, problem)) return fail(file, object->path(), problem);
            object->set_name(name);
        }
    }
    // Taken after a possible rename, so that messages use the new name.
    const std::string path = object->path();
    if (const auto tag = entry.find("tag"); tag != entry.end()) {
        if (!tag->is_string()) return fail(file, path, "\"tag\" must be a string, got " + describe_json(*tag));
        object->set_tag(tag->get<std::string>());
    }
    if (const auto active = entry.find("active"); active != entry.end()) {
        if (!active->is_boolean())
            return fail(file, path, "\"active\" must be true or false, got " + describe_json(*active));
        object->set_active(active->get<bool>());
    }
    if (!apply_transform(entry, file, object)) return false;

    if (const auto list = entry.find("components"); list != entry.end()) {
        if (!list->is_array()) return fail(file, path, "\"components\" must be a list, got " + describe_json(*list));
        for (std::size_t i = 0; i < list->size(); ++i)
            if (!apply_component((*list)[i], file, object, base, overriding, i)) return false;
    }
    if (const auto list = entry.find("children"); list != entry.end()) {
        if (!list->is_array()) return fail(file, path, "\"children\" must be a list, got " + describe_json(*list));
        if (!apply_children(*list, file, object, base, overriding, depth)) return false;
    }
    return true;
}

bool SceneBuilder::apply_transform(const Json& entry, const std::string& file, Object* object) {
    Vec3 v;
    if (const auto it = entry.find("position"); it != entry.end()) {
        if (!json_vec3(*it, v))
            return fail(file, object->path(), "\"position\" must be [x, y, z], got " + describe_json(*it));
        object->set_local_position(v);
    }
    if (const auto it = entry.find("rotation"); it != entry.end()) {
        if (!json_vec3(*it, v))
            return fail(file, object->path(), "\"rotation\" must be [x, y, z] in degrees, got " + describe_json(*it));
        object->set_local_rotation(rotation_from_euler(v));
    }
    if (const auto it = entry.find("scale"); it != entry.end()) {
        if (!json_vec3(*it, v))
            return fail(file, object->path(), "\"scale\" must be [x, y, z], got " + describe_json(*it));
        object->set_local_scale(v);
    }
    return true;
}

bool SceneBuilder::apply_component(const Json& entry, const std::string& file, Object* object, Object* base,
                                   bool overriding, std::size_t index) {
    const std::string path = object->path();
    const std::string which = "component " + std::to_string(index);
    if (!entry.is_object()) return fail(file, path, which + ": an entry must be a JSON object {\"type\": ...}");
    const auto type_it = entry.find("type");
    if (type_it == entry.end() || !type_it->is_string()) return fail(file, path, which + ": \"type\" must be a string");
    const std::string type = type_it->get<std::string>();
    std::string key;
    if (unknown_key(entry, kComponentKeys, key)) return fail(file, path, type + ": unknown key '" + key + "'");
    const TypeInfo* info = registry().find(type);
    if (!info) return fail(file, path, "unknown component type '" + type + "'");

    // An instance's entry changes the template's component of that type, if it has one.
    Component* component = overriding ? object->get_by_type_name(type) : nullptr;
    // Without overriding, two entries of one type make two components; with it, a second entry
    // finds the component that the first one used.
    if (!component) component = object->add_component(info->create(), info);

    if (const auto enabled = entry.find("enabled"); enabled != entry.end()) {
        if (!enabled->is_boolean())
            return fail(file, path, type + ": \"enabled\" must be true or false, got " + describe_json(*enabled));
        component->set_enabled(enabled->get<bool>());
    }
    const auto fields = entry.find("fields");
    if (fields == entry.end()) return true;
    if (!fields->is_object())
        return fail(file, path, type + ": \"fields\" must be a JSON object, got " + describe_json(*fields));
    // Values are recorded, not converted, since references may name objects that are not built
    // yet; unknown field names already fail here. The recorded pointers into the JSON and to the
    // file label must stay valid until resolve_fields has run.
    for (const auto& item : fields->items()) {
        const FieldInfo* field = info->field(item.key());
        if (!field) return fail_field(file, path, item.key(), type + " has no such field");
        record(component, field, &item.value(), &file, base);
    }
    return true;
}

bool SceneBuilder::apply_children(const Json& list, const std::string& file, Object* object, Object* base,
                                  bool overriding, int depth) {
    // A template child "Wheel" is changed by an instance's child entry named "Wheel", while an
    // entry named "Spoiler" is built as a new child. An entry with its own "template" is built as
    // new even if the name matches. Of several children with one name, the first is taken.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& child = list[i];
        Object* match = nullptr;
        // An instance's child entry with a template child's name changes that child.
        if (overriding && child.is_object() && !child.contains("template")) {
            const auto name = child.find("name");
            if (name != child.end() && name->is_string())
                for (const auto& existing : object->children())
                    if (existing->name() == name->get<std::string>()) {
                        match = existing.get();
                        break;
                    }
        }
        if (match) {
            // A matched child does not go through build_entry, so the key and depth checks are
            // repeated here.
            std::string key;
            if (unknown_key(child, kObjectKeys, key)) return fail(file, match->path(), "unknown key '" + key + "'");
            if (depth + 1 > kMaxObjectDepth)
                return fail(file, match->path(),
                            "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            // base stays the instance's root, so "./" in a nested child entry starts there and not
            // at the child.
            if (!apply_entry(child, file, match, base, true, depth + 1)) return false;
        } else if (!build_entry(child, file, object, base, false, depth + 1, i)) {
            return false;
        }
    }
    return true;
}

// Notes a field value for the second pass, keeping one per component and field. If the template
// sets a field to 3 and the instance sets it to 5, the 5 takes the slot along with its own file
// and base, and the 3 is never converted.
void SceneBuilder::record(Component* component, const FieldInfo* field, const Json* value, const std::string* file,
                          Object* base) {
    // pending_index_ maps a component to its position in pending_, which stays right when the
    // vector grows. For a new component the position is the size before the push.
    auto [it, added] = pending_index_.emplace(component, pending_.size());
    if (added) pending_.push_back(PendingComponent{component, {}});
    auto& fields = pending_[it->second].fields;
    const PendingField entry{field, value, file, base};
    // A later entry (an instance's override) replaces the template's value.
    for (PendingField& existing : fields)
        if (existing.field == field) {
            existing = entry;
            return;
        }
    fields.push_back(entry);
}

// ---------------------------------------------------------------- second pass

bool SceneBuilder::resolve_fields() {
    // Walks the vector and not the index map, so components are handled in the order they were
    // first recorded rather than by address.
    for (const PendingComponent& pc : pending_)
        for (const PendingField& pf : pc.fields)
            if (!apply_field(*pc.component, pf)) return false;
    pending_.clear();
    pending_index_.clear();
    return true;
}

// Events are bound; other kinds are converted to a Value and handed to the field's setter, which
// may still refuse it. A refused component reference gets its message rewritten with the text from
// the scene file.
bool SceneBuilder::apply_field(Component& component, const PendingField& pending) {
    const FieldInfo& field = *pending.field;
    const std::string& file = *pending.file;
    if (field.kind == FieldKind::event) return bind_event(component, pending);
    Value value;
    std::string problem;
    if (!to_value(field.kind, field, *pending.value, pending.base, value, problem))
        return fail_field(file, component.object().path(), field.name, problem);
    if (!field.set || !field.set(component, value, problem)) {
        if (const Json* ref = refused_reference(field, *pending.value, problem))
            problem +=
                "'" + ref->get<std::string>() + "' is not a " + scene_type_name(registry(), field.component_type);
        return fail_field(file, component.object().path(), field.name, problem);
    }
    return true;
}

// A resolved component reference is refused only for being of another
// type; the reflection layer names the element that was refused.
const Json* SceneBuilder::refused_reference(const FieldInfo& field, const Json& value, std::string& problem) {
    if (field.kind == FieldKind::component) {
        if (!value.is_string()) return nullptr;
        // Cleared so that the caller's text, such as "'Door#Hinge' is not a Lock", stands without
        // the setter's wording.
        problem.clear();
        return &value;
    }
    if (field.kind != FieldKind::list || field.element != FieldKind::component || !value.is_array()) return nullptr;
    // The element's number is read back out of the message. For "element 12: ..." the digits start
    // at 8 and end at 10, so index is 12 and substr(0, 12) keeps "element 12: ". This depends on
    // the setter's wording: text of another form gives null and is reported unchanged.
    const std::string prefix = "element ";
    if (problem.rfind(prefix, 0) != 0) return nullptr;
    std::size_t index = 0;
    std::size_t at = prefix.size();
    if (at >= problem.size() || problem[at] < '0' || problem[at] > '9') return nullptr;
    for (; at < problem.size() && problem[at] >= '0' && problem[at] <= '9'; ++at)
        index = index * 10 + static_cast<std::size_t>(problem[at] - '0');
    if (index >= value.size() || !value[index].is_string()) return nullptr;
    problem = problem.substr(0, at + 2);  // "element N: "
    return &value[index];
}

bool SceneBuilder::bind_event(Component& component, const PendingField& pending) {
    const FieldInfo& field = *pending.field;
    const std::string& file = *pending.file;
    const std::string path = component.object().path();
    Event* event = field.event ? field.event(component) : nullptr;
    if (!event) return fail_field(file, path, field.name, "this event cannot be bound from a scene file");
    const Json& list = *pending.value;
    if (list.is_null()) return true;
    if (!list.is_array())
        return fail_field(file, path, field.name, "expected a list of bindings, got " + describe_json(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string problem;
        if (!bind_one(*event, list[i], pending.base, problem))
            return fail_field(file, path, field.name, "binding " + std::to_string(i) + ": " + problem);
    }
    return true;
}

bool SceneBuilder::bind_one(Event& event, const Json& binding, Object* base, std::string& problem) {
    if (!binding.is_object()) {
        problem = "expected {\"target\": ..., \"method\": ...}, got " + describe_json(binding);
        return false;
    }
    std::string key;
    if (unknown_key(binding, kBindingKeys, key)) {
        problem = "unknown key '" + key + "'";
        return false;
    }
    const auto target_it = binding.find("target");
    const auto method_it = binding.find("method");
    if (target_it == binding.end() || !target_it->is_string()) {
        problem = "\"target\" must be a string \"Path#Type\"";
        return false;
    }
    if (method_it == binding.end() || !method_it->is_string()) {
        problem = "\"method\" must be a string";
        return false;
    }
    const std::string method_name = method_it->get<std::string>();
    std::string path, type;
    bool has_type = false;
    split_reference(target_it->get<std::string>(), path, type, has_type);
    Object* object = resolve_path(path, base, problem);
    if (!object) return false;

    Component* target = nullptr;
    const MethodInfo* method = nullptr;
    // With a type, the method must be on that component. Without one, the first component in order
    // that has the method is taken, and components without type information are passed over.
    if (has_type) {
        if (!registry().find(type)) {
            problem = "unknown component type '" + type + "'";
            return false;
        }
        target = object->get_by_type_name(type);
        if (!target) {
            problem = "'" + object->path() + "' has no " + type;
            return false;
        }
        method = target->type()->method(method_name);
        if (!method) {
            problem = type + " has no method '" + method_name + "'";
            return false;
        }
    } else {
        for (const auto& c : object->components())
            if (c->type() && (method = c->type()->method(method_name))) {
                target = c.get();
                break;
            }
        if (!target) {
            problem = "no component on '" + object->path() + "' has a method '" + method_name + "'";
            return false;
        }
    }

    // Without "arg" the argument stays an empty Value. A given one is converted to the kind the
    // method takes, so a mismatch fails the load and not a later call.
    Value argument;
    if (const auto arg_it = binding.find("arg"); arg_it != binding.end()) {
        Value given;
        if (!json_plain_value(*arg_it, given)) {
            problem = "\"arg\" must be true, false, a number or a string, got " + describe_json(*arg_it);
            return false;
        }
        std::string why;
        if (!coerce_argument(given, method->arg, argument, why)) {
            problem = target->type_name() + "." + method_name + ": " + why;
            return false;
        }
    }
    // The method is stored by name; the MethodInfo found above served to check that it exists and
    // to convert the argument.
    event.add_binding(EventBinding{CompRef<Component>(target), method_name, std::move(argument)});
    return true;
}

bool SceneBuilder::to_value(FieldKind kind, const FieldInfo& field, const Json& json, Object* base, Value& out,
                            std::string& problem) {
    // A break leads to the shared "expected ..., got ..." message below; cases that have set their
    // own problem return false directly.
    switch (kind) {
        case FieldKind::boolean:
            if (!json.is_boolean()) break;
            out = Value(json.get<bool>());
            return true;
        case FieldKind::integer: {
            std::int32_t i;
            if (!json_int32(json, i)) break;
            out = Value(i);
            return true;
        }
        case FieldKind::number: {
            float f;
            if (!json_float(json, f)) break;
            out = Value(f);
            return true;
        }
        case FieldKind::string:
            if (!json.is_string()) break;
            out = Value(json.get<std::string>());
            return true;
        case FieldKind::vec3: {
            Vec3 v;
            if (!json_vec3(json, v)) break;
            out = Value(v);
            return true;
        }
        case FieldKind::object: {
            if (json.is_null()) {
                out = Value();
                return true;
            }
            if (!json.is_string()) break;
            Object* object = resolve_path(json.get<std::string>(), base, problem);
            if (!object) return false;
            out = Value(object->ref());
            return true;
        }
        case FieldKind::component: return to_component(field, json, base, out, problem);
        case FieldKind::templ: return to_template(json, out, problem);
        case FieldKind::list: {
            if (!json.is_array()) break;
            if (field.element == FieldKind::list || field.element == FieldKind::event) {
                problem = "a list of " + std::string(field_kind_name(field.element)) + "s cannot be set from a file";
                return false;
            }
            ValueList list;
            list.reserve(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                Value element;
                // Elements are converted as the element kind but with the same field, so component
                // elements still use its component_type. out is written after the whole list has
                // converted.
                if (!to_value(field.element, field, json[i], base, element, problem)) {
                    problem = "element " + std::to_string(i) + ": " + problem;
                    return false;
                }
                list.push_back(std::move(element));
            }
            out = Value(std::move(list));
            return true;
        }
        case FieldKind::event: problem = "an event is not a value"; return false;
    }
    // Indexed by the numeric value of FieldKind, so the texts must follow the enum's order and a
    // new kind needs one here.
    static const char* const kExpected[] = {
        "true or false",          "a 32-bit integer",      "a number",        "a string", "[x, y, z]",
        "an object path or null", "a component reference", "a template name", "a list",   "a list of bindings"};
    problem = std::string("expected ") + kExpected[static_cast<int>(kind)] + ", got " + describe_json(json);
    return false;
}

bool SceneBuilder::to_component(const FieldInfo& field, const Json& json, Object* base, Value& out,
                                std::string& problem) {
    if (json.is_null()) {
        out = Value();
        return true;
    }
    if (!json.is_string()) {
        problem = "expected a component reference \"Path\" or \"Path#Type\", got " + describe_json(json);
        return false;
    }
    std::string path, type;
    bool has_type = false;
    split_reference(json.get<std::string>(), path, type, has_type);
    Object* object = resolve_path(path, base, problem);
    if (!object) return false;
    Component* component = nullptr;
    // A typed reference is not compared with the field's type here; that is left to the setter
    // called in apply_field. An untyped one lets the field pick a component from the object.
    if (has_type) {
        if (!registry().find(type)) {
            problem = "unknown component type '" + type + "'";
            return false;
        }
        component = object->get_by_type_name(type);
        if (!component) {
            problem = "'" + object->path() + "' has no " + type;
            return false;
        }
    } else {
        component = field.pick_component ? field.pick_component(*object) : nullptr;
        if (!component) {
            problem = "'" + object->path() + "' has no " + scene_type_name(registry(), field.component_type);
            return false;
        }
    }
    out = Value(ComponentValue{object->ref(), component});
    return true;
}

bool SceneBuilder::to_template(const Json& json, Value& out, std::string& problem) {
    if (json.is_null()) {
        out = Value(TemplateRef());
        return true;
    }
    if (!json.is_string()) {
        problem = "expected a template name, got " + describe_json(json);
        return false;
    }
    std::string full_error;
    TemplateRef tmpl = library_.find(json.get<std::string>(), problem, full_error);
    if (!tmpl) {
        // A bad template file is reported as its own error, not as this field's.
        if (!full_error.empty() && error_.empty()) error_ = full_error;
        return false;
    }
    library_.note_referenced(tmpl);
    out = Value(tmpl);
    return true;
}

Object* SceneBuilder::resolve_path(const std::string& path, Object* base, std::string& problem) const {
    if (path.empty()) {
        problem = "empty object path";
        return nullptr;
    }
    Object* found = nullptr;
    // "./Arm/Hand" drops its first two characters and is searched as "Arm/Hand" from base; "." is
    // base itself. Other paths go to lookup_, which need not be the scene being built into.
    if (path == "." || path.rfind("./", 0) == 0) {
        if (!base) {
            problem = "'" + path + "': paths starting with './' are for templates";
            return nullptr;
        }
        found = path == "." ? base : base->find_child(path.substr(2));
    } else {
        found = lookup_.find(path);
    }
    if (!found) problem = "no object '" + path + "'";
    return found;
}

}  // namespace engine::scene_file
