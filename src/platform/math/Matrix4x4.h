// Column-major 4x4 matrix for transforms and camera projections.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Matrix4x4 {
  // m[column][row]
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  // Left-handed perspective looking along +Z; depth mapped to [-1, 1] as OpenGL expects.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // World-to-camera matrix of a camera at `position` with rotation `rotation`.
  static Matrix4x4 View(Vector3 position, Quaternion rotation);

  float& operator()(int row, int col) { return m[col][row]; }
  float operator()(int row, int col) const { return m[col][row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  Vector3 MultiplyPoint(Vector3 p) const;  // with the perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
  Matrix4x4 Transpose() const;
  const float* Data() const { return &m[0][0]; }
};

}  // namespace iron
