// GPU copies of the meshes the world draws: one vertex array per mesh, uploaded once and again
// only when the mesh's version changes, and let go when no renderer has drawn the mesh for a
// while. Entries are keyed by the mesh and checked against a weak owner, so a mesh freed and
// another made at the same address is never mistaken for the old one.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace iron {

class Mesh;

// Attribute locations of the mesh programs. Locations from kInstanceModel on are per instance:
// each vertex array has them enabled with divisor 1, and the drawing code points them into
// its instance buffer before each draw.
struct MeshAttribute {
  static constexpr unsigned kPosition = 0;
  static constexpr unsigned kNormal = 1;
  static constexpr unsigned kUV = 2;
  static constexpr unsigned kInstanceModel = 3;  // four columns: 3, 4, 5, 6
  static constexpr unsigned kInstanceColor = 7;
  static constexpr unsigned kInstanceSurface = 8;
};

struct GpuMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  struct Range {
    int first = 0;  // index offset
    int count = 0;
  };
  std::vector<Range> subMeshes;
  bool hasNormals = false;
};

class MeshBufferCache {
 public:
  MeshBufferCache() = default;
  ~MeshBufferCache();
  MeshBufferCache(const MeshBufferCache&) = delete;
  MeshBufferCache& operator=(const MeshBufferCache&) = delete;

  // The GPU copy of `mesh`, made or refreshed as needed; null for an empty mesh. The pointer
  // is good until the next call of Acquire or EndFrame.
  const GpuMesh* Acquire(const std::shared_ptr<const Mesh>& mesh);
  // Frees the copies of meshes not drawn for `idleFrames` frames.
  void EndFrame(int idleFrames = 120);
  std::size_t Size() const { return entries_.size(); }
  std::uint64_t Uploads() const { return uploads_; }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> owner;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
    GpuMesh gpu;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  static void Release(GpuMesh& gpu);

  std::unordered_map<const Mesh*, Entry> entries_;
  std::uint64_t frame_ = 0;
  std::uint64_t uploads_ = 0;
  std::vector<float> scratch_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace iron
