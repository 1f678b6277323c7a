#pragma once

namespace engine {

// Registers the path mover, audio source, animator and minimap types
// ("PathMover", "AudioSource", "Animator", "MinimapController", "MinimapMarker").
void register_world_components();

}  // namespace engine
