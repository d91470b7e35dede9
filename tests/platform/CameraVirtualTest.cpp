// Virtual cameras (who wins, blending the main camera onto the winner) and the follow rig.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/FollowRig.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

constexpr float kDt = 1.0f / 60.0f;

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}
bool SameRotation(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-6f; }

class VirtualCameraTest : public ::testing::Test {
 protected:
  VirtualCameraTest() {
    system = &world.AddSystem<CameraSystem>();
    Node& node = world.CreateNode("Main Camera");
    node.SetTag("MainCamera");
    main = &node.AddComponent<Camera>();
  }

  // A virtual camera whose node starts inactive, as station cameras do.
  VirtualCamera& MakeVirtual(const char* name, glm::vec3 position, glm::vec3 euler, float fov = 60.0f) {
    Node& node = world.CreateNode(name);
    node.SetActive(false);
    node.SetPosition(position);
    node.SetEulerAngles(euler);
    auto& v = node.AddComponent<VirtualCamera>();
    v.fieldOfView = fov;
    return v;
  }
  Node& MainNode() { return main->GetNode(); }
  bool Shows(const VirtualCamera& v) {
    const CameraState s = v.State();
    return Near(MainNode().Position(), s.position) && SameRotation(MainNode().Rotation(), s.rotation) &&
           main->fieldOfView == s.fieldOfView;
  }

  World world;
  CameraSystem* system = nullptr;
  Camera* main = nullptr;
};

TEST_F(VirtualCameraTest, MostRecentlyActivatedLiveCameraWinsAndTheMainCameraBlendsToIt) {
  VirtualCamera& shop = MakeVirtual("shop", {0, 10, -8}, {50, 0, 0}, 60.0f);
  VirtualCamera& station = MakeVirtual("station", {6, 3, 2}, {20, -90, 0}, 40.0f);

  shop.GetNode().SetActive(true);
  world.Step(kDt);
  EXPECT_TRUE(Shows(shop)) << "the first view the scene has is cut to";
  EXPECT_FALSE(system->IsBlending());

  station.GetNode().SetActive(true);
  EXPECT_EQ(system->LiveCamera(world), &station);
  world.StepFrames(15, kDt);  // 0.25 s: half way through the ease in-out
  EXPECT_TRUE(system->IsBlending());
  EXPECT_TRUE(Near(MainNode().Position(), glm::mix(shop.State().position, station.State().position, 0.5f), 1e-3f));
  EXPECT_NEAR(main->fieldOfView, 50.0f, 1e-3f);
  world.StepFrames(15, kDt);  // 0.5 s in all
  EXPECT_FALSE(system->IsBlending());
  EXPECT_TRUE(Shows(station)) << "the blend ends exactly on the winner";

  // Re-activating the older camera makes it the most recent; switching it off hands back.
  shop.GetNode().SetActive(false);
  shop.GetNode().SetActive(true);
  EXPECT_EQ(system->LiveCamera(world), &shop);
  world.Advance(0.5f, kDt);
  EXPECT_TRUE(Shows(shop));
  shop.SetEnabled(false);
  EXPECT_EQ(system->LiveCamera(world), &station);
  world.Advance(0.5f, kDt);
  EXPECT_TRUE(Shows(station));
}

TEST_F(VirtualCameraTest, HigherPriorityWinsOverMoreRecent) {
  VirtualCamera& important = MakeVirtual("important", {1, 1, 1}, {});
  VirtualCamera& recent = MakeVirtual("recent", {2, 2, 2}, {});
  important.priority = 20;
  important.GetNode().SetActive(true);
  recent.GetNode().SetActive(true);
  EXPECT_EQ(system->LiveCamera(world), &important);
}

TEST_F(VirtualCameraTest, WithoutALiveVirtualCameraTheMainCameraStaysPut) {
  MainNode().SetPosition({3, 4, 5});
  world.StepFrames(3, kDt);
  EXPECT_TRUE(Near(MainNode().Position(), {3, 4, 5}));

  VirtualCamera& a = MakeVirtual("a", {0, 10, 0}, {90, 0, 0});
  VirtualCamera& b = MakeVirtual("b", {10, 0, 0}, {0, -90, 0});
  a.GetNode().SetActive(true);
  world.Step(kDt);
  b.GetNode().SetActive(true);
  world.StepFrames(10, kDt);  // part way from a to b
  b.GetNode().SetActive(false);
  a.GetNode().SetActive(false);
  const glm::vec3 stopped = MainNode().Position();
  world.StepFrames(30, kDt);
  EXPECT_TRUE(Near(MainNode().Position(), stopped)) << "a blend cut short leaves the camera where it got to";
  EXPECT_FALSE(system->IsBlending());

  a.GetNode().SetActive(true);  // coming back after a gap blends rather than cuts
  world.Step(kDt);
  EXPECT_TRUE(system->IsBlending());
}

