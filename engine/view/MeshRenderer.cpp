/*
 * Checks mesh names as they are set on a field and lists the renderer's fields; a refused value
 * leaves the old name in place and puts the reason in error.
 */
#include "engine/view/MeshRenderer.h"

#include "engine/view/MeshShapes.h"
#include "engine/view/Models.h"

namespace engine {

bool FieldTraits<MeshName>::set(MeshName& v, const Value& in, std::string& error) {
    const std::string* s = in.as<std::string>();
    if (!s) {
        error = "expected a mesh name, got " + in.describe();
        return false;
    }
    if (!is_basic_mesh(*s) && !find_model(*s)) {
        std::string known;
        for (const auto& n : basic_mesh_names()) known += (known.empty() ? "" : ", ") + n;
        // These names can all start with a comma because the list of basic names before them is
        // never empty.
        for (const auto& n : model_names()) known += ", " + n;
        error = "unknown mesh '" + *s + "' (known: " + known + ")";
        return false;
    }
    v.name = *s;
    return true;
}

void MeshRenderer::describe(Describer<MeshRenderer>& d) {
    d.field("mesh", &MeshRenderer::mesh);
    d.field("color", &MeshRenderer::color);
    d.field("texture", &MeshRenderer::texture);
    d.field("texture_tiling", &MeshRenderer::texture_tiling);
    d.field("emission", &MeshRenderer::emission);
    d.field("cast_shadows", &MeshRenderer::cast_shadows);
}

}  // namespace engine
