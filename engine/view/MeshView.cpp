/*
 * Accepts a mesh field's value if it is a string naming a basic mesh or a registered model, and
 * lists the component's fields for reflection.
 */
#include "engine/view/MeshView.h"

#include "engine/view/MeshShapes.h"
#include "engine/view/Models.h"

namespace engine {

bool FieldTraits<MeshName>::set(MeshName& v, const Value& in, std::string& error) {
    const std::string* s = in.as<std::string>();
    if (!s) {
        error = "expected a mesh name, got " + in.describe();
        return false;
    }
    // The registry is asked at this moment, so a model has to be registered before a value naming
    // it is set. On failure v keeps its old name.
    if (!is_basic_mesh(*s) && !model_registry().find(*s)) {
        std::string known;
        for (const auto& n : basic_mesh_names()) known += (known.empty() ? "" : ", ") + n;
        for (const auto& n : model_registry().names()) known += ", " + n;
        error = "unknown mesh '" + *s + "' (known: " + known + ")";
        return false;
    }
    v.name = *s;
    return true;
}

void MeshView::describe(Describer<MeshView>& d) {
    d.field("mesh", &MeshView::mesh);
    d.field("color", &MeshView::color);
    d.field("texture", &MeshView::texture);
    d.field("texture_tiling", &MeshView::texture_tiling);
    d.field("emission", &MeshView::emission);
    d.field("cast_shadows", &MeshView::cast_shadows);
}

}  // namespace engine
