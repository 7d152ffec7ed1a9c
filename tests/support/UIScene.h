// The UI scene contract that the start-up needs: an object "UI Root" with the toolkit's root and its
// child "Camera" with a camera and the UI camera, under which the windows open.
#pragma once

#include "engine/core/GameObject.h"

namespace test {

// Made in the active scene; answers the "UI Root" object.
engine::GameObject* MakeUIScene();

}  // namespace test
