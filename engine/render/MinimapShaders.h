#pragma once
// The minimap's shader bodies, without the #version line (see
// gl::build_program). Everything comes in screen pixels with u_transform the
// identity, except when the roads are drawn into their texture: then they
// come in world (x, z) and u_transform places them on the texture.
//
// A software renderer runs every branch of a shader for every pixel it
// shades, and that is what a map costs, so each part of the map has its own
// program doing only what that part needs, and the geometry does the rest:
// - GROUND, the map inside its rim: the background colour, nothing else;
//   the polygon it is drawn on is its cut.
// - ROADS, strips along the roads over the ground: the road colour, as
//   opaque as the texture says road covers the spot.
// - EDGE, the thin ring round the ground: the background and the roads from
//   their texture, then the rim and the soft outer edge, cut to the disc or
//   square with half a pixel of soft edge.
// - PICTURE, a marker's picture tinted with its colour.
// - FLAT, plain shapes in their vertex colour: the arrow (a_shape 0), the
//   road joints when the roads are drawn into their texture (1, cut to the
//   disc inside their texture square) and the dots (2, the same disc with an
//   outline ring round it, in one quad). No texture.
// What lies on the map is placed inside its rim, so only EDGE cuts.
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
uniform vec4 u_background;
uniform vec2 u_clip_centre;
uniform float u_clip_radius;
uniform float u_clip_round;
uniform float u_rim;
uniform vec3 u_rim_color;
uniform vec4 u_outline;
layout(location = 0) out vec4 o_color;
void main() {
#if GROUND
    o_color = u_background;
#elif ROADS
    // The texture holds how much road covers each spot.
    o_color = vec4(u_tint.rgb, u_tint.a * texture(u_texture, v_uv).r);
#elif EDGE
    // Pixels from the top left, as the vertices come: one thing less to interpolate.
    vec2 d = vec2(gl_FragCoord.x, u_screen.y - gl_FragCoord.y) - u_clip_centre;
    float edge = u_clip_round > 0.5 ? length(d) : max(abs(d.x), abs(d.y));
    float cover = clamp(u_clip_radius - edge + 0.5, 0.0, 1.0);
    vec4 c = mix(u_background, u_tint, texture(u_texture, v_uv).r);
    float rim = clamp(edge - (u_clip_radius - u_rim) + 0.5, 0.0, 1.0);
    c = mix(c, vec4(u_rim_color, 1.0), rim);
    if (cover <= 0.0) discard;
    o_color = vec4(c.rgb, c.a * cover);
#elif PICTURE
    o_color = v_color * texture(u_texture, v_uv);
#else
    vec4 c = v_color;
    if (v_shape > 0.5) {
        float r = length(v_uv * 2.0 - 1.0);
        float step = max(fwidth(r), 1e-4);
        float disc = clamp((1.0 - r) / step + 0.5, 0.0, 1.0);
        if (v_shape > 1.5) {
            // A dot: its colour inside OUTLINE_INNER of the quad's radius,
            // the outline ring beyond, as if the outline were drawn first
            // and the dot over it.
            float inner = clamp((OUTLINE_INNER - r) / step + 0.5, 0.0, 1.0) * v_color.a;
            float ring = disc * u_outline.a;
            float a = inner + (1.0 - inner) * ring;
            c = vec4((inner * v_color.rgb + (1.0 - inner) * ring * u_outline.rgb) / max(a, 1e-4), a);
        } else {
            c.a *= disc;
        }
    }
    o_color = c;
#endif
}
)";

}  // namespace engine::shaders
