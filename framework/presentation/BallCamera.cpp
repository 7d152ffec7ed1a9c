/*
 * Copies the ball's local x and y without smoothing; with no ball the camera stays where it is.
 */
#include "framework/presentation/BallCamera.h"

void BallCamera::Update() {
  const engine::Transform* watched = ball.Get();
  if (!watched) return;
  engine::Transform* self = transform();
  const engine::Vector3 local = watched->localPosition();
  self->SetLocalPosition(engine::Vector3(local.x, local.y, self->localPosition().z));
}
