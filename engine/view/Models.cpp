#include "engine/view/Models.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/view/MeshShapes.h"
#include "engine/view/Pictures.h"

namespace engine {

namespace {

std::map<std::string, Model>& models() {
    static std::map<std::string, Model> m;
    return m;
}

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool check_part(const ModelPart& part, std::string& error) {
    if (!is_basic_mesh(part.mesh)) {
        error = "mesh '" + part.mesh + "' is not a basic mesh";
        return false;
    }
    if (!part.texture.empty() && !is_picture(part.texture)) {
        error = "unknown picture '" + part.texture + "'";
        return false;
    }
    if (!finite(part.position) || !finite(part.euler) || !finite(part.scale) || !finite(part.color) ||
        !std::isfinite(part.texture_tiling) || !std::isfinite(part.emission)) {
        error = "a number is not finite";
        return false;
    }
    return true;
}

ModelPart part(const char* mesh, Vec3 position, Vec3 scale, Vec3 color) {
    ModelPart p;
    p.mesh = mesh;
    p.position = position;
    p.scale = scale;
    p.color = color;
    return p;
}

}  // namespace

bool register_model(Model model, std::string& error) {
    if (model.name.empty() || is_basic_mesh(model.name)) {
        error = "model name '" + model.name + "' is empty or a basic mesh";
        return false;
    }
    for (std::size_t i = 0; i < model.parts.size(); ++i)
        if (!check_part(model.parts[i], error)) {
            error = "model '" + model.name + "' part " + std::to_string(i) + ": " + error;
            return false;
        }
    const std::string name = model.name;
    models()[name] = std::move(model);
    return true;
}

const Model* find_model(const std::string& name) {
    auto it = models().find(name);
    return it == models().end() ? nullptr : &it->second;
}

std::vector<std::string> model_names() {
    std::vector<std::string> out;
    for (const auto& m : models()) out.push_back(m.first);
    return out;
}

void register_builtin_models() {
    const Vec3 bark(0.42f, 0.30f, 0.20f), leaves(0.28f, 0.52f, 0.22f), metal(0.25f, 0.27f, 0.30f);
    std::string error;

    Model tree{"tree",
               {part("cylinder", {0, 1.0f, 0}, {0.3f, 2.0f, 0.3f}, bark),
                part("sphere", {0, 2.9f, 0}, {2.4f, 2.6f, 2.4f}, leaves),
                part("sphere", {0.5f, 2.3f, 0.3f}, {1.6f, 1.5f, 1.6f}, leaves * 0.9f)}};
    tree.parts[1].tinted = true;
    tree.parts[2].detail = true;
    register_model(tree, error);

    Model lamp{"lamp_post",
               {part("cylinder", {0, 2.5f, 0}, {0.15f, 5.0f, 0.15f}, metal),
                part("box", {0, 5.0f, 0.6f}, {0.12f, 0.12f, 1.3f}, metal),
                part("box", {0, 4.9f, 1.15f}, {0.35f, 0.12f, 0.5f}, Vec3(1.0f, 0.95f, 0.8f))}};
    lamp.parts[2].emission = 1.0f;
    register_model(lamp, error);

    Model bench{"bench",
                {part("box", {0, 0.45f, 0}, {1.8f, 0.08f, 0.45f}, bark),
                 part("box", {0, 0.8f, 0.22f}, {1.8f, 0.35f, 0.06f}, bark),
                 part("box", {-0.75f, 0.22f, 0}, {0.08f, 0.45f, 0.4f}, metal),
                 part("box", {0.75f, 0.22f, 0}, {0.08f, 0.45f, 0.4f}, metal)}};
    bench.parts[0].tinted = bench.parts[1].tinted = true;
    bench.parts[2].detail = bench.parts[3].detail = true;
    register_model(bench, error);

    Model cone{"traffic_cone",
               {part("box", {0, 0.02f, 0}, {0.45f, 0.04f, 0.45f}, Vec3(0.9f, 0.35f, 0.05f)),
                part("cone", {0, 0.38f, 0}, {0.34f, 0.7f, 0.34f}, Vec3(0.95f, 0.4f, 0.05f)),
                part("cylinder", {0, 0.45f, 0}, {0.21f, 0.1f, 0.21f}, Vec3(0.95f))}};
    cone.parts[2].detail = true;
    register_model(cone, error);

    register_town_models();
}

}  // namespace engine
