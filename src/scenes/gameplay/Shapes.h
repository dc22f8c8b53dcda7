// Solid-coloured primitive shapes for the gameplay scene's ground, markers and props.
#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/PrimitiveMesh.h"

namespace iron {

class GameObject;
class Scene;
class Transform;

// A shape of `size` (the unit primitive scaled) at `position` under `parent`, drawn in `color`.
GameObject* AddShape(Scene& scene, std::string name, Transform* parent, PrimitiveType type,
                     Vector3 position, Vector3 size, Color color);

}  // namespace iron
