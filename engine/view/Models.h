#pragma once
// Composite models: named groups of basic meshes that a MeshView can show
// as one thing. The engine has none of its own; the game registers its
// models at start-up. Parts are placed in the model's own space, which the
// object's transform then places in the world.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/view/Pictures.h"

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

// Models by name. Filled at start-up, then only read.
class ModelRegistry {
public:
    // Part textures are checked against `pictures`, which must outlive this.
    explicit ModelRegistry(const PictureRegistry& pictures) : pictures_(pictures) {}

    // False with a reason when the name is empty or a basic mesh, a part
    // names no basic mesh or an unknown picture, or a number is not finite.
    // Adding a name again replaces it.
    bool add(Model model, std::string& error);
    const Model* find(const std::string& name) const;
    std::vector<std::string> names() const;
    // Counts the models added, so a reader that resolved names once can
    // tell when to resolve them again.
    std::uint64_t revision() const { return revision_; }

private:
    bool check_part(const ModelPart& part, std::string& error) const;

    const PictureRegistry& pictures_;
    std::map<std::string, Model> models_;
    std::uint64_t revision_ = 0;
};

// The registry scenes and the renderer look models up in.
ModelRegistry& model_registry();

}  // namespace engine
