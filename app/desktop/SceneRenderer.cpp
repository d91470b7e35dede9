#include "app/desktop/SceneRenderer.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "app/desktop/CameraView.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/Mesh.h"

namespace cs {

namespace {

// Lighting is per vertex: with one directional light and no highlights it matches per-pixel
// lighting on flat faces exactly and on the round meshes to the eye, and it keeps the fragment
// stage to a single colour, which is what a software rasteriser can afford at full HD.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aRow0;
layout(location = 3) in vec4 aRow1;
layout(location = 4) in vec4 aRow2;
layout(location = 5) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uTowardLight;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
out vec4 vColor;
void main() {
  vec4 p = vec4(aPosition, 1.0);
  vec3 world = vec3(dot(aRow0, p), dot(aRow1, p), dot(aRow2, p));
  // Normals go through the cofactor matrix: right under any scale, no inverse needed.
  vec3 c0 = vec3(aRow0.x, aRow1.x, aRow2.x);
  vec3 c1 = vec3(aRow0.y, aRow1.y, aRow2.y);
  vec3 c2 = vec3(aRow0.z, aRow1.z, aRow2.z);
  vec3 n = cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
  n = normalize(dot(c0, cross(c1, c2)) < 0.0 ? -n : n);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 albedo = aColor.rgb * aColor.rgb;  // gamma 2 in, lit in linear light, gamma 2 out
  vec3 lit = albedo * (ambient + uLightColor * max(dot(n, uTowardLight), 0.0));
  vColor = vec4(sqrt(lit), aColor.a);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kLitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterRadius;
layout(location = 2) in float aStrength;
layout(location = 3) in vec4 aAxes;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vStrength;
void main() {
  vLocal = aCorner;
  vStrength = aStrength;
  vec2 ground = aCorner.x * aAxes.xy + aCorner.y * aAxes.zw;
  vec3 world = aCenterRadius.xyz + vec3(ground.x, 0.0, ground.y);
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in float vStrength;
out vec4 fragColor;
void main() {
  float d = length(vLocal);
  float a = vStrength * (1.0 - smoothstep(0.4, 1.0, d));
  fragColor = vec4(vec3(1.0 - a), 1.0);
}
)";

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

constexpr int kShadowCorners = 8;

}  // namespace

std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  if (!r->_lit.Compile("lit", kLitVertex, kLitFragment, error)) return nullptr;
  // Flat faces light the same at every corner: their colour needs no interpolating per pixel.
  std::string flatVertex = kLitVertex, flatFragment = kLitFragment;
  flatVertex.replace(flatVertex.find("out vec4 vColor;"), 0, "flat ");
  flatFragment.replace(flatFragment.find("in vec4 vColor;"), 0, "flat ");
  if (!r->_litFlat.Compile("lit flat faces", flatVertex.c_str(), flatFragment.c_str(), error)) return nullptr;
  r->_shadow = GlProgram::Compile("blob shadow", kShadowVertex, kShadowFragment, error);
  if (!r->_shadow) return nullptr;
  r->_shadowViewProjection = r->_shadow->Uniform("uViewProjection");

  glGenBuffers(1, &r->_instanceBuffer);
  glGenBuffers(1, &r->_shadowBuffer);
  glGenBuffers(1, &r->_discCorners);
  glGenVertexArrays(1, &r->_discVao);
  glBindVertexArray(r->_discVao);
  // An octagon around the unit disc rather than a square: the soft disc is the same, and the
  // corners it never darkens (a sixth of the square) cost no blending.
  float corners[2 * kShadowCorners];
  for (int k = 0; k < kShadowCorners; ++k) {
    const float angle = (static_cast<float>(k) + 0.5f) * glm::two_pi<float>() / kShadowCorners;
    const float reach = 1.0f / std::cos(glm::pi<float>() / kShadowCorners);  // the sides touch the disc
    corners[2 * k] = reach * std::cos(angle);
    corners[2 * k + 1] = reach * std::sin(angle);
  }
  glBindBuffer(GL_ARRAY_BUFFER, r->_discCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, r->_shadowBuffer);
  constexpr auto stride = static_cast<GLsizei>(sizeof(BlobShadow));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(BlobShadow, center)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(BlobShadow, strength)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(BlobShadow, axes)));
  glVertexAttribDivisor(3, 1);
  glBindVertexArray(0);
  return r;
}

SceneRenderer::~SceneRenderer() {
  _meshes.clear();
  glDeleteBuffers(1, &_instanceBuffer);
  glDeleteBuffers(1, &_shadowBuffer);
  glDeleteBuffers(1, &_discCorners);
  glDeleteVertexArrays(1, &_discVao);
}

