/*
 * Draws a WorldDrawList with OpenGL in a fixed order: shadow map, opaque meshes, sky, transparent
 * meshes, ribbons, particles. Init builds the shaders and vertex layouts and must succeed before
 * Draw does any work. Draw sorts the list in place, sets the GL state for each stage and passes
 * the meshes to DrawMeshes, which packs them into one instance buffer and makes an instanced call
 * per run of equal mesh and sub-mesh, so the sort order decides the number of calls. Record sizes,
 * shader locations and buffer offsets must agree between the shader text, Init and the drawing
 * methods.
 */
#include "app/WorldRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/render/Mesh.h"
#include "platform/render/PrimitiveMesh.h"

namespace iron {

namespace {

// 16 + 4 + 4 floats. The surface uses three of its four; DrawMeshes pads the last with 0. A change
// here needs the same change in its offsets 16 and 20.
constexpr int kInstanceFloats = 24;  // model matrix, colour, surface
// 3 + 1 + 4 + 1 floats, in the order DrawParticles writes them and Init lays them out.
constexpr int kParticleFloats = 9;   // position, size, colour, rotation
// 3 + 4 floats for one vertex; DrawRibbons divides by this to get the vertex count.
constexpr int kRibbonFloats = 7;     // position, colour

// The normal correction by example: an axis scaled by 2 has a squared length of 4, so a normal
// along it is first divided by 4 and then doubled by the matrix, ending at 0.5, which is what the
// inverse transpose gives. The 1e-12 floor keeps an axis scaled to nothing from dividing by zero.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aSurface;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;  // world to shadow-map texture space
uniform vec3 uCameraPos;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vSurface;
out vec3 vShadow;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // Normals go through the inverse transpose; for rotation and scale that is the model
  // matrix with each axis divided by its squared scale.
  vec3 invScale2 = vec3(1.0 / max(dot(m[0], m[0]), 1e-12), 1.0 / max(dot(m[1], m[1]), 1e-12),
                        1.0 / max(dot(m[2], m[2]), 1e-12));
  vNormal = m * (aNormal * invScale2);
  vWorld = world.xyz;
  vColor = aColor;
  vSurface = aSurface.xyz;
  // The shadow lookup sits a little off the surface, on the side the camera sees, so faces do
  // not shadow themselves. The map's projection is parallel, so the lookup interpolates
  // exactly from the corners.
  vec3 offset = dot(vNormal, vNormal) > 1e-20 ? normalize(vNormal) * 0.08 : vec3(0.0);
  if (dot(offset, uCameraPos - world.xyz) < 0.0) offset = -offset;
  vShadow = (uShadowMatrix * vec4(world.xyz + offset, 1.0)).xyz;
  gl_Position = uViewProj * world;
}
)";

// Fog goes by distance from the eye, not by depth, so it doesn't shift as the camera turns. The
// curve eases in and out: with a range of 150 to 1000, a point at 362.5 is a quarter of the way in
// and gets about 16% haze, and one at 575 gets half.
const char* kFogFunction = R"(
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFog;  // start, end; end <= start turns fog off
vec3 ApplyFog(vec3 color, vec3 world) {
  if (uFog.y <= uFog.x) return color;
  float d = length(world - uCameraPos);
  float f = clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
  return mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
}
)";

