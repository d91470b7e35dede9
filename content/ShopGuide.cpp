#include "content/ShopGuide.h"

#include <string>

#include "content/PointerMotion.h"
#include "content/SceneParts.h"
#include "content/ShopGrowth.h"
#include "content/ShopLayout.h"
#include "goods/ItemShelves.h"
#include "goods/StockBox.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "presentation/Arrow.h"
#include "presentation/ArrowPresenter.h"
#include "presentation/TutorialHint.h"
#include "stations/MeshButton.h"
#include "stations/Register.h"
#include "stations/RegisterQueue.h"
#include "stations/Unpacking.h"

namespace cs {

namespace {

using P = SceneParts;
using L = ShopLayout;
using T = ArrowPresenter::Tutorial;

constexpr glm::vec4 kArrow{1.0f, 0.80f, 0.12f, 1};
constexpr glm::vec4 kPointer{0.95f, 0.22f, 0.18f, 1};
constexpr glm::vec4 kFrame{1.0f, 0.82f, 0.15f, 1};

Node& Target(World& world, Node& parent, const char* name, glm::vec3 at) {
  Node& n = world.NewNode(name, &parent);
  n.SetPosition(at);
  return n;
}

/// A red arrow pointing down at `at` (its tip), bobbing; `size` scales it.
Node& Pointer3D(World& world, Node& parent, const char* name, glm::vec3 at, float size) {
  Node& n = world.NewNode(name, &parent);
  n.SetPosition(at);
  n.SetLocalScale(glm::vec3(size));
  Node& bob = world.NewNode("Bob", &n);
  auto& motion = bob.AddComponent<PointerMotion>();
  motion.bobHeight = 0.25f;
  Node& head = world.NewNode("Head", &bob);
  head.SetLocalPosition({0, 0.2f, 0});
  head.SetLocalEulerAngles({180, 0, 0});
  P::Mesh(world, head, "Cone", MeshKind::Cone, {0, 0, 0}, {0.42f, 0.4f, 0.42f}, kPointer);
  P::Mesh(world, bob, "Shaft", MeshKind::Box, {0, 0.6f, 0}, {0.16f, 0.45f, 0.16f}, kPointer);
  return n;
}

}  // namespace

ArrowPresenter& ShopGuide::Build(World& world, Node& root, const Refs& refs) {
  Node& guide = world.NewNode("Tutorial", &root);

  // The arrow: a flat arrow on the floor, from 0.6 m to 1.9 m ahead of the player.
  Node& arrowNode = world.NewNode("GuideArrow", &guide);
  if (refs.player != nullptr) arrowNode.SetPosition(refs.player->Position());
  auto& agent = arrowNode.AddComponent<NavMeshAgent>();
  agent.radius = 0.35f;
  agent.stoppingDistance = kStoppingDistance;
  agent.updateRotation = false;
  agent.SetEnabled(false);  // paths only: out of the crowd, it would shove the player
  auto& arrow = arrowNode.AddComponent<Arrow>();
  arrow.parent = refs.player;
  arrow.nav = &agent;
  Node& shape = world.NewNode("ArrowShape", &arrowNode);
  shape.SetLocalPosition({0, 0.05f, 0});
  P::Mesh(world, shape, "Shaft", MeshKind::Box, {0, 0, 1.0f}, {0.34f, 0.05f, 0.8f}, kArrow);
  Node& tip = world.NewNode("Tip", &shape);
  tip.SetLocalPosition({0, 0, 1.65f});
  tip.SetLocalEulerAngles({90, 0, 0});
  P::Mesh(world, tip, "Cone", MeshKind::Cone, {0, 0, 0}, {0.85f, 0.6f, 0.06f}, kArrow);
  arrow.arrowObject = &shape;

  auto& presenter = guide.AddComponent<ArrowPresenter>();
  presenter.arrow = &arrow;
  presenter.unpacking = refs.station;
  presenter.bananaBox = refs.station != nullptr ? refs.station->SelfBox(0) : nullptr;
  presenter.bananaBackYard = refs.stockA;
  presenter.playerBox = refs.playerBox;
  presenter.bananaShelves = refs.shelfA;
  presenter.register_ = refs.register1;
  presenter.registerQueue = refs.queue;
  presenter.targetLevelupButton = refs.firstHire;
  presenter.firstWorker = refs.firstWorker;

  const glm::vec3 station = L::Station::kPosition;
  const glm::vec3 register1 = L::Front::kRegister[0];
  presenter.tutorialTargets = {
      &Target(world, guide, "TargetStation", station),
      &Target(world, guide, "TargetStockBoxA", L::Stock::kStandA),
      &Target(world, guide, "TargetShelfA", L::Shelves::kStandA),
      &Target(world, guide, "TargetRegister1", register1 + L::Front::kStandOffset),
      // Where the job board takes the player in (its trigger lies on the board's south side).
      &Target(world, guide, "TargetJobBoard", ShopGrowth::kJobBoard + glm::vec3(0, 0, -0.9f)),
  };

  // Pointers. The queue's box: over queue A's column, above a box of two layers.
  const glm::vec3 queueA = station + glm::vec3(L::Station::kFirstQueueX, 0, L::Station::kQueueZ);
  Node& overBox = Pointer3D(world, guide, "PointerQueueBox", queueA + glm::vec3(0, 1.3f, 0), 1.1f);
  // The gauge, as the close-up shows it: just above the bar's left end, where the marker starts.
  const glm::vec3 gauge = station + L::Station::kGauge;
  Node& overGauge = Pointer3D(world, guide, "PointerGauge", gauge + glm::vec3(0, 0.16f, 0), 0.35f);
  // Register 1's second button: high above its number label (labels draw over meshes).
  const glm::vec3 button = register1 + glm::vec3(L::Front::kButtonX[1], L::Front::kButtonY + 1.3f, L::Front::kButtonZ);
  Node& overButton = Pointer3D(world, guide, "PointerRightButton", button, 0.8f);
  // The hire face: a pulsing frame behind it on the menu's staff page.
  Node* frame = nullptr;
  if (refs.hireFace != nullptr && refs.hireFace->Parent() != nullptr) {
    const RectTransform* face = refs.hireFace->GetComponent<RectTransform>();
    const glm::vec2 size = face != nullptr ? face->sizeDelta + glm::vec2(26, 22) : glm::vec2(320, 140);
    const glm::vec2 at = face != nullptr ? face->anchoredPosition + glm::vec2(11, 0) : glm::vec2(0, 0);
    Image& ring = P::Panel(world, *refs.hireFace->Parent(), "PointerHire", {1, 0.5f}, {1, 0.5f}, at, size, kFrame,
                           "RoundedRect");
    ring.raycastTarget = false;
    ring.GetNode().SetSiblingIndex(refs.hireFace->SiblingIndex());  // behind the face
    auto& pulse = ring.GetNode().AddComponent<PointerMotion>();
    pulse.bobHeight = 0;
    pulse.pulse = 0.06f;
    frame = &ring.GetNode();
  } else {
    frame = &world.NewNode("PointerHire", &guide);
  }
  presenter.tutorialPointers = {&overBox, &overGauge, &overButton, frame};

  if (refs.hint != nullptr) {
    auto& hint = refs.hint->AddComponent<TutorialHint>();
    hint.presenter = &presenter;
    hint.hintObject = refs.hint;
    hint.hintText = refs.hintText;
    const auto set = [&hint](T step, const char* line) { hint.hints[static_cast<std::size_t>(step)] = line; };
    set(T::OpenWait, "The truck brings bananas");
    set(T::GoToOpenBox, "Tap a box and hold to cut it");
    set(T::GoToBackYard, "Take bananas from the stock box");
    set(T::GoToShelves, "Put the bananas on the shelf");
    set(T::RegisterWait, "Wait for a shopper");
    set(T::GotoRegister, "Serve: press the number shown");
    set(T::WorkerInviteWait, "Collect money to hire help");
    set(T::WorkerInvite, "Hire a worker at the job board");
  }
  return presenter;
}

}  // namespace cs
