#include "app/ShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace iron {

namespace {

constexpr int kTextureUnit = 1;  // unit 0 belongs to sprites and the font
constexpr float kLightDistance = 300;

// The light's view: from far up its ray, looking along it at the centre.
Matrix4x4 LightView(Vector3 centre, Vector3 direction) {
  const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3::forward() : Vector3::up();
  return Matrix4x4::View(centre - direction * kLightDistance,
                         Quaternion::LookRotation(direction, up));
}

// Moves the projection by less than a texel so the map's texels stay fixed on the ground as
// the camera moves: shadow edges then keep still instead of crawling.
void SnapToTexels(Matrix4x4& viewProj) {
  const Vector4 origin = viewProj * Vector4{0, 0, 0, 1};
  const float half = static_cast<float>(ShadowMap::kSize) / 2;
  const float x = origin.x * half;
  const float y = origin.y * half;
  viewProj(0, 3) += (std::round(x) - x) / half;
  viewProj(1, 3) += (std::round(y) - y) / half;
}

}  // namespace

ShadowMap::~ShadowMap() {
  for (Target* t : {&kept_, &frame_}) {
    if (t->framebuffer != 0) glDeleteFramebuffers(1, &t->framebuffer);
    if (t->texture != 0) glDeleteTextures(1, &t->texture);
  }
}

bool ShadowMap::MakeTarget(Target& target) {
  glGenTextures(1, &target.texture);
  glBindTexture(GL_TEXTURE_2D, target.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a compared depth texture gives four-tap soft edges for one lookup.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);

  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &target.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return complete;
}

bool ShadowMap::Init(std::string& error) {
  if (!MakeTarget(kept_) || !MakeTarget(frame_)) {
    error = "the shadow map's frame buffer is incomplete";
    return false;
  }
  ready_ = true;
  return true;
}

bool ShadowMap::Place(const CameraView& camera, Vector3 lightDirection) {
  placed_ = false;
  if (!ready_) return false;
  const Vector3 light = Vector3::Normalize(lightDirection);
  if (light == Vector3::zero() || light.y > -0.05f) return false;  // no sun above the horizon
  // The square sits ahead of the camera on the ground, where most of the view falls, on a
  // grid of steps so that it stays put while the camera moves within one.
  Vector3 ahead(camera.forward.x, 0, camera.forward.z);
  ahead = Vector3::Normalize(ahead);
  const Vector3 wanted = Vector3(camera.position.x, 0, camera.position.z) + ahead * (kRadius * 0.48f);
  centre_ = Vector3(std::round(wanted.x / kStep) * kStep, 0, std::round(wanted.z / kStep) * kStep);
  light_ = light;
  lightViewProj_ = Matrix4x4::Ortho(-kRadius, kRadius, -kRadius, kRadius, 1, 2 * kLightDistance) *
                   LightView(centre_, light);
  SnapToTexels(lightViewProj_);
  placed_ = true;
  return true;
}

bool ShadowMap::KeptIsStale(std::uint64_t signature) const {
  return !keptValid_ || keptSignature_ != signature || !(keptCentre_ == centre_) ||
         !(keptLight_ == light_);
}

void ShadowMap::BindTarget(const Target& target) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glViewport(0, 0, kSize, kSize);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Back faces into the map, nudged away: lit faces then never shadow themselves.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
}

void ShadowMap::BeginKept(std::uint64_t signature) {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  BindTarget(kept_);
  glClear(GL_DEPTH_BUFFER_BIT);
  keptValid_ = true;
  keptSignature_ = signature;
  keptCentre_ = centre_;
  keptLight_ = light_;
  ++keptRedraws_;
}

void ShadowMap::BeginFrame() {
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer_);
  BindTarget(frame_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, kept_.framebuffer);
  glBlitFramebuffer(0, 0, kSize, kSize, 0, 0, kSize, kSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, frame_.framebuffer);
}

void ShadowMap::End() {
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer_));
}

bool ShadowMap::Covers(const Bounds& box) const {
  const Vector3 lo = box.min(), hi = box.max();
  float minX = 2, minY = 2, maxX = -2, maxY = -2;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector4 p = lightViewProj_ * Vector4{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y,
                                               corner & 4 ? hi.z : lo.z, 1};
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return minX <= 1 && maxX >= -1 && minY <= 1 && maxY >= -1;
}

void ShadowMap::Bind(int samplerUniform, int matrixUniform, int centreUniform) const {
  // The sampler always points at the depth texture, so it never meets a colour texture.
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);
  glBindTexture(GL_TEXTURE_2D, frame_.texture);
  glActiveTexture(GL_TEXTURE0);
  glUniform1i(samplerUniform, kTextureUnit);
  if (!placed_) {
    glUniform3f(centreUniform, 0, 0, 0);
    return;
  }
  const Matrix4x4 toTexture =
      Matrix4x4::TRS({0.5f, 0.5f, 0.5f}, Quaternion::identity(), {0.5f, 0.5f, 0.5f}) *
      lightViewProj_;
  glUniformMatrix4fv(matrixUniform, 1, GL_FALSE, toTexture.Data());
  glUniform3f(centreUniform, centre_.x, centre_.z, kRadius);
}

}  // namespace iron
