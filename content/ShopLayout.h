// ShopLayout: where things stand in the shop scene, one table of named constants per area.
// Metres; +X east (right on screen), +Z north (away from the camera), Y up. Positions of an
// area's parts are local to the area's node unless they say otherwise. The look of the props
// (mesh sizes and colours) stays with the builders in BackYardScene.cpp; what decides where a
// worker walks, stands, is detected or is handed goods is here.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

#include "goods/GoodsKinds.h"

namespace cs {

struct ShopLayout {
  /// Floors, the navigation floor, the road and the walls.
  struct Ground {
    static constexpr glm::vec3 kYardFloorCentre{0.0f, -0.05f, 4.9f};
    static constexpr glm::vec3 kYardFloorSize{20.0f, 0.1f, 13.8f};
    /// From inside the back-yard fence (z 11.5) to inside the shop's front wall (z -21.85).
    static constexpr glm::vec3 kNavFloorCentre{0.0f, -0.05f, -5.175f};
    static constexpr glm::vec3 kNavFloorSize{19.4f, 0.1f, 33.35f};
    /// The shop's front wall (built with the entrance by the shop front).
    static constexpr float kFrontWallZ = -22.0f;
    static constexpr float kRoadZ = 14.0f;
    static constexpr float kRoadWidth = 3.2f;
    /// An axis-aligned wall from (x0, z0) to (x1, z1); walls are carved from the navigation mesh.
    struct Wall {
      const char* name;
      float x0, z0, x1, z1, height;
    };
    static constexpr float kWallThickness = 0.3f;
    static constexpr Wall kWalls[] = {
        {"WallWest", -10.0f, kFrontWallZ, -10.0f, 11.8f, 1.2f},
        {"WallEast", 10.0f, kFrontWallZ, 10.0f, 11.8f, 1.2f},
        {"FenceNorthWest", -10.0f, 11.8f, -3.0f, 11.8f, 0.6f},
        {"FenceNorthEast", 3.0f, 11.8f, 10.0f, 11.8f, 0.6f},
        // The low wall between back yard and shop, with a doorway in the middle.
        {"ShopWallWest", -10.0f, -2.0f, -1.6f, -2.0f, 0.9f},
        {"ShopWallEast", 1.6f, -2.0f, 10.0f, -2.0f, 0.9f},
    };
  };

  /// What only dresses the place: floor tiles, yard joints, the walls' dressing (ShopWalls),
  /// plants, posters, baskets and the goods signs.
  /// Nothing here collides or carves the navigation mesh, so it stands on walls and corners
  /// where nobody walks through it.
  struct Decor {
    /// The shop's floor (z from the front wall to the wall to the back yard) in square tiles.
    static constexpr float kShopFloorZ0 = -22.0f;
    static constexpr float kShopFloorZ1 = -2.0f;
    static constexpr float kTile = 2.0f;
    /// Joints in the yard's concrete slab, every so many metres.
    static constexpr float kYardJoint = 3.4f;
    static constexpr float kYardZ0 = -2.0f;
    static constexpr float kYardZ1 = 11.8f;
    /// The shop's side walls (x = ±10, from the front wall to the wall to the back yard) rise
    /// to kShopWallHeight above the yard's low walls; the front wall and the wall to the yard
    /// stay low, on the camera's side. Inside, a panelled band up to kRailHeight under a rail.
    static constexpr float kShopWallHeight = 2.5f;
    /// The raised wall is a little thicker than the low wall it encloses (none of that shows);
    /// its inner face is half of this from the wall's line.
    static constexpr float kShopWallThickness = 0.34f;
    static constexpr float kRailHeight = 1.0f;
    /// Windows set into the shop's side walls, by their centre z, above the rail.
    static constexpr float kWindowZ[] = {-19.0f, -14.5f, -10.0f, -5.5f};
    static constexpr float kWindowWidth = 2.6f;
    static constexpr float kWindowBottom = 1.12f;
    static constexpr float kWindowTop = 2.2f;
    /// Posters on the side walls between windows: (x of the wall, z of the poster's centre).
    static constexpr glm::vec2 kPosters[] = {{-10.0f, -12.25f}, {-10.0f, -7.75f}, {10.0f, -16.75f}, {10.0f, -3.3f}};
    static constexpr float kPosterHeight = 1.68f;
    /// The entrance's portal: how far it reaches east of the door, its top and the sign on it.
    static constexpr float kPortalSide = 1.2f;
    static constexpr float kPortalTop = 3.0f;
    /// A stack of shopping baskets inside the entrance, east of the door.
    static constexpr glm::vec3 kBaskets{-5.9f, 0.0f, -21.3f};
    /// Potted plants against the walls, in corners no walkway passes and under a window (the
    /// plants bought by the doorway to the back yard have that corner).
    static constexpr glm::vec3 kPlants[] = {{9.3f, 0.0f, -21.3f}, {-9.35f, 0.0f, -10.6f}, {-9.4f, 0.0f, -16.5f}};
    /// The goods sign hung at each shelf's west end (from the shelf's node), clear of its count
    /// label above the middle, and its size as a share of the full board.
    static constexpr glm::vec3 kSignAt{-1.15f, 2.1f, 0.35f};
    static constexpr float kSignScale = 0.75f;
  };

