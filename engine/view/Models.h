#pragma once
// Composite models: named groups of basic meshes that a MeshView can
// show as one thing ("tree", or a model the game registers at start-up).
// Parts are placed in the model's own space, which the object's transform
// then places in the world.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ModelPart {
    std::string mesh;  // a basic mesh (see MeshShapes.h)
    Vec3 position{0.0f};
    Vec3 euler{0.0f};  // degrees, as object rotations
    Vec3 scale{1.0f};
    Vec3 color{1.0f};
    // Multiplies its colour by the renderer's (a body painted per object).
    bool tinted = false;
    std::string texture;  // a generated picture, or empty
    float texture_tiling = 0.0f;
    float emission = 0.0f;
    // Left out where it is small on screen (it still casts its shadow).
    bool detail = false;
    // Trim on the surface of a bigger part (glass, lamps, stripes) adds
    // nothing to that part's shadow: it need not cast one.
    bool casts = true;
};

struct Model {
    std::string name;
    std::vector<ModelPart> parts;
};

// Registers a model under its name; false with a reason when the name is
// empty or a basic mesh, a part names no basic mesh or an unknown picture,
// or a number is not finite. Registering a name again replaces it.
bool register_model(Model model, std::string& error);
const Model* find_model(const std::string& name);
std::vector<std::string> model_names();
// The engine's own props ("tree", "lamp_post", "bench", "traffic_cone").
void register_builtin_models();
// The town's vehicles and street furniture ("bus_city", "bus_double",
// "bus_coach", "bus_wheel", "car_hatch", "car_sedan", "van", "traffic_light",
// "traffic_light_green"); register_builtin_models() registers them too.
void register_town_models();

}  // namespace engine
