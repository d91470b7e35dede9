/*
 * Starts four outside SDKs in a fixed order, guarded by a flag in the process context. The ads
 * step is split off because its key and user id must be handed over before the SDK is initialised.
 */
#include "analytics/AnalyticsInitializer.h"

#include "analytics/AdsSdkSettings.h"
#include "analytics/AnalyticsSdk.h"
#include "analytics/AttributionSdk.h"
#include "analytics/AttributionSettings.h"
#include "analytics/SocialSdk.h"
#include "platform/context/ProcessContext.h"
#include "platform/sdk/Sdks.h"
#include "platform/storage/Settings.h"

namespace cs::Quillon::VelaAnalyticsIntegration {

namespace {
struct InitializerState {
  bool ran = false;
};
}  // namespace

bool AnalyticsInitializer::HasRun() { return ProcessContext::Current().Get<InitializerState>().ran; }

void AnalyticsInitializer::Initialize() {
  auto& state = ProcessContext::Current().Get<InitializerState>();
  if (state.ran) return;
  // Set before the work, so a call made while an SDK is still starting returns at once, and so
  // does one after a start that threw.
  state.ran = true;
  SocialSdk::Initialize();
  InitializeAds();
  AttributionSdk::Initialize(AttributionSettings::Get().AppToken().Current());
  AnalyticsSdk::Initialize();
}

void AnalyticsInitializer::InitializeAds() {
  AdsMediationBackend& ads = *Sdks::Current().ads;
  ads.SetSdkKey(AdsSdkSettings::Get().SdkKey());
  SettingsStore& store = Settings::Store();
  std::string userId = store.GetString(AdsUserIdKey);
  // Empty means no id was stored yet; a stored id wins over the device's identifier.
  if (userId.empty()) {
    userId = Sdks::Current().device->UniqueIdentifier();
    store.SetString(AdsUserIdKey, userId);
    // A failed flush keeps the id in memory and the store retries on its next flush; the id is
    // used either way.
    (void)store.Flush();
  }
  ads.SetUserId(userId);
  ads.Initialize();
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