  /// The back-yard stock boxes, one per goods kind.
  struct Stock {
    static constexpr glm::vec3 kPositions[kGoodsKinds] = {
        {-5.5f, 0.0f, 7.5f}, {-5.5f, 0.0f, 4.5f}, {-5.5f, 0.0f, 1.5f}};
    /// Kinds whose stock box is active from the start (the others wait for their purchase).
    static constexpr int kKindsOpenAtStart = 1;
    /// Where the player stands to take goods from stock box A (inside its area, off its body).
    static constexpr glm::vec3 kStandA{-3.95f, 0.0f, 7.5f};
    static constexpr glm::vec3 kTriggerCentre{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 kTriggerSize{3.2f, 2.0f, 3.2f};
    static constexpr glm::vec3 kObstacleSize{1.4f, 0.6f, 1.4f};
    /// Item points in a kPointGrid × kPointGrid square, kPointSpacing apart, centred on the crate at
    /// height kPointHeight: the goods fill it in neat layers (a layer is every point once).
    static constexpr int kPointGrid = 3;
    static constexpr float kPointSpacing = 0.4f;
    static constexpr float kPointHeight = 0.12f;
    static constexpr float kItemHeight = 0.3f;
    static constexpr glm::vec3 kEventArea{1.05f, 0.0f, 0.0f};
    static constexpr glm::vec3 kCountLabel{0.0f, 1.9f, 0.0f};
  };

  /// The hired staff: where each stands by (its spot, out of the walkways) and its gear.
  struct Staff {
    /// Back staff wait in a column along the back yard's east wall, away from the station, the
    /// stock and the way to the shop. South of the station's table: a way from the station to a
    /// spot north of it would squeeze between the table and whoever works at the station.
    static constexpr int kBackCount = 3;
    static constexpr glm::vec3 kBackStandby[kBackCount] = {
        {8.7f, 0.0f, 6.4f}, {8.7f, 0.0f, 5.0f}, {8.7f, 0.0f, 3.6f}};
    /// Front staff wait in the shop's north-east corner, behind the registers' stand points.
    static constexpr int kFrontCount = 2;
    static constexpr glm::vec3 kFrontStandby[kFrontCount] = {{7.6f, 0.0f, -3.1f}, {9.0f, 0.0f, -3.1f}};
    /// The carried stack, as the player's (see Player::kCarryBox).
    static constexpr glm::vec3 kCarryBox{0.0f, 1.2f, 0.7f};
  };

