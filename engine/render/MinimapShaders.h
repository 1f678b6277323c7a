#pragma once
// The minimap's shader bodies, without the #version line (see
// gl::build_program). One program draws the whole map: the roads come in
// world (x, z) and are placed by u_transform, everything else comes in
// screen pixels with u_transform the identity. Every pixel is cut to the
// map's disc or square, with half a pixel of soft edge; a_disc = 1 also
// cuts the quad to the disc inside its texture square (dots, road joints).
namespace engine::shaders {

inline const char* const kMinimapVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_disc;
uniform mat3 u_transform;
uniform vec2 u_screen;
out vec2 v_pixel;
out vec2 v_uv;
out vec4 v_color;
out float v_disc;
void main() {
    vec2 p = (u_transform * vec3(a_position, 1.0)).xy;
    v_pixel = p;
    v_uv = a_uv;
    v_color = a_color;
    v_disc = a_disc;
    gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline const char* const kMinimapFragment = R"(
in vec2 v_pixel;
in vec2 v_uv;
in vec4 v_color;
in float v_disc;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform vec2 u_clip_centre;
uniform float u_clip_radius;
uniform float u_clip_round;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 d = v_pixel - u_clip_centre;
    float edge = u_clip_round > 0.5 ? length(d) : max(abs(d.x), abs(d.y));
    float cover = clamp(u_clip_radius - edge + 0.5, 0.0, 1.0);
    if (v_disc > 0.5) {
        float r = length(v_uv * 2.0 - 1.0);
        cover *= clamp((1.0 - r) / max(fwidth(r), 1e-4) + 0.5, 0.0, 1.0);
    }
    if (cover <= 0.0) discard;
    vec4 c = texture(u_texture, v_uv) * v_color * u_tint;
    o_color = vec4(c.rgb, c.a * cover);
}
)";

}  // namespace engine::shaders
