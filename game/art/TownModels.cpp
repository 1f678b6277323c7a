// The town's vehicles, signals and street furniture.
#include "game/art/GameArt.h"
#include "game/art/ModelParts.h"

namespace game {

namespace {

using namespace art;

// Cars stand on their origin facing +z; the body is painted per object.
struct CarShape {
    CarBodyShape body;
    // Half the track, half the wheelbase and the tyre diameter; car() mirrors the first two about
    // the origin.
    float wheel_x, wheel_z, wheel_d;
};

Model car(const CarShape& s) {
    Model m = car_body(s.body);
    // Centring each wheel at half its diameter rests the tyre on y = 0. On the hatch, 0.78 + 0.13
    // puts the tyre's outer face at 0.91, just proud of the body side at 0.85.
    for (float x : {-s.wheel_x, s.wheel_x})
        for (float z : {-s.wheel_z, s.wheel_z})
            m.parts.push_back(round_along_x({x, s.wheel_d / 2, z}, s.wheel_d, 0.26f, kRubber));
    return m;
}

// Built by hand rather than through car_body: a tall load box and a low bonnet that meet at z =
// 1.6, which is -0.4 + 2.0 for the one and 2.0 - 0.4 for the other. Move or resize one and the
// other must follow, along with the windscreen on that face.
Model van() {
    Model m{"van", {}};
    auto& p = m.parts;
    p.push_back(tinted(box({0, 1.15f, -0.4f}, {1.9f, 1.5f, 4.0f}, Vec3(1.0f))));
    p.push_back(tinted(box({0, 0.75f, 2.0f}, {1.9f, 0.7f, 0.8f}, Vec3(1.0f))));
    p.push_back(box({0, 1.45f, 1.61f}, {1.7f, 0.55f, 0.04f}, kGlass));
    // Spans the full width, 1.94 against the body's 1.9, so a single box shows as a side window on
    // both flanks.
    p.push_back(box({0, 1.45f, 1.1f}, {1.94f, 0.5f, 0.8f}, kGlass));
    for (float x : {-0.82f, 0.82f})
        for (float z : {-1.6f, 1.6f}) p.push_back(round_along_x({x, 0.34f, z}, 0.68f, 0.28f, kRubber));
    for (float x : {-0.6f, 0.6f}) {
        p.push_back(box({x, 0.85f, 2.41f}, {0.34f, 0.16f, 0.04f}, kHeadlight, 1.0f));
        p.push_back(box({x, 1.0f, -2.41f}, {0.2f, 0.4f, 0.04f}, kTaillight, 0.7f));
    }
    return m;
}

// A signal on the pavement facing +z, the `lit` lamp (0 red, 1 amber, 2 green) on.
Model traffic_light(const char* name, int lit) {
    Model m{name, {}};
    auto& p = m.parts;
    p.push_back(part("cylinder", {0, 1.6f, 0}, {0.12f, 3.2f, 0.12f}, Vec3(0.22f, 0.24f, 0.26f)));
    p.push_back(box({0, 3.6f, 0}, {0.38f, 1.04f, 0.3f}, Vec3(0.08f, 0.08f, 0.09f)));
    const Vec3 colors[3] = {{1.0f, 0.14f, 0.1f}, {1.0f, 0.7f, 0.1f}, {0.15f, 1.0f, 0.35f}};
    for (int k = 0; k < 3; ++k) {
        ModelPart lamp;
        lamp.mesh = "cylinder";
        // Lamps run downwards from red: y = 3.92, 3.60 and 3.28, inside the housing's 3.08 to
        // 4.12. The housing's front is at z = 0.15, so a disc 0.04 thick centred on 0.16 stands
        // out by 0.03.
        lamp.position = {0, 3.92f - 0.32f * static_cast<float>(k), 0.16f};
        // Tips the cylinder's axis from y to z, so the 0.04 in its scale becomes the lens's
        // thickness.
        lamp.euler = {90.0f, 0.0f, 0.0f};
        lamp.scale = {0.24f, 0.04f, 0.24f};
        lamp.color = k == lit ? colors[k] : colors[k] * 0.22f;
        lamp.emission = k == lit ? 1.0f : 0.0f;
        // Only the dark lamps are marked as detail; the lit one carries the signal and stays an
        // ordinary part.
        lamp.detail = k != lit;
        p.push_back(lamp);
    }
    return m;
}

// The trunk's top at 2.0 is buried in the crown, which starts at 1.6. Only the large sphere takes
// the object's tint; the smaller one keeps its own darker green.
Model tree() {
    const Vec3 bark(0.42f, 0.30f, 0.20f), leaves(0.28f, 0.52f, 0.22f);
    return {"tree",
            {part("cylinder", {0, 1.0f, 0}, {0.3f, 2.0f, 0.3f}, bark),
             tinted(part("sphere", {0, 2.9f, 0}, {2.4f, 2.6f, 2.4f}, leaves)),
             detail(part("sphere", {0.5f, 2.3f, 0.3f}, {1.6f, 1.5f, 1.6f}, leaves * 0.9f))}};
}

// The arm and lamp reach out along +z, so a placed post must be turned until that side faces the
// street.
Model lamp_post() {
    const Vec3 metal(0.25f, 0.27f, 0.30f);
    return {"lamp_post",
            {part("cylinder", {0, 2.5f, 0}, {0.15f, 5.0f, 0.15f}, metal),
             part("box", {0, 5.0f, 0.6f}, {0.12f, 0.12f, 1.3f}, metal),
             box({0, 4.9f, 1.15f}, {0.35f, 0.12f, 0.5f}, Vec3(1.0f, 0.95f, 0.8f), 1.0f)}};
}

// The backrest stands at z = 0.22, so whoever sits here looks towards -z, unlike the cars and
// signals that face +z.
Model bench() {
    const Vec3 wood(0.42f, 0.30f, 0.20f), metal(0.25f, 0.27f, 0.30f);
    return {"bench",
            {tinted(part("box", {0, 0.45f, 0}, {1.8f, 0.08f, 0.45f}, wood)),
             tinted(part("box", {0, 0.8f, 0.22f}, {1.8f, 0.35f, 0.06f}, wood)),
             detail(part("box", {-0.75f, 0.22f, 0}, {0.08f, 0.45f, 0.4f}, metal)),
             detail(part("box", {0.75f, 0.22f, 0}, {0.08f, 0.45f, 0.4f}, metal))}};
}

Model traffic_cone() {
    return {"traffic_cone",
            {part("box", {0, 0.02f, 0}, {0.45f, 0.04f, 0.45f}, Vec3(0.9f, 0.35f, 0.05f)),
             part("cone", {0, 0.38f, 0}, {0.34f, 0.7f, 0.34f}, Vec3(0.95f, 0.4f, 0.05f)),
             detail(part("cylinder", {0, 0.45f, 0}, {0.21f, 0.1f, 0.21f}, Vec3(0.95f)))}};
}

// A fuel station's forecourt, standing on the pavement with the road on its
// -x side: two pumps on an island, a canopy reaching out over the lay-by and
// a lit price board.
Model fuel_station() {
    const Vec3 white(0.93f, 0.94f, 0.95f), red(0.85f, 0.16f, 0.14f), metal(0.3f, 0.32f, 0.35f);
    Model m{"fuel_station", {}};
    auto& p = m.parts;
    p.push_back(part("box", {0, 0.1f, 0}, {1.4f, 0.2f, 7.0f}, Vec3(0.62f, 0.62f, 0.6f)));
    for (float z : {-1.8f, 1.8f}) {
        // Stands on the island: 0.95 - 0.75 gives the island's top, 0.2.
        p.push_back(tinted(box({0, 0.95f, z}, {0.8f, 1.5f, 1.0f}, red)));
        p.push_back(box({-0.41f, 1.3f, z}, {0.04f, 0.4f, 0.6f}, Vec3(0.6f, 0.9f, 1.0f), 0.8f));
        p.push_back(detail(part("cylinder", {-0.45f, 0.8f, z + 0.35f}, {0.08f, 0.5f, 0.08f}, kDark)));
    }
    for (float z : {-4.0f, 4.0f}) p.push_back(part("cylinder", {0.8f, 2.5f, z}, {0.35f, 5.0f, 0.35f}, metal));
    // Covers x from -5.5 to 1.5, so most of it hangs over the road side of the posts at x = 0.8.
    // Their tops at 5.0 run 0.1 into its underside at 4.9.
    p.push_back(box({-2.0f, 5.15f, 0}, {7.0f, 0.5f, 10.0f}, white));
    // Being 0.06 larger in x and z but lower than the canopy, it shows as a red stripe round all
    // four edges.
    p.push_back(trim(box({-2.0f, 5.15f, 0}, {7.06f, 0.22f, 10.06f}, red, 0.3f)));
    p.push_back(part("cylinder", {1.2f, 2.0f, 6.2f}, {0.14f, 4.0f, 0.14f}, metal));
    p.push_back(box({1.2f, 4.3f, 6.2f}, {0.2f, 1.3f, 1.5f}, red, 0.5f));
    p.push_back(box({1.08f, 4.3f, 6.2f}, {0.04f, 0.8f, 1.1f}, Vec3(1.0f, 0.92f, 0.5f), 1.0f));
    return m;
}

}  // namespace

std::vector<engine::Model> town_models() {
    // The braces fill CarBodyShape in order: name, length, width, body height, body centre y,
    // cabin centre, cabin size. Wheel x, z and diameter follow.
    return {car({{"car_hatch", 3.8f, 1.7f, 0.6f, 0.55f, {0, 1.1f, -0.3f}, {1.5f, 0.55f, 2.2f}}, 0.78f, 1.25f, 0.6f}),
            car({{"car_sedan", 4.5f, 1.8f, 0.55f, 0.55f, {0, 1.07f, -0.2f}, {1.6f, 0.5f, 2.2f}}, 0.8f, 1.45f, 0.62f}),
            van(),
            traffic_light("traffic_light", 0),
            traffic_light("traffic_light_green", 2),
            tree(),
            lamp_post(),
            bench(),
            traffic_cone(),
            fuel_station()};
}

}  // namespace game
