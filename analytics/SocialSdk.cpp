#include "analytics/SocialSdk.h"

#include "platform/sdk/Sdks.h"

namespace cs::Quillon::VelaAnalyticsIntegration {

bool SocialSdk::Initialized() { return Sdks::Current().social->IsInitialized(); }

void SocialSdk::Initialize() {
  std::shared_ptr<SocialBackend> social = Sdks::Current().social;
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  // The callback may come later; it keeps the SDK object it was given alive.
  social->Initialize([social] {
    if (social->IsInitialized()) social->ActivateApp();
  });
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
