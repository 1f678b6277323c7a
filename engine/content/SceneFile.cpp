/*
 * Turns the content folder's build list into scene entries and scene files into filled scenes. An
 * entry names a file; the source function reads it and passes the text to load_scene_text. There
 * the JSON is parsed and built by a SceneBuilder over a TemplateLibrary, and the templates read on
 * the way are registered with the runtime at the end. Failures return false with a message in the
 * error string.
 */
#include "engine/content/SceneFile.h"

#include <set>

#include "engine/content/SceneFileBuilder.h"
#include "engine/content/SceneFileJson.h"

namespace engine {

using scene_file::Json;

namespace {

constexpr const char* kBuildList = "build.json";

// A relative path that stays inside the content folder.
bool contained_path(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // The path is checked part by part, so "a/../b" is refused for its ".." while "a..b" passes as
    // an ordinary name. The loop runs up to start == size so that a trailing slash ends on an
    // empty part.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}

std::string build_list_error(const std::string& where, const std::string& problem) {
    return std::string("SCENE: [") + kBuildList + "] " + where + ": " + problem;
}

bool read_build_entry(const Json& item, std::size_t i, std::set<std::string>& names, SceneEntry& entry,
                      std::string& error) {
    const std::string where = "scenes[" + std::to_string(i) + "]";
    if (!item.is_object()) {
        error = build_list_error(where, "expected {\"name\": ..., \"file\": ...}");
        return false;
    }
    for (const auto& field : item.items())
        if (field.key() != "name" && field.key() != "file") {
            error = build_list_error(where, "unknown key '" + field.key() + "'");
            return false;
        }
    const auto name = item.find("name");
    const auto file = item.find("file");
    if (name == item.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = build_list_error(where, "\"name\" must be a non-empty string");
        return false;
    }
    if (file == item.end() || !file->is_string()) {
        error = build_list_error(where, "\"file\" must be a string");
        return false;
    }
    entry.name = name->get<std::string>();
    entry.file = file->get<std::string>();
    // insert() reports false for a name already seen, so the second of two equal scene names is
    // the one that fails.
    if (!names.insert(entry.name).second) {
        error = build_list_error(where, "scene name '" + entry.name + "' is used twice");
        return false;
    }
    if (!contained_path(entry.file)) {
        error = build_list_error(where, "file '" + entry.file + "' must be a relative path inside the content folder");
        return false;
    }
    return true;
}

}  // namespace

bool load_build_list(const std::string& content_dir, std::vector<SceneEntry>& out, std::string& error) {
    std::string text;
    std::string problem;
    if (!scene_file::read_text_file(content_dir + "/" + kBuildList, text, problem)) {
        error = scene_file::file_error(kBuildList, problem);
        return false;
    }
    Json doc;
    if (!scene_file::parse_json(text, kBuildList, doc, error)) return false;
    if (!doc.is_object() || doc.size() != 1 || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = scene_file::file_error(kBuildList, "expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
        return false;
    }
    const Json& scenes = doc["scenes"];
    if (scenes.empty()) {
        error = scene_file::file_error(kBuildList, "the build list has no scenes");
        return false;
    }
    // Entries are read into a local list and moved out at the end, so a bad entry leaves the
    // caller's list as it was.
    std::vector<SceneEntry> entries(scenes.size());
    std::set<std::string> names;
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (!read_build_entry(scenes[i], i, names, entries[i], error)) return false;
    out = std::move(entries);
    return true;
}

SceneSource scene_file_source(const std::string& content_dir) {
    // The folder is captured by value because the source outlives this call.
    return [content_dir](Scene& scene, const SceneEntry& entry, std::string& error) {
        // Entries need not come from load_build_list, so the path is checked again before a file
        // is opened.
        if (!contained_path(entry.file)) {
            error = scene_file::file_error(entry.file, "not a relative path inside the content folder");
            return false;
        }
        std::string text;
        std::string problem;
        if (!scene_file::read_text_file(content_dir + "/" + entry.file, text, problem)) {
            error = scene_file::file_error(entry.file, problem);
            return false;
        }
        return load_scene_text(scene, text, entry.file, content_dir + "/templates", error);
    };
}

bool load_scene_text(Scene& scene, const std::string& text, const std::string& file_label,
                     const std::string& template_dir, std::string& error) {
    Json doc;
    if (!scene_file::parse_json(text, file_label, doc, error)) return false;
    scene_file::TemplateLibrary library(scene.runtime(), template_dir, true);
    scene_file::SceneBuilder builder(library, scene, scene);
    // Referenced templates are tried after the scene is built, because building it is what
    // collects them and their plain paths are looked up in it.
    if (!builder.build_scene(doc, file_label) || !builder.check_referenced_templates()) {
        error = builder.error();
        return false;
    }
    // Reached after both steps succeed: a failed load registers none of the templates it read.
    library.register_loaded();
    return true;
}

}  // namespace engine
