/*
 * Keeps the quit request as a flag in the current process context; nothing here clears it once
 * set.
 */
#include "platform/application/Application.h"

#include "platform/context/ProcessContext.h"

namespace cs {

namespace {
struct QuitRequest {
  bool requested = false;
};
}  // namespace

void Application::Quit() { ProcessContext::Current().Get<QuitRequest>().requested = true; }

bool Application::IsQuitRequested() { return ProcessContext::Current().Get<QuitRequest>().requested; }

}  // namespace cs
