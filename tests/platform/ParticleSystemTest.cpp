// ParticleSystem: bursts within the buffer's cap, life, gravity, the tint and size over life, and
// the draw list's instanced batches of live particles.
#include <gtest/gtest.h>

#include "platform/context/ProcessContext.h"
#include "platform/graphics/DrawList.h"
#include "platform/graphics/GraphicsScene.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

// Gives each test a world with one emitter at (1, 2, 3) and a fresh process context.
class ParticleTest : public ::testing::Test {
 protected:
  ParticleTest() {
    ProcessContext::Reset();
    scene = &world.AddSystem<GraphicsScene>(world);
    node = &world.CreateNode("Emitter");
    node->SetPosition({1, 2, 3});
    p = &node->AddComponent<ParticleSystem>();
  }
  ~ParticleTest() override {
    // Done by hand because the world member is destroyed only after this body ends, which would be
    // after the context has been reset.
    world.Clear();
    ProcessContext::Reset();
  }
  World world;
  GraphicsScene* scene = nullptr;
  Node* node = nullptr;
  ParticleSystem* p = nullptr;
};

TEST_F(ParticleTest, ABurstFliesFallsAndDiesWithinItsCap) {
  p->burstCount = 10;
  p->maxParticles = 16;
  p->lifetime = 1.0f;
  // With no jitter and no spread, the particles of a burst share one life and one course, so the
  // values below hold for each of them.
  p->lifetimeJitter = 0.0f;
  p->spreadAngle = 0.0f;
  p->speedJitter = 0.0f;
  p->startSpeed = 5.0f;
  p->gravity = {0, -10, 0};
  p->Play();
  EXPECT_EQ(p->AliveCount(), 10u);
  for (const auto& q : p->Particles()) EXPECT_EQ(q.position, glm::vec3(1, 2, 3));
  p->Play();
  // 10 and 10 would make 20, so only 6 of the second burst find room.
  EXPECT_EQ(p->AliveCount(), 16u) << "a second burst adds up to the cap";

  // 25 steps of 0.02 s make 0.5 s, when 5 - 10 * 0.5 leaves no upward speed: the top of the
  // flight.
  for (int i = 0; i < 25; ++i) p->Simulate(0.02f);
  for (const auto& q : p->Particles()) {
    EXPECT_NEAR(q.velocity.y, 0.0f, 1e-4f) << "straight up at 5 m/s, braked by gravity";
    EXPECT_NEAR(q.position.x, 1.0f, 1e-4f);
    EXPECT_GT(q.position.y, 2.0f);
  }
  // Brings the total to 51 steps or 1.02 s, just past the 1 s life, so the result doesn't hang on
  // rounding at exactly 1 s.
  for (int i = 0; i < 26; ++i) p->Simulate(0.02f);
  EXPECT_FALSE(p->IsPlaying()) << "every particle's life is over";
}

TEST_F(ParticleTest, TintAndSizeRunOverTheParticlesLife) {
  p->burstCount = 1;
  p->lifetimeJitter = 0.0f;
  p->lifetime = 2.0f;
  // A single entry leaves no choice of colour. Half way through life the tint's alpha is 0.5, so
  // the product is (1, 0.5, 0, 0.5).
  p->palette = {{1.0f, 0.5f, 0.0f, 1.0f}};
  p->startTint = {1, 1, 1, 1};
  p->endTint = {1, 1, 1, 0};
  p->startSize = 0.4f;
  p->endSize = 0.0f;
  p->spinSpeed = 0.0f;
  p->Play();
  p->Simulate(1.0f);
  const auto& q = p->Particles()[0];
  EXPECT_NEAR(ParticleSystem::LifeFraction(q), 0.5f, 1e-5f);
  const glm::vec4 c = p->ColorOf(q);
  EXPECT_NEAR(c.r, 1.0f, 1e-5f);
  EXPECT_NEAR(c.g, 0.5f, 1e-5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f);
  const glm::mat4 m = p->ModelMatrixOf(q);
  // The length of the matrix's first column is the scale along x.
  EXPECT_NEAR(glm::length(glm::vec3(m[0])), 0.2f, 1e-4f) << "half way from 0.4 to 0";
}

TEST_F(ParticleTest, TheDrawListBatchesLiveParticlesByMeshAndBlend) {
  p->burstCount = 7;
  p->endTint = {1, 1, 1, 1};  // opaque all life long
  p->mesh = MeshKind::Sphere;
  DrawList list;
  // The mask lets every layer through, so the list is empty only because nothing has been emitted
  // yet.
  list.Build(*scene, ~0u);
  EXPECT_TRUE(list.Instances().empty());
  p->Play();
  list.Build(*scene, ~0u);
  ASSERT_EQ(list.Batches().size(), 1u);
  EXPECT_EQ(list.Batches()[0].count, 7u);
  EXPECT_FALSE(list.Batches()[0].transparent);
  EXPECT_EQ(list.MeshShapeAt(list.Batches()[0].mesh).kind, MeshKind::Sphere);
  // The camera's culling mask hides them by the node's layer; a hidden emitter drops its burst.
  list.Build(*scene, ~0u & ~1u);
  EXPECT_TRUE(list.Instances().empty());
  node->SetActive(false);
  // Switching the node on again doesn't bring the old burst back; it takes another Play().
  node->SetActive(true);
  EXPECT_FALSE(p->IsPlaying());
}

}  // namespace
}  // namespace cs
