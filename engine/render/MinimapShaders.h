#pragma once
// The minimap's shader bodies, without the #version line (see
// gl::build_program). One program draws the whole map: the roads come in
// world (x, z) and are placed by u_transform, everything else comes in
// screen pixels with u_transform the identity. Every pixel is cut to the
// map's disc or square, with half a pixel of soft edge. a_shape 1 cuts the
// quad to the disc inside its texture square (dots, road joints), 2 is the
// background with its rim. Compiled with PICTURE 1 for pictures (no shapes)
// and 0 for plain colours (no texture lookup: software renderers pay for
// every one).
namespace engine::shaders {

inline const char* const kMinimapVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_shape;
uniform mat3 u_transform;
uniform vec2 u_screen;
out vec2 v_pixel;
out vec2 v_uv;
out vec4 v_color;
out float v_shape;
void main() {
    vec2 p = (u_transform * vec3(a_position, 1.0)).xy;
    v_pixel = p;
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline const char* const kMinimapFragment = R"(
in vec2 v_pixel;
in vec2 v_uv;
in vec4 v_color;
in float v_shape;
uniform sampler2D u_texture;
uniform vec4 u_tint;
uniform vec2 u_clip_centre;
uniform float u_clip_radius;
uniform float u_clip_round;
uniform float u_rim;
uniform vec3 u_rim_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 d = v_pixel - u_clip_centre;
    float edge = u_clip_round > 0.5 ? length(d) : max(abs(d.x), abs(d.y));
    float cover = clamp(u_clip_radius - edge + 0.5, 0.0, 1.0);
#if PICTURE
    vec4 c = texture(u_texture, v_uv) * v_color * u_tint;
#else
    vec4 c = v_color * u_tint;
    if (v_shape > 1.5) {
        // The rim and the background in one layer: half the pixels to fill.
        float rim = clamp(edge - (u_clip_radius - u_rim) + 0.5, 0.0, 1.0);
        c = mix(c, vec4(u_rim_color, 1.0), rim);
    } else if (v_shape > 0.5) {
        float r = length(v_uv * 2.0 - 1.0);
        cover *= clamp((1.0 - r) / max(fwidth(r), 1e-4) + 0.5, 0.0, 1.0);
    }
#endif
    if (cover <= 0.0) discard;
    o_color = vec4(c.rgb, c.a * cover);
}
)";

}  // namespace engine::shaders
