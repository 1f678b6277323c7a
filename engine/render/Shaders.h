#pragma once
// Shader bodies, without the #version line (see gl::build_program).

namespace engine::shaders {

// Per instance: the model matrix (locations 3 to 6), the colour with the
// emission in alpha (7), and x = texture tiling in world units, y = 1 for
// one-sided shapes (8). How each vertex faces the sky and the sun is worked
// out per vertex (the faces of boxes are flat, so nothing is lost there);
// the texture, the sun's shadow and the fog per pixel. Few values between
// the stages keep software renderers fast. Compiled with
// TEXTURED 0 or 1, SHADOW_MAPS 0 or 1, SHADOW_TAPS 1 or 4, and MERGED 1
// for vertices already placed in the world (no instance attributes).
inline const char* const kWorldVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
layout(location = 8) in vec4 a_params;

uniform mat4 u_view_proj;
uniform mat4 u_light_view_proj;
uniform float u_normal_offset;
uniform vec3 u_camera;
uniform vec3 u_sun_dir;        // towards the sun

flat out vec4 v_color;  // rgb, emission
out vec2 v_light;       // x: 0 lit by the ground .. 1 lit by the sky, y: how squarely the sun shines on it
#if TEXTURED
out vec2 v_uv;
#endif
#if SHADOW_MAPS > 0
out vec3 v_shadow;
#endif

void main() {
#if MERGED
    // Already placed in the world on the processor, texture tiling included.
    vec4 world = vec4(a_position, 1.0);
    vec3 n = a_normal;
#if TEXTURED
    v_uv = a_uv;
#endif
#else
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec3 s = vec3(length(a_model0.xyz), length(a_model1.xyz), length(a_model2.xyz));
    vec4 world = model * vec4(a_position, 1.0);
    // Inverse-transpose of rotation * scale, without an inverse.
    vec3 n = normalize(mat3(model) * (a_normal / max(s * s, vec3(1e-8))));
    // One-sided shapes (y = 1) are seen from both sides: light the side that faces the camera.
    if (a_params.y > 0.5 && dot(n, u_camera - world.xyz) < 0.0) n = -n;
#if TEXTURED
    vec2 uv = a_uv;
    if (a_params.x > 0.0) {
        // Tiles measured on the scaled object, from the face's top-left corner.
        vec3 p = vec3(a_position.x + 0.5, 0.5 - a_position.y, a_position.z + 0.5) * s / a_params.x;
        vec3 an = abs(a_normal);
        if (an.y >= max(an.x, an.z)) uv = p.xz;
        else if (an.x >= an.z) uv = p.zy;
        else uv = p.xy;
    }
    v_uv = uv;
#endif
#endif
    v_color = a_color;
    v_light = vec2(n.y * 0.5 + 0.5, max(dot(n, u_sun_dir), 0.0));
#if SHADOW_MAPS > 0
    // The light's projection is orthographic: no division needed later.
    v_shadow = (u_light_view_proj * vec4(world.xyz + n * u_normal_offset, 1.0)).xyz * 0.5 + 0.5;
#endif
    gl_Position = u_view_proj * world;
}
)";

inline const char* const kWorldFragment = R"(
flat in vec4 v_color;
in vec2 v_light;
uniform vec3 u_sun_color;      // times intensity
uniform vec3 u_sky_ambient;    // light from above
uniform vec3 u_ground_ambient; // light from below
#if TEXTURED
in vec2 v_uv;
uniform sampler2D u_albedo;
#endif
#if SHADOW_MAPS > 0
in vec3 v_shadow;
// Still casters are drawn into a kept map when they change; moving ones
// every frame over a copy of it.
uniform sampler2DShadow u_shadow_map;
uniform vec4 u_shadow;     // texel size, strength, fade start, 1 / fade length (in map units)
uniform vec2 u_shadow_eye; // the camera in the map
#endif

uniform vec3 u_fog_color;
uniform vec3 u_fog;    // start, 1 / (end - start), 1 on or 0 off
uniform vec2 u_depth;  // view depth = x / (y - window depth)

layout(location = 0) out vec4 o_color;

