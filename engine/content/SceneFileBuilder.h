#pragma once
// Builds objects from scene-file entries in two passes: every object and
// component first (defaults only), then every field, so references may
// point forwards. Nothing here runs a hook.
#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/content/SceneFileJson.h"
#include "engine/core/Runtime.h"

namespace engine {
class Registry;
}

namespace engine::scene_file {

// Each object level takes two JSON levels ("children": [{...}]), and the deepest
// one needs a few more for its own components and fields: one file can reach this.
constexpr int kMaxObjectDepth = 120;
constexpr std::size_t kMaxTemplateNesting = 64;
constexpr std::size_t kMaxObjects = 200000;

// One template file: a single object entry.
struct TemplateDef {
    std::string name;
    std::string label;  // "templates/<name>.json", for messages
    Json entry;
};

// The build function of a template loaded from a file. Scenes that name the
// template recognise it by this type and instantiate the entry directly, so
// that overrides and forward references work.
struct TemplateBuilder {
    std::shared_ptr<const TemplateDef> def;
    Object* operator()(Scene& scene, Object* parent, std::string& error) const;
};

// The file behind a template, or nullptr for one built by code.
std::shared_ptr<const TemplateDef> file_template_def(const Template& tmpl);

// [A-Za-z0-9_-]+: a template name never reaches outside the template folder.
bool valid_template_name(const std::string& name);

// The templates one load may name: the runtime's, then files under dir.
// Templates read from files are registered with the runtime only when the
// whole load succeeds.
class TemplateLibrary {
public:
    TemplateLibrary(Runtime& runtime, std::string dir, bool check_referenced)
        : runtime_(runtime), dir_(std::move(dir)), check_referenced_(check_referenced) {}

    // On failure either problem is set (the name cannot be found, reported
    // at the entry that names it) or full_error (the template file is bad).
    TemplateRef find(const std::string& name, std::string& problem, std::string& full_error);

    // Templates named by fields are test-built once per load, so a spawn at
    // run time cannot fail on bad content.
    void note_referenced(const TemplateRef& tmpl);
    void note_instantiated(const std::string& name) { checked_.insert(name); }
    std::shared_ptr<const TemplateDef> next_to_check();

    void register_loaded();

private:
    Runtime& runtime_;
    std::string dir_;
    bool check_referenced_;
    std::vector<TemplateRef> loaded_;
    std::set<std::string> checked_;
    std::vector<std::shared_ptr<const TemplateDef>> to_check_;
};

class SceneBuilder {
public:
    // Objects are created in `into`; paths from the scene root are looked up
    // in `lookup` (the same scene for a load, the target scene for a spawn).
    SceneBuilder(TemplateLibrary& library, Scene& into, const Scene& lookup)
        : library_(library), into_(into), lookup_(lookup) {}

    // A whole scene document: {"objects": [...]}; both passes.
    bool build_scene(const Json& doc, const std::string& label);
    // A template's tree as a root of `into`; both passes.
    Object* build_template(const std::shared_ptr<const TemplateDef>& def);
    // Test-builds every template named by a field, until none is left.
    bool check_referenced_templates();

    const std::string& error() const { return error_; }

private:
    struct PendingField {
        const FieldInfo* field;
        const Json* value;
        const std::string* file;
        Object* base;  // root of the template instance, for "./" paths
    };
    struct PendingComponent {
        Component* component;
        std::vector<PendingField> fields;
    };

    Object* build_entry(const Json& entry, const std::string& file, Object* parent, Object* base, bool instance_root,
                        int depth, std::size_t index);
    Object* instantiate(const std::string& name, const std::string& file, const std::string& where, Object* parent,
                        int depth, std::size_t index);
    bool apply_entry(const Json& entry, const std::string& file, Object* object, Object* base, bool overriding,
                     int depth);
    bool apply_transform(const Json& entry, const std::string& file, Object* object);
    bool apply_component(const Json& entry, const std::string& file, Object* object, Object* base, bool overriding,
                         std::size_t index);
    bool apply_children(const Json& list, const std::string& file, Object* object, Object* base, bool overriding,
                        int depth);
    void record(Component* component, const FieldInfo* field, const Json* value, const std::string* file, Object* base);

    bool resolve_fields();
    bool apply_field(Component& component, const PendingField& pending);
    static const Json* refused_reference(const FieldInfo& field, const Json& value, std::string& problem);
    bool bind_event(Component& component, const PendingField& pending);
    bool bind_one(Event& event, const Json& binding, Object* base, std::string& problem);
    bool to_value(FieldKind kind, const FieldInfo& field, const Json& json, Object* base, Value& out,
                  std::string& problem);
    bool to_component(const FieldInfo& field, const Json& json, Object* base, Value& out, std::string& problem);
    bool to_template(const Json& json, Value& out, std::string& problem);
    Object* resolve_path(const std::string& path, Object* base, std::string& problem) const;

    bool fail(const std::string& file, const std::string& path, const std::string& problem);
    bool fail_field(const std::string& file, const std::string& path, const std::string& field,
                    const std::string& problem);

    TemplateLibrary& library_;
    // The component types of the runtime the scene is built in.
    const Registry& registry() const;
    Scene& into_;
    const Scene& lookup_;
    std::vector<PendingComponent> pending_;
    std::unordered_map<const Component*, std::size_t> pending_index_;
    std::vector<std::string> instancing_;                   // templates being built, innermost last
    std::vector<std::shared_ptr<const TemplateDef>> keep_;  // pending values point into these
    std::size_t object_count_ = 0;
    std::string error_;
};

}  // namespace engine::scene_file
