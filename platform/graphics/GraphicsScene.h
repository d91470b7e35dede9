// GraphicsScene: the world's list of what can be drawn — enabled mesh renderers, particle
// emitters and lights.
//
// A world that is drawn adds one with world.AddSystem<GraphicsScene>(world); on creation it picks
// up the renderers and lights already enabled in the scene, afterwards they list themselves in
// OnEnable and leave in OnDisable. A world without one (the headless game) pays nothing for its
// renderers. Lists are unordered (removal swaps the last entry in); holding them costs no
// per-frame work and no tree walk. Pointers in the lists are valid until the next OnDisable.
#pragma once
#include <span>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace cs {

class MeshRenderer;
class DirectionalLight;
class ParticleSystem;

class GraphicsScene final : public WorldSystem {
 public:
  explicit GraphicsScene(World& world);
  GraphicsScene(const GraphicsScene&) = delete;
  GraphicsScene& operator=(const GraphicsScene&) = delete;
  ~GraphicsScene() override;

  std::span<MeshRenderer* const> Renderers() const { return _renderers; }
  std::span<DirectionalLight* const> Lights() const { return _lights; }
  std::span<ParticleSystem* const> ParticleSystems() const { return _particleSystems; }
  /// The most recently enabled light, or nullptr.
  const DirectionalLight* MainLight() const;

 private:
  friend class MeshRenderer;
  friend class DirectionalLight;
  friend class ParticleSystem;
  void Add(MeshRenderer& r);
  void Remove(MeshRenderer& r);
  void Add(DirectionalLight& l);
  void Remove(DirectionalLight& l);
  void Add(ParticleSystem& p);
  void Remove(ParticleSystem& p);

  std::vector<MeshRenderer*> _renderers;
  std::vector<ParticleSystem*> _particleSystems;
  std::vector<DirectionalLight*> _lights;  // in the order they were enabled
};

}  // namespace cs
