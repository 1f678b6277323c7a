/*
 * Checks composite models before storing them, then hands them out by name. add passes each part
 * through check_part and touches the map only when all of them pass, so a refused model leaves the
 * registry as it was. model_registry is the shared instance, bound to the shared pictures.
 */
#include "engine/view/Models.h"

#include <cmath>

#include "engine/view/MeshShapes.h"

namespace engine {

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool ModelRegistry::check_part(const ModelPart& part, std::string& error) const {
    if (!is_basic_mesh(part.mesh)) {
        error = "mesh '" + part.mesh + "' is not a basic mesh";
        return false;
    }
    // An empty texture skips the lookup. A named picture must already be registered when its model
    // is added.
    if (!part.texture.empty() && !pictures_.has(part.texture)) {
        error = "unknown picture '" + part.texture + "'";
        return false;
    }
    // NaN and infinity are refused here; zero or negative scales pass.
    if (!finite(part.position) || !finite(part.euler) || !finite(part.scale) || !finite(part.color) ||
        !std::isfinite(part.texture_tiling) || !std::isfinite(part.emission)) {
        error = "a number is not finite";
        return false;
    }
    return true;
}

bool ModelRegistry::add(Model model, std::string& error) {
    if (model.name.empty() || is_basic_mesh(model.name)) {
        error = "model name '" + model.name + "' is empty or a basic mesh";
        return false;
    }
    // Wraps check_part's reason with the zero-based part index, for example "model 'x' part 2:
    // mesh 'y' is not a basic mesh".
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        if (!check_part(model.parts[i], error)) {
            error = "model '" + model.name + "' part " + std::to_string(i) + ": " + error;
            return false;
        }
    const std::string name = model.name;
    models_[name] = std::move(model);
    // Replacing a model counts too, so readers holding resolved names notice changed parts.
    ++revision_;
    return true;
}

// The pointer leads into the map. Adding other models leaves it valid, but replacing this one
// changes the model behind it and invalidates references to its old parts.
const Model* ModelRegistry::find(const std::string& name) const {
    auto it = models_.find(name);
    return it == models_.end() ? nullptr : &it->second;
}

std::vector<std::string> ModelRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& m : models_) out.push_back(m.first);
    return out;
}

ModelRegistry& model_registry() {
    static ModelRegistry registry(picture_registry());
    return registry;
}

}  // namespace engine