  /// The shop-front shelves.
  struct Shelves {
    static constexpr glm::vec3 kShelfA{-4.0f, 0.0f, -7.0f};
    /// B and C south of A, 3 m of walkway between them; placed for later purchase.
    static constexpr glm::vec3 kShelfB{-4.0f, 0.0f, -10.5f};
    static constexpr glm::vec3 kShelfC{-4.0f, 0.0f, -14.0f};
    /// Where the player stands to fill shelf A.
    static constexpr glm::vec3 kStandA{-4.0f, 0.0f, -8.2f};
    static constexpr int kCapacity = 16;
    /// kPointCount item points from x = kFirstPointX, kPointSpacing apart, at height kPointHeight.
    static constexpr int kPointCount = 8;
    static constexpr float kFirstPointX = -1.23f;
    static constexpr float kPointSpacing = 0.35f;
    static constexpr float kPointHeight = 0.95f;
    static constexpr float kPointZ = -0.05f;
    static constexpr float kItemHeight = 0.3f;
    static constexpr glm::vec3 kTriggerCentre{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 kTriggerSize{3.8f, 2.0f, 3.2f};
    static constexpr glm::vec3 kObstacleSize{3.0f, 1.8f, 0.7f};
    static constexpr glm::vec3 kCountLabel{0.0f, 3.0f, 0.3f};
  };

  /// The unpacking station: its table and tray to the north, the queues behind them.
  struct Station {
    static constexpr glm::vec3 kPosition{0.0f, 0.0f, 7.5f};
    static constexpr glm::vec3 kTriggerCentre{0.0f, 1.0f, 0.0f};
    static constexpr glm::vec3 kTriggerSize{2.2f, 2.0f, 2.2f};
    static constexpr glm::vec3 kEntryPoint{0.0f, 0.0f, -0.6f};
    static constexpr glm::vec3 kTableCentre{0.0f, 0.45f, 1.35f};
    static constexpr glm::vec3 kTableSize{2.0f, 0.9f, 0.9f};
    static constexpr glm::vec3 kTray{0.0f, 0.9f, 1.35f};
    /// Queue k stands at x = kFirstQueueX + k × kQueueSpacing, z = kQueueZ.
    static constexpr float kFirstQueueX = -1.6f;
    static constexpr float kQueueSpacing = 1.6f;
    static constexpr float kQueueZ = 2.9f;
    static constexpr int kQueueCapacity = 3;
    static constexpr float kQueueColumnHeight = 0.14f;
    static constexpr glm::vec3 kQueueYardSize{5.2f, 1.0f, 1.2f};
    /// A queue's "held / capacity" tag, low in front of its pallet.
    static constexpr glm::vec3 kQueueCountLabel{0.0f, 0.35f, -0.8f};
    /// The tape gauge: low in the close-up, between the camera and the player's head, so it
    /// hides neither the tray nor the waiting boxes; tilted to face the close-up camera. Its
    /// marker runs between ±kGaugeHalfWidth.
    static constexpr glm::vec3 kGauge{0.0f, 1.95f, -0.45f};
    static constexpr float kGaugeTilt = 33.0f;
    static constexpr float kGaugeHalfWidth = 0.6f;
    /// The station's cameras, as offsets from kPosition (eye and the point looked at).
    static constexpr glm::vec3 kStandCameraEye{0.0f, 6.2f, -3.6f};
    static constexpr glm::vec3 kStandCameraLook{0.0f, 0.6f, 2.2f};
    static constexpr glm::vec3 kCloseUpCameraEye{0.0f, 3.6f, -2.2f};
    static constexpr glm::vec3 kCloseUpCameraLook{0.0f, 0.9f, 1.9f};
    static constexpr float kCameraFieldOfView = 50.0f;
    /// How much of the extra height an upright phone's picture gains goes below the station views'
    /// middle (0.5: as much above as below): the station and its boxes, not the sky.
    static constexpr float kCameraOpenDownwards = 0.75f;
    /// On an upright phone the station views crop their sides down to this share of the width
    /// before they open up: the station and the worker fill the picture, the queue's boxes stay in.
    static constexpr float kCameraTallWidthShare = 0.6f;
  };

