// Player stands: the player's invite second and its station game (in-game view, menu button,
// back button), cancelling and restarting the invite, staff taken in at once, reservations,
// displacement, additive stands, and colliders that are no worker.
#include <gtest/gtest.h>

#include "stations/PlayerStand.h"
#include "stations/StationScene.h"

namespace cs::test {
namespace {

using Mode = Worker::Mode;

// Moves a player and staff members on and off one trigger area and reads the outcome from the
// stand's current and reserved worker, the worker's mode and gauge, and the view. The station
// comes from the fixture, which counts its cancel and invite events; those counts run on through a
// test, so a later check includes earlier events. Time passes only through the stepping helpers,
// and the waits are chosen to fall just before or after the one-second invite. This subclass adds
// nothing and serves the test that builds a second, additive stand.
class TestStand : public PlayerStand {};

class PlayerStandTest : public StationScene {
 protected:
  PlayerStandTest() {
    MakeStation();
    // Subscribed before any worker exists, so the counts start with the first event of the test.
    station->OnCancel.Add([this] { ++cancels; });
    station->OnInviteWorker.Add([this] { ++invites; });
  }
  // The counters go with this fixture: the teardown's trigger exits must not reach them.
  ~PlayerStandTest() override { world.Clear(); }

  // InGame() and InShop() each check all three parts of the view. They are not opposites: a view
  // switched only halfway fails both.
  bool InGame() const { return inGameControls->ActiveSelf() && backButton->GetNode().ActiveSelf() && !menuButton->ActiveSelf(); }
  bool InShop() const { return !inGameControls->ActiveSelf() && !backButton->GetNode().ActiveSelf() && menuButton->ActiveSelf(); }

