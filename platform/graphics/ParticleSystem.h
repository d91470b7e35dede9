// ParticleSystem: a small CPU particle emitter — bursts of short-lived pieces (confetti, sparkles,
// stars) that fly out of the node, fall under gravity and fade and shrink over their life.
//
// Play() emits `burstCount` particles at the node's world position, into a cone of `spreadAngle`
// degrees around the node's up axis, at `startSpeed` (± `speedJitter` as a fraction), each living
// `lifetime` seconds (± `lifetimeJitter`). Each particle takes its colour from `palette` (in turn
// by a small random draw; `palette` empty: white) and multiplies it by the life tint, which runs
// from `startTint` to `endTint` over the particle's life; its size runs from `startSize` to
// `endSize` (metres, times `meshScale` per axis) and it spins about a random axis at `spinSpeed`
// degrees a second. Particles live in world space: moving the node after Play moves only the next
// burst. Play while a burst still flies adds to it; particles beyond `maxParticles` are not emitted.
//
// Time is the world's scaled frame time, stepped in Update. The particles' random draws come from
// the emitter's own generator (seeded by `seed`), never from the game's saved random streams.
// The buffer of `maxParticles` is reserved when the component wakes: playing allocates nothing.
//
// Drawing: the emitter lists itself in the world's GraphicsScene while enabled, and the draw list
// adds its live particles to the instanced batch of `mesh` (blended once the tint's alpha drops
// below 1). The node's layer and the camera's culling mask apply as for mesh renderers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/graphics/MeshShape.h"
#include "platform/scene/Component.h"

namespace cs {

class ParticleSystem final : public Component {
 public:
  struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::vec3 spinAxis{0, 1, 0};
    glm::vec4 color{1.0f};  ///< the palette colour, before the life tint
    float age = 0.0f;
    float life = 1.0f;
    float spin = 0.0f;  ///< degrees at emission
  };

  // ---- editor-set ----
  int burstCount = 24;
  int maxParticles = 64;
  float lifetime = 1.0f;        ///< seconds
  float lifetimeJitter = 0.2f;  ///< ± fraction of lifetime
  float startSpeed = 4.0f;      ///< m/s
  float speedJitter = 0.3f;     ///< ± fraction of startSpeed
  float spreadAngle = 35.0f;    ///< half-angle of the emission cone around the node's up, degrees
  glm::vec3 gravity{0.0f, -9.8f, 0.0f};
  float drag = 0.0f;  ///< fraction of the velocity lost per second
  std::vector<glm::vec4> palette;
  glm::vec4 startTint{1.0f};
  glm::vec4 endTint{1.0f, 1.0f, 1.0f, 0.0f};
  float startSize = 0.15f;
  float endSize = 0.05f;
  MeshKind mesh = MeshKind::Box;
  glm::vec3 meshScale{1.0f};
  float spinSpeed = 360.0f;
  std::uint32_t seed = 1;

  /// Emits one burst at the node's current world position.
  void Play();
  /// Removes every live particle at once.
  void Clear();
  bool IsPlaying() const { return !_particles.empty(); }
  std::size_t AliveCount() const { return _particles.size(); }
  std::span<const Particle> Particles() const { return _particles; }

  /// Where a particle stands in its life, 0 … 1.
  static float LifeFraction(const Particle& p) { return p.life > 0 ? glm::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f; }
  /// The particle's colour now (palette colour times the life tint).
  glm::vec4 ColorOf(const Particle& p) const;
  /// The particle's model matrix now: placed, spun and sized.
  glm::mat4 ModelMatrixOf(const Particle& p) const;

  /// Advances the live particles by `dt` seconds (Update calls it with the frame time).
  void Simulate(float dt);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class GraphicsScene;
  static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
  float Random01();
  float RandomSigned() { return Random01() * 2.0f - 1.0f; }

  std::vector<Particle> _particles;
  std::uint32_t _state = 0;
  std::size_t _paletteCursor = 0;
  std::size_t _sceneIndex = kUnlisted;
};

}  // namespace cs
