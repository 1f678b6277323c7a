// The parking grounds' furniture: barriers, fence panels, the buffer at a
// bay's head, bollards and the parking sign.
#include "game/art/GameArt.h"
#include "game/art/ModelParts.h"

namespace game {

namespace {

using namespace art;

const Vec3 kRed(0.86f, 0.16f, 0.12f);
const Vec3 kWhite(0.95f, 0.95f, 0.93f);
const Vec3 kAmber(0.98f, 0.74f, 0.1f);
const Vec3 kMetal(0.3f, 0.32f, 0.35f);

// A road barrier 3 m long along x: red and white boards on two feet.
Model barrier() {
    Model m{"barrier", {}};
    auto& p = m.parts;
    for (int k = 0; k < 6; ++k) {
        const float x = -1.25f + 0.5f * static_cast<float>(k);
        p.push_back(box({x, 0.85f, 0}, {0.5f, 0.32f, 0.12f}, k % 2 == 0 ? kRed : kWhite));
        p.push_back(detail(box({x, 0.45f, 0}, {0.5f, 0.2f, 0.1f}, k % 2 == 0 ? kWhite : kRed)));
    }
    for (float x : {-1.3f, 1.3f}) {
        p.push_back(box({x, 0.5f, 0}, {0.08f, 1.0f, 0.08f}, kMetal));
        p.push_back(box({x, 0.03f, 0}, {0.16f, 0.06f, 0.7f}, kMetal));
    }
    return m;
}

// A panel of wire fence 4 m long along x, its posts at the ends.
Model fence_segment() {
    Model m{"fence_segment", {}};
    auto& p = m.parts;
    for (float x : {-2.0f, 2.0f}) p.push_back(part("cylinder", {x, 1.0f, 0}, {0.08f, 2.0f, 0.08f}, kMetal));
    p.push_back(trim(box({0, 1.0f, 0}, {4.0f, 1.7f, 0.02f}, Vec3(0.52f, 0.58f, 0.55f))));
    p.push_back(box({0, 1.9f, 0}, {4.0f, 0.05f, 0.05f}, kMetal));
    p.push_back(detail(box({0, 0.12f, 0}, {4.0f, 0.05f, 0.05f}, kMetal)));
    return m;
}

// The buffer across the head of a bay, 2.6 m wide: amber and black bands
// the driver sees in the mirror or through the windscreen.
Model parking_buffer() {
    Model m{"parking_buffer", {}};
    auto& p = m.parts;
    for (int k = 0; k < 5; ++k) {
        const float x = -1.04f + 0.52f * static_cast<float>(k);
        p.push_back(box({x, 0.6f, 0}, {0.52f, 1.2f, 0.5f}, k % 2 == 0 ? kAmber : kDark));
    }
    p.push_back(box({0, 1.24f, 0}, {2.7f, 0.08f, 0.56f}, kWhite, 0.3f));
    return m;
}

Model bollard() {
    return {"bollard",
            {part("cylinder", {0, 0.5f, 0}, {0.22f, 1.0f, 0.22f}, kAmber),
             detail(part("cylinder", {0, 0.8f, 0}, {0.24f, 0.12f, 0.24f}, kDark)),
             part("sphere", {0, 1.0f, 0}, {0.22f, 0.12f, 0.22f}, kAmber)}};
}

// The blue parking sign on its pole, facing +z.
Model parking_sign() {
    return {"parking_sign",
            {part("cylinder", {0, 1.4f, 0}, {0.08f, 2.8f, 0.08f}, kMetal),
             box({0, 2.8f, 0.05f}, {0.9f, 0.9f, 0.06f}, Vec3(0.12f, 0.32f, 0.78f), 0.3f),
             box({-0.14f, 2.8f, 0.09f}, {0.1f, 0.56f, 0.02f}, kWhite, 0.5f),
             box({0.02f, 2.98f, 0.09f}, {0.3f, 0.1f, 0.02f}, kWhite, 0.5f),
             box({0.02f, 2.78f, 0.09f}, {0.3f, 0.1f, 0.02f}, kWhite, 0.5f),
             box({0.15f, 2.88f, 0.09f}, {0.08f, 0.28f, 0.02f}, kWhite, 0.5f)}};
}

}  // namespace

std::vector<engine::Model> parking_models() {
    return {barrier(), fence_segment(), parking_buffer(), bollard(), parking_sign()};
}

}  // namespace game
