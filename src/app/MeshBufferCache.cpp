/*
 * Copies mesh data into GL buffers and hands out the result for drawing. Acquire finds or makes
 * the entry for a mesh, has Upload fill it when it is new, stale or at another version, and stamps
 * it with the current frame. EndFrame advances that frame count and releases entries that sat idle
 * or whose mesh has died. Upload, Release and the destructor make GL calls, so they need the GL
 * context current.
 */
#include "app/MeshBufferCache.h"

#include <epoxy/gl.h>

#include "platform/render/Mesh.h"

namespace iron {

namespace {

constexpr int kFloatsPerVertex = 8;  // position, normal, uv

}  // namespace

MeshBufferCache::~MeshBufferCache() {
  for (auto& [mesh, entry] : entries_) Release(entry.gpu);
}

const GpuMesh* MeshBufferCache::Acquire(const std::shared_ptr<const Mesh>& mesh) {
  if (mesh == nullptr || mesh->IsEmpty()) return nullptr;
  auto [it, inserted] = entries_.try_emplace(mesh.get());
  Entry& entry = it->second;
  // Same address, different mesh: the one cached here has died.
  const bool stale = !inserted && entry.owner.lock() != mesh;
  // A new mesh at a reused address can carry the same version number as the dead one, so the
  // version test alone would keep the old geometry.
  if (inserted || stale || entry.version != mesh->Version()) {
    entry.owner = mesh;
    Upload(*mesh, entry);
  }
  entry.lastUsed = frame_;
  return &entry.gpu;
}

void MeshBufferCache::EndFrame(int idleFrames) {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The count has already moved on here: with 120 idle frames, an entry last used in frame 10
    // goes when the count reaches 131.
    const bool idle = frame_ - it->second.lastUsed > static_cast<std::uint64_t>(idleFrames);
    if (idle || it->second.owner.expired()) {
      Release(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshBufferCache::Upload(const Mesh& mesh, Entry& entry) {
  ++uploads_;
  const auto& vertices = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& uv = mesh.UV();
  // An array whose length differs from the vertex count is treated as absent and written as zeros,
  // which keeps the eight-float layout the same for each mesh.
  const bool hasNormals = normals.size() == vertices.size();
  const bool hasUV = uv.size() == vertices.size();
  scratch_.resize(vertices.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    float* v = &scratch_[i * kFloatsPerVertex];
    v[0] = vertices[i].x, v[1] = vertices[i].y, v[2] = vertices[i].z;
    v[3] = hasNormals ? normals[i].x : 0, v[4] = hasNormals ? normals[i].y : 0;
    v[5] = hasNormals ? normals[i].z : 0;
    v[6] = hasUV ? uv[i].x : 0, v[7] = hasUV ? uv[i].y : 0;
  }
  indices_.clear();
  GpuMesh& gpu = entry.gpu;
  gpu.subMeshes.clear();
  // The submeshes share one index buffer. Submeshes of 6 and 3 indices get the ranges {0, 6} and
  // {6, 3}.
  for (int s = 0; s < mesh.SubMeshCount(); ++s) {
    const auto& triangles = mesh.GetTriangles(s);
    gpu.subMeshes.push_back({static_cast<int>(indices_.size()), static_cast<int>(triangles.size())});
    for (int index : triangles) indices_.push_back(static_cast<std::uint32_t>(index));
  }
  gpu.hasNormals = hasNormals;
  entry.version = mesh.Version();

  // The GL names are made once; a later upload refills the same buffers.
  if (gpu.vertexArray == 0) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
  }
  glBindVertexArray(gpu.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)),
               scratch_.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be made while that array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)), indices_.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(MeshAttribute::kPosition);
  glVertexAttribPointer(MeshAttribute::kPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(MeshAttribute::kNormal);
  glVertexAttribPointer(MeshAttribute::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(MeshAttribute::kUV);
  glVertexAttribPointer(MeshAttribute::kUV, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(6 * sizeof(float)));
  for (unsigned a = MeshAttribute::kInstanceModel; a <= MeshAttribute::kInstanceSurface; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

void MeshBufferCache::Release(GpuMesh& gpu) {
  // Zero marks a copy that was never uploaded or is already released; the reset at the end
  // restores that state.
  if (gpu.vertexArray == 0) return;
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertexBuffer);
  glDeleteBuffers(1, &gpu.indexBuffer);
  gpu = GpuMesh{};
}

}  // namespace iron