TEST_F(VirtualCameraTest, TargetsOverrideThePoseAndAreTrackedDuringTheBlend) {
  Node& player = world.CreateNode("player");
  VirtualCamera& start = MakeVirtual("start", {0, 20, 0}, {90, 0, 0});
  VirtualCamera& follow = MakeVirtual("follow", {}, {});
  follow.follow = &player;
  follow.followOffset = {0, 8, -6};
  follow.lookAt = &player;
  start.GetNode().SetActive(true);
  world.Step(kDt);
  follow.GetNode().SetActive(true);
  world.StepFrames(10, kDt);
  player.SetPosition({4, 0, 4});  // the player walks during the blend
  world.Advance(0.5f, kDt);
  EXPECT_TRUE(Near(MainNode().Position(), {4, 8, -2}));
  EXPECT_TRUE(Near(MainNode().Forward(), glm::normalize(glm::vec3(0, -8, 6))));

  player.Destroy();
  world.Step(kDt);
  EXPECT_TRUE(Near(follow.State().position, follow.GetNode().Position())) << "a destroyed target stops overriding";
}

TEST_F(VirtualCameraTest, VirtualCamerasLiveBeforeTheSystemWasAddedCountAsOlder) {
  World late;
  Node& camNode = late.CreateNode("cam");
  camNode.SetTag("MainCamera");
  camNode.AddComponent<Camera>();
  VirtualCamera& early = late.CreateNode("early").AddComponent<VirtualCamera>();
  CameraSystem& sys = late.AddSystem<CameraSystem>();
  VirtualCamera& after = late.CreateNode("after").AddComponent<VirtualCamera>();
  EXPECT_EQ(sys.LiveCamera(late), &after);
  after.SetEnabled(false);
  EXPECT_EQ(sys.LiveCamera(late), &early);
}

TEST_F(VirtualCameraTest, FollowRigSnapsOnEnableThenFollowsWithSmoothing) {
  Node& player = world.CreateNode("player");
  player.SetPosition({1, 0, 2});
  Node& rigNode = world.NewNode("rig");
  auto& rig = rigNode.AddComponent<FollowRig>();
  rig.target = &player;
  rig.offset = {0, 9, -7};
  rig.lookOffset = {0, 1, 0};
  rig.smoothTime = 0.2f;
  rigNode.AddComponent<VirtualCamera>();
  world.Spawn(rigNode);
  world.Step(kDt);
  EXPECT_TRUE(Near(rigNode.Position(), {1, 9, -5})) << "first step snaps";
  EXPECT_TRUE(Near(rigNode.Forward(), glm::normalize(glm::vec3(0, -8, 7))));
  EXPECT_TRUE(Near(MainNode().Position(), {1, 9, -5})) << "the main camera shows the rig's virtual camera";

  player.SetPosition({5, 0, 2});
  world.Step(kDt);
  const float x = rigNode.Position().x;
  EXPECT_GT(x, 1.0f);
  EXPECT_LT(x, 5.0f) << "smoothing lags behind a jump";
  world.Advance(3.0f, kDt);
  EXPECT_TRUE(Near(rigNode.Position(), {5, 9, -5}, 1e-3f));
  EXPECT_TRUE(Near(rigNode.Forward(), glm::normalize(glm::vec3(0, -8, 7)), 1e-3f)) << "aims at the target";
}

// Walking, the view leads the walker by velocity x lookAhead (capped), and comes back once it stops.
TEST_F(VirtualCameraTest, FollowRigLooksAheadInTheWalkingDirection) {
  Node& player = world.CreateNode("player");
  Node& rigNode = world.NewNode("rig");
  auto& rig = rigNode.AddComponent<FollowRig>();
  rig.target = &player;
  rig.offset = {0, 9, -7};
  rig.lookAhead = 0.5f;
  rig.maxLookAhead = 3.0f;
  rig.lookAheadSmoothTime = 0.2f;
  world.Spawn(rigNode);
  world.Step(kDt);

  struct Case {
    glm::vec3 velocity;
    glm::vec3 lead;
  };
  for (const Case& c : {Case{{0, 0, -4}, {0, 0, -2}}, Case{{3, 0, 0}, {1.5f, 0, 0}}, Case{{0, 0, 20}, {0, 0, 3}},
                        Case{{0, 0, 0}, {0, 0, 0}}}) {
    for (int i = 0; i < 120; ++i) {
      player.SetPosition(player.Position() + c.velocity * kDt);
      world.Step(kDt);
    }
    EXPECT_TRUE(Near(rig.Lead(), c.lead, 1e-2f)) << "walking at " << c.velocity.x << ", " << c.velocity.z;
    EXPECT_TRUE(Near(rigNode.Position(), player.Position() + c.lead + rig.offset, 1e-2f));
  }
}

