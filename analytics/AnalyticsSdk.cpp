/*
 * Starts the analytics SDK either directly or through the consent answer, depending on the
 * platform name the device reports at run time. Both paths end in InitializeInternal, which alone
 * sets the initialized flag.
 */
#include "analytics/AnalyticsSdk.h"

#include "analytics/AnalyticsConsentListener.h"
#include "platform/context/ProcessContext.h"
#include "platform/sdk/Sdks.h"

namespace cs::Quillon::VelaAnalyticsIntegration {

namespace {
constexpr const char* kIOSPlatform = "IPhonePlayer";

struct AnalyticsSdkState {
  bool initialized = false;
  bool consentAsked = false;
  AnalyticsConsentListener attListener;
};
AnalyticsSdkState& State() { return ProcessContext::Current().Get<AnalyticsSdkState>(); }
}  // namespace

bool AnalyticsSdk::Initialized() { return State().initialized; }

AnalyticsConsentListener& AnalyticsSdk::Listener() { return State().attListener; }

void AnalyticsSdk::Initialize() {
  auto& state = State();
  if (state.initialized) return;
  Sdks& sdks = Sdks::Current();
  if (sdks.device->PlatformName() == kIOSPlatform) {
    // An answer may still be pending here, with initialized false, so this second flag is what
    // stops a repeated question.
    if (state.consentAsked) return;
    state.consentAsked = true;
    // Stored before the request goes out, so an answer given during the request call already finds
    // its callback.
    Listener().WhenInitialized(&AnalyticsSdk::InitializeInternal);
    sdks.analytics->RequestTrackingAuthorization([](int outcome) { Listener().Answer(outcome); });
  } else {
    InitializeInternal();
  }
}

void AnalyticsSdk::InitializeInternal() {
  auto& state = State();
  if (state.initialized) return;  // a listener that answers twice starts the SDK once
  Sdks::Current().analytics->Initialize();
  state.initialized = true;
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
