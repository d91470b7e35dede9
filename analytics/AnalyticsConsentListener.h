// AnalyticsConsentListener: hears the answer to the analytics SDK's tracking-consent request.
//
// Whatever the user answers (not determined, restricted, denied, authorised), the stored
// callback runs: the analytics SDK is started after the question, not depending on the answer.
// WhenInitialized replaces any callback stored before. An answer the SDK does not define
// counts as "not determined", so the SDK still starts.
#pragma once
#include <functional>

namespace cs::Quillon::VelaAnalyticsIntegration {

class AnalyticsConsentListener {
 public:
  void WhenInitialized(std::function<void()> action) { _onInitialized = std::move(action); }

  void ConsentNotDetermined() { Run(); }
  void ConsentRestricted() { Run(); }
  void ConsentDenied() { Run(); }
  void ConsentAuthorized() { Run(); }

  /// Routes the SDK's outcome code (0 not determined, 1 restricted, 2 denied, 3 authorised).
  void Answer(int outcome);

 private:
  void Run() const {
    if (_onInitialized) _onInitialized();
  }
  std::function<void()> _onInitialized;
};

}  // namespace cs::Quillon::VelaAnalyticsIntegration