// A mesh without normals takes them from the screen derivatives of the position, which gives flat
// facets. The normal is then turned toward the camera, so the sign of the cross product doesn't
// matter. In full shadow the diffuse sun keeps 0.4 of its strength, while the glint goes out. The
// glint's power runs from 8 at gloss 0 to 1024 at gloss 1, and its strength is scaled by gloss, so
// a matte surface has none.
const char* kMeshFragmentMain = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vSurface;  // metallic, smoothness, emission
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uFaceNormals;
out vec4 fragColor;
void main() {
  vec3 n = vNormal;
  if (uFaceNormals > 0.5 || dot(n, n) < 1e-10) n = cross(dFdx(vWorld), dFdy(vWorld));
  n = normalize(n);
  if (dot(n, uCameraPos - vWorld) < 0.0) n = -n;
  // Wrapped diffuse: the dark side still shows its shape, as under an overcast sky.
  float wrap = clamp(dot(n, -uLightDir) * 0.5 + 0.5, 0.0, 1.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  float sun = Sunlight(vWorld);
  vec3 albedo = vColor.rgb;
  float metallic = vSurface.x;
  float gloss = vSurface.y;
  vec3 lit = albedo * (1.0 - 0.6 * metallic) *
             (ambient * 0.75 + uLightColor * (wrap * wrap) * 0.7 * (0.4 + 0.6 * sun));
  // Glints of the sun, sharper the smoother the surface, and the sky and ground it mirrors;
  // metal tints both with its colour, and grazing views reflect more.
  vec3 v = normalize(uCameraPos - vWorld);
  vec3 h = normalize(v - uLightDir);
  float power = exp2(3.0 + 7.0 * gloss);
  float glint = pow(max(dot(n, h), 0.0), power) * gloss * sun * (power + 8.0) / 64.0;
  vec3 f0 = mix(vec3(0.04), albedo, metallic);
  vec3 reflectance = f0 + (1.0 - f0) * pow(1.0 - max(dot(n, v), 0.0), 5.0);
  vec3 r = reflect(-v, n);
  vec3 mirrored = mix(uGround, uSky, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
  lit += reflectance * (uLightColor * glint + mirrored * gloss * 0.6);
  // What shines by itself shows its own colour in the dark as in the sun.
  lit = mix(lit, albedo * 1.15, vSurface.z);
  // Half a level of noise hides the bands 8-bit colour leaves in slow gradients (fog, ground).
  float dither = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715)))) - 0.5;
  fragColor = vec4(ApplyFog(lit, vWorld) + dither / 255.0, vColor.a);
}
)";

// How much of the sun reaches a point: 1 in the open, toward 0 in a shadow. Shadows fade out
// toward the edge of the shadowed square instead of stopping at a line.
const char* kShadowFunction = R"(
uniform sampler2DShadow uShadowMap;
uniform vec3 uShadowCentre;  // xy: centre of the shadowed square on the ground; z: its radius
in vec3 vShadow;             // where the point falls in the map
float Sunlight(vec3 world) {
  if (uShadowCentre.z <= 0.0) return 1.0;
  vec2 fromCentre = abs(world.xz - uShadowCentre.xy) / uShadowCentre.z;
  float fade = smoothstep(0.8, 1.0, max(fromCentre.x, fromCentre.y));
  if (fade >= 1.0 || vShadow.z >= 1.0) return 1.0;
  return mix(texture(uShadowMap, vShadow), 1.0, fade);
}
)";

// Depth from the sun for the shadow map: positions only.
const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Nothing to shade: the depth is written without the fragment shader's help.
const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky behind everything: the haze colour at the horizon deepening to blue overhead, and
// the haze again below the horizon where the land fades into it.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Takes the pixel back to a world point on the far plane and uses its direction from the camera.
// The power of 0.6 brings the zenith colour in early: at a height of 0.1 it already makes up about
// a quarter of the mix.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCameraPos;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPos);
  float up = clamp(dir.y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, pow(up, 0.6)), 1.0);
}
)";

// The corners lie at plus and minus 0.5, so the size is the full width of the quad. Rotation is
// expected in radians. The local corner is passed on unrotated, which is enough for a round disc.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
out vec3 vWorld;
void main() {
  float c = cos(aRotation), s = sin(aRotation);
  vec2 r = vec2(aCorner.x * c - aCorner.y * s, aCorner.x * s + aCorner.y * c);
  vec3 world = aCenterSize.xyz + (uRight * r.x + uUp * r.y) * aCenterSize.w;
  vLocal = aCorner;
  vColor = aColor;
  vWorld = world;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Opaque out to 0.3 from the centre, half at 0.4 and gone at 0.5, where the disc touches the sides
// of the quad. The corners of the quad, about 0.7 out, are discarded.
const char* kParticleFragmentMain = R"(
in vec2 vLocal;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
  // A soft disc: particles read as puffs and sparks, not as squares.
  float edge = 1.0 - smoothstep(0.3, 0.5, length(vLocal));
  if (edge <= 0.0) discard;
  fragColor = vec4(ApplyFog(vColor.rgb, vWorld), vColor.a * edge);
}
)";

