/*
 * Checks that StateMachineCollision passes each contact to the callbacks of the state that is
 * current when it arrives, and that changing the state runs none. The contact is built by hand and
 * passed straight to the handlers, so no physics system is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StateMachineCollision.h"
#include "platform/context/ProcessContext.h"
#include "platform/physics/Collision.h"
#include "platform/scene/World.h"

namespace cs {
namespace {

TEST(StateMachineCollisionTest, ContactsGoToTheCurrentStateAndChangeModeRunsNothing) {
  ProcessContext::Reset();
  World world;
  Node& other = world.CreateNode("Other");
  auto& machine = world.CreateNode("Door").AddComponent<StateMachineCollision>();
  std::vector<std::string> log;
  for (int id : {1, 2}) {
    machine.AddEvents(
        id, [&log, id](const Collision& c) { log.push_back(std::to_string(id) + ".enter " + c.node->Name()); },
        [&log, id](const Collision&) { log.push_back(std::to_string(id) + ".stay"); },
        [&log, id](const Collision&) { log.push_back(std::to_string(id) + ".exit"); });
  }
  Collision contact;
  // The enter callbacks read the name through this pointer, so it has to be set before the first
  // contact is sent.
  contact.node = &other;

  machine.OnCollisionEnter(contact);  // the do-nothing state
  machine.ChangeMode(1);
  EXPECT_TRUE(log.empty()) << "no callback runs on a change";
  machine.OnCollisionEnter(contact);
  machine.OnCollisionStay(contact);
  machine.ChangeMode(2);
  machine.OnCollisionExit(contact);
  // No state 7 was registered, so the machine falls back to DummyID and the stay that follows adds
  // nothing to the log.
  machine.ChangeMode(7);
  EXPECT_EQ(machine.currentID(), StateMachine::DummyID);
  machine.OnCollisionStay(contact);
  EXPECT_EQ(log, (std::vector<std::string>{"1.enter Other", "1.stay", "2.exit"}));
}

}  // namespace
}  // namespace cs
