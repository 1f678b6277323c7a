#pragma once
// Shows a mesh at its object's transform: a basic mesh (MeshShapes.h) or a
// composite model (Models.h), sized by the object's scale.
#include <string>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/view/Pictures.h"

namespace engine {

// A mesh name in a scene file: a basic mesh or a registered model.
struct MeshName {
    std::string name;
    MeshName() = default;
    MeshName(std::string n) : name(std::move(n)) {}
    MeshName(const char* n) : name(n) {}
    bool operator==(const MeshName& other) const { return name == other.name; }
};

template <>
struct FieldTraits<MeshName> {
    static void describe(FieldInfo& f) { f.kind = FieldKind::string; }
    static Value get(const MeshName& v) { return v.name; }
    static bool set(MeshName& v, const Value& in, std::string& error);
};

class MeshView : public Component {
public:
    MeshName mesh{"box"};
    Vec3 color{1.0f};
    PictureName texture;  // multiplied with the colour
    // World units per repeat of the texture, measured on the scaled object
    // (a 6 m facade tile); 0 stretches the texture once over each face.
    float texture_tiling = 0.0f;
    // 0 lit by the sun and sky, 1 shows its colour at full strength (lamps).
    float emission = 0.0f;
    bool cast_shadows = true;

    static void describe(Describer<MeshView>& d);
};

}  // namespace engine