// Positions arrive in world space, since BuildRibbon has already turned the strip toward the
// camera.
const char* kRibbonVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kRibbonFragmentMain = R"(
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() { fragColor = vec4(ApplyFog(vColor.rgb, vWorld), vColor.a); }
)";

// The version line has to come first in a shader, so the shared parts carry none and it is added
// here. The fog function goes before the main part that calls it.
std::string Fragment(const char* main) {
  return std::string("#version 330 core\n") + kFogFunction + main;
}

// Order matters: the main part calls Sunlight and ApplyFog and reads uCameraPos, which the fog
// part declares.
std::string MeshFragment() {
  return std::string("#version 330 core\n") + kFogFunction + kShadowFunction + kMeshFragmentMain;
}

void SetColor3(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
void SetVector3(int location, Vector3 v) { glUniform3f(location, v.x, v.y, v.z); }

void PushColor(std::vector<float>& out, Color c) {
  out.insert(out.end(), {c.r, c.g, c.b, c.a});
}

// Leaves `buffer` bound as the array buffer. Callers return early when they have nothing to draw,
// so the data isn't empty here.
void Upload(unsigned buffer, const std::vector<float>& data) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Orphaning the old store lets the driver keep drawing from it while we fill the new one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(float)),
                  data.data());
}

// GL records the array buffer bound at this moment into the bound vertex array, so both must be
// bound before the call. Stride and offset are counted in floats and turned into bytes here.
void FloatAttribute(unsigned location, int size, int stride, int offsetFloats, bool perInstance) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                        reinterpret_cast<const void*>(offsetFloats * sizeof(float)));
  glVertexAttribDivisor(location, perInstance ? 1 : 0);
}

// The first index of `m.m` is the column, so the translation sits in column 3.
Vector3 Translation(const Matrix4x4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// Signed distance along the view axis, negative behind the camera.
float Depth(const CameraView& cam, Vector3 at) { return Vector3::Dot(at - cam.position, cam.forward); }

// Farthest first, the order in which blended layers must be laid over each other.
template <class T>
void SortByDepth(std::vector<T>& items) {
  std::sort(items.begin(), items.end(),
            [](const T& a, const T& b) { return a.viewDepth > b.viewDepth; });
}

// Below this radius on screen, in pixels, a round shape is drawn in its coarse facets.
constexpr float kCoarseRadiusPixels = 14;
// Half a side, in metres, past which a mesh counts as ground under the whole view.
constexpr float kGroundSpan = 150;

// Each of the first three columns is an axis of the model and its length is the scale there.
// Squares are compared and a single root is taken at the end: scales of 2, 3 and 1 give 3.
float LargestScale(const Matrix4x4& m) {
  float largest = 0;
  for (int c = 0; c < 3; ++c) {
    largest = std::max(largest, m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]);
  }
  return std::sqrt(largest);
}

// Colour, surface and matrix may differ within a group, since they travel with each instance.
bool SameGroup(const MeshDraw& a, const MeshDraw& b) {
  return a.mesh == b.mesh && a.subMesh == b.subMesh;
}

}  // namespace

// The GL context must still be current here. Before a successful Init there is nothing to delete
// by these names.
WorldRenderer::~WorldRenderer() {
  if (!ready_) return;
  const unsigned buffers[] = {instanceBuffer_, quadBuffer_, particleBuffer_, ribbonBuffer_};
  glDeleteBuffers(4, buffers);
  const unsigned arrays[] = {particleArray_, ribbonArray_, skyArray_};
  glDeleteVertexArrays(3, arrays);
}

