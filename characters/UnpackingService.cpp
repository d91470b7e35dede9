/*
 * Keeps the shop's station in a slot of the process context, held weakly so that the slot does not
 * keep a dead pointer.
 */
#include "characters/UnpackingService.h"

#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
struct MainStation {
  Weak<UnpackingService> station;
};
MainStation& Slot() { return ProcessContext::Current().Get<MainStation>(); }
}  // namespace

UnpackingService* UnpackingService::Main() { return Slot().station.Get(); }

void UnpackingService::SetMain(UnpackingService* station) { Slot().station = Weak<UnpackingService>(station); }

}  // namespace cs
