// CharacterRig: the look of a character, built from the renderer's primitives as a small rig and
// animated by an Animator on the node it is built on.
//
// Nodes (under the rig node): Model (the walk bounce) / Hips / {Torso, Head (face, hair or hat),
// ArmL, ArmR, LegL, LegR}. Limbs are pivots at the shoulder and the hip: their meshes hang below
// them, so a rotation about x swings them forward or back. Forward is +z, as the carried box.
//
// The animator gets the clips "Idle" (breathing, looping), "Walk" (a stride, looping) and "Work"
// (the station pose: both hands busy in front), and one pose step that each frame
//   1. picks the clip: "Walk" while the float parameter "Walk" is above its standstill value
//      (the walk-animation rule writes 1 + factor × speed), else "Work" while the int parameter
//      "Mode" is a station mode (100 and above) or a front staff member's register mode (6, which
//      it keeps while it stands at the register it operates), else "Idle";
//   2. sets the animator's speed from the walking speed (a faster walk strides faster);
//   3. while the bool parameter "Carry" is set, holds both arms forward under the carried stack,
//      over whatever the clip wrote.
// The characters' colliders, agents and carried boxes are the builders' and untouched here; a
// carried box built under the "Model" node bobs with the stride, on the hands.
// Nothing in the frame allocates.
#pragma once
#include <glm/glm.hpp>

namespace cs {

class Animator;
class Human;
class Node;
class World;

class CharacterRig {
 public:
  enum class Top : unsigned char { None, ShortHair, Bun, Cap, Beanie, Scarf };

  struct Look {
    glm::vec4 shirt;
    glm::vec4 trousers;
    glm::vec4 skin;
    glm::vec4 hair;
    Top top = Top::ShortHair;
    glm::vec4 topColor{0.2f, 0.3f, 0.8f, 1};
    /// An apron over the shirt when its alpha is above 0.
    glm::vec4 apron{0, 0, 0, 0};
    /// Scales the whole figure (1: 1.6 m).
    float height = 1.0f;
    /// Scales the torso's width (1: 0.5 m).
    float girth = 1.0f;
  };

  /// Builds the figure under `owner` (its "Model" child) and adds the animator to `owner`.
  static Animator& Build(World& world, Node& owner, const Look& look);
  /// Gives `human` its "Walk", "Carry" and "Mode" animation properties on children of `owner`,
  /// driving `animator` (none: each property finds its animator later, as a shopper's avatar does).
  static void BindProperties(World& world, Node& owner, Human& human, Animator* animator);

  /// The clip names and the standstill value of the "Walk" parameter.
  static constexpr const char* kIdle = "Idle";
  static constexpr const char* kWalk = "Walk";
  static constexpr const char* kWork = "Work";
  static constexpr float kStandstillWalk = 1.05f;
  /// Arm angle (degrees about x, negative: forward) while carrying.
  static constexpr float kCarryArmAngle = -88.0f;
};

}  // namespace cs
