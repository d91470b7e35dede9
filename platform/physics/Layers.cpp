/*
 * Keeps the layer names and the collision matrix in one table held by the current ProcessContext,
 * which the static methods fetch through Table() on each use. Bit b of row a says whether layers a
 * and b collide; SetCollision writes both rows, so Collides and CollisionMask need to read only
 * one. SetName, SetCollision and Reset each take a new revision, so a reader detects a change by
 * comparing one integer.
 */
#include "platform/physics/Layers.h"

#include <array>
#include <atomic>
#include <set>

#include "platform/context/ProcessContext.h"
#include "platform/log/Log.h"

namespace cs {

namespace {

// Every table ever made draws its revisions from one counter, so a table made fresh by a context
// reset never repeats a revision that a physics world has already seen.
std::atomic<std::uint32_t> g_revisions{0};

struct LayerTable {
  LayerTable() { Fill(); }

  void Fill() {
    for (auto& n : names) n.clear();
    names[0] = "Default";
    names[1] = "EventArea";
    names[2] = "TruckBox";
    names[3] = "Player";
    names[4] = "Worker";
    names[5] = "Customer";
    names[6] = "Item";
    names[7] = "UI";
    matrix.fill(Layers::kEverything);
    Touch();
  }
  // Pre-increment hands out the new value, so the first table gets 1; call this after every edit
  // to names or matrix.
  void Touch() { revision = ++g_revisions; }

  std::array<std::string, Layers::kCount> names;
  std::array<std::uint32_t, Layers::kCount> matrix{};
  std::uint32_t revision = 0;
  std::set<std::string, std::less<>> warned;
};

LayerTable& Table() { return ProcessContext::Current().Get<LayerTable>(); }

bool InRange(int layer) { return layer >= 0 && layer < Layers::kCount; }

const std::string kNoName;

}  // namespace

int Layers::NameToLayer(std::string_view name) {
  // Unnamed layers store empty names, so without this check an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const LayerTable& t = Table();
  for (int i = 0; i < kCount; ++i) {
    if (t.names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  return InRange(layer) ? Table().names[static_cast<std::size_t>(layer)] : kNoName;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    if (layer >= 0) {
      // Layers 3 and 6 give 8 | 64 = 72; the unsigned 1 keeps the shift valid for layer 31.
      mask |= 1u << layer;
      continue;
    }
    LayerTable& t = Table();
    if (t.warned.find(name) == t.warned.end()) {
      t.warned.emplace(name);
      Log::Warn("Layers::Mask: no layer is named \"{}\"; it adds nothing to the mask", name);
    }
  }
  return mask;
}

std::uint32_t Layers::MaskOf(int layer) { return InRange(layer) ? 1u << layer : 0u; }

void Layers::SetName(int layer, std::string name) {
  if (!InRange(layer)) return;
  LayerTable& t = Table();
  t.names[static_cast<std::size_t>(layer)] = std::move(name);
  t.Touch();
}

bool Layers::Collides(int a, int b) {
  if (!InRange(a) || !InRange(b)) return false;
  return (Table().matrix[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

void Layers::SetCollision(int a, int b, bool collide) {
  if (!InRange(a) || !InRange(b)) return;
  LayerTable& t = Table();
  auto& ra = t.matrix[static_cast<std::size_t>(a)];
  auto& rb = t.matrix[static_cast<std::size_t>(b)];
  if (collide) {
    // Both rows change together to keep the matrix symmetric; when a equals b, both references
    // name the same row and the second write changes nothing.
    ra |= 1u << b;
    rb |= 1u << a;
  } else {
    ra &= ~(1u << b);
    rb &= ~(1u << a);
  }
  t.Touch();
}

std::uint32_t Layers::CollisionMask(int layer) {
  return InRange(layer) ? Table().matrix[static_cast<std::size_t>(layer)] : 0u;
}

std::uint32_t Layers::Revision() { return Table().revision; }

void Layers::Reset() { Table().Fill(); }

}  // namespace cs