void SceneRenderer::Upload(GLuint buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void SceneRenderer::Render(const GraphicsScene& scene, const CameraView& camera, glm::ivec2 viewport) {
  Clear(camera, viewport);
  Prepare(scene, camera, viewport);
  DrawOpaque();
  DrawTransparent();
}

void SceneRenderer::Clear(const CameraView& camera, glm::ivec2 viewport) {
  glViewport(0, 0, viewport.x, viewport.y);
  glDepthMask(GL_TRUE);
  glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::Prepare(const GraphicsScene& scene, const CameraView& camera, glm::ivec2 viewport) {
  _triangles = 0;
  DrawCamera seen;
  seen.view = camera.view;
  seen.projection = camera.projection;
  seen.viewportHeight = static_cast<float>(viewport.y);
  _drawList.Build(scene, camera.cullingMask, seen);
  while (_meshes.size() < _drawList.MeshCount()) {
    _meshes.push_back(std::make_unique<GlMesh>(Mesh::Build(_drawList.MeshShapeAt(_meshes.size()))));
  }
  const auto instances = _drawList.Instances();
  Upload(_instanceBuffer, _instanceCapacity, instances.data(), instances.size_bytes());
  const auto shadows = _drawList.Shadows();
  if (!shadows.empty()) Upload(_shadowBuffer, _shadowCapacity, shadows.data(), shadows.size_bytes());
  _viewProjection = camera.ViewProjection();
}

bool SceneRenderer::LitProgram::Compile(const char* name, const char* vertex, const char* fragment,
                                        std::string& error) {
  program = GlProgram::Compile(name, vertex, fragment, error);
  if (!program) return false;
  viewProjection = program->Uniform("uViewProjection");
  towardLight = program->Uniform("uTowardLight");
  lightColor = program->Uniform("uLightColor");
  sky = program->Uniform("uAmbientSky");
  ground = program->Uniform("uAmbientGround");
  return true;
}

void SceneRenderer::LitProgram::Use(const glm::mat4& vp, const SceneLighting& light) const {
  glUseProgram(program->Id());
  glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(towardLight, 1, glm::value_ptr(light.towardLight));
  glUniform3fv(lightColor, 1, glm::value_ptr(light.lightColor));
  glUniform3fv(sky, 1, glm::value_ptr(light.ambientSky));
  glUniform3fv(ground, 1, glm::value_ptr(light.ambientGround));
}

void SceneRenderer::UseLit() {
  const SceneLighting& light = _drawList.Lighting();
  _litFlat.Use(_viewProjection, light);
  _lit.Use(_viewProjection, light);
  _flatInUse = false;
  // The world is left-handed, so outward faces wind clockwise on screen.
  glFrontFace(GL_CW);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
}

void SceneRenderer::DrawRun(const DrawBatch& b, std::pair<std::uint32_t, std::uint32_t> run) {
  const auto [first, count] = run;
  if (count == 0) return;
  const MeshKind kind = _drawList.MeshShapeAt(b.mesh).kind;
  const bool flat = kind == MeshKind::Box || kind == MeshKind::Plane;
  if (flat != _flatInUse) {
    glUseProgram(flat ? _litFlat.program->Id() : _lit.program->Id());
    _flatInUse = flat;
  }
  const GlMesh& mesh = *_meshes[b.mesh];
  mesh.BindInstances(_instanceBuffer, first);
  mesh.Draw(count);
  _triangles += mesh.IndexCount() / 3 * count;
}

void SceneRenderer::DrawOpaque() {
  UseLit();
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // The large surfaces first, then a flush, then the small meshes. The flush returns at once and
  // sets a software rasteriser's drawing threads filling the floor and the walls while this thread
  // still hands over the many small meshes (the driver shades their vertices and sets up their
  // triangles on the calling thread): on llvmpipe with two drawing threads a frame of the full
  // shop takes a fifth to a quarter less. A flush right after the clear, or after every batch,
  // makes frames slower (the submissions queue behind each other); measure with --bench-render
  // before moving it.
  for (const DrawBatch& b : _drawList.Batches()) {
    if (!b.transparent) DrawRun(b, b.Large());
  }
  glFlush();
  for (const DrawBatch& b : _drawList.Batches()) {
    if (!b.transparent) DrawRun(b, b.Small());
  }

  const auto shadows = _drawList.Shadows();
  if (!shadows.empty()) {
    glUseProgram(_shadow->Id());
    glUniformMatrix4fv(_shadowViewProjection, 1, GL_FALSE, glm::value_ptr(_viewProjection));
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // multiply: darkens whatever lies below, never tints
    glBindVertexArray(_discVao);
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, kShadowCorners, static_cast<GLsizei>(shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void SceneRenderer::DrawTransparent() {
  UseLit();
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const DrawBatch& b : _drawList.Batches()) {
    if (b.transparent) DrawRun(b, {b.first, b.count});
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace cs
