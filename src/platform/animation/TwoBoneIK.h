// TwoBoneIK: bends a limb of two bones (shoulder, elbow, hand; hip, knee, foot) so that its end
// reaches a goal, the middle joint bending towards a hint point, blended with the pose it was
// given by a weight. A goal out of reach gets the limb stretched straight towards it; a goal at
// the root, or a hint on the line to the goal, still gives a whole limb (no NaN).
//
// It keeps the bones' lengths and works on world positions, so it serves any model whose joints
// are transforms: run it after the limb has been posed for the frame.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class Transform;

class TwoBoneIK {
 public:
  // Where the limb's three joints are, in world space.
  struct Limb {
    Vector3 root;
    Vector3 mid;
    Vector3 end;
  };
  // The world turns that bend a limb: `upper` about the root, then `lower` about the middle
  // joint where `upper` has put it.
  struct Bend {
    Quaternion upper = Quaternion::identity();
    Quaternion lower = Quaternion::identity();
  };

  // The full bend towards `goal`. A limb with a bone shorter than a millimetre, or with a
  // position that is not a number, is left as it is.
  static Bend Solve(const Limb& limb, Vector3 goal, Vector3 hint);
  // The joints after a bend.
  static Limb Bent(const Limb& limb, const Bend& bend);

  // Bends posed joints: `upper` turns about the root, `lower` (below it) about the middle joint;
  // `end` (below `lower`) is the point that reaches. Weight 0 leaves the pose, 1 reaches.
  static void Apply(Transform& upper, Transform& lower, const Transform& end, Vector3 goal,
                    Vector3 hint, float weight);
};

}  // namespace iron
