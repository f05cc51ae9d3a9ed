/*
 * Holds the backend in use and passes calls on to it; UseBackend must come first, since
 * CurrentBackend fails without one.
 */
#include "platform/backend.h"

#include "platform/clock_random.h"
#include "platform/error.h"
#include "platform/input_event.h"
#include "platform/screen_words.h"

namespace platform {

namespace {
Backend* backend = nullptr;
}  // namespace

void UseBackend(Backend& b) {
  backend = &b;
  DropClockReads();
  DropInputEvents();
}

Backend& CurrentBackend() {
  if (backend == nullptr) Fail(kIllegalFunctionCall);
  return *backend;
}

// Does nothing before a backend is picked, unlike AnimationFrame, which fails then.
void SaveLanded(const std::vector<std::string>& names) {
  if (backend != nullptr) backend->SaveLanded(names);
}

void AnimationFrame(AnimationStep step) {
  WordsAnimationStep();
  CurrentBackend().Frame(step);
}

}  // namespace platform
