/*
 * Finds parameter entries by id: reads go through Find and fall back to 0 or false, while writes
 * and Declare go through Slot, which adds a missing entry.
 */
#include "platform/animation/AnimatorParameters.h"

namespace cs {

const AnimatorParameters::Entry* AnimatorParameters::Find(int id) const {
  for (const Entry& e : _entries) {
    if (e.id == id) return &e;
  }
  return nullptr;
}

AnimatorParameters::Entry& AnimatorParameters::Slot(int id, std::string_view name) {
  for (Entry& e : _entries) {
    if (e.id == id) {
      if (e.name.empty() && !name.empty()) e.name = std::string(name);
      return e;
    }
  }
  // Adding an entry may move the others, so a reference from Slot is good only until the next new
  // parameter.
  Entry& e = _entries.emplace_back();
  e.id = id;
  e.name = std::string(name);
  return e;
}

float AnimatorParameters::GetFloat(int id) const {
  const Entry* e = Find(id);
  return e != nullptr ? e->floatValue : 0.0f;
}

int AnimatorParameters::GetInteger(int id) const {
  const Entry* e = Find(id);
  return e != nullptr ? e->intValue : 0;
}

bool AnimatorParameters::GetBool(int id) const {
  const Entry* e = Find(id);
  return e != nullptr && e->boolValue;
}

bool AnimatorParameters::GetTrigger(int id) const {
  const Entry* e = Find(id);
  return e != nullptr && e->trigger;
}

void AnimatorParameters::ResetTrigger(int id) {
  for (Entry& e : _entries) {
    if (e.id == id) e.trigger = false;
  }
}

// An unknown id adds no entry, so transitions can poll every frame without growing the store.
bool AnimatorParameters::ConsumeTrigger(int id) {
  for (Entry& e : _entries) {
    if (e.id == id) {
      const bool was = e.trigger;
      e.trigger = false;
      return was;
    }
  }
  return false;
}

void AnimatorParameters::Declare(std::string_view name) {
  Slot(StringToHash(name), name);
}

}  // namespace cs