  /// The truck's round on the road: in from the east, a stop in front of the station, out west.
  struct TruckRoute {
    /// Clip length at speed 1 and the keys of the truck's local x along the road.
    static constexpr float kClipLength = 8.0f;
    struct Key {
      float time, x;
    };
    static constexpr Key kKeys[] = {{0.0f, 24.0f}, {2.5f, 0.0f}, {4.0f, 0.0f}, {6.5f, -24.0f}, {6.51f, 24.0f}};
    /// When the cargo is loaded (on the way in) and when the truck stands at the station.
    static constexpr float kItemInitTime = 0.5f;
    static constexpr float kItemAddStartTime = 2.5f;
    static constexpr float kStartX = 24.0f;
    /// kGoodsKinds bed points from x = kFirstBedPointX, kBedPointSpacing apart.
    static constexpr float kFirstBedPointX = 0.2f;
    static constexpr float kBedPointSpacing = 0.7f;
    static constexpr float kBedPointHeight = 1.05f;
    static constexpr float kItemHeight = 0.2f;
    static constexpr int kPoolCopies = 6;
  };

  /// The player and the camera that follows it.
  struct Player {
    static constexpr glm::vec3 kStart{2.5f, 0.0f, 3.5f};
    /// The foot of the carried stack: on the forearms, far enough ahead and high enough that the
    /// follow camera (about 56 degrees down from behind) sees over the head to its lowest piece
    /// when the player walks away from it.
    static constexpr glm::vec3 kCarryBox{0.0f, 1.2f, 0.7f};
    /// A carried piece's height (the stack's step) and half its depth, with what the stack may
    /// rise and lean as it bobs with the stride.
    static constexpr float kPieceHeight = 0.3f;
    static constexpr float kPieceHalfDepth = 0.25f;
    static constexpr float kStackSway = 0.1f;
    static constexpr glm::vec3 kHomingTarget{0.0f, 1.2f, 0.0f};
    /// The carried stack's "n/max" tag (250 x 64 canvas units, a centimetre each) and the worker
    /// gauge (170 x 44) float over the character: half their heights, and the gap between them
    /// on the screen. The tag, shown whenever the hands hold goods, sits nearer; the gauge, shown
    /// at work, above it (a character without a tag has its gauge in the tag's place).
    static constexpr float kGaugeHalfHeight = 0.22f;
    static constexpr float kCarryLabelHalfHeight = 0.32f;
    static constexpr float kLabelGap = 0.08f;
    /// Where a screen-facing label of `halfHeight` sits over the character so that from either
    /// follow eye (standing still, so no look-ahead) its lower edge shows above the far top edge
    /// of a full stack of `pieces`, whichever way the character faces. The lower edge lies along
    /// the camera's up, which shows a length in full where an upright one shows foreshortened by
    /// the cosine of the angle the eye looks down at it.
    static float OverCarriedStack(int pieces, float halfHeight) {
      const float top = kCarryBox.y + static_cast<float>(pieces) * kPieceHeight + kStackSway;
      const float far = kCarryBox.z + kPieceHalfDepth + kStackSway;
      float height = 0.0f;
      for (const glm::vec3 eye : {kFollowOffset, kPortraitFollowOffset}) {
        // The sight line over the far top edge, where it crosses the character's axis.
        const float onAxis = eye.y + (top - eye.y) * (-eye.z) / (far - eye.z);
        const float cosDown = -eye.z / std::sqrt(eye.z * eye.z + (eye.y - onAxis) * (eye.y - onAxis));
        height = std::max(height, onAxis + halfHeight / cosDown);
      }
      return height;
    }
    static glm::vec3 CarryLabelAt(int pieces) { return {0.0f, OverCarriedStack(pieces, kCarryLabelHalfHeight), 0.0f}; }
    /// Over the tag, its lower edge clear of the tag's upper one by kLabelGap on the screen.
    static glm::vec3 GaugeAt(int pieces, bool overTag) {
      const float half = overTag ? 2.0f * kCarryLabelHalfHeight + kLabelGap + kGaugeHalfHeight : kGaugeHalfHeight;
      return {0.0f, OverCarriedStack(pieces, half), 0.0f};
    }
    /// The camera's offset from the player, and the point ahead of the player it looks at (50° down).
    static constexpr glm::vec3 kFollowOffset{0.0f, 14.0f, -9.3f};
    static constexpr glm::vec3 kFollowLook{0.0f, 0.0f, 2.5f};
    static constexpr float kFollowFieldOfView = 45.0f;
    /// An upright phone's framing (in full at 9:16 and narrower, mixed with the one above up to
    /// the fit aspect): steeper, and farther back behind a long lens, so the player reads at
    /// phone size, the shop around it fills the tall picture instead of the sky, and what stands
    /// near the picture's bottom edge is not blown up by a wide angle. The angle is the vertical
    /// one of a 9:16 picture; the lead is scaled across and along the picture.
    static constexpr glm::vec3 kPortraitFollowOffset{0.0f, 23.8f, -12.7f};
    static constexpr glm::vec3 kPortraitFollowLook{0.0f, 0.0f, 1.5f};
    static constexpr float kPortraitFieldOfView = 44.0f;
    static constexpr float kPortraitAspect = 9.0f / 16.0f;
    static constexpr glm::vec2 kPortraitLeadScale{0.6f, 1.2f};
    /// What the upright phone's follow view may show from south to north (world z): from just
    /// outside the shop's front wall to a strip of grass past the road, so the tall picture shows
    /// the shop rather than the fields.
    static constexpr float kViewSouth = -23.5f;
    static constexpr float kViewNorth = 20.0f;
    /// How far ahead of the walking player the camera looks: its velocity times kLookAhead
    /// seconds, at most kMaxLookAhead metres (walking to the shelf means walking towards the
    /// camera, where the view reaches least far).
    static constexpr float kLookAhead = 0.6f;
    static constexpr float kMaxLookAhead = 3.5f;
    /// The shape the cameras are framed for: narrower windows (a phone upright) keep its width.
    static constexpr float kFitAspect = 16.0f / 9.0f;
  };

