#pragma once
// The minimap's shader bodies, without the #version line (see
// gl::build_program). Everything comes in screen pixels with u_transform the
// identity, except when the roads are drawn into their texture: then they
// come in world (x, z) and u_transform places them on the texture. Every
// pixel is cut to the map's disc or square, with half a pixel of soft edge.
// Compiled two ways, so no pixel pays for what it does not use (software
// renderers run every branch): MAP 1 for the map itself (the background,
// the roads from their texture and the rim), and MAP 0 for what lies on it,
// where a_shape 1 cuts the quad to the disc inside its texture square
// (dots, road joints) and 3 multiplies in the texture (marker pictures).
namespace engine::shaders {

inline const char* const kMinimapVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_shape;
uniform mat3 u_transform;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_shape;
void main() {
    vec2 p = (u_transform * vec3(a_position, 1.0)).xy;
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    gl_Position = vec4(p.x / u_screen.x * 2.0 - 1.0, 1.0 - p.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline const char* const kMinimapFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_shape;
uniform sampler2D u_texture;
uniform vec2 u_screen;
uniform vec4 u_tint;
uniform vec2 u_clip_centre;
uniform float u_clip_radius;
uniform float u_clip_round;
uniform float u_rim;
uniform vec3 u_rim_color;
layout(location = 0) out vec4 o_color;
void main() {
    // Pixels from the top left, as the vertices come: one thing less to interpolate.
    vec2 d = vec2(gl_FragCoord.x, u_screen.y - gl_FragCoord.y) - u_clip_centre;
    float edge = u_clip_round > 0.5 ? length(d) : max(abs(d.x), abs(d.y));
    float cover = clamp(u_clip_radius - edge + 0.5, 0.0, 1.0);
#if MAP
    // The texture holds how much road covers each spot; v_color is the background.
    vec4 c = mix(v_color, u_tint, texture(u_texture, v_uv).r);
    float rim = clamp(edge - (u_clip_radius - u_rim) + 0.5, 0.0, 1.0);
    c = mix(c, vec4(u_rim_color, 1.0), rim);
#else
    vec4 c = v_color * u_tint;
    if (v_shape > 2.5) {
        c *= texture(u_texture, v_uv);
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
