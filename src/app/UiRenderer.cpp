/*
 * Collects interface shapes as plain triangles on the CPU and draws them in one pass. After Init,
 * each frame runs Begin, then any number of shape and text calls, then End. The shape calls pick a
 * texture through Use, which opens or continues a batch, and append to one shared vertex list; End
 * uploads that list and draws batch by batch in the order given. Solid shapes and text both sample
 * the font atlas, so they can share a batch.
 */
#include "app/UiRenderer.h"

#include <epoxy/gl.h>

namespace iron {

namespace {

constexpr int kVertexFloats = 8;  // position, uv, colour

// Positions are pixels from the bottom left, mapped to clip space without a flip: on a 1280 wide
// screen x = 320 becomes 0.25 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aUV;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The atlas has only a red channel, so its value scales the alpha alone; multiplying the whole
// colour by it would lose green and blue.
const char* kFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uCoverage;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUV);
  fragColor = uCoverage > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

}  // namespace

UiRenderer::~UiRenderer() {
  // Init builds the program before anything else, so without one there are no other GL objects to
  // delete. The program itself is freed by its own destructor.
  if (program_.Id() == 0) return;
  glDeleteTextures(1, &atlas_);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &array_);
}

bool UiRenderer::Init(const FontAtlas& font, std::string& error) {
  if (!program_.Build(kVertex, kFragment, error)) return false;
  // Only the address is kept, so the atlas must outlive its use here.
  font_ = &font;
  screenUniform_ = program_.Uniform("uScreen");
  coverageUniform_ = program_.Uniform("uCoverage");
  program_.Use();
  // Uniforms are set on the program in use, hence Use first. Unit 0 is the one End binds textures
  // to.
  glUniform1i(program_.Uniform("uTexture"), 0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Without a loaded font the atlas is a single texel of full coverage. With clamped edges each
  // coordinate reads it, so solid shapes still draw.
  const std::uint8_t blank = 255;
  const bool loaded = font.Loaded();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, loaded ? font.Width() : 1, loaded ? font.Height() : 1, 0,
               GL_RED, GL_UNSIGNED_BYTE, loaded ? font.Pixels().data() : &blank);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // One vertex is 32 bytes: position at byte 0, uv at 8 and colour at 16. Vertex must append its
  // floats in this same order.
  const GLsizei stride = kVertexFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Begin(int width, int height) {
  // At least 1, because the vertex shader divides by the screen size.
  width_ = width > 0 ? width : 1;
  height_ = height > 0 ? height : 1;
  vertices_.clear();
  batches_.clear();
}

// Only the last batch is compared: joining an earlier one with the same texture would break the
// drawing order. The start is counted in vertices, so 96 floats already stored make the new batch
// begin at vertex 12.
void UiRenderer::Use(unsigned texture, bool coverage) {
  const int at = static_cast<int>(vertices_.size() / kVertexFloats);
  if (!batches_.empty() && batches_.back().texture == texture &&
      batches_.back().coverage == coverage) {
    return;
  }
  batches_.push_back({texture, coverage, at, 0});
}

// The vertex is counted in the last batch, so Use must have been called since Begin.
void UiRenderer::Vertex(float x, float y, float u, float v, Color c) {
  vertices_.insert(vertices_.end(), {x, y, u, v, c.r, c.g, c.b, c.a});
  ++batches_.back().count;
}

// Two triangles share the diagonal from (x0, y0) to (x1, y1), six vertices in all as there is no
// index buffer. End turns culling off, so the winding does not matter.
void UiRenderer::Quad(const GlyphQuad& q, Color c) {
  Vertex(q.x0, q.y0, q.u0, q.v0, c);
  Vertex(q.x1, q.y0, q.u1, q.v0, c);
  Vertex(q.x1, q.y1, q.u1, q.v1, c);
  Vertex(q.x0, q.y0, q.u0, q.v0, c);
  Vertex(q.x1, q.y1, q.u1, q.v1, c);
  Vertex(q.x0, q.y1, q.u0, q.v1, c);
}

void UiRenderer::Solid(const PixelRect& r, Color color) {
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  Use(atlas_, true);
  const float u = font_ != nullptr ? font_->SolidU() : 0.5f;
  const float v = font_ != nullptr ? font_->SolidV() : 0.5f;
  // All four corners get the same atlas point, so the coverage is even across the rectangle.
  Quad({r.x, r.y, r.x + r.width, r.y + r.height, u, v, u, v}, color);
}

void UiRenderer::Image(const PixelRect& r, Color color, unsigned texture, const PixelRect& uv) {
  // Texture 0 stands for no image, which is also what SpriteTextures::Get returns for a file it
  // can't read.
  if (texture == 0) return Solid(r, color);
  if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
  Use(texture, false);
  // Image rows run from the top, screen rows from the bottom: the rect's bottom shows uv's
  // bottom edge (the larger v).
  Quad({r.x, r.y, r.x + r.width, r.y + r.height, uv.x, uv.y + uv.height, uv.x + uv.width, uv.y},
       color);
}

// Five points give the triangles 0-1-2, 0-2-3 and 0-3-4. With texture 0 the shape is solid and uvs
// is never read.
void UiRenderer::Fan(const Vector2* points, const Vector2* uvs, int count, Color color,
                     unsigned texture) {
  if (count < 3 || color.a <= 0) return;
  const bool solid = texture == 0;
  Use(solid ? atlas_ : texture, solid);
  const float su = font_ != nullptr ? font_->SolidU() : 0.5f;
  const float sv = font_ != nullptr ? font_->SolidV() : 0.5f;
  auto put = [&](int i) {
    Vertex(points[i].x, points[i].y, solid ? su : uvs[i].x, solid ? sv : uvs[i].y, color);
  };
  for (int i = 1; i + 1 < count; ++i) {
    put(0);
    put(i);
    put(i + 1);
  }
}

void UiRenderer::Band(const Vector2* outer, const Vector2* inner, int count, Color color) {
  if (count < 3 || color.a <= 0) return;
  Use(atlas_, true);
  const float u = font_ != nullptr ? font_->SolidU() : 0.5f;
  const float v = font_ != nullptr ? font_->SolidV() : 0.5f;
  for (int i = 0; i < count; ++i) {
    // The last point joins back to the first, closing the ring. Each edge takes two triangles, so
    // 4 points give 24 vertices.
    const int j = (i + 1) % count;
    Vertex(outer[i].x, outer[i].y, u, v, color);
    Vertex(outer[j].x, outer[j].y, u, v, color);
    Vertex(inner[j].x, inner[j].y, u, v, color);
    Vertex(outer[i].x, outer[i].y, u, v, color);
    Vertex(inner[j].x, inner[j].y, u, v, color);
    Vertex(inner[i].x, inner[i].y, u, v, color);
  }
}

void UiRenderer::Text(std::string_view utf8, float size, const PixelRect& r,
                      TextPlacement placement, Color color) {
  if (font_ == nullptr || utf8.empty() || color.a <= 0) return;
  // A member cleared for each text, so its storage is reused between calls.
  glyphs_.clear();
  font_->Layout(utf8, size, r.x, r.y, r.width, r.height, placement, glyphs_);
  if (glyphs_.empty()) return;
  Use(atlas_, true);
  for (const GlyphQuad& g : glyphs_) Quad(g, color);
}

// Leaves the vertex list as it is, since Begin empties it. Depth test, culling and blending are
// off afterwards, so a later pass must turn on what it needs; with nothing to draw, GL state is
// not touched.
int UiRenderer::End() {
  if (vertices_.empty()) return 0;
  glViewport(0, 0, width_, height_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that it builds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(float));
  // Fresh storage is asked for first, so the driver need not wait for draws still reading the
  // previous contents.
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  glActiveTexture(GL_TEXTURE0);
  int calls = 0;
  for (const Batch& b : batches_) {
    if (b.count == 0) continue;
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glUniform1f(coverageUniform_, b.coverage ? 1.0f : 0.0f);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++calls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return calls;
}

}  // namespace iron
