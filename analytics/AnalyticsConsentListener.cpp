/*
 * Maps the SDK's integer outcome to a consent method; 0 and unknown codes such as 7 share the
 * default branch, so every code ends in one Run().
 */
#include "analytics/AnalyticsConsentListener.h"

namespace cs::Quillon::VelaAnalyticsIntegration {

void AnalyticsConsentListener::Answer(int outcome) {
  switch (outcome) {
    case 1:
      ConsentRestricted();
      break;
    case 2:
      ConsentDenied();
      break;
    case 3:
      ConsentAuthorized();
      break;
    default:
      ConsentNotDetermined();
      break;
  }
}

}  // namespace cs::Quillon::VelaAnalyticsIntegration
