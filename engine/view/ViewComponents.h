#pragma once
// Registers the scene-data components of the view: "Camera", "MeshView",
// "DirectionalLight", "SkySettings" and "ParticleEmitter", and the engine's
// own composite models. They are data only (the emitter also moves its dots);
// headless runs load and keep them.
namespace engine {

class Registry;

void register_view_components(Registry& r);

}  // namespace engine
