/*
 * Tracks the enabled mesh renderers, particle systems and directional lights of a world as three
 * vectors of non-owning pointers. Each component stores its own slot in `_sceneIndex`, so leaving
 * needs no search; the entry at slot i must hold index i. The constructor lists what is already
 * active through the same Add calls that components make later, and the destructor resets the
 * indices.
 */
#include "platform/graphics/GraphicsScene.h"

#include <algorithm>

#include "platform/graphics/DirectionalLight.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/World.h"

namespace cs {

GraphicsScene::GraphicsScene(World& world) {
  std::vector<MeshRenderer*> renderers;
  world.FindComponents<MeshRenderer>(renderers);
  // Room for at least 256 pointers up front, so early additions do not reallocate the vector.
  _renderers.reserve(std::max<std::size_t>(renderers.size(), 256));
  for (MeshRenderer* r : renderers) {
    if (r->IsActiveAndEnabled()) Add(*r);
  }
  std::vector<ParticleSystem*> emitters;
  world.FindComponents<ParticleSystem>(emitters);
  for (ParticleSystem* p : emitters) {
    if (p->IsActiveAndEnabled()) Add(*p);
  }
  std::vector<DirectionalLight*> lights;
  world.FindComponents<DirectionalLight>(lights);
  for (DirectionalLight* l : lights) {
    if (l->IsActiveAndEnabled()) Add(*l);
  }
}

GraphicsScene::~GraphicsScene() {
  // The world keeps its systems past its nodes, but a scene dropped early must not leave
  // components pointing at it.
  for (MeshRenderer* r : _renderers) r->_sceneIndex = MeshRenderer::kUnlisted;
  for (DirectionalLight* l : _lights) l->_sceneIndex = DirectionalLight::kUnlisted;
  for (ParticleSystem* p : _particleSystems) p->_sceneIndex = ParticleSystem::kUnlisted;
}

const DirectionalLight* GraphicsScene::MainLight() const { return _lights.empty() ? nullptr : _lights.back(); }

void GraphicsScene::Add(MeshRenderer& r) {
  // A listed renderer is left alone, so a second Add cannot create a duplicate entry.
  if (r._sceneIndex != MeshRenderer::kUnlisted) return;
  r._sceneIndex = _renderers.size();
  _renderers.push_back(&r);
}

void GraphicsScene::Remove(MeshRenderer& r) {
  const std::size_t i = r._sceneIndex;
  if (i == MeshRenderer::kUnlisted) return;
  // The last entry fills the gap: removing A from [A, B, C] gives [C, B], with C's index now 0.
  // When r is itself last, its own slot is written back, so kUnlisted must be stored after these
  // lines.
  _renderers[i] = _renderers.back();
  _renderers[i]->_sceneIndex = i;
  _renderers.pop_back();
  r._sceneIndex = MeshRenderer::kUnlisted;
}

void GraphicsScene::Add(ParticleSystem& p) {
  if (p._sceneIndex != ParticleSystem::kUnlisted) return;
  p._sceneIndex = _particleSystems.size();
  _particleSystems.push_back(&p);
}

void GraphicsScene::Remove(ParticleSystem& p) {
  const std::size_t i = p._sceneIndex;
  if (i == ParticleSystem::kUnlisted) return;
  _particleSystems[i] = _particleSystems.back();
  _particleSystems[i]->_sceneIndex = i;
  _particleSystems.pop_back();
  p._sceneIndex = ParticleSystem::kUnlisted;
}

void GraphicsScene::Add(DirectionalLight& l) {
  if (l._sceneIndex != DirectionalLight::kUnlisted) return;
  l._sceneIndex = _lights.size();
  _lights.push_back(&l);
}

void GraphicsScene::Remove(DirectionalLight& l) {
  const std::size_t i = l._sceneIndex;
  if (i == DirectionalLight::kUnlisted) return;
  // Keep the enable order: the last one is the main light.
  _lights.erase(_lights.begin() + static_cast<std::ptrdiff_t>(i));
  // Later lights moved down one slot: removing A from [A, B, C] leaves B at 0 and C at 1.
  for (std::size_t k = i; k < _lights.size(); ++k) _lights[k]->_sceneIndex = k;
  l._sceneIndex = DirectionalLight::kUnlisted;
}

}  // namespace cs
