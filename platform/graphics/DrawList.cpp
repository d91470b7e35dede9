#include "platform/graphics/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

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
  _order.reserve(1024);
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

int DrawList::SegmentsFor(float radiusPixels, float tolerance) {
  // A chord across an arc of 2π/n on a circle of radius r stands r (1 − cos(π/n)) inside it.
  for (int n : kDetailSteps) {
    if (radiusPixels * (1.0f - std::cos(glm::pi<float>() / static_cast<float>(n))) <= tolerance) return n;
  }
  return MeshShape::kDefaultSegments;
}

float DrawList::BoundingRadius(const MeshShape& shape, const glm::mat4& model) {
  const glm::vec3 extent = MeshShape::Stretches(shape.kind) ? glm::vec3(1.0f) : shape.size;
  const glm::vec3 half(0.5f * extent.x * glm::length(glm::vec3(model[0])), 0.5f * extent.y * glm::length(glm::vec3(model[1])),
                       0.5f * extent.z * glm::length(glm::vec3(model[2])));
  return glm::length(half);
}

bool DrawList::InView(const glm::mat4& model, float radius) const {
  const glm::vec4 centre(glm::vec3(model[3]), 1.0f);
  for (const glm::vec4& plane : _planes) {
    if (glm::dot(plane, centre) < -radius) return false;
  }
  return true;
}

MeshShape DrawList::Detailed(MeshShape shape, const glm::mat4& model) const {
  if (!MeshShape::IsRound(shape.kind) || shape.segments != 0) return shape;
  const float sx = glm::length(glm::vec3(model[0])), sy = glm::length(glm::vec3(model[1])),
              sz = glm::length(glm::vec3(model[2]));
  float radius = 0;  // of the roundest curve, metres
  bool corners = false;
  switch (shape.kind) {
    case MeshKind::Sphere:
      radius = 0.5f * std::max({sx, sy, sz});
      break;
    case MeshKind::Cylinder:
    case MeshKind::Cone:
      radius = 0.5f * std::max(sx, sz);
      break;
    case MeshKind::Capsule:
      radius = 0.5f * std::min(shape.size.x, shape.size.z) * std::max(sx, sz);
      break;
    case MeshKind::RoundedBox:
      radius = std::min({shape.cornerRadius, 0.5f * shape.size.x, 0.5f * shape.size.y, 0.5f * shape.size.z}) *
               std::max({sx, sy, sz});
      corners = true;
      break;
    default:
      return shape;
  }
  float pixels = radius * _pixelsPerMetre;
  if (_perspective) {
    // The nearest point of the mesh sets the size: a long shelf seen end on is big at its near end.
    const float depth = glm::dot(_depthRow, glm::vec4(glm::vec3(model[3]), 1.0f)) - 0.5f * std::max({sx, sy, sz});
    pixels = depth > 0.05f ? pixels / depth : 1e9f;
  }
  // A rounded box turns each corner in a quarter of the steps a circle of as many facets takes.
  const int segments = SegmentsFor(corners ? 2.0f * pixels : pixels, _camera->tolerance);
  shape.segments = segments == MeshShape::kDefaultSegments ? 0 : segments;
  return shape;
}

void DrawList::Build(const GraphicsScene& scene, std::uint32_t cullingMask) { Collect(scene, cullingMask, nullptr); }

void DrawList::Build(const GraphicsScene& scene, std::uint32_t cullingMask, const DrawCamera& camera) {
  // The view volume's planes from the rows of view-projection, each pointing inwards.
  const glm::mat4 m = glm::transpose(camera.projection * camera.view);
  const glm::vec4 rows[4] = {m[0], m[1], m[2], m[3]};
  for (int i = 0; i < 3; ++i) {
    _planes[2 * i] = rows[3] + rows[i];
    _planes[2 * i + 1] = rows[3] - rows[i];
  }
  for (glm::vec4& plane : _planes) {
    const float length = glm::length(glm::vec3(plane));
    if (length > 0) plane /= length;
  }
  // Clip w is the view depth in perspective (the bottom row of the projection times the view);
  // an orthographic projection has a bottom row of (0, 0, 0, 1).
  const glm::mat4 projection = camera.projection;
  _perspective = std::abs(projection[3][3]) < 0.5f;
  _depthRow = glm::transpose(projection * camera.view)[3];
  _pixelsPerMetre = 0.5f * camera.viewportHeight * std::abs(projection[1][1]);
  Collect(scene, cullingMask, camera.viewportHeight > 0 ? &camera : nullptr);
}