// Stops at the first program that fails to build and returns false, with `error` passed to that
// build. Draw returns 0 until this has succeeded.
bool WorldRenderer::Init(std::string& error) {
  if (!meshProgram_.Build(kMeshVertex, MeshFragment().c_str(), error) ||
      !shadowProgram_.Build(kShadowVertex, kShadowFragment, error) ||
      !skyProgram_.Build(kSkyVertex, kSkyFragment, error) ||
      !particleProgram_.Build(kParticleVertex, Fragment(kParticleFragmentMain).c_str(), error) ||
      !ribbonProgram_.Build(kRibbonVertex, Fragment(kRibbonFragmentMain).c_str(), error)) {
    return false;
  }
  const ShaderProgram& m = meshProgram_;
  // Filled by position, so the order of the names must match the order of the fields in
  // MeshUniforms.
  meshUniforms_ = {m.Uniform("uViewProj"), m.Uniform("uLightDir"), m.Uniform("uLightColor"),
                   m.Uniform("uSky"),      m.Uniform("uGround"),   m.Uniform("uCameraPos"),
                   m.Uniform("uFogColor"), m.Uniform("uFog"),      m.Uniform("uFaceNormals"),
                   m.Uniform("uShadowMap"), m.Uniform("uShadowMatrix"), m.Uniform("uShadowCentre")};
  shadowViewProj_ = shadowProgram_.Uniform("uViewProj");
  skyUniforms_ = {skyProgram_.Uniform("uInvViewProj"), skyProgram_.Uniform("uCameraPos"),
                  skyProgram_.Uniform("uHorizon"), skyProgram_.Uniform("uZenith")};
  // Both programs share one uniform layout, so SetEffectUniforms can serve either. The ribbon
  // shader itself has no uRight or uUp.
  for (auto [program, uniforms] : {std::pair{&particleProgram_, &particleUniforms_},
                                   std::pair{&ribbonProgram_, &ribbonUniforms_}}) {
    *uniforms = {program->Uniform("uViewProj"), program->Uniform("uRight"),
                 program->Uniform("uUp"),       program->Uniform("uCameraPos"),
                 program->Uniform("uFogColor"), program->Uniform("uFog")};
  }
  glGenBuffers(1, &instanceBuffer_);
  for (std::size_t k = 0; k < coarse_.size(); ++k) {
    const PrimitiveType types[] = {PrimitiveType::Sphere, PrimitiveType::Capsule,
                                   PrimitiveType::Cylinder, PrimitiveType::Cone};
    coarse_[k] = {PrimitiveMesh::Shared(types[k]).get(), PrimitiveMesh::SharedCoarse(types[k])};
  }

  // Two triangles making a unit square around the origin; DrawParticles draws these 6 vertices
  // once per particle.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f,
                           -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenVertexArrays(1, &particleArray_);
  glGenBuffers(1, &quadBuffer_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleArray_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  FloatAttribute(0, 2, 2, 0, false);
  // The corner attribute has already captured the quad buffer, so binding another one now affects
  // just the attributes that follow. Those advance once per particle, the corners once per vertex.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  FloatAttribute(1, 4, kParticleFloats, 0, true);
  FloatAttribute(2, 4, kParticleFloats, 4, true);
  FloatAttribute(3, 1, kParticleFloats, 8, true);

  glGenVertexArrays(1, &ribbonArray_);
  glGenBuffers(1, &ribbonBuffer_);
  glBindVertexArray(ribbonArray_);
  glBindBuffer(GL_ARRAY_BUFFER, ribbonBuffer_);
  FloatAttribute(0, 3, kRibbonFloats, 0, false);
  FloatAttribute(1, 4, kRibbonFloats, 3, false);
  // The sky's vertices come from gl_VertexID, so the array has no attributes, but the core profile
  // still wants one bound for a draw.
  glGenVertexArrays(1, &skyArray_);
  glBindVertexArray(0);
  // Set last, so that Draw and the destructor act only on a full set of resources.
  ready_ = shadows_.Init(error);
  return ready_;
}

// glClear obeys the scissor box and the depth mask, so both are reset first; otherwise part of the
// surface or the old depth could survive.
void WorldRenderer::ClearSurface(int width, int height, Color color) {
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glClearColor(color.r, color.g, color.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Returns the number of draw calls made. It reorders the list and may swap meshes in it for coarse
// ones.
int WorldRenderer::Draw(WorldDrawList& list) {
  if (!ready_ || !list.hasCamera) return 0;
  const CameraView& cam = list.camera;
  // Comes before the shadows, which take their moving casters from the opaque list and profit from
  // its grouping.
  SortNearToFar(list);
  // The mesh shader samples the shadow map, so the map has to be ready before the first mesh is
  // drawn.
  int calls = DrawShadows(list);

  glViewport(cam.x, cam.y, cam.width, cam.height);
  // The viewport doesn't limit glClear, so the scissor does, and a camera with a partial rect
  // leaves the rest of the surface alone.
  glEnable(GL_SCISSOR_TEST);
  glScissor(cam.x, cam.y, cam.width, cam.height);
  glClearColor(cam.background.r, cam.background.g, cam.background.b, 1.0f);
  glDepthMask(GL_TRUE);
  glClear((cam.clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  const Matrix4x4 viewProj = cam.projection * cam.view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces are clockwise on screen in the engine's left-handed world.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);

  // Uniforms go to the program in use, so it has to be selected before they are set.
  meshProgram_.Use();
  SetMeshUniforms(list, viewProj);
  calls += DrawMeshes(list.opaque, meshUniforms_.faceNormals);
  // The sky after what stands in front of it, so only the pixels left open are shaded, and
  // before what it shows through.
  if (cam.sky) {
    calls += DrawSky(list, viewProj);
    // DrawSky leaves its own program in use. The mesh uniforms set above are stored in the mesh
    // program, so they need no second upload.
    meshProgram_.Use();
  }

  glEnable(GL_BLEND);
  // Alpha is blended on its own so that it adds up as coverage: a source of 0.5 over a solid 1
  // stays 1, where the colour's factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Blended surfaces are still hidden by opaque ones but write no depth, so they can't cut away
  // what is blended after them.
  glDepthMask(GL_FALSE);
  SortBackToFront(list);
  calls += DrawMeshes(list.transparent, meshUniforms_.faceNormals);

  // Ribbons and particles have no inside, and a ribbon's winding on screen can go either way.
  glDisable(GL_CULL_FACE);
  calls += DrawRibbons(list, viewProj);
  calls += DrawParticles(list, viewProj);

  // Writing depth is turned back on because a later glClear of the depth would have no effect
  // without it.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  meshes_.EndFrame();
  return calls;
}

// Picks the coarse shapes and orders the opaque draws in two sorts: first into groups, then the
// groups by their nearest member.
void WorldRenderer::SortNearToFar(WorldDrawList& list) const {
  const CameraView& cam = list.camera;
  // Pixels covered by one unit at depth 1. With a projection scale of 1.7 and a height of 1000
  // that is 850, so a unit sphere 50 away has a radius of 8.5 pixels and turns coarse, while at 20
  // it has 21.25 and stays fine.
  const float pixelsPerUnit = cam.projection(1, 1) * static_cast<float>(cam.height) * 0.5f;
  for (MeshDraw& d : list.opaque) {
    d.viewDepth = Depth(cam, d.bounds.center);
    // The kit's shapes are unit sized: half the largest scale is the radius.
    const float depth = Depth(cam, Translation(d.model));
    // The floor of 0.1 keeps the division positive for shapes at or behind the eye; they come out
    // large and keep their fine mesh.
    const float radius = 0.5f * LargestScale(d.model) * pixelsPerUnit / std::max(depth, 0.1f);
    // Done before sorting, because it changes the mesh the draws are grouped by.
    if (radius < kCoarseRadiusPixels) Coarsen(d);
  }
  // Grouped by mesh for instancing, near to far within a group and group by group from its
  // nearest member, so the depth test spares the shading of what is hidden (software renderers
  // feel every covered pixel). Ground that spans the view comes last: what stands on it hides
  // much of it.
  std::sort(list.opaque.begin(), list.opaque.end(), [](const MeshDraw& a, const MeshDraw& b) {
    // The address has no meaning as an order; it just brings equal meshes together.
    if (a.mesh != b.mesh) return a.mesh.get() < b.mesh.get();
    if (a.subMesh != b.subMesh) return a.subMesh < b.subMesh;
    return a.viewDepth < b.viewDepth;
  });
  std::size_t begin = 0;
  while (begin < list.opaque.size()) {
    std::size_t end = begin + 1;
    while (end < list.opaque.size() && SameGroup(list.opaque[begin], list.opaque[end])) ++end;
    // Extents are half sides, so ground is anything more than 300 across in x or z. Height doesn't
    // count.
    const Vector3 span = list.opaque[begin].bounds.extents;
    const bool ground = std::max(span.x, span.z) > kGroundSpan;
    // The group is sorted near to far, so its first member is the nearest. Groups with depths 5,
    // 40 and 2, 90 get the keys 5 and 2, and the second is drawn first as a whole.
    const float key = ground ? std::numeric_limits<float>::max() : list.opaque[begin].viewDepth;
    for (std::size_t k = begin; k < end; ++k) list.opaque[k].groupDepth = key;
    begin = end;
  }
  // Must be stable: it keeps the near to far order within a group, and it keeps groups with equal
  // keys, such as several grounds, from mixing and breaking up their instanced calls.
  std::stable_sort(list.opaque.begin(), list.opaque.end(),
                   [](const MeshDraw& a, const MeshDraw& b) { return a.groupDepth < b.groupDepth; });
}

// Meshes and particles are sorted apart because they are drawn in separate passes; ribbons, drawn
// between them, stay in the order gathered. Meshes go by their origin here, not by the centre of
// their box.
void WorldRenderer::SortBackToFront(WorldDrawList& list) {
  for (MeshDraw& d : list.transparent) {
    d.viewDepth = Depth(list.camera, Translation(d.model));
  }
  for (ParticleDraw& p : list.particles) p.viewDepth = Depth(list.camera, p.position);
  SortByDepth(list.transparent);
  SortByDepth(list.particles);
}

void WorldRenderer::SetMeshUniforms(const WorldDrawList& list, const Matrix4x4& viewProj) {
  const MeshUniforms& u = meshUniforms_;
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.Data());
  // The shader uses this direction as it comes, so it must have unit length.
  SetVector3(u.lightDir, Vector3::Normalize(list.light.direction));
  SetColor3(u.lightColor, list.light.color * list.light.intensity);
  SetColor3(u.sky, list.light.skyAmbient);
  SetColor3(u.ground, list.light.groundAmbient);
  SetVector3(u.cameraPos, list.camera.position);
  SetColor3(u.fogColor, list.fog.color);
  // With fog off the end is set equal to the start, which the shader takes as no fog.
  glUniform2f(u.fog, list.fog.start, list.fog.enabled ? list.fog.end : list.fog.start);
  shadows_.Bind(u.shadowMap, u.shadowMatrix, u.shadowCentre);
}

// Draws the map in two parts: the fixed casters, redrawn only when stale, and the moving ones,
// drawn each time. Returns 0 without drawing if the map can't be placed for this camera and light.
int WorldRenderer::DrawShadows(WorldDrawList& list) {
  if (!shadows_.Place(list.camera, list.light.direction)) return 0;
  shadowProgram_.Use();
  glUniformMatrix4fv(shadowViewProj_, 1, GL_FALSE, shadows_.LightViewProj().Data());
  int calls = 0;
  if (shadows_.KeptIsStale(list.fixedSignature)) {
    SelectCasters(list.fixedCasters, true);
    // Fixed casters arrive in scene order, so they are grouped here for instancing. It follows
    // SelectCasters, which may have swapped their meshes. Depth order is of no use, as nothing is
    // shaded.
    std::sort(casters_.begin(), casters_.end(), [](const MeshDraw& a, const MeshDraw& b) {
      return a.mesh != b.mesh ? a.mesh.get() < b.mesh.get() : a.subMesh < b.subMesh;
    });
    shadows_.BeginKept(list.fixedSignature);
    // The shadow program has no face-normals uniform; a negative location makes DrawMeshes leave
    // it out.
    calls += DrawMeshes(casters_, -1);
    shadows_.End();
  }
  // The opaque list also holds the fixed draws the camera sees; passing false keeps them out of
  // this part.
  SelectCasters(list.opaque, false);
  shadows_.BeginFrame();
  calls += DrawMeshes(casters_, -1);
  shadows_.End();
  casters_.clear();  // holds meshes only for the frame
  return calls;
}

// Works on copies, so the coarse mesh used for the shadow doesn't reach the draws the camera sees.
// Draws whose box the map doesn't cover are left out.
void WorldRenderer::SelectCasters(const std::vector<MeshDraw>& draws, bool fixed) {
  casters_.clear();
  for (const MeshDraw& d : draws) {
    if (d.fixed != fixed || !shadows_.Covers(d.bounds)) continue;
    casters_.push_back(d);
    // A shadow's texels are coarser than any shape's facets.
    Coarsen(casters_.back());
  }
}

// Matches by address, so just the shared round shapes are swapped; any other mesh stays as it is.
void WorldRenderer::Coarsen(MeshDraw& draw) const {
  for (const auto& [fine, coarse] : coarse_) {
    if (draw.mesh.get() != fine) continue;
    draw.mesh = coarse;
    return;
  }
}

// Leaves its own program and vertex array bound, and depth writing on.
int WorldRenderer::DrawSky(const WorldDrawList& list, const Matrix4x4& viewProj) {
  const CameraView& cam = list.camera;
  skyProgram_.Use();
  glUniformMatrix4fv(skyUniforms_.invViewProj, 1, GL_FALSE, viewProj.Inverse().Data());
  SetVector3(skyUniforms_.cameraPos, cam.position);
  // The gatherer gives the fog this same background colour, so haze and horizon match.
  SetColor3(skyUniforms_.horizon, cam.background);
  // Overhead the haze thins to a deeper blue of the same hue family.
  const Color zenith(cam.background.r * 0.45f, cam.background.g * 0.62f, cam.background.b * 0.92f);
  SetColor3(skyUniforms_.zenith, zenith);
  glDepthMask(GL_FALSE);
  glBindVertexArray(skyArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  return 1;
}

// Draws run by run and returns the number of calls. The program must be in use with its other
// uniforms set; `faceNormalsUniform` is its location there, or negative for none.
int WorldRenderer::DrawMeshes(const std::vector<MeshDraw>& draws, int faceNormalsUniform) {
  if (draws.empty()) return 0;
  instances_.clear();
  for (const MeshDraw& d : draws) {
    // Sixteen floats, column after column, as the shader rebuilds the matrix from four column
    // attributes.
    instances_.insert(instances_.end(), d.model.Data(), d.model.Data() + 16);
    PushColor(instances_, d.color);
    instances_.insert(instances_.end(), {d.surface.x, d.surface.y, d.surface.z, 0.0f});
  }
  Upload(instanceBuffer_, instances_);
  int calls = 0;
  std::size_t begin = 0;
  while (begin < draws.size()) {
    std::size_t end = begin + 1;
    // Transparent draws keep their back-to-front order, so only neighbours share a call.
    while (end < draws.size() && SameGroup(draws[begin], draws[end])) ++end;
    const MeshDraw& first = draws[begin];
    const GpuMesh* gpu = meshes_.Acquire(first.mesh);
    // A mesh without a GPU copy, a sub-mesh out of range or an empty one is passed over without a
    // call; `begin` still moves on below.
    if (gpu != nullptr && first.subMesh >= 0 &&
        first.subMesh < static_cast<int>(gpu->subMeshes.size()) &&
        gpu->subMeshes[static_cast<std::size_t>(first.subMesh)].count > 0) {
      const GpuMesh::Range range = gpu->subMeshes[static_cast<std::size_t>(first.subMesh)];
      glBindVertexArray(gpu->vertexArray);
      // The attribute pointers below take the array buffer bound at that moment, so the instance
      // buffer is bound again for each run.
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      // The pointers are moved to the run's first record, as GL 3.3 has no base instance for a
      // draw. A run starting at draw 3 begins at float 72: its second matrix column is at 76, its
      // colour at 88 and its surface at 92.
      const int base = static_cast<int>(begin) * kInstanceFloats;
      for (int c = 0; c < 4; ++c) {
        glVertexAttribPointer(MeshAttribute::kInstanceModel + static_cast<unsigned>(c), 4,
                              GL_FLOAT, GL_FALSE, kInstanceFloats * sizeof(float),
                              reinterpret_cast<const void*>((base + c * 4) * sizeof(float)));
      }
      glVertexAttribPointer(MeshAttribute::kInstanceColor, 4, GL_FLOAT, GL_FALSE,
                            kInstanceFloats * sizeof(float),
                            reinterpret_cast<const void*>((base + 16) * sizeof(float)));
      glVertexAttribPointer(MeshAttribute::kInstanceSurface, 4, GL_FLOAT, GL_FALSE,
                            kInstanceFloats * sizeof(float),
                            reinterpret_cast<const void*>((base + 20) * sizeof(float)));
      if (faceNormalsUniform >= 0) glUniform1f(faceNormalsUniform, gpu->hasNormals ? 0.0f : 1.0f);
      // The index offset is in bytes, hence the size of a 32-bit index. The instance count is the
      // length of the run.
      glDrawElementsInstanced(GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
                              reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(end - begin));
      ++calls;
    }
    begin = end;
  }
  return calls;
}

// The program that `u` was read from must be in use. Fog is switched off the same way as for
// meshes.
void WorldRenderer::SetEffectUniforms(const EffectUniforms& u, const WorldDrawList& list,
                                      const Matrix4x4& viewProj) {
  glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.Data());
  SetVector3(u.right, list.camera.right);
  SetVector3(u.up, list.camera.up);
  SetVector3(u.cameraPos, list.camera.position);
  SetColor3(u.fogColor, list.fog.color);
  glUniform2f(u.fog, list.fog.start, list.fog.enabled ? list.fog.end : list.fog.start);
}

// Appends two triangles per segment to ribbonData_: 5 points give 4 segments, 24 vertices and 168
// floats. The ribbon needs at least two points, which DrawRibbons checks.
void WorldRenderer::BuildRibbon(const WorldDrawList& list, const RibbonDraw& ribbon) {
  const RibbonPoint* p = list.ribbonPoints.data() + ribbon.first;
  const Vector3 eye = list.camera.position;
  auto side = [&](std::size_t i) {
    // An inner point takes its direction from both neighbours, which smooths the bend; the ends
    // use themselves in place of the missing one.
    const std::size_t prev = i > 0 ? i - 1 : i;
    const std::size_t next = i + 1 < ribbon.count ? i + 1 : i;
    const Vector3 along = p[next].position - p[prev].position;
    // At right angles to both the strip and the line to the eye, so the flat side faces the
    // camera.
    Vector3 s = Vector3::Cross(along, eye - p[i].position).Normalized();
    // Points that coincide, or a strip aimed straight at the eye, give no direction; the camera's
    // up stands in so the strip keeps its width.
    if (s == Vector3::zero()) s = list.camera.up;
    return s * (p[i].width * 0.5f);
  };
  auto vertex = [&](Vector3 at, Color c) {
    ribbonData_.insert(ribbonData_.end(), {at.x, at.y, at.z});
    PushColor(ribbonData_, c);
  };
  Vector3 prevSide = side(0);
  for (std::size_t i = 1; i < ribbon.count; ++i) {
    const Vector3 s = side(i);
    const RibbonPoint& a = p[i - 1];
    const RibbonPoint& b = p[i];
    vertex(a.position - prevSide, a.color);
    vertex(a.position + prevSide, a.color);
    vertex(b.position + s, b.color);
    vertex(a.position - prevSide, a.color);
    vertex(b.position + s, b.color);
    vertex(b.position - s, b.color);
    // The next segment starts with the side this one ended with, so the two share an edge and
    // leave no gap.
    prevSide = s;
  }
}

// Separate triangles instead of strips let all ribbons share one buffer and one call.
int WorldRenderer::DrawRibbons(const WorldDrawList& list, const Matrix4x4& viewProj) {
  ribbonData_.clear();
  for (const RibbonDraw& r : list.ribbons) {
    // Skips a range that has no segment or runs past the stored points, which BuildRibbon would
    // read without checking.
    if (r.count >= 2 && r.first + r.count <= list.ribbonPoints.size()) BuildRibbon(list, r);
  }
  if (ribbonData_.empty()) return 0;
  ribbonProgram_.Use();
  SetEffectUniforms(ribbonUniforms_, list, viewProj);
  glBindVertexArray(ribbonArray_);
  Upload(ribbonBuffer_, ribbonData_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ribbonData_.size() / kRibbonFloats));
  return 1;
}

// One instanced call for all particles. Instances are blended in buffer order, so SortBackToFront
// must have run before.
int WorldRenderer::DrawParticles(const WorldDrawList& list, const Matrix4x4& viewProj) {
  if (list.particles.empty()) return 0;
  particleData_.clear();
  for (const ParticleDraw& p : list.particles) {
    particleData_.insert(particleData_.end(), {p.position.x, p.position.y, p.position.z, p.size});
    PushColor(particleData_, p.color);
    // Degrees to radians for the shader's sine and cosine: 90 becomes about 1.571.
    particleData_.push_back(p.rotation * 0.017453292f);
  }
  particleProgram_.Use();
  SetEffectUniforms(particleUniforms_, list, viewProj);
  glBindVertexArray(particleArray_);
  Upload(particleBuffer_, particleData_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list.particles.size()));
  return 1;
}

}  // namespace iron