// A tall picture gets the rig's portrait framing (offset, aim, field of view and the lead's scale),
// a wide one the plain framing, and the shapes in between a mix, so resizing moves the view smoothly.
TEST_F(VirtualCameraTest, FollowRigFramesTallPicturesWithItsPortraitFraming) {
  Node& player = world.CreateNode("player");
  Node& rigNode = world.NewNode("rig");
  auto& rig = rigNode.AddComponent<FollowRig>();
  rig.target = &player;
  rig.offset = {0, 10, -8};
  rig.lookOffset = {0, 0, 2};
  rig.fieldOfView = 45.0f;
  rig.portraitAspect = 0.5f;
  rig.landscapeAspect = 1.5f;
  rig.portrait.offset = {0, 16, -6};
  rig.portrait.lookOffset = {0, 0, 0};
  rig.portrait.fieldOfView = 25.0f;
  rig.portrait.leadScale = {0.5f, 1.0f};
  rig.lookAhead = 0.5f;
  rig.lookAheadSmoothTime = 0.0f;
  auto& view = rigNode.AddComponent<VirtualCamera>();
  world.Spawn(rigNode);

  struct Case {
    glm::ivec2 pixels;
    glm::vec3 offset;
    float fieldOfView;
    float leadAcross;
  };
  for (const Case& c : {Case{{1920, 1080}, {0, 10, -8}, 45.0f, 1.0f}, Case{{1500, 1000}, {0, 10, -8}, 45.0f, 1.0f},
                        Case{{1000, 1000}, {0, 13, -7}, 35.0f, 0.75f}, Case{{1000, 2000}, {0, 16, -6}, 25.0f, 0.5f},
                        Case{{400, 2000}, {0, 16, -6}, 25.0f, 0.5f}}) {
    main->SetPixelSize(c.pixels);
    rigNode.SetActive(false);  // snaps on the way back
    rigNode.SetActive(true);
    world.Step(kDt);
    const std::string shape = std::to_string(c.pixels.x) + " x " + std::to_string(c.pixels.y);
    EXPECT_TRUE(Near(rigNode.Position(), player.Position() + c.offset, 1e-3f)) << shape;
    EXPECT_NEAR(view.fieldOfView, c.fieldOfView, 1e-3f) << shape;
    EXPECT_NEAR(main->fieldOfView, c.fieldOfView, 1e-3f) << shape << ": the main camera shows it";
    // Walking across the picture (x) and away from the camera (z): the lead across is scaled.
    for (int i = 0; i < 30; ++i) {
      player.SetPosition(player.Position() + glm::vec3(2, 0, 2) * kDt);
      world.Step(kDt);
    }
    EXPECT_TRUE(Near(rig.Lead(), glm::vec3(c.leadAcross, 0, 1), 1e-3f)) << shape;
    for (int i = 0; i < 30; ++i) world.Step(kDt);  // standing still again
  }
}

// In a picture narrower than the main camera's fit aspect the view opens up vertically; a virtual
// camera with openDownwards turns down so that share of the extra angle lies below its middle.
TEST_F(VirtualCameraTest, ATallPictureOpensDownwardsByTheShareAsked) {
  main->fitAspect = 16.0f / 9.0f;
  VirtualCamera& station = MakeVirtual("station", {0, 6, -4}, {30, 0, 0}, 50.0f);
  station.GetNode().SetActive(true);
  const float extra = Camera::FitFieldOfView(50.0f, 16.0f / 9.0f, 9.0f / 16.0f) - 50.0f;
  ASSERT_GT(extra, 30.0f);
  struct Case {
    glm::ivec2 pixels;
    float share;
    float pitch;  // degrees down
  };
  for (const Case& c : {Case{{1280, 720}, 1.0f, 30.0f}, Case{{720, 1280}, 0.5f, 30.0f},
                        Case{{720, 1280}, 1.0f, 30.0f + 0.5f * extra}, Case{{720, 1280}, 0.75f, 30.0f + 0.25f * extra},
                        Case{{720, 1280}, 0.0f, 30.0f - 0.5f * extra}}) {
    main->SetPixelSize(c.pixels);
    station.openDownwards = c.share;
    const glm::vec3 forward = station.State().rotation * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), c.pitch, 1e-2f) << c.pixels.x << " x " << c.pixels.y << ", " << c.share;
    EXPECT_NEAR(forward.x, 0.0f, 1e-5f) << "turned about its own right axis only";
  }
  // With a share of 1 the top edge stays where the wide picture's top edge is.
  main->SetPixelSize({720, 1280});
  station.openDownwards = 1.0f;
  world.Step(kDt);
  const glm::vec3 top = glm::normalize(main->ViewportToWorldPoint({0.5f, 1.0f, 1.0f}) - MainNode().Position());
  EXPECT_NEAR(glm::degrees(std::asin(-top.y)), 30.0f - 25.0f, 1e-2f);
}

