#include "platform/graphics/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/DirectionalLight.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Node.h"

namespace cs {

namespace {
glm::vec3 ToLinear(const glm::vec3& srgb) { return srgb * srgb; }  // the shaders' gamma is 2
}  // namespace

DrawList::DrawList() {
  _meshShapes.reserve(64);
  _entries.reserve(1024);
  _instances.reserve(1024);
  _batches.reserve(128);
  _shadows.reserve(256);
}

std::uint32_t DrawList::MeshIndex(const MeshShape& shape) {
  const MeshKey key = shape.Key();
  auto it = _meshIndex.find(key);
  if (it != _meshIndex.end()) return it->second;
  const auto index = static_cast<std::uint32_t>(_meshShapes.size());
  _meshShapes.push_back(shape.Canonical());
  _meshIndex.emplace(key, index);
  return index;
}

glm::mat4 DrawList::ModelMatrix(const MeshRenderer& r) {
  glm::mat4 m = r.GetNode().LocalToWorld();
  m[3] = m * glm::vec4(r.offset, 1.0f);
  if (MeshShape::Stretches(r.mesh)) {
    m[0] *= r.size.x;
    m[1] *= r.size.y;
    m[2] *= r.size.z;
  }
  return m;
}

void DrawList::AddShadow(const MeshRenderer& r, float groundY, float strength, float fadeHeight) {
  const Node& node = r.GetNode();
  const glm::vec3 scale = glm::abs(node.LossyScale());
  const glm::vec3 centre = node.TransformPoint(r.offset);
  const float bottom = centre.y - 0.5f * r.size.y * scale.y;
  if (centre.y < groundY) return;  // sunk through the ground: nothing to cast on
  const float height = std::max(bottom - groundY, 0.0f);
  const float fade = fadeHeight > 0 ? 1.0f - height / fadeHeight : 0.0f;
  if (fade <= 0) return;
  // A little wider than the footprint so the soft edge shows around the mesh; a long shelf casts
  // a long narrow ellipse, not a disc as wide as it is long.
  const float spread = 1.0f + 0.25f * height;
  glm::vec2 half = r.shadowRadius > 0 ? glm::vec2(r.shadowRadius * std::max(scale.x, scale.z))
                                      : 0.7f * glm::vec2(r.size.x * scale.x, r.size.z * scale.z);
  half *= spread;
  if (half.x <= 0 || half.y <= 0) return;
  glm::vec3 right = node.TransformDirection({1, 0, 0}), forward = node.TransformDirection({0, 0, 1});
  const auto flat = [](glm::vec3 v, glm::vec2 fallback) {
    const glm::vec2 g(v.x, v.z);
    const float length = glm::length(g);
    return length > 1e-4f ? g / length : fallback;
  };
  const glm::vec2 ax = flat(right, {1, 0}) * half.x, az = flat(forward, {0, 1}) * half.y;
  _shadows.push_back(
      {{centre.x, groundY, centre.z}, std::max(half.x, half.y), strength * fade, {ax.x, ax.y, az.x, az.y}});
}

void DrawList::Build(const GraphicsScene& scene, std::uint32_t cullingMask) {
  _entries.clear();
  _batches.clear();
  _instances.clear();
  _shadows.clear();

  _lighting = SceneLighting{};
  float groundY = 0, strength = 0.45f, fadeHeight = 3.0f;
  if (const DirectionalLight* light = scene.MainLight()) {
    _lighting.towardLight = -light->Direction();
    _lighting.lightColor = ToLinear(light->color) * light->intensity;
    _lighting.ambientSky = ToLinear(light->ambientSky);
    _lighting.ambientGround = ToLinear(light->ambientGround);
    groundY = light->shadowGroundHeight;
    strength = std::clamp(light->shadowStrength, 0.0f, 1.0f);
    fadeHeight = light->shadowFadeHeight;
  }

  for (const MeshRenderer* r : scene.Renderers()) {
    const int layer = r->GetNode().Layer();
    if (layer < 0 || layer > 31 || (cullingMask & (1u << layer)) == 0) continue;
    _entries.push_back({r, nullptr, 0, MeshIndex(r->Shape()), r->IsTransparent()});
    if (r->castShadow && strength > 0) AddShadow(*r, groundY, strength, fadeHeight);
  }
  for (const ParticleSystem* p : scene.ParticleSystems()) {
    const int layer = p->GetNode().Layer();
    if (layer < 0 || layer > 31 || (cullingMask & (1u << layer)) == 0 || !p->IsPlaying()) continue;
    const std::uint32_t mesh = MeshIndex(MeshShape{p->mesh, glm::vec3(1.0f), 0.0f});
    const auto particles = p->Particles();
    for (std::size_t i = 0; i < particles.size(); ++i) {
      _entries.push_back({nullptr, p, static_cast<std::uint32_t>(i), mesh, p->ColorOf(particles[i]).a < 0.999f});
    }
  }

  // Counting sort by (blend, mesh): opaque meshes first, each mesh's instances contiguous.
  const std::size_t meshes = _meshShapes.size();
  _slotStart.assign(2 * meshes + 1, 0);
  for (const Entry& e : _entries) ++_slotStart[(e.transparent ? meshes : 0) + e.mesh + 1];
  for (std::size_t s = 0; s < 2 * meshes; ++s) {
    const std::uint32_t count = _slotStart[s + 1];
    _slotStart[s + 1] += _slotStart[s];
    if (count > 0) {
      _batches.push_back({static_cast<std::uint32_t>(s % meshes), _slotStart[s], count, s >= meshes});
    }
  }
  _instances.resize(_entries.size());
  for (const Entry& e : _entries) {
    const ParticleSystem::Particle* particle = e.renderer == nullptr ? &e.emitter->Particles()[e.particle] : nullptr;
    const glm::mat4 m = particle != nullptr ? e.emitter->ModelMatrixOf(*particle) : ModelMatrix(*e.renderer);
    DrawInstance& d = _instances[_slotStart[(e.transparent ? meshes : 0) + e.mesh]++];
    d.row0 = {m[0][0], m[1][0], m[2][0], m[3][0]};
    d.row1 = {m[0][1], m[1][1], m[2][1], m[3][1]};
    d.row2 = {m[0][2], m[1][2], m[2][2], m[3][2]};
    d.color = particle != nullptr ? e.emitter->ColorOf(*particle) : e.renderer->color;
  }
}

}  // namespace cs
