/*
 * Keeps one SDK set in the process context and fills its empty members both on installation and on
 * each Current call.
 */
#include "platform/sdk/Sdks.h"

#include "platform/context/ProcessContext.h"
#include "platform/sdk/JsonLinesSdks.h"

namespace cs {

Sdks& Sdks::Current() {
  Sdks& sdks = ProcessContext::Current().Get<Sdks>();
  JsonLinesSdks::FillMissing(sdks);
  return sdks;
}

void Sdks::Install(Sdks sdks) {
  JsonLinesSdks::FillMissing(sdks);
  ProcessContext::Current().Set<Sdks>(std::make_shared<Sdks>(std::move(sdks)));
}

}  // namespace cs
