// UI model without input: rect layout, canvas scaling, images, texts, sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/context/ProcessContext.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteRegistry.h"
#include "platform/ui/Text.h"

namespace cs {

// Found by the test framework through the argument's namespace; internal to this file.
static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.position.x << ", " << r.position.y << ", " << r.size.x << " x " << r.size.y << ")";
}

namespace {

::testing::AssertionResult Near(const Rect& a, const Rect& b) {
  // Each component must differ by strictly less than 1e-4, so a NaN anywhere counts as not near,
  // because comparisons with NaN are false.
  const bool close = glm::all(glm::lessThan(glm::abs(a.position - b.position), glm::vec2(1e-4f))) &&
                     glm::all(glm::lessThan(glm::abs(a.size - b.size), glm::vec2(1e-4f)));
  if (close) return ::testing::AssertionSuccess();
  // Both rectangles go into the failure text through the PrintTo overload above, so a failing
  // EXPECT_TRUE still shows the numbers.
  return ::testing::AssertionFailure() << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
}

// The inputs of one layout and its result. The expected position is the rect's minimum corner, not
// its pivot, and y grows upwards: anchoring at {1, 1} gives the larger y.
struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
  Rect expected;  // inside the parent rect (0, 0, 200 x 100)
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {};

// No world, node or canvas is needed: LayoutRect works from the five fields and the parent rect
// passed in, so scaling plays no part in these cases.
TEST_P(RectLayout, PlacesTheRectByAnchorsPivotSizeAndOffset) {
  const LayoutCase& c = GetParam();
  RectTransform rt;
  rt.anchorMin = c.anchorMin;
  rt.anchorMax = c.anchorMax;
  rt.pivot = c.pivot;
  rt.sizeDelta = c.sizeDelta;
  rt.anchoredPosition = c.anchoredPosition;
  EXPECT_EQ(rt.LayoutRect({{0, 0}, {200, 100}}), c.expected);
}

// On each axis the size is the anchor span times the parent size plus sizeDelta. The pivot lands
// at its own fraction of the anchor span, moved by anchoredPosition. For stretchWithMargins, the
// width is 200 - 20 = 180 and the pivot sits at x = 100, so the left edge is 100 - 0.5 * 180 = 10.
// For anchorsSpreadPivotOffCentre, the anchors span x from 50 to 150, the width is 100 + 10 = 110,
// and pivot 0 keeps the left edge at 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {50, 20}, {0, 0}, {{75, 40}, {50, 20}}},
        LayoutCase{"bottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {30, 30}, {10, 5}, {{10, 5}, {30, 30}}},
        LayoutCase{"topRightCorner", {1, 1}, {1, 1}, {1, 1}, {20, 20}, {-10, -10}, {{170, 70}, {20, 20}}},
        LayoutCase{"stretchWithMargins", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -10}, {0, 0}, {{10, 5}, {180, 90}}},
        LayoutCase{"stretchWithOffset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {15, -5}, {{15, -5}, {200, 100}}},
        LayoutCase{"horizontalBarFromMiddle", {0, .5f}, {1, .5f}, {.5f, 0}, {0, 30}, {0, 0}, {{0, 50}, {200, 30}}},
        LayoutCase{"pivotTopLeftAtCentre", {.5f, .5f}, {.5f, .5f}, {0, 1}, {40, 20}, {0, 0}, {{100, 30}, {40, 20}}},
        LayoutCase{"anchorsSpreadPivotOffCentre", {.25f, 0}, {.75f, 1}, {0, 0}, {10, 0}, {0, 0}, {{50, 0}, {110, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The match value weighs the two screen ratios: 0 takes the width's alone and 1 the height's
// alone.
struct ScalerCase {
  const char* name;
  glm::ivec2 screen;
  float match;
  float expected;  // pixels per UI unit against the 1080 x 1920 reference
};

class CanvasScaler : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScaler, ScalesWithTheScreenAgainstTheReferenceResolution) {
  const ScalerCase& c = GetParam();
  World world;
  // The canvas is never handed a size; it gets the screen through the world's Input system.
  world.AddSystem<Input>().SetScreenSize(c.screen);
  auto& canvas = world.CreateNode("canvas").AddComponent<Canvas>();
  canvas.matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas.ScaleFactor(), c.expected, 1e-5f);
  // The root frame is in pixels, not UI units, so it equals the screen size whatever the scale
  // factor is.
  EXPECT_EQ(canvas.RootFrame().CanvasRect(), (Rect{{0, 0}, glm::vec2(c.screen)})) << "the root is the whole screen";
}

// The balanced landscape case tells a geometric mean from an arithmetic one. Its ratios are 1920 /
// 1080 = 1.778 and 1080 / 1920 = 0.5625; their product is 1, so the geometric mean is 1.0, while
// the plain average would be about 1.17.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScaler,
                         ::testing::Values(ScalerCase{"reference", {1080, 1920}, 0.5f, 1.0f},
                                           ScalerCase{"halfSize", {540, 960}, 0.5f, 0.5f},
                                           ScalerCase{"landscapeBalanced", {1920, 1080}, 0.5f, 1.0f},
                                           ScalerCase{"landscapeByWidth", {1920, 1080}, 0.0f, 1920.0f / 1080.0f},
                                           ScalerCase{"landscapeByHeight", {1920, 1080}, 1.0f, 1080.0f / 1920.0f},
                                           ScalerCase{"widerPhoneByWidth", {1440, 3200}, 0.0f, 1440.0f / 1080.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UILayout, CanvasRectsFollowNestingScalingAndNodeScale) {
  World world;
  world.AddSystem<Input>().SetScreenSize({540, 960});  // half the reference: 0.5 px per unit
  Node& canvasNode = world.CreateNode("canvas");
  canvasNode.AddComponent<Canvas>();

  Node& panel = world.CreateNode("panel", &canvasNode);
  auto& panelRt = panel.AddComponent<RectTransform>();
  // Equal anchors give no span to stretch over, so sizeDelta is the panel's whole size, in UI
  // units.
  panelRt.anchorMin = panelRt.anchorMax = {0, 0};
  panelRt.pivot = {0, 0};
  panelRt.sizeDelta = {400, 200};
  panelRt.anchoredPosition = {100, 100};

  Node& icon = world.CreateNode("icon", &panel);
  auto& iconRt = icon.AddComponent<RectTransform>();
  // The icon hangs from the panel's top-right corner, so its position depends on the panel's size
  // as well as its origin.
  iconRt.anchorMin = iconRt.anchorMax = {1, 1};
  iconRt.pivot = {1, 1};
  iconRt.sizeDelta = {40, 40};

  Node& plain = world.CreateNode("plain", &panel);  // no RectTransform: the parent's rect
  Node& fill = world.CreateNode("fill", &plain);
  // The stretch has to pass through the plain node, which must hand on the panel's rect unchanged.
  fill.AddComponent<RectTransform>().Stretch();

  // Offsets and sizes are both halved: (100, 100) becomes (50, 50) and 400 x 200 becomes 200 x
  // 100. The panel's top-right corner is then (250, 150), and the 20 x 20 icon ends there,
  // starting at (230, 130).
  EXPECT_EQ(panelRt.CanvasRect(), (Rect{{50, 50}, {200, 100}}));
  EXPECT_EQ(iconRt.CanvasRect(), (Rect{{230, 130}, {20, 20}}));
  EXPECT_EQ(fill.GetComponent<RectTransform>()->CanvasRect(), panelRt.CanvasRect());

  // Scaling the panel scales its subtree about the panel's pivot (its bottom-left corner here).
  panel.SetLocalScale({2, 2, 1});
  // The corner at (50, 50) is the pivot and stays put while the size doubles. The top-right corner
  // moves to (450, 250), and the icon, now 40 x 40, starts at (410, 210).
  EXPECT_EQ(panelRt.CanvasRect(), (Rect{{50, 50}, {400, 200}}));
  EXPECT_EQ(iconRt.CanvasRect(), (Rect{{410, 210}, {40, 40}}));

  Node& orphan = world.CreateNode("orphan");
  EXPECT_EQ(orphan.AddComponent<RectTransform>().CanvasRect(), Rect{}) << "no canvas above: an empty rect";
}

// With a world-space canvas the rect comes from the node's own RectTransform, so this world has no
// Input system and no screen size.
TEST(UILayout, WorldSpaceCanvasRootIsItsOwnRectAroundTheNode) {
  World world;
  Node& node = world.CreateNode("label");
  auto& rt = node.AddComponent<RectTransform>();
  rt.sizeDelta = {200, 50};
  rt.pivot = {0.5f, 0};
  auto& canvas = node.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  canvas.metresPerUnit = 0.01f;
  node.SetPosition({1, 2, 3});
  // The rect is in UI units with the pivot at the origin: half of the 200 width lies on each side
  // and the full height lies above. The node's position does not enter here, only in
  // CanvasToWorld.
  EXPECT_EQ(canvas.RootFrame().CanvasRect(), (Rect{{-100, 0}, {200, 50}}));
  // The rect's top-right corner: (100, 50) * 0.01 is (1, 0.5) metres, which added to the node's
  // (1, 2, 3) gives (2, 2.5, 3).
  const glm::vec3 corner = canvas.CanvasToWorld({100, 50});
  EXPECT_NEAR(corner.x, 2.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 2.5f, 1e-5f);
  EXPECT_NEAR(corner.z, 3.0f, 1e-5f);
}

TEST(UIImage, FillAmountIsHeldInZeroToOne) {
  Image image;
  EXPECT_EQ(image.FillAmount(), 1.0f);
  // NaN needs its own case because an ordinary min/max clamp can let it through, every comparison
  // with it being false. It must read back as 0, while infinity is held to 1.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f},
                                           {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                           {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& [in, out] : cases) {
    image.SetFillAmount(in);
    EXPECT_EQ(image.FillAmount(), out) << "set " << in;
  }
}

TEST(UIImage, FilledRectCoversTheFillFromItsOrigin) {
  Image image;
  // The rect starts away from zero so that a result which loses the offset would show.
  const Rect full{{10, 20}, {100, 50}};
  image.SetFillAmount(0.3f);
  EXPECT_EQ(image.FilledRect(full), full) << "no fill method draws everything";
  image.fillMethod = Image::FillMethod::Horizontal;
  // 0.3f has no exact binary form, so the cut rects are compared with a tolerance.
  EXPECT_TRUE(Near(image.FilledRect(full), {{10, 20}, {30, 50}}));
  image.fillOrigin = 1;
  // Origin 1 fills from the far edge: the width is still 30, and the start moves to 10 + 100 - 30
  // = 80.
  EXPECT_TRUE(Near(image.FilledRect(full), {{80, 20}, {30, 50}}));
  image.fillMethod = Image::FillMethod::Vertical;
  image.fillOrigin = 0;
  // Only the height is cut, to 0.3 * 50 = 15, starting from the lower edge at y = 20.
  EXPECT_TRUE(Near(image.FilledRect(full), {{10, 20}, {100, 15}}));
}

TEST(UIText, NumbersArePlainDecimals) {
  Text text;
  // Seven digits would show any thousands separator or exponent form.
  text.SetNumber(1234567);
  EXPECT_EQ(text.text, "1234567");
  text.SetText("+", 25);
  EXPECT_EQ(text.text, "+25");
  text.SetNumber(-3);
  EXPECT_EQ(text.text, "-3");
  EXPECT_FALSE(text.raycastTarget) << "labels let the pointer through by default";
}

TEST(UISprites, RegistryHasBuiltInsAndTakesNewOnes) {
  // Start from a fresh context, so that sprites registered by another test are not found here.
  ProcessContext::Reset();
  SpriteRegistry& registry = SpriteRegistry::Current();
  for (const char* name : {"Circle", "RoundedRect", "Arrow", "Banana", "Coin", "Check", "Gauge"}) {
    // An assertion rather than an expectation, since the next line dereferences the result.
    ASSERT_NE(registry.Find(name), nullptr) << name;
    EXPECT_EQ(registry.Find(name)->name, name);
  }
  EXPECT_EQ(registry.Find("Nope"), nullptr);

  Image image;
  EXPECT_TRUE(image.SetSprite("Coin"));
  // Kept for comparison after the name has been given to another sprite.
  const auto oldCoin = image.sprite;
  Sprite gold;
  gold.name = "Coin";
  gold.shape = Sprite::Shape::Circle;
  // Registering a name that is already taken replaces what Find returns for it.
  registry.Register(gold);
  EXPECT_EQ(registry.Find("Coin")->shape, Sprite::Shape::Circle);
  EXPECT_EQ(image.sprite, oldCoin) << "an image keeps the sprite it was given";
  EXPECT_FALSE(image.SetSprite("Nope"));
  // A failed lookup clears the image's sprite instead of leaving the previous one in place.
  EXPECT_EQ(image.sprite, nullptr);
  // The replaced Coin must not carry over into later tests.
  ProcessContext::Reset();
}

}  // namespace
}  // namespace cs
