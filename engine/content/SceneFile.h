#pragma once
// Scene files: JSON object trees with components, references by path and
// templates by name. A bad file fails the whole load with a message of the
// form  SCENE: [file] 'Path/To/Object'.field: problem  and nothing of the
// scene is run.
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

// Reads <content_dir>/build.json: {"scenes": [{"name": "...", "file": "..."}, ...]},
// the build list in index order.
bool load_build_list(const std::string& content_dir, std::vector<SceneEntry>& out, std::string& error);

// A scene source that reads the entry's file under content_dir; templates
// come from <content_dir>/templates/<Name>.json and are registered with the
// runtime the first time a scene names them.
SceneSource scene_file_source(const std::string& content_dir);

// Fills `scene` from the JSON text of a scene file. file_label names the
// file in messages. Templates are looked up in the runtime, then in
// template_dir (may be empty).
bool load_scene_text(Scene& scene, const std::string& text, const std::string& file_label,
                     const std::string& template_dir, std::string& error);

}  // namespace engine
