// The software renderer behind the cameras: the screen's pixels, the pixel source Texture2D::ReadPixels
// reads (the active render target, else the screen) and the drawing of one camera into its target:
// its viewport is cleared as its clear flags say, then every visible quad of a layer the camera sees is
// projected through the camera's view and projection matrices (set ones too: a mirrored view draws
// mirrored) and alpha-blended, the farthest first. Pixels are RGBA32, row 0 at the
// bottom. Main thread only.
#pragma once

#include <span>

#include "engine/math/Color.h"

namespace engine {

class Camera;

namespace detail {

// Lets Texture2D::ReadPixels read the render targets; idempotent.
void InstallPixelSource();

// The screen, Screen::width() × Screen::height() (resized, opaque black, when the screen's size changed).
std::span<Color32> ScreenPixels();
// Clears the screen to opaque black.
void ClearScreen();

// Draws `camera` into its target texture, or the screen without one.
void DrawCamera(Camera& camera);

}  // namespace detail
}  // namespace engine
