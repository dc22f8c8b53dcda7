// MeshCombine: bakes the meshes under a root (a model built from primitive parts) into one mesh
// on the root, with one sub-mesh per material, the parts' transforms baked in relative to the
// root. The root then draws as one object and can be cut, hulled or shattered as one mesh.
#pragma once

#include <functional>

namespace iron {

class GameObject;
class MeshFilter;

class MeshCombine {
 public:
  // True for a part whose subtree stays as it is (wheels that must keep turning, for one).
  using Keep = std::function<bool(const GameObject&)>;

  // Gives the root a MeshFilter and MeshRenderer holding the combined mesh and removes the
  // parts' own filters and renderers; switched-off parts are left out and left alone. Returns
  // the root's filter, or null (and a log line) when there was nothing to combine.
  static MeshFilter* Combine(GameObject& root, const Keep& keep = {});
};

}  // namespace iron