// A tall picture crops a view with tallWidthShare at its sides and keeps its height, until the crop
// reaches that share of the fitted width; narrower, it opens up from there.
TEST_F(VirtualCameraTest, ATallPictureCropsTheSidesDownToTheShareAsked) {
  main->fitAspect = 16.0f / 9.0f;
  VirtualCamera& station = MakeVirtual("station", {0, 6, -4}, {30, 0, 0}, 50.0f);
  station.GetNode().SetActive(true);
  station.tallWidthShare = 0.6f;
  const float halfTan = std::tan(glm::radians(25.0f));
  struct Case {
    const char* what;
    glm::ivec2 pixels;
    float widthShare;  // of the 16:9 picture's width
  };
  for (const Case& c : {Case{"wide: the plain view", {1280, 720}, 1.0f}, Case{"wider: more width, as without a share", {1920, 720}, 1.5f},
                        Case{"4:3: the same height, the sides cropped", {1024, 768}, 0.75f},
                        Case{"a phone: cropped to the share, then opened up", {720, 1280}, 0.6f}}) {
    SCOPED_TRACE(c.what);
    main->SetPixelSize(c.pixels);
    const CameraState state = station.State();
    const float aspect = static_cast<float>(c.pixels.x) / static_cast<float>(c.pixels.y);
    const float seen = Camera::FitFieldOfView(state.fieldOfView, main->fitAspect, aspect);
    // Half the width the picture shows at unit depth, against the 16:9 picture's.
    const float width = std::tan(glm::radians(seen) * 0.5f) * aspect;
    EXPECT_NEAR(width / (halfTan * 16.0f / 9.0f), c.widthShare, 1e-4f);
    if (aspect < main->fitAspect && c.widthShare > 0.6f) {
      EXPECT_NEAR(seen, 50.0f, 1e-3f) << "the height is kept";
    }
  }
  station.tallWidthShare = 1.0f;
  main->SetPixelSize({720, 1280});
  EXPECT_FLOAT_EQ(station.State().fieldOfView, 50.0f) << "1 is the plain fit";
}

// A confined rig slides its view along its heading so the picture's top edge meets the ground no
// further than the far limit and its bottom edge no nearer than the near limit; in between it
// follows freely, and a framing with `confined` 0 is never slid.
TEST_F(VirtualCameraTest, AConfinedFollowRigKeepsThePictureBetweenItsLimits) {
  Node& player = world.CreateNode("player");
  Node& rigNode = world.NewNode("rig");
  auto& rig = rigNode.AddComponent<FollowRig>();
  rig.target = &player;
  rig.offset = {0, 14, -9};
  rig.lookOffset = {0, 0, 2};
  rig.fieldOfView = 45.0f;
  rig.confine = true;
  rig.confineNear = -20.0f;
  rig.confineFar = 20.0f;
  rigNode.AddComponent<VirtualCamera>();
  world.Spawn(rigNode);
  main->SetPixelSize({720, 1280});

  // Where the picture's middle column meets the ground at the bottom (0) and top (1) edges.
  const auto edge = [&](float y) {
    const Ray ray = main->ViewportPointToRay({0.5f, y});
    return ray.GetPoint(-ray.origin.y / ray.direction.y).z;
  };
  struct Case {
    float z;
    float confined;
    const char* what;
    bool slid;
  };
  for (const Case& c : {Case{0, 1, "in the middle", false}, Case{15, 1, "near the far end", true},
                        Case{-18, 1, "near the near end", true}, Case{15, 0, "unconfined", false}}) {
    rig.confined = c.confined;
    player.SetPosition({3, 0, c.z});
    rigNode.SetActive(false);
    rigNode.SetActive(true);
    world.Step(kDt);
    const glm::vec3 free = player.Position() + rig.offset;
    EXPECT_EQ(!Near(rigNode.Position(), free, 1e-3f), c.slid) << c.what;
    if (c.confined > 0.0f) {
      EXPECT_LE(edge(1.0f), rig.confineFar + 1e-2f) << c.what;
      EXPECT_GE(edge(0.0f), rig.confineNear - 1e-2f) << c.what;
    }
    EXPECT_NEAR(rigNode.Position().x, free.x, 1e-4f) << c.what << ": nothing slides across the heading";
  }
  // Too deep a picture for the span: it sits in the middle, overhanging both limits alike.
  rig.confineNear = -2.0f;
  rig.confineFar = 2.0f;
  rig.confined = 1.0f;
  world.Step(kDt);
  EXPECT_NEAR(edge(1.0f) - rig.confineFar, rig.confineNear - edge(0.0f), 1e-2f);
}

}  // namespace
}  // namespace cs
