#pragma once
namespace engine {

class Registry;

// Registers "Animator" and "WalkPose".
void register_anim_components(Registry& r);

}  // namespace engine