  /// The selling side of the shop: registers, their piles, the queue, the entrance (ShopFront).
  struct Front {
    static constexpr int kRegisters = 3;
    static constexpr std::array<glm::vec3, kRegisters> kRegister{
        {{5.0f, 0.0f, -7.0f}, {5.0f, 0.0f, -10.5f}, {5.0f, 0.0f, -14.0f}}};
    /// From a register's node: the worker's stand point and the money pile.
    static constexpr glm::vec3 kStandOffset{1.75f, 0.0f, 0.0f};
    /// The worker's heading on the stand point (degrees about y): towards the answer buttons.
    static constexpr float kStandYaw = -120.0f;
    static constexpr glm::vec3 kPileOffset{3.8f, 0.0f, 0.0f};
    /// The answer buttons, from the register's node: x of each, and the row's height and z.
    static constexpr std::array<float, 3> kButtonX{-0.8f, 0.0f, 0.8f};
    static constexpr float kButtonY = 0.92f, kButtonZ = -0.62f;
    static constexpr glm::vec3 kQueue{-3.0f, 0.0f, -18.2f};
    static constexpr glm::vec3 kDoor{-8.0f, 0.0f, -22.0f};
    static constexpr float kDoorWidth = 2.4f;
    static constexpr glm::vec3 kSpawn{-8.0f, 0.0f, -25.5f};
    static constexpr glm::vec3 kFirstTarget{-8.0f, 0.0f, -19.5f};
    /// Seconds between two shoppers.
    static constexpr float kCustomerRate = 15.0f;
    /// The layer of the answer buttons (named "RegisterButton" by Build).
    static constexpr int kButtonLayer = 8;
  };
};

}  // namespace cs
