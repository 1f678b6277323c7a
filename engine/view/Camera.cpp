/*
 * Picks the camera that draws the world and turns a camera's settings into view and projection
 * matrices. For the projection, lens_of() first brings the numbers into range, then
 * vertical_field_of_view() adapts the angle to the screen's shape. The view matrix needs just the
 * object's position and rotation.
 */
#include "engine/view/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {

void Camera::describe(Describer<Camera>& d) {
    d.field("field_of_view", &Camera::field_of_view);
    d.field("near_clip", &Camera::near_clip);
    d.field("far_clip", &Camera::far_clip);
    d.field("depth", &Camera::depth);
    d.field("sky", &Camera::sky);
    d.field("clear_color", &Camera::clear_color);
}

Camera* world_camera(const Scene& scene) {
    // The index keeps the cameras on active objects in scene order, so the
    // first among equals wins without a walk of the scene.
    Camera* best = nullptr;
    for (Camera* cam : scene.index().all_components<Camera>(false))
        if (cam->enabled() && (!best || cam->depth > best->depth)) best = cam;
    return best;
}

// Bad numbers are replaced without an error, and the camera's own fields stay as they are. Near
// comes first because far is judged against it: near 0.3 with far 0.1 gives far 300.
Lens lens_of(const Camera& camera) {
    Lens lens;
    lens.fov_degrees = std::isfinite(camera.field_of_view) ? std::clamp(camera.field_of_view, 1.0f, 179.0f) : 60.0f;
    lens.near_clip = std::isfinite(camera.near_clip) && camera.near_clip > 0.0f ? camera.near_clip : 0.3f;
    lens.far_clip =
        std::isfinite(camera.far_clip) && camera.far_clip > lens.near_clip ? camera.far_clip : lens.near_clip * 1000.0f;
    return lens;
}

Mat4 view_matrix(const Object& camera) {
    // Our forward is +z; the view space looks down -z, hence the flip.
    const Mat4 world = glm::translate(Mat4(1.0f), camera.position()) * glm::mat4_cast(camera.rotation());
    // A point 5 units ahead of the camera ends up at z = -5.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

float vertical_field_of_view(const Camera& camera, float aspect) {
    const float fov = lens_of(camera).fov_degrees;
    if (!std::isfinite(aspect) || aspect <= 0.0f || aspect >= 1.0f) return fov;
    // For 60 degrees at aspect 0.5, tan(30) / 0.5 is 1.155, the tangent of 49.1 degrees, so the
    // vertical angle becomes 98.2 while the width spans 60.
    const float widened = 2.0f * std::atan(std::tan(glm::radians(fov) * 0.5f) / aspect);
    return std::min(glm::degrees(widened), 179.0f);
}

Mat4 projection_matrix(const Camera& camera, float aspect) {
    const Lens lens = lens_of(camera);
    if (!std::isfinite(aspect) || aspect <= 0.0f) aspect = 1.0f;
    return glm::perspective(glm::radians(vertical_field_of_view(camera, aspect)), aspect, lens.near_clip,
                            lens.far_clip);
}

}  // namespace engine