#if SHADOW_MAPS > 0
float lit_at(vec2 at, float depth) {
    return texture(u_shadow_map, vec3(at, depth));
}
#endif

void main() {
    float depth = u_depth.x / (u_depth.y - gl_FragCoord.z);
    float sun = v_light.y;
#if SHADOW_MAPS > 0
    // The maps' borders are never drawn, so outside the box the sun shines.
    float z = min(v_shadow.z, 1.0);
#if SHADOW_TAPS == 1
    // One bilinear comparison per map: the hardware blends the four nearest texels.
    float lit = lit_at(v_shadow.xy, z);
#else
    // Four bilinear comparisons on a rotated grid: a softer edge.
    float t = u_shadow.x;
    float lit = lit_at(v_shadow.xy + vec2(-1.5, -0.5) * t, z);
    lit += lit_at(v_shadow.xy + vec2(0.5, -1.5) * t, z);
    lit += lit_at(v_shadow.xy + vec2(1.5, 0.5) * t, z);
    lit += lit_at(v_shadow.xy + vec2(-0.5, 1.5) * t, z);
    lit *= 0.25;
#endif
    // Shadows fade out towards the edge of the circle they are drawn in.
    float fade = clamp((length(v_shadow.xy - u_shadow_eye) - u_shadow.z) * u_shadow.w, 0.0, 1.0);
    sun *= mix(1.0 - u_shadow.y * (1.0 - lit), 1.0, fade);
#endif
    vec3 light = mix(mix(u_ground_ambient, u_sky_ambient, v_light.x) + u_sun_color * sun, vec3(1.0), v_color.a);
#if TEXTURED
    vec3 colour = v_color.rgb * light * texture(u_albedo, v_uv).rgb;
#else
    vec3 colour = v_color.rgb * light;
#endif
    float fog = clamp((depth - u_fog.x) * u_fog.y, 0.0, 1.0) * u_fog.z;
    o_color = vec4(mix(colour, u_fog_color, fog), 1.0);
}
)";

inline const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_light_view_proj;
void main() {
#if MERGED
    gl_Position = u_light_view_proj * vec4(a_position, 1.0);
#else
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_light_view_proj * (model * vec4(a_position, 1.0));
#endif
}
)";

inline const char* const kShadowFragment = R"(
void main() {}
)";

// A triangle over the whole screen; the view direction of each corner comes
// from the inverse of the rotation-only view-projection.
inline const char* const kSkyVertex = R"(
uniform mat4 u_inverse_view_proj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 far_point = u_inverse_view_proj * vec4(p, 1.0, 1.0);
    v_dir = far_point.xyz / far_point.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline const char* const kSkyFragment = R"(
in vec3 v_dir;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 d = normalize(v_dir);
    vec3 c = d.y >= 0.0 ? mix(u_horizon, u_top, sqrt(d.y)) : mix(u_horizon, u_ground, min(-d.y * 4.0, 1.0));
    // A glow around the sun and its disc, with powers by squaring (cheap everywhere).
    float s = max(dot(d, u_sun_dir), 0.0);
    float s4 = s * s;
    s4 *= s4;
    float s16 = s4 * s4;
    s16 *= s16;
    c += u_sun_color * (s16 * 0.25 + smoothstep(0.9990, 0.9996, s) * 1.5);
    o_color = vec4(c, 1.0);
}
)";

// The world, drawn at a lower resolution, enlarged onto the screen by
// repeating its pixels: one nearest sample, with no filtering to pay for.
inline const char* const kPresentVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline const char* const kPresentFragment = R"(
in vec2 v_uv;
uniform sampler2D u_world;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = texture(u_world, v_uv);
}
)";

// UI quads in pixels (origin top left). a_local is the position relative to
// the quad's centre and a_box its half size and corner radius, for rounded
// corners, which only the program compiled with ROUNDED 1 draws.
inline const char* const kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec3 a_box;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec3 v_box;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_box = a_box;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

inline const char* const kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec3 v_box;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
#if ROUNDED
    vec2 q = abs(v_local) - (v_box.xy - vec2(v_box.z));
    float d = length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - v_box.z;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
    o_color = c;
}
)";

}  // namespace engine::shaders
