/*
 * Builds a character from primitive meshes under an owner node and animates it with three
 * keyframed clips and one pose step. Build creates the node tree first, then adds the clips, whose
 * key paths name the nodes of that tree, so the two must stay in step. At run time the parameters
 * "Walk", "Mode" and "Carry" carry the state: the properties made by BindProperties are named
 * after them, and the pose step reads them to choose a clip, its pace and the arm pose.
 */
#include "content/CharacterRig.h"

#include <algorithm>
#include <string>

#include "characters/AnimationProperty.h"
#include "characters/Human.h"
#include "characters/Worker.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/World.h"

namespace cs {

namespace {

using Ch = AnimationClip::Channel;

// Hashed at compile time, so the pose step looks parameters up by id. The texts must match the
// names BindProperties gives its properties.
constexpr int kWalkId = Animator::StringToHash("Walk");
constexpr int kCarryId = Animator::StringToHash("Carry");
constexpr int kModeId = Animator::StringToHash("Mode");
// Station modes start here (operating the unpacking station, a register).
constexpr int kFirstStationMode = static_cast<int>(Worker::Mode::PlayUnpacking);
// A front staff member keeps this mode all the while it stands at the register it operates.
constexpr int kCashierMode = static_cast<int>(Worker::Mode::Register);

// True for the register mode and for modes from the first station mode up; a mode between the two
// falls through to the idle pose.
bool AtStation(int mode) { return mode >= kFirstStationMode || mode == kCashierMode; }
// The walk parameter is 1 + 0.2 × speed; at 3 m/s the stride clip plays at its own pace.
constexpr float kWalkFactor = 0.2f;
// Divides the speed recovered from "Walk": a value of 1.6 gives (1.6 - 1) / 0.2 = 3 m/s, and 3 / 3
// plays the clip at pace 1.
constexpr float kStridePace = 3.0f;

constexpr glm::vec4 kEye{0.10f, 0.09f, 0.12f, 1};
constexpr glm::vec4 kMouth{0.62f, 0.24f, 0.24f, 1};
constexpr glm::vec4 kShoe{0.20f, 0.17f, 0.16f, 1};

// Unit figure (height 1): feet at 0, hips at 0.62, shoulders at 1.12, head centre at 1.38.
constexpr float kHipY = 0.62f;
constexpr float kLegLength = 0.58f;
constexpr float kTorsoHeight = 0.56f;
constexpr float kShoulderY = 0.5f;  // above the hips
constexpr float kArmLength = 0.5f;
constexpr float kHeadY = 0.78f;     // above the hips
constexpr float kHeadSize = 0.42f;

// The size goes to the renderer and not to the node's scale, so children of a part are not
// stretched by it. The renderer is returned for further settings.
MeshRenderer& Part(World& world, Node& parent, std::string name, MeshKind kind, glm::vec3 at, glm::vec3 size,
                   glm::vec4 color, glm::vec3 offset = glm::vec3(0.0f)) {
  Node& n = world.NewNode(std::move(name), &parent);
  n.SetLocalPosition(at);
  auto& r = n.AddComponent<MeshRenderer>();
  r.mesh = kind;
  r.size = size;
  r.offset = offset;
  r.color = color;
  return r;
}

// The skull's renderer sits on the Head node itself and the face and hat are its children, so a
// clip that turns "Head" turns them all together.
void BuildHead(World& world, Node& hips, const CharacterRig::Look& look) {
  Node& head = world.NewNode("Head", &hips);
  head.SetLocalPosition({0, kHeadY, 0});
  auto& skull = head.AddComponent<MeshRenderer>();
  skull.mesh = MeshKind::Sphere;
  skull.size = glm::vec3(kHeadSize);
  skull.color = look.skin;
  // Just inside the skull's radius (0.197 against 0.21), so the eyes and mouth are half sunk into
  // the sphere and still show.
  const float front = kHeadSize * 0.47f;
  Part(world, head, "EyeL", MeshKind::Sphere, {-0.08f, 0.03f, front}, {0.06f, 0.08f, 0.04f}, kEye);
  Part(world, head, "EyeR", MeshKind::Sphere, {0.08f, 0.03f, front}, {0.06f, 0.08f, 0.04f}, kEye);
  Part(world, head, "Mouth", MeshKind::Box, {0, -0.08f, front - 0.01f}, {0.09f, 0.025f, 0.03f}, kMouth);
  // Hair and hats are slightly wider than the skull, to cover it, and are shifted up, mostly also
  // back, to leave the face free. The scarf is a disc below the head, worn with hair.
  switch (look.top) {
    case CharacterRig::Top::ShortHair:
      Part(world, head, "Hair", MeshKind::Sphere, {0, 0.06f, -0.03f}, {0.45f, 0.34f, 0.44f}, look.hair);
      break;
    case CharacterRig::Top::Bun:
      Part(world, head, "Hair", MeshKind::Sphere, {0, 0.05f, -0.04f}, {0.45f, 0.36f, 0.44f}, look.hair);
      Part(world, head, "Bun", MeshKind::Sphere, {0, 0.25f, -0.07f}, {0.2f, 0.2f, 0.2f}, look.hair);
      break;
    case CharacterRig::Top::Cap:
      Part(world, head, "Cap", MeshKind::Sphere, {0, 0.11f, 0}, {0.45f, 0.24f, 0.45f}, look.topColor);
      Part(world, head, "Peak", MeshKind::Box, {0, 0.1f, 0.22f}, {0.3f, 0.04f, 0.2f}, look.topColor);
      break;
    case CharacterRig::Top::Beanie:
      Part(world, head, "Beanie", MeshKind::Sphere, {0, 0.1f, -0.01f}, {0.46f, 0.32f, 0.46f}, look.topColor);
      Part(world, head, "Pompom", MeshKind::Sphere, {0, 0.27f, -0.01f}, {0.12f, 0.12f, 0.12f}, glm::vec4(1.0f));
      break;
    case CharacterRig::Top::Scarf:
      Part(world, head, "Hair", MeshKind::Sphere, {0, 0.07f, -0.03f}, {0.44f, 0.3f, 0.44f}, look.hair);
      Part(world, head, "Scarf", MeshKind::Cylinder, {0, -0.22f, 0}, {0.36f, 0.1f, 0.34f}, look.topColor);
      break;
    case CharacterRig::Top::None:
      break;
  }
}

// The node is the joint and the mesh hangs half its length below it, so turning the node swings
// the limb from its top end. The hand or shoe is a child near the tip, moved and stretched towards
// +z so that it points forward. The node is returned because the carry pose needs the arms.
Node& Limb(World& world, Node& hips, const char* name, glm::vec3 pivot, float length, float thickness,
           glm::vec4 color, glm::vec4 end, float endSize) {
  Node& n = world.NewNode(name, &hips);
  n.SetLocalPosition(pivot);
  auto& r = n.AddComponent<MeshRenderer>();
  r.mesh = MeshKind::Capsule;
  r.size = {thickness, length, thickness};
  r.offset = {0, -length * 0.5f, 0};
  r.color = color;
  Part(world, n, "End", MeshKind::Sphere, {0, -length + endSize * 0.3f, endSize * 0.15f},
       {endSize, endSize * 0.8f, endSize * 1.2f}, end);
  return n;
}

// A slow breath: the middle key swells the chest, tips the head and spreads the arms, and the last
// key equals the first so the loop has no jump. All three clips key the same seven channels, even
// those at rest; a channel left out here could keep the pose the walk left in it.
AnimationClip IdleClip() {
  AnimationClip c(CharacterRig::kIdle, 2.4f, true);
  for (float t : {0.0f, 1.2f, 2.4f}) {
    // The exact comparison holds because t is taken from the same literal.
    const bool in = t == 1.2f;
    c.AddKey("Model", Ch::LocalPosition, t, {0, 0, 0});
    c.AddKey("Model/Hips/Torso", Ch::LocalScale, t, {1, in ? 1.035f : 1.0f, in ? 1.03f : 1.0f});
    c.AddKey("Model/Hips/Head", Ch::LocalEuler, t, {in ? 4.0f : -2.0f, 0, 0});
    c.AddKey("Model/Hips/ArmL", Ch::LocalEuler, t, {0, 0, in ? -9.0f : -5.0f});
    c.AddKey("Model/Hips/ArmR", Ch::LocalEuler, t, {0, 0, in ? 9.0f : 5.0f});
    c.AddKey("Model/Hips/LegL", Ch::LocalEuler, t, {0, 0, 0});
    c.AddKey("Model/Hips/LegR", Ch::LocalEuler, t, {0, 0, 0});
  }
  return c;
}

// At time 0 the left leg is at -32 degrees (forward) and the left arm at +28 (back), with the
// right side mirrored; at 0.3 s the signs are swapped. The bounce peaks at 0.15 and 0.45 s, when
// the legs pass each other.
AnimationClip WalkClip() {
  // One stride each way in 0.6 s: legs and the opposite arms swing, the body bounces twice.
  AnimationClip c(CharacterRig::kWalk, 0.6f, true);
  constexpr float kLeg = 32.0f, kArm = 28.0f;
  const float times[] = {0.0f, 0.15f, 0.3f, 0.45f, 0.6f};
  const float swing[] = {1, 0, -1, 0, 1};
  const float bounce[] = {0.0f, 0.07f, 0.0f, 0.07f, 0.0f};
  for (int i = 0; i < 5; ++i) {
    const float t = times[i], s = swing[i];
    c.AddKey("Model", Ch::LocalPosition, t, {0, bounce[i], 0});
    c.AddKey("Model/Hips/Torso", Ch::LocalScale, t, {1, 1, 1});
    c.AddKey("Model/Hips/Head", Ch::LocalEuler, t, {bounce[i] * 30.0f, 0, 0});
    c.AddKey("Model/Hips/LegL", Ch::LocalEuler, t, {-kLeg * s, 0, 0});
    c.AddKey("Model/Hips/LegR", Ch::LocalEuler, t, {kLeg * s, 0, 0});
    c.AddKey("Model/Hips/ArmL", Ch::LocalEuler, t, {kArm * s, 0, -6});
    c.AddKey("Model/Hips/ArmR", Ch::LocalEuler, t, {-kArm * s, 0, 6});
  }
  return c;
}

// The arms work in opposition: the left goes from -45 to -65 degrees while the right goes from -65
// to -45, and both return by 0.8 s.
AnimationClip WorkClip() {
  // Hands busy at the counter or the table: both arms reaching forward and down to the work top
  // (about hip height in front of the figure), pressing in turns; the head looks down at it.
  AnimationClip c(CharacterRig::kWork, 0.8f, true);
  const float times[] = {0.0f, 0.4f, 0.8f};
  const float s[] = {0, 1, 0};
  for (int i = 0; i < 3; ++i) {
    const float t = times[i];
    c.AddKey("Model", Ch::LocalPosition, t, {0, 0.015f * s[i], 0});
    c.AddKey("Model/Hips/Torso", Ch::LocalScale, t, {1, 1, 1});
    c.AddKey("Model/Hips/Head", Ch::LocalEuler, t, {12, 0, 0});
    c.AddKey("Model/Hips/LegL", Ch::LocalEuler, t, {0, 0, 0});
    c.AddKey("Model/Hips/LegR", Ch::LocalEuler, t, {0, 0, 0});
    c.AddKey("Model/Hips/ArmL", Ch::LocalEuler, t, {-45.0f - 20.0f * s[i], 0, 10});
    c.AddKey("Model/Hips/ArmR", Ch::LocalEuler, t, {-65.0f + 20.0f * s[i], 0, -10});
  }
  return c;
}

}  // namespace

// Each property lives on its own child node, "AnimationWalk" for instance. With an animator given,
// it should be the one Build returned, since its pose step reads these names.
void CharacterRig::BindProperties(World& world, Node& owner, Human& human, Animator* animator) {
  auto property = [&](const char* name) {
    auto& p = world.NewNode(std::string("Animation") + name, &owner).AddComponent<AnimationProperty>();
    p.propertyName = name;
    if (animator != nullptr) p.SetAnimator(animator);
    return &p;
  };
  human.walkProperty = property("Walk");
  human.carryProperty = property("Carry");
  human.modeNumber = property("Mode");
}

Animator& CharacterRig::Build(World& world, Node& owner, const Look& look) {
  Node& model = world.NewNode("Model", &owner);
  Node& hips = world.NewNode("Hips", &model);
  // The hip height is scaled along with the figure, so a taller one grows from the ground up: at
  // height 1.2 the hips stand at 0.744. Everything below Hips can then use unit-figure measures.
  hips.SetLocalPosition({0, kHipY * look.height, 0});
  hips.SetLocalScale(glm::vec3(look.height));

  // Girth widens the torso alone; the arms move out with it through shoulderX, while depth and
  // legs stay the same.
  const float w = 0.5f * look.girth;
  Node& torso = world.NewNode("Torso", &hips);
  auto& chest = torso.AddComponent<MeshRenderer>();
  chest.mesh = MeshKind::RoundedBox;
  chest.cornerRadius = 0.12f;
  chest.size = {w, kTorsoHeight, 0.32f};
  // The chest starts 0.04 below the hip pivot, which closes the gap to the legs, and the breathing
  // scale works from that pivot.
  chest.offset = {0, kTorsoHeight * 0.5f - 0.04f, 0};
  chest.color = look.shirt;
  chest.castShadow = true;
  chest.shadowRadius = 0.34f * std::max(1.0f, look.girth);
  if (look.apron.a > 0.0f) {
    Part(world, torso, "Apron", MeshKind::Box, {0, 0.2f, 0.16f}, {w * 0.8f, 0.44f, 0.04f}, look.apron);
  }
  Part(world, torso, "Belt", MeshKind::Box, {0, 0.0f, 0}, {w + 0.02f, 0.1f, 0.34f}, look.trousers);
  BuildHead(world, hips, look);

  const float shoulderX = w * 0.5f + 0.06f;
  Node& armL = Limb(world, hips, "ArmL", {-shoulderX, kShoulderY, 0}, kArmLength, 0.14f, look.shirt, look.skin, 0.13f);
  Node& armR = Limb(world, hips, "ArmR", {shoulderX, kShoulderY, 0}, kArmLength, 0.14f, look.shirt, look.skin, 0.13f);
  Limb(world, hips, "LegL", {-0.12f, 0.02f, 0}, kLegLength, 0.17f, look.trousers, kShoe, 0.17f);
  Limb(world, hips, "LegR", {0.12f, 0.02f, 0}, kLegLength, 0.17f, look.trousers, kShoe, 0.17f);

  // Added to the owner, the parent of Model, which is why the clip paths begin with "Model".
  auto& animator = owner.AddComponent<Animator>();
  animator.AddClip(IdleClip());
  animator.AddClip(WalkClip());
  animator.AddClip(WorkClip());
  animator.defaultClip = kIdle;
  // Captures the addresses of the arm nodes, not the local references, so the step stays valid
  // after Build returns. The nodes must live as long as the animator runs it.
  animator.AddPoseStep([armL = &armL, armR = &armR](Animator& a, float) {
    const float walk = a.GetFloat(kWalkId);
    const bool moving = walk > kStandstillWalk;
    const bool station = AtStation(a.GetInteger(kModeId));
    // Moving wins over the station mode, so a worker walking with a station mode still set strides
    // and does not slide along in the work pose.
    const char* want = moving ? kWalk : station ? kWork : kIdle;
    const AnimationClip* current = a.CurrentClip();
    // Play is called on a change of clip alone, so a running clip keeps its phase from frame to
    // frame.
    if (current == nullptr || current->name != want) a.Play(want);
    const float speed = (walk - 1.0f) / kWalkFactor;
    // The limits keep the stride readable: 1 m/s would give 0.33 and plays at 0.5. Standing clips
    // go back to 1, or they would keep the last walking pace.
    a.speed = moving ? std::clamp(speed / kStridePace, 0.5f, 2.2f) : 1.0f;
    // Must come after the clip has written the arms. Once "Carry" is cleared the arms need no
    // reset, as each clip keys them again.
    if (a.GetBool(kCarryId)) {
      armL->SetLocalEulerAngles({kCarryArmAngle, 0, 10});
      armR->SetLocalEulerAngles({kCarryArmAngle, 0, -10});
    }
  });
  return animator;
}

}  // namespace cs
