// Eased turns of transforms toward a point: each request is a SlerpClass in one static list that
// Game::Update advances once per frame on scaled game time. Main thread only.
#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

// One running turn of one transform.
class SlerpClass {
 public:
  SlerpClass(engine::Transform* trans, engine::Quaternion origin, engine::Quaternion target, int speed);

  // Advances by one frame of game time; the turn takes 1/speed seconds.
  void SlerpLookAt();
  bool HaveTrans() const;
  bool IsSameTans(const engine::Transform* trans) const;
  bool Running() const { return !finished; }
  // Ends the turn; with `moveToEnd` the transform jumps to the target, otherwise it stays where it is.
  void Stop(bool moveToEnd);

  engine::Quaternion origin;
  engine::Quaternion target;
  engine::Ref<engine::Transform> trans;
  bool finished = false;
  float progress = 0.0f;
  // Progress per second.
  float speed;
};

class TransformExtension {
 public:
  // Turns `trans` to face `point` over 1/speed seconds, from where it is now, replacing any turn it had.
  // A point at the transform's own position gives no direction, so the rotation is kept.
  static void SlerpLookAt(engine::Transform* trans, engine::Vector3 point, int speed);
  // Ends the transform's turn where it has got to.
  static void StopSlerpLookAt(engine::Transform* trans);
  // Drops the transform's turn, stopped where it is.
  static void CheckTransform(engine::Transform* trans);
  // Advances every turn by one frame and drops the finished ones and those whose transform is gone.
  static void Update();

  // The turns in order of request.
  static const std::vector<SlerpClass>& GetSlerpObjectList() { return s_slerpObjectList; }

 private:
  static inline std::vector<SlerpClass> s_slerpObjectList;
  // Kept between passes only to reuse its storage.
  static inline std::vector<int> s_removeList;
};
