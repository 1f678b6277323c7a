#pragma once
// A camera with two views of the bus that a button toggles: trailing it from
// behind and above, or orbiting it by one-finger swipes while the steering
// wheel is centred. A scene may also open with a phase in which the camera
// stays put and only turns to keep the bus in view, for 4 seconds. All of it
// runs after the frame's updates, so it sees the bus where the frame left it.
#include <cstdint>
#include <vector>

#include "engine/content/Reflection.h"
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "engine/ui/Layout.h"

namespace game {

class CameraRotator : public engine::Component {
public:
    float TimeStartLerping = 0.0f;
    float LerpTime = 0.0f;
    engine::Vec3 EndPoint{0.0f};
    engine::Vec3 StartPosition{0.0f};
    engine::ObjectRef target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float lerpTime = 0.0f;
    std::vector<engine::Vec3> MyPositions;
    std::int32_t PosIndex = 0;
    std::int32_t Length = 0;
    float t = 0.0f;
    float Speed = 0.0f;
    float x = 0.0f;
    float cameraSpeed = 5.0f;
    std::int32_t camCounter = 0;
    bool canDrag = false;
    bool isGarage = false;
    engine::Touch touch;
    engine::UiRect touchedArea;
    float xSpeed = 175.0f;
    float ySpeed = 75.0f;
    std::int32_t yMinLimit = 10;
    std::int32_t yMaxLimit = 80;
    std::int32_t xLimMin = -90;
    std::int32_t xLimMax = 140;
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    float pinchSpeed = 0.0f;
    float yOffset = 0.0f;
    float y = 0.0f;
    engine::ObjectRef mySteer;
    bool Pause = true;

    void FindBus();
    void ChangeCam();
    void LerpingStop();
    float ClampAngle(float angle, float min, float max);
    void StartLerping();

    void on_start() override;
    void on_after_frame() override;

    static void describe(engine::Describer<CameraRotator>& d);

private:
    void orbit(const engine::Object& bus);
    void swipe();
    void opening_phase();
    void follow(const engine::Object& bus);
    float steering_input();

    bool reported_steer_ = false;
};

}  // namespace game
