/*
 * Turns the interface under the scene's canvases into textured quads and draws them in one go.
 * walk() visits objects parent first, so later quads lie over earlier ones; the quads gather in
 * vertices_, and end_run() cuts them into runs wherever the texture or the rounding changes.
 * Minimaps take a place in the same list, which keeps their depth among the quads. A modal panel
 * throws away what was queued before it. Nothing reaches the GPU until draw_runs(), so textures
 * named by the runs must live until then.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Shaders.h"
#include "engine/ui/ModalPanel.h"
#include "engine/ui/Ui.h"

namespace engine {

namespace {

const glm::vec4 kPlate(0.16f, 0.40f, 0.78f, 0.95f);
const glm::vec4 kTrack(0.10f, 0.11f, 0.14f, 0.80f);
const glm::vec4 kFill(0.32f, 0.72f, 1.00f, 1.00f);
const glm::vec4 kHandle(0.97f, 0.97f, 0.97f, 1.00f);

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// How a button shows its state on the graphics of its object.
glm::vec4 button_tint(const Object& object) {
    // A disabled button component leaves the graphics untinted, while an enabled one that cannot
    // be used is greyed, even if it is pressed.
    const auto* button = object.get<Button>();
    if (!button || !button->enabled()) return glm::vec4(1.0f);
    if (!button->interactable) return glm::vec4(0.55f, 0.55f, 0.55f, 0.8f);
    if (button->pressed()) return glm::vec4(0.72f, 0.72f, 0.72f, 1.0f);
    return glm::vec4(1.0f);
}

// One corner radius in pixels for every rounded plate, whatever its shape: a
// rounded picture stretched over a wide rect would round its ends unevenly.
float plate_radius(const UiRect& rect, float scale) { return std::min(12.0f * scale, rect.size.y * 0.3f); }

// Colour is clamped to 0..1, and an alpha that is not finite counts as opaque.
glm::vec4 rgba(const Vec3& c, float a) {
    return glm::vec4(glm::clamp(c, Vec3(0.0f), Vec3(1.0f)), std::clamp(finite_or(a, 1.0f), 0.0f, 1.0f));
}

}  // namespace

UiRenderer::~UiRenderer() {
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::init(TextureLibrary& textures, std::string& error) {
    textures_ = &textures;
    for (int rounded = 0; rounded < 2; ++rounded) {
        // The index is the ROUNDED value itself: draw_runs() picks program 1 for rounded runs and
        // program 0 for plain ones, which skip the corner arithmetic.
        GLuint& program = programs_[rounded];
        program = gl::build_program("ui", shaders::kUiVertex, shaders::kUiFragment, error,
                                    std::string("#define ROUNDED ") + (rounded ? "1" : "0") + "\n");
        if (!program) return false;
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // The vertex array remembers buffer_ along with the offsets, so later uploads to the same
    // buffer need no new set-up. An attribute reads consecutive floats from its offset: the last
    // one takes hw and the two after it, so the field order in Vertex must match the shader's
    // inputs.
    const auto attribute = [&](GLuint index, GLint count, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 2, offsetof(Vertex, lx));
    attribute(4, 3, offsetof(Vertex, hw));
    glBindVertexArray(0);
    if (!minimap_.init(textures, error)) return false;
    std::string text_error;
    text_ok_ = text_cache_.init(text_error);
    // Without a font the rest of the interface still works.
    if (!text_ok_) Log::error(text_error);
    return true;
}

void UiRenderer::quad(const UiRect& rect, Vec2 uv0, Vec2 uv1, glm::vec4 colour, GLuint texture, float radius) {
    // Empty or invisible quads are dropped here, so callers may pass a fill of zero width or a
    // fully transparent colour.
    if (rect.size.x <= 0.0f || rect.size.y <= 0.0f || colour.a <= 0.0f) return;
    const Vec2 half = rect.size * 0.5f;
    // A radius beyond half the shorter side would break the corner shape. A slider fill 4 pixels
    // wide with radius 4 is cut to 2; a square handle with radius half its side becomes a disc.
    radius = std::min({radius, half.x, half.y});
    const bool rounded = radius > 0.0f;
    if (texture != texture_ || rounded != rounded_) {
        // The finished run must be closed before texture_ and rounded_ change, because end_run()
        // records their current values.
        end_run();
        texture_ = texture;
        rounded_ = rounded;
    }
    const auto corner = [&](float fx, float fy) {
        const Vec2 p = rect.min + rect.size * Vec2(fx, fy);
        const Vec2 uv = glm::mix(uv0, uv1, Vec2(fx, fy));
        return Vertex{p.x,
                      p.y,
                      uv.x,
                      uv.y,
                      colour.r,
                      colour.g,
                      colour.b,
                      colour.a,
                      p.x - rect.center().x,
                      p.y - rect.center().y,
                      half.x,
                      half.y,
                      radius};
    };
    const Vertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
    // Two triangles share the diagonal from a to c, so a quad takes six vertices and no index
    // buffer.
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
    ++quads_;
}

void UiRenderer::end_run() {
    // With no vertices since run_start_ nothing is added, so calling this twice is harmless. After
    // two quads from the start, the run is first 0, count 12, and the next one starts at 12.
    if (vertices_.size() > run_start_)
        runs_.push_back({run_start_, vertices_.size() - run_start_, texture_, rounded_, nullptr, {}});
    run_start_ = vertices_.size();
}

void UiRenderer::draw_runs() {
    end_run();
    // A map alone is a run with no quads of its own.
    if (runs_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // One upload serves the whole frame; the runs then draw slices of it by their first vertex and
    // count.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (GLuint program : programs_) {
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "u_screen"), screen_.x, screen_.y);
    }
    GLuint current = 0;
    for (const Run& run : runs_) {
        if (run.map) {
            minimap_.draw(*run.map, run.map_rect, screen_);
            // The map's drawing may leave other GL state behind, so the vertex array is bound
            // again, and a zero `current` makes the next run select its program anew.
            glBindVertexArray(vao_);
            current = 0;
            continue;
        }
        const GLuint program = programs_[run.rounded ? 1 : 0];
        if (program != current) glUseProgram(current = program);
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
    }
}

void UiRenderer::text(const Object& object, const UiRect& rect, float scale) {
    const auto* t = object.get<Text>();
    if (!t || !t->enabled() || t->text.empty() || !text_ok_) return;
    const int pixels =
        static_cast<int>(std::lround(std::clamp(static_cast<float>(t->font_size), 1.0f, 400.0f) * scale));
    // A rect narrower than 8 pixels is no sensible wrap width, so its text stays on unwrapped
    // lines and may stick out.
    const int wrap = rect.size.x >= 8.0f ? static_cast<int>(rect.size.x) : 0;
    const TextCache::Entry* e = text_cache_.get(t->text, pixels, wrap);
    if (!e) return;
    UiRect place;
    place.size = Vec2(static_cast<float>(e->width), static_cast<float>(e->height));
    // Whole-pixel positions keep the texels aligned with the screen's pixels; half a pixel off
    // would blur the letters.
    place.min = glm::round(rect.center() - place.size * 0.5f);
    const glm::vec4 colour = rgba(t->color, 1.0f) * button_tint(object);
    // Light text gets a soft shadow so it reads over a bright sky too.
    if (glm::dot(Vec3(colour), Vec3(0.3f, 0.59f, 0.11f)) > 0.6f) {
        // Brightness is judged after the button's tint: white text on an unusable button comes to
        // 0.55 and gets no shadow, on a pressed one 0.72 and does. The offset grows with the font,
        // 1 pixel at size 18 and 2 at 36. Queued first, the shadow lies beneath the text.
        UiRect shadow = place;
        shadow.min += Vec2(std::max(1.0f, std::round(pixels / 18.0f)));
        quad(shadow, {0, 0}, {1, 1}, glm::vec4(0.0f, 0.0f, 0.0f, 0.55f * colour.a), e->texture);
    }
    quad(place, {0, 0}, {1, 1}, colour, e->texture);
}

namespace {

// The object's own turn in the screen's plane, in radians, counterclockwise
// as seen on the screen (the on-screen wheel turns its object this way).
float screen_turn(const Object& object) {
    // The turn is the angle of the rotated x axis projected on the screen: a quarter turn about z
    // gives (0, 1, 0), hence pi / 2. A parent's rotation is not included.
    const Vec3 x_axis = object.local_rotation() * Vec3(1.0f, 0.0f, 0.0f);
    const float turn = std::atan2(x_axis.y, x_axis.x);
    return std::isfinite(turn) ? turn : 0.0f;
}

}  // namespace

void UiRenderer::turn_since(std::size_t first, Vec2 centre, float radians) {
    if (std::abs(radians) < 1e-4f) return;
    const float c = std::cos(radians), s = std::sin(radians);
    // Screen y grows downwards, so a counterclockwise turn subtracts from it.
    for (std::size_t i = first; i < vertices_.size(); ++i) {
        Vertex& v = vertices_[i];
        // With a quarter turn, c is 0 and s is 1, so a corner 10 pixels right of the centre moves
        // to 10 pixels above it. The local coordinates used for rounding stay as they are, so
        // round corners turn with their quad.
        const Vec2 d(v.x - centre.x, v.y - centre.y);
        v.x = centre.x + d.x * c + d.y * s;
        v.y = centre.y - d.x * s + d.y * c;
    }
}

void UiRenderer::draw_object(const Object& object, const UiRect& rect, float scale) {
    // Vertices from this index on belong to this object, its text included, and turn together
    // about the rect's centre. Children are queued later and are not turned with it.
    const std::size_t first = vertices_.size();
    draw_graphics(object, rect, scale);
    turn_since(first, rect.center(), screen_turn(object));
}

void UiRenderer::draw_graphics(const Object& object, const UiRect& rect, float scale) {
    const glm::vec4 tint = button_tint(object);
    bool drew_plate = false;
    if (const auto* image = object.get<Image>(); image && image->enabled()) {
        const float fill = std::clamp(finite_or(image->fill_amount, 1.0f), 0.0f, 1.0f);
        UiRect filled = rect;
        // The fill crops from the right instead of squeezing: at 0.25, a 200 pixel rect shows 50
        // pixels, with the picture's u running from 0 to 0.25. The corner radius still comes from
        // the full rect.
        filled.size.x *= fill;
        const glm::vec4 colour = rgba(image->color, image->alpha) * tint;
        // Rounded plates and the plain plates of buttons are drawn as rounded quads, not as the picture.
        if (image->picture == "rounded_rect" || (image->picture.empty() && object.get<Button>()))
            quad(filled, {0, 0}, {1, 1}, colour, textures_->white(), plate_radius(rect, scale));
        else
            quad(filled, {0, 0}, {fill, 1}, colour, textures_->get(image->picture));
        // This holds even when the fill or alpha left nothing to see, so an emptied image does not
        // bring back the default button plate.
        drew_plate = true;
    }
    if (const auto* raw = object.get<RawImage>(); raw && raw->enabled()) {
        const Vec2 uv0(finite_or(raw->u, 0.0f), finite_or(raw->v, 0.0f));
        const Vec2 uv1 = uv0 + Vec2(finite_or(raw->width, 1.0f), finite_or(raw->height, 1.0f));
        quad(rect, uv0, uv1, rgba(raw->color, 1.0f) * tint, textures_->get(raw->picture));
        drew_plate = true;
    }
    if (const auto* slider = object.get<Slider>(); slider && slider->enabled()) {
        const float span = slider->max_value - slider->min_value;
        // Equal limits would divide by zero and put the slider at its start. Reversed limits work:
        // from 10 to 0, a value of 5 gives 0.5.
        const float t = span != 0.0f ? std::clamp((slider->value - slider->min_value) / span, 0.0f, 1.0f) : 0.0f;
        const float h = rect.size.y;
        UiRect track = rect;
        track.size.y = std::max(h * 0.4f, 2.0f);
        track.min.y = rect.center().y - track.size.y * 0.5f;
        const GLuint white = textures_->white();
        quad(track, {0, 0}, {1, 1}, kTrack, white, track.size.y * 0.5f);
        UiRect fill = track;
        fill.size.x = track.size.x * t;
        if (fill.size.x >= 1.0f) quad(fill, {0, 0}, {1, 1}, kFill, white, track.size.y * 0.5f);
        if (slider->interactable) {
            UiRect handle;
            handle.size = Vec2(h);
            // The handle is centred on the value, so at either end half of it reaches past the
            // rect.
            handle.min = Vec2(rect.min.x + rect.size.x * t - h * 0.5f, rect.min.y);
            quad(handle, {0, 0}, {1, 1}, kHandle, white, h * 0.5f);
        }
        drew_plate = true;
    }
    // A button without any other graphics would be invisible, so it gets a plain plate.
    if (!drew_plate && object.get<Button>() && object.get<Button>()->enabled())
        quad(rect, {0, 0}, {1, 1}, kPlate * tint, textures_->white(), plate_radius(rect, scale));
    text(object, rect, scale);
}

// What was queued so far lies beneath the panel: it is dropped, and the world gets the veil.
void UiRenderer::cover_below(const ModalPanel& modal, Vec2 screen) {
    vertices_.clear();
    runs_.clear();
    // run_start_ indexes vertices_ and must go back with it. The old texture_ may stay: the next
    // end_run() finds no vertices and records nothing for it.
    run_start_ = 0;
    quads_ = 0;
    quad(UiRect{Vec2(0.0f), screen}, {0, 0}, {1, 1}, rgba(modal.dim_color, modal.dim_alpha), textures_->white());
}

void UiRenderer::walk(const Object& object, bool in_canvas, Vec2 screen) {
    // An inactive object hides its whole subtree, whereas one without a rect is merely skipped and
    // its children are still visited.
    if (!object.active_self()) return;
    in_canvas = in_canvas || object.get<Canvas>() != nullptr;
    if (in_canvas) {
        if (const ModalPanel* modal = shown_modal(object)) cover_below(*modal, screen);
        UiRect rect;
        if (ui_rect(object, screen, rect)) {
            draw_object(object, rect, ui_scale(object, screen));
            if (const MinimapController* map = minimap_.map_of(object)) {
                // Closing the run first puts earlier quads beneath the map. Quads queued
                // afterwards start a run of their own and are drawn over it.
                end_run();
                runs_.push_back({vertices_.size(), 0, 0, false, map, rect});
            }
        }
    }
    for (const auto& child : object.children()) walk(*child, in_canvas, screen);
}

void UiRenderer::draw(const Scene& scene, int width, int height) {
    quads_ = 0;
    if (width <= 0 || height <= 0) return;
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    screen_ = screen;
    glActiveTexture(GL_TEXTURE0);
    vertices_.clear();
    runs_.clear();
    run_start_ = 0;
    texture_ = 0;
    rounded_ = false;
    minimap_.begin_frame(scene);
    // Only what lies under a canvas is drawn, so the walk starts at each
    // outermost canvas on an active object, in scene order, rather than going
    // through the whole world; a canvas inside one already walked is drawn with it.
    const Object* walked = nullptr;
    for (const Canvas* canvas : scene.index().all_components<Canvas>(false)) {
        const Object& top = canvas->object();
        // Remembering one canvas is enough in scene order: if A holds B and C follows, B is
        // skipped as a descendant of A, and C is walked.
        if (walked && (&top == walked || top.is_descendant_of(walked))) continue;
        walk(top, false, screen);
        walked = &top;
    }
    glBindVertexArray(vao_);
    draw_runs();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // This comes after draw_runs(), because the queued runs still name textures held by the cache.
    text_cache_.end_frame();
}

}  // namespace engine