void DrawList::Collect(const GraphicsScene& scene, std::uint32_t cullingMask, const DrawCamera* camera) {
  _camera = camera;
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
    if (r->castShadow && strength > 0) AddShadow(*r, groundY, strength, fadeHeight);
    const glm::mat4 model = ModelMatrix(*r);
    const MeshShape shape = r->Shape();
    const float radius = BoundingRadius(shape, model);
    if (_camera != nullptr && !InView(model, radius)) continue;
    const std::uint32_t mesh = MeshIndex(_camera != nullptr ? Detailed(shape, model) : shape);
    _entries.push_back({model, r, nullptr, 0, mesh, radius, r->IsTransparent()});
  }
  for (const ParticleSystem* p : scene.ParticleSystems()) {
    const int layer = p->GetNode().Layer();
    if (layer < 0 || layer > 31 || (cullingMask & (1u << layer)) == 0 || !p->IsPlaying()) continue;
    const MeshShape shape{p->mesh, glm::vec3(1.0f), 0.0f};
    const auto particles = p->Particles();
    for (std::size_t i = 0; i < particles.size(); ++i) {
      const glm::mat4 model = p->ModelMatrixOf(particles[i]);
      const float radius = BoundingRadius(shape, model);
      if (_camera != nullptr && !InView(model, radius)) continue;
      const std::uint32_t mesh = MeshIndex(_camera != nullptr ? Detailed(shape, model) : shape);
      _entries.push_back({model, nullptr, p, static_cast<std::uint32_t>(i), mesh, radius,
                          p->ColorOf(particles[i]).a < 0.999f});
    }
  }

  // Counting sort by (blend, mesh): opaque meshes first, each mesh's entries contiguous.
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
  _order.resize(_entries.size());
  for (std::uint32_t i = 0; i < _entries.size(); ++i) {
    const Entry& e = _entries[i];
    _order[_slotStart[(e.transparent ? meshes : 0) + e.mesh]++] = i;
  }
  // Opaque things small to large: what is small mostly stands in front of what is large (the
  // ground, floors, walls), so the large surfaces, drawn last, lose their hidden pixels to the
  // depth test before any shading. Transparent batches keep the scene's order.
  const auto smaller = [this](std::uint32_t a, std::uint32_t b) {
    return _entries[a].radius != _entries[b].radius ? _entries[a].radius < _entries[b].radius : a < b;
  };
  std::size_t opaque = 0;
  for (DrawBatch& batch : _batches) {
    if (batch.transparent) break;
    std::sort(_order.begin() + batch.first, _order.begin() + batch.first + batch.count, smaller);
    while (batch.large < batch.count && _entries[_order[batch.first + batch.count - batch.large - 1]].radius >= kLargeRadius) {
      ++batch.large;
    }
    ++opaque;
  }
  const auto largest = [this](const DrawBatch& b) { return _entries[_order[b.first + b.count - 1]].radius; };
  std::sort(_batches.begin(), _batches.begin() + static_cast<std::ptrdiff_t>(opaque),
            [&largest](const DrawBatch& a, const DrawBatch& b) {
              return largest(a) != largest(b) ? largest(a) < largest(b) : a.mesh < b.mesh;
            });
  _instances.resize(_entries.size());
  std::uint32_t next = 0;
  for (DrawBatch& batch : _batches) {
    const std::uint32_t from = batch.first;
    batch.first = next;
    for (std::uint32_t k = 0; k < batch.count; ++k) {
      const Entry& e = _entries[_order[from + k]];
      const ParticleSystem::Particle* particle = e.renderer == nullptr ? &e.emitter->Particles()[e.particle] : nullptr;
      const glm::mat4& m = e.model;
      DrawInstance& d = _instances[next++];
      d.row0 = {m[0][0], m[1][0], m[2][0], m[3][0]};
      d.row1 = {m[0][1], m[1][1], m[2][1], m[3][1]};
      d.row2 = {m[0][2], m[1][2], m[2][2], m[3][2]};
      d.color = particle != nullptr ? e.emitter->ColorOf(*particle) : e.renderer->color;
    }
  }
}

}  // namespace cs
