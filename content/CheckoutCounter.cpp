/*
 * Assembles a static checkout counter out of boxes and a cylinder under the register's node.
 * Heights are stacked from the floor: plinth, body, worktop, then the belt, scanner and monitor
 * foot resting on kWorktop. The monitor's place comes from the caller, and bezel and foot follow
 * it, while the rest is laid out from the counter's own size.
 */
#include "content/CheckoutCounter.h"

#include "content/SceneParts.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace cs {

namespace {

using P = SceneParts;
using C = CheckoutCounter;

constexpr glm::vec4 kPlinth{0.20f, 0.21f, 0.24f, 1};
constexpr glm::vec4 kBody{0.22f, 0.55f, 0.42f, 1};
constexpr glm::vec4 kBand{0.97f, 0.96f, 0.92f, 1};
constexpr glm::vec4 kWorktopColour{0.86f, 0.87f, 0.89f, 1};
constexpr glm::vec4 kBelt{0.12f, 0.12f, 0.14f, 1};
constexpr glm::vec4 kBeltLine{0.30f, 0.30f, 0.33f, 1};
constexpr glm::vec4 kSteel{0.74f, 0.77f, 0.81f, 1};
constexpr glm::vec4 kScannerGlass{0.16f, 0.22f, 0.28f, 1};
constexpr glm::vec4 kLaser{0.95f, 0.22f, 0.20f, 1};
constexpr glm::vec4 kBezel{0.11f, 0.11f, 0.13f, 1};

/// The belt runs from the shopper's end of the worktop to just short of the scanner, clear of
/// the answer buttons along the south edge.
constexpr float kBeltX0 = -C::kWidth * 0.5f + 0.05f, kBeltX1 = 0.15f;
// The worktop's south half reaches z = -0.8, so a belt edge at -0.29 leaves about half a metre for
// the buttons.
constexpr float kBeltZ0 = -0.29f, kBeltZ1 = 0.49f;

}  // namespace

MeshRenderer& CheckoutCounter::Build(World& world, Node& reg, glm::vec3 monitor) {
  constexpr float kPlinthHeight = 0.1f, kTopThickness = 0.06f;
  // Works out as 0.9 - 0.06 + 0.04 = 0.88, so the body ends exactly where the worktop slab begins;
  // change the thickness and both follow.
  constexpr float bodyTop = kHeight - kTopThickness + 0.04f;  // the worktop's underside
  P::Mesh(world, reg, "Plinth", MeshKind::Box, {0, kPlinthHeight * 0.5f, 0}, {kWidth - 0.12f, kPlinthHeight, kDepth - 0.12f},
          kPlinth);
  MeshRenderer& body = P::Mesh(world, reg, "Counter", MeshKind::Box, {0, (kPlinthHeight + bodyTop) * 0.5f, 0},
                               {kWidth, bodyTop - kPlinthHeight, kDepth}, kBody, true);
  // A hair wider than the body, so that the end faces do not coincide and flicker.
  P::Mesh(world, reg, "Band", MeshKind::Box, {0, bodyTop - 0.2f, -kDepth * 0.5f - 0.01f}, {kWidth + 0.004f, 0.16f, 0.02f},
          kBand);
  P::Mesh(world, reg, "Worktop", MeshKind::Box, {0, kWorktop - kTopThickness * 0.5f, 0},
          {kWidth + 0.06f, kTopThickness, kDepth + 0.06f}, kWorktopColour);

  const float beltLength = kBeltX1 - kBeltX0, beltMidX = (kBeltX0 + kBeltX1) * 0.5f;
  const float beltWidth = kBeltZ1 - kBeltZ0, beltMidZ = (kBeltZ0 + kBeltZ1) * 0.5f;
  P::Mesh(world, reg, "Belt", MeshKind::Box, {beltMidX, kWorktop + 0.006f, beltMidZ}, {beltLength, 0.012f, beltWidth}, kBelt);
  // Three lines at the quarter points: with the belt from -1.15 to 0.15 they fall at x = -0.825,
  // -0.5 and -0.175. Their tops are 4 mm above the belt's, which keeps them visible.
  for (int i = 1; i <= 3; ++i) {
    P::Mesh(world, reg, "BeltLine", MeshKind::Box, {kBeltX0 + beltLength * static_cast<float>(i) * 0.25f, kWorktop + 0.008f, beltMidZ},
            {0.025f, 0.016f, beltWidth - 0.04f}, kBeltLine);
  }
  for (const float z : {kBeltZ0 - 0.02f, kBeltZ1 + 0.02f}) {
    P::Mesh(world, reg, "BeltRail", MeshKind::Box, {beltMidX, kWorktop + 0.015f, z}, {beltLength + 0.04f, 0.03f, 0.03f}, kSteel);
  }
  // The cylinder's length is its y size, here the belt's width; the quarter turn about x lays it
  // across the belt's end.
  MeshRenderer& roller =
      P::Mesh(world, reg, "Roller", MeshKind::Cylinder, {kBeltX0, kWorktop + 0.012f, beltMidZ}, {0.05f, beltWidth, 0.05f}, kSteel);
  roller.segments = 8;
  roller.GetNode().SetLocalEulerAngles({90.0f, 0, 0});

  // The scanner between the belt and the cashier.
  P::Mesh(world, reg, "Scanner", MeshKind::Box, {0.62f, kWorktop + 0.007f, -0.05f}, {0.4f, 0.014f, 0.36f}, kScannerGlass);
  // Stands 2 mm proud of the scanner glass, so the two tops do not share a plane.
  P::Mesh(world, reg, "Laser", MeshKind::Box, {0.62f, kWorktop + 0.008f, -0.05f}, {0.3f, 0.016f, 0.025f}, kLaser);

  // The monitor's bezel (behind its screen, a little larger) and its foot on the worktop.
  P::Mesh(world, reg, "Bezel", MeshKind::Box, monitor + glm::vec3(0, 0, 0.04f), {0.92f, 0.62f, 0.04f}, kBezel);
  P::Mesh(world, reg, "MonitorFoot", MeshKind::Box, {monitor.x, kWorktop + 0.015f, monitor.z + 0.02f}, {0.34f, 0.03f, 0.26f},
          kBezel);
  return body;
}

}  // namespace cs
