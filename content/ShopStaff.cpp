/*
 * Builds the shop's staff as scene nodes and hires them through their work levels. Build walks two
 * constant tables and passes each row to BuildMember, which assembles the node, its navigation
 * agent, collider, figure, carry box and gauge, and links them to the AIWorker. The worker holds
 * pointers to the levels found in LevelValues, and HireAll later raises those same levels through
 * the stored workers.
 */
#include "content/ShopStaff.h"

#include <cmath>
#include <string>

#include "characters/AIWorker.h"
#include "characters/AnimationProperty.h"
#include "content/CharacterRig.h"
#include "content/LevelValues.h"
#include "content/SceneParts.h"
#include "content/ShopHud.h"
#include "goods/ItemBox.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/World.h"
#include "progression/LevelDesigner.h"
#include "progression/LevelValue.h"

namespace cs {

namespace {

using P = SceneParts;
using L = ShopLayout;
using Kind = LevelDesigner::ObjectType;

constexpr glm::vec4 kUniform{0.96f, 0.55f, 0.16f, 1};
constexpr glm::vec4 kUniformApron{0.13f, 0.18f, 0.38f, 1};
constexpr glm::vec4 kSkin{0.93f, 0.74f, 0.58f, 1};

// One table row: what differs between staff members. The work and speed entries are keys, looked
// up in LevelValues when the member is built.
struct Member {
  const char* name;
  Worker::Type type;
  Kind objectType;
  LevelValues::Entry work;
  LevelValues::Entry speed;
  glm::vec3 standby;
};

// Builds one member standing at its standby spot, relative to root. The figure has to be built
// before the carry box, which hangs from the figure's Model node, and before BindProperties, which
// takes its animator.
AIWorker& BuildMember(World& world, Node& root, const Member& m, const LevelValues& values) {
  Node& n = world.NewNode(m.name, &root);
  n.SetLayer(Layers::NameToLayer("Worker"));
  n.SetLocalPosition(m.standby);
  auto& agent = n.AddComponent<NavMeshAgent>();
  agent.radius = 0.35f;
  agent.acceleration = 30.0f;
  auto& body = n.AddComponent<CapsuleCollider>();
  body.radius = 0.3f;
  body.height = 1.7f;
  // Half the height, so the capsule runs from the node's origin at the feet (0) up to 1.7.
  body.center = {0, 0.85f, 0};

  auto& staff = n.AddComponent<AIWorker>();
  staff.myType = m.type;
  staff.myObjectType = m.objectType;
  staff.LevelWork = values.Get(m.work);
  staff.LevelSpeed = values.Get(m.speed);
  staff.col = &body;
  staff.nav = &agent;

  // The staff uniform: orange shirt, navy apron and cap, the same on everyone hired.
  const CharacterRig::Look look{kUniform, kUniformApron, kSkin, kUniformApron, CharacterRig::Top::Cap,
                                kUniformApron, kUniformApron, 1.02f, 1.0f};
  auto& animator = CharacterRig::Build(world, n, look);
  CharacterRig::BindProperties(world, n, staff, &animator);

  // On the figure's Model, so the stack bobs with the stride and stays on the hands.
  Node& carried = world.NewNode("CarryBox", n.Find("Model"));
  carried.SetLocalPosition(L::Staff::kCarryBox);
  auto& box = carried.AddComponent<ItemBox>();
  box.itemHeight = L::Player::kPieceHeight;
  // One limit feeds both the box's capacity and the gauge's placement, so the gauge is positioned
  // for a full stack.
  const int most = LevelDesigner::Instance().maxStackCount;
  box.maxItemCount.SetValue(most);
  box.itemPoints.push_back(&world.NewNode("Hands", &carried));
  staff.myBox = &box;
  staff.gaugeUIManager = &ShopHud::WorkerGauge(world, n, L::Player::GaugeAt(most, false));
  return staff;
}

}  // namespace

ShopStaff ShopStaff::Build(World& world, Node& root, const LevelValues& values) {
  using E = LevelValues;
  // Row order fixes the index in back. The array's size comes from the layout, so raising
  // kBackCount needs a new row here; otherwise the loop below would build a member from a zeroed
  // row with a null name.
  static constexpr Member kBack[L::Staff::kBackCount] = {
      {"BackStaff1", Worker::Type::Back, Kind::BackWork1, E::BackWorker1Work, E::BackWorker1Speed, L::Staff::kBackStandby[0]},
      {"BackStaff2", Worker::Type::Back, Kind::BackWork2, E::BackWorker2Work, E::BackWorker2Speed, L::Staff::kBackStandby[1]},
      {"BackStaff3", Worker::Type::Back, Kind::BackWork3, E::BackWorker3Work, E::BackWorker3Speed, L::Staff::kBackStandby[2]},
  };
  static constexpr Member kFront[L::Staff::kFrontCount] = {
      {"FrontStaff1", Worker::Type::Front, Kind::FrontWork1, E::FrontWorker1Work, E::FrontWorker1Speed,
       L::Staff::kFrontStandby[0]},
      {"FrontStaff2", Worker::Type::Front, Kind::FrontWork2, E::FrontWorker2Work, E::FrontWorker2Speed,
       L::Staff::kFrontStandby[1]},
  };
  ShopStaff out;
  Node& holder = world.NewNode("Staff", &root);
  for (int i = 0; i < L::Staff::kBackCount; ++i) out.back[static_cast<std::size_t>(i)] = &BuildMember(world, holder, kBack[i], values);
  for (int i = 0; i < L::Staff::kFrontCount; ++i) {
    out.front[static_cast<std::size_t>(i)] = &BuildMember(world, holder, kFront[i], values);
  }
  return out;
}

// Const covers the worker pointers, not the levels they lead to, which do change. Speed levels are
// left as they are.
void ShopStaff::HireAll() const {
  auto hire = [](const AIWorker* w) {
    // Only negative levels are touched: -1 becomes 0, while a member already at 2 keeps that
    // level, so repeated calls do no harm.
    if (w != nullptr && w->LevelWork != nullptr && w->LevelWork->Value() < 0) w->LevelWork->SetValue(0);
  };
  for (const AIWorker* w : back) hire(w);
  for (const AIWorker* w : front) hire(w);
}

}  // namespace cs
