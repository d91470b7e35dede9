/*
 * Emits bursts of particles, moves them on the CPU and derives the colour and matrix to draw each
 * one with. Awake seeds the random state that Play draws from; Play appends a burst at the node's
 * position, and Update ages and moves the particles through Simulate. ColorOf and ModelMatrixOf
 * compute the look from a particle's current state and change nothing.
 */
#include "platform/graphics/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/GraphicsScene.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;

/// Two unit vectors perpendicular to `n` (and to each other).
void Basis(const glm::vec3& n, glm::vec3& a, glm::vec3& b) {
  // The helper axis must not be nearly parallel to n, or the cross product would approach zero and
  // could not be normalised.
  const glm::vec3 helper = std::abs(n.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  a = glm::normalize(glm::cross(helper, n));
  b = glm::cross(n, a);
}
}  // namespace

void ParticleSystem::Awake() {
  _particles.reserve(static_cast<std::size_t>(std::max(maxParticles, 0)));
  // Xorshift never leaves a state of 0, so a zero seed is replaced by a fixed nonzero one.
  _state = seed != 0 ? seed : 0x9E3779B9u;
}

void ParticleSystem::OnEnable() {
  if (auto* scene = GetWorld().GetSystem<GraphicsScene>()) scene->Add(*this);
}

void ParticleSystem::OnDisable() {
  if (auto* scene = GetWorld().GetSystem<GraphicsScene>()) scene->Remove(*this);
  // A hidden effect does not resume its old burst when shown again.
  _particles.clear();
}

float ParticleSystem::Random01() {
  // xorshift32: the emitter's own stream, so effects never move the game's saved random state.
  _state ^= _state << 13;
  _state ^= _state >> 17;
  _state ^= _state << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and strictly below 1.
  return static_cast<float>(_state >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
  const Node& node = GetNode();
  const glm::vec3 origin = node.Position();
  glm::vec3 up = node.TransformDirection({0, 1, 0});
  up = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
  glm::vec3 a, b;
  Basis(up, a, b);
  const std::size_t cap = static_cast<std::size_t>(std::max(maxParticles, 0));
  const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad);
  // Particles still alive from earlier bursts count towards the cap, so a burst may be cut short.
  for (int i = 0; i < burstCount && _particles.size() < cap; ++i) {
    Particle p;
    p.position = origin;
    // A direction uniform over the cone's cap.
    const float cosTheta = 1.0f - Random01() * (1.0f - cosSpread);
    // The max guards the square root against a slightly negative value from rounding.
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = Random01() * 6.2831853f;
    const glm::vec3 dir = up * cosTheta + (a * std::cos(phi) + b * std::sin(phi)) * sinTheta;
    p.velocity = dir * (startSpeed * (1.0f + speedJitter * RandomSigned()));
    // The floor keeps the lifetime positive even when the jitter would take it to zero or below.
    p.life = std::max(0.01f, lifetime * (1.0f + lifetimeJitter * RandomSigned()));
    glm::vec3 axis{RandomSigned(), RandomSigned(), RandomSigned()};
    p.spinAxis = glm::length(axis) > 1e-3f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    p.spin = Random01() * 360.0f;
    if (!palette.empty()) {
      // In turn with a random start, so every burst shows each colour about equally.
      if (i == 0) _paletteCursor = static_cast<std::size_t>(Random01() * static_cast<float>(palette.size()));
      p.color = palette[_paletteCursor++ % palette.size()];
    }
    _particles.push_back(p);
  }
}

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Simulate(float dt) {
  if (_particles.empty() || dt <= 0) return;
  // Drag as a linear factor per step: drag 2 with dt 0.1 keeps 0.8 of the velocity. The floor at 0
  // stops a long step from reversing the motion.
  const float keep = std::max(0.0f, 1.0f - drag * dt);
  std::size_t live = 0;
  for (std::size_t i = 0; i < _particles.size(); ++i) {
    Particle p = _particles[i];
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity = (p.velocity + gravity * dt) * keep;
    p.position += p.velocity * dt;
    // Survivors are packed to the front in their order; `live` never passes i, so no unread
    // particle is overwritten.
    _particles[live++] = p;
  }
  _particles.resize(live);
}

void ParticleSystem::Update() { Simulate(DeltaTime()); }

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
  return p.color * glm::mix(startTint, endTint, LifeFraction(p));
}

glm::mat4 ParticleSystem::ModelMatrixOf(const Particle& p) const {
  const float t = LifeFraction(p);
  const float size = std::max(0.0f, startSize + (endSize - startSize) * t);
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
  // Applied to a vertex in reverse order: scale, then spin about the particle's own centre, then
  // move into place.
  m = glm::rotate(m, (p.spin + spinSpeed * p.age) * kDegToRad, p.spinAxis);
  return glm::scale(m, meshScale * size);
}

}  // namespace cs