  int cancels = 0;
  int invites = 0;
};

TEST_F(PlayerStandTest, TheGaugeFillsForOneSecondThenTheStationGameStartsAndTheBackButtonEndsIt) {
  Player& p = MakePlayer();
  Step();
  ASSERT_TRUE(InShop()) << "the game root has set the view up";

  StepOn(p);
  EXPECT_EQ(station->CurrentWorker(), &p) << "the player holds the station from the first frame";
  EXPECT_TRUE(GaugeShown(p));
  Seconds(0.5f);
  // One frame of 0.02 s from stepping on plus 0.5 s gives 0.52.
  EXPECT_NEAR(p.EventTimer(), 0.52f, 0.03f) << "linear over one second";
  EXPECT_EQ(invites, 0);
  EXPECT_EQ(p.CurrentMode(), Mode::Move);
  EXPECT_TRUE(InShop());

  Seconds(0.46f);  // 0.98 s on the station: not yet
  EXPECT_EQ(invites, 0);
  // 0.98 s plus 0.06 s is 1.04 s, just past the full second.
  Seconds(0.06f);
  EXPECT_EQ(invites, 1);
  EXPECT_TRUE(InGame()) << "in-game view on, upgrade-menu button hidden";
  EXPECT_EQ(p.CurrentGame(), station);
  EXPECT_NE(p.CurrentMode(), Mode::Move) << "held in the station's mode: no walking";
  EXPECT_FALSE(GaugeShown(p));
  EXPECT_FLOAT_EQ(p.EventTimer(), 0.0f);
  EXPECT_TRUE(station->vCam->ActiveSelf());
  // The live camera is asked for after one more frame, while the stand's camera node is already on
  // when the game starts.
  Step();
  EXPECT_EQ(cameras->LiveCamera(world), station->vCam->GetComponent<VirtualCamera>());

  // A drag during the game moves nothing.
  const glm::vec3 standing = p.GetNode().Position();
  // This is the same 300-pixel drag that moves the player more than 1 m at the end of the test, so
  // standing still here is due to the game and not to a drag that does nothing.
  Press({500, 500});
  input->QueuePointerMove({500, 800});
  Seconds(0.5f);
  Release();
  EXPECT_LT(glm::distance(p.GetNode().Position(), standing), 0.05f);

  // The checks below follow without a step, so the click has to end the game within the call
  // itself.
  backButton->Click();
  EXPECT_EQ(p.CurrentMode(), Mode::Move);
  EXPECT_TRUE(InShop());
  EXPECT_EQ(station->CurrentWorker(), nullptr);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(station->vCam->ActiveSelf());

  // And the player walks again.
  Press({500, 500});
  input->QueuePointerMove({500, 800});
  Seconds(0.5f);
  Release();
  EXPECT_GT(glm::distance(p.GetNode().Position(), standing), 1.0f);
}

TEST_F(PlayerStandTest, SteppingOffWithinTheSecondCancelsTheInviteOnce) {
  Player& p = MakePlayer();
  StepOn(p);
  Seconds(0.5f);
  ASSERT_GT(p.EventTimer(), 0.3f);
  StepOff(p);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(GaugeShown(p));
  EXPECT_FLOAT_EQ(p.EventTimer(), 0.0f);
  EXPECT_EQ(station->CurrentWorker(), nullptr);
  EXPECT_FALSE(station->IsInviting());
  // Half a second of the invite was left; waiting 1.5 s gives a timer that was still running ample
  // time to fire.
  Seconds(1.5f);
  EXPECT_EQ(invites, 0) << "the killed timer never completes";
  EXPECT_FLOAT_EQ(p.EventTimer(), 0.0f);
  EXPECT_EQ(p.CurrentMode(), Mode::Move);
  EXPECT_TRUE(InShop());
  EXPECT_EQ(cancels, 1);
}

TEST_F(PlayerStandTest, SteppingOffAndOnAgainRestartsTheInviteFromAnEmptyGauge) {
  Player& p = MakePlayer();
  StepOn(p);
  Seconds(0.6f);
  StepOff(p);
  StepOn(p);
  EXPECT_LT(p.EventTimer(), 0.05f);
  // The new invite stands at about 0.92 s here. Had it gone on from the first 0.6 s, it would have
  // been past 1.5 s and already completed.
  Seconds(0.9f);
  EXPECT_EQ(invites, 0) << "a full second again, not the rest of the first one";
  Seconds(0.15f);
  EXPECT_EQ(invites, 1);
}

TEST_F(PlayerStandTest, AfterTheBackButtonANewInviteNeedsLeavingAndEnteringAgain) {
  Player& p = MakePlayer();
  StartGame(p);
  ASSERT_TRUE(InGame());
  backButton->Click();
  // Twice the invite time without leaving the area: staying inside does not start another invite.
  Seconds(2.0f);
  EXPECT_EQ(station->CurrentWorker(), nullptr) << "still inside the area, but the station is free";
  EXPECT_FALSE(GaugeShown(p));
  EXPECT_EQ(invites, 1);

  // The new invite starts on entering the trigger, so the player has to leave it first.
  StepOff(p);
  StartGame(p);
  EXPECT_EQ(invites, 2);
  EXPECT_TRUE(InGame());
}

TEST_F(PlayerStandTest, AStaffMemberIsTakenInAtOnceAndReleasedWithoutTouchingItsMode) {
  TestWorker& staff = MakeStaff();
  // Reserved before arriving, as the test is about the worker the station is waiting for. Its
  // arrival uses up the reservation.
  station->SetReserveWorker(&staff);
  StepOn(staff);
  EXPECT_EQ(station->CurrentWorker(), &staff);
  EXPECT_EQ(station->ReserveWorker(), nullptr);
  EXPECT_EQ(staff.Entered(Mode::Idle), 0) << "the reserved one arriving is not sent Idle";
  EXPECT_EQ(staff.CurrentMode(), Mode::PlayUnpacking);
  EXPECT_EQ(invites, 1);
  EXPECT_FALSE(station->standPoint->ActiveSelf()) << "the stand point hides once staff are taken in";
  EXPECT_FALSE(station->vCam->ActiveSelf()) << "the camera is the player's";
  EXPECT_EQ(staff.CurrentGame(), nullptr) << "no station game for staff";

  StepOff(staff);
  EXPECT_EQ(station->CurrentWorker(), nullptr);
  EXPECT_EQ(cancels, 1);
  // Leaving frees the station but not the worker's mode, which is still the one it was given on
  // arrival.
  EXPECT_EQ(staff.CurrentMode(), Mode::PlayUnpacking);
}

TEST_F(PlayerStandTest, ThePlayerSendsTheReservedStaffMemberIdle) {
  TestWorker& staff = MakeStaff();
  Player& p = MakePlayer();
  station->SetReserveWorker(&staff);
  StepOn(p);
  EXPECT_EQ(station->ReserveWorker(), nullptr);
  EXPECT_EQ(staff.Entered(Mode::Idle), 1);
  // The staff member had only reserved the station, so there was no current worker to cancel.
  EXPECT_EQ(cancels, 0) << "nobody stood here";
}

TEST_F(PlayerStandTest, ThePlayerTakesTheStationFromAStaffMember) {
  TestWorker& staff = MakeStaff();
  Player& p = MakePlayer();
  StepOn(staff);
  ASSERT_EQ(station->CurrentWorker(), &staff);
  // Half a metre to the side, so the player enters while the staff member is still inside the
  // area.
  p.GetNode().SetPosition({0.5f, 0, 0});
  Step();
  // The one cancel is the staff member's release; the player's own invite is already running.
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(staff.Entered(Mode::Idle), 1);
  EXPECT_EQ(station->CurrentWorker(), &p);
  EXPECT_TRUE(station->IsInviting());
}

TEST_F(PlayerStandTest, StaffPassingThroughNeverTakeTheStationFromThePlayer) {
  Player& p = MakePlayer();
  TestWorker& staff = MakeStaff();
  // The first pass leaves before the second is up, the other plays the station game, so the player
  // is met both while inviting and while held.
  for (bool inGame : {false, true}) {
    SCOPED_TRACE(inGame ? "during the station game" : "during the invite");
    StepOn(p);
    if (inGame) Seconds(1.1f);
    // The count carries over from the first pass, so each pass compares with its own starting
    // value.
    const int before = cancels;
    staff.GetNode().SetPosition({0.5f, 0, 0});
    Step();
    EXPECT_EQ(station->CurrentWorker(), &p);
    EXPECT_EQ(cancels, before);
    EXPECT_EQ(staff.CurrentMode(), Mode::Search) << "the staff member was not taken in";
    // In the invite pass the player is still in Move, in the game pass it is not.
    EXPECT_EQ(p.CurrentMode() == Mode::Move, !inGame);
    StepOff(staff);
    EXPECT_EQ(station->CurrentWorker(), &p) << "and its leaving releases nobody";
    if (inGame) backButton->Click();
    StepOff(p);
  }
  // Outlasts any invite left over from the passes. The single invite is the second pass's game; a
  // staff member taken in would have added another.
  Seconds(1.5f);
  EXPECT_EQ(invites, 1);
}

TEST_F(PlayerStandTest, AColliderWithoutAWorkerHasNoEffect) {
  TestWorker& staff = MakeStaff();
  StepOn(staff);
  // Starts well away from the station, and each move gets a step of its own, so that the physics
  // sees the crate enter and then leave.
  Node& crate = world.CreateNode("Crate");
  crate.SetPosition({8, 0, 8});
  crate.AddComponent<BoxCollider>();
  Step();
  crate.SetPosition({0, 0.5f, 0});
  Step();
  crate.SetPosition({8, 0, 8});
  Step();
  EXPECT_EQ(station->CurrentWorker(), &staff);
  EXPECT_EQ(cancels, 0);
  // The one invite is the staff member's, from before the crate came.
  EXPECT_EQ(invites, 1);
}

TEST_F(PlayerStandTest, AnAdditiveStandServesThePlayerOnlyAndStartsNoStationGame) {
  Node& root = world.NewNode("JobBoard");
  // Ten metres from the fixture's station, so standing on one does not touch the other.
  root.SetPosition({-10, 0, 0});
  auto& area = root.AddComponent<BoxCollider>();
  area.isTrigger = true;
  area.size = {2, 2, 2};
  auto& stand = root.AddComponent<TestStand>();
  // Set with the mode and camera before the spawn. PlayRegister is given on purpose: the player
  // staying in Move below shows that an additive stand does not apply it.
  stand.isAdditiveObject = true;
  stand.eventMode = Mode::PlayRegister;
  stand.vCam = &MakeVirtualCamera("BoardCamera");
  // Counted apart from the fixture's invites, which belong to the other station.
  int boardInvites = 0;
  stand.OnInviteWorker.Add([&] { ++boardInvites; });
  world.Spawn(root);
  EXPECT_FALSE(stand.vCam->ActiveSelf());

  TestWorker& staff = MakeStaff();
  staff.GetNode().SetPosition({-10, 0, 0});
  Step();
  EXPECT_EQ(stand.CurrentWorker(), nullptr) << "staff do not count";

  Player& p = MakePlayer();
  p.GetNode().SetPosition({-10.5f, 0, 0});
  Seconds(1.1f);
  EXPECT_EQ(boardInvites, 1);
  // The camera does switch for the player, although no station game starts and the shop view
  // stays.
  EXPECT_TRUE(stand.vCam->ActiveSelf());
  EXPECT_EQ(p.CurrentMode(), Mode::Move) << "the player keeps its mode";
  EXPECT_EQ(p.CurrentGame(), nullptr);
  EXPECT_TRUE(InShop());
  StepOff(p);
  EXPECT_FALSE(stand.vCam->ActiveSelf());
  EXPECT_EQ(stand.CurrentWorker(), nullptr);
}

TEST_F(PlayerStandTest, AStationDestroyedDuringTheInviteNeverTakesThePlayer) {
  Player& p = MakePlayer();
  StepOn(p);
  Seconds(0.3f);
  // Destroyed with about 0.7 s of the invite to go. From here on only the player and the view are
  // checked, as the station pointer must no longer be used.
  station->GetNode().Destroy();
  Seconds(1.5f);
  EXPECT_EQ(p.CurrentGame(), nullptr);
  EXPECT_EQ(p.CurrentMode(), Mode::Move);
  EXPECT_TRUE(InShop());
}

}  // namespace
}  // namespace cs::test
