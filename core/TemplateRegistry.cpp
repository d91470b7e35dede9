/*
 * Keeps one builder per template name and uses it to make named, unspawned node trees. Register
 * stores a builder, and Build looks it up, runs it, checks the tree and names its root.
 */
#include "core/TemplateRegistry.h"

#include <map>
#include <stdexcept>

#include "platform/context/ProcessContext.h"
#include "platform/scene/World.h"

namespace cs {

namespace {
// The transparent comparator std::less<> lets Has and Build search by string_view without creating
// a std::string.
struct TemplateState {
  std::map<std::string, TemplateRegistry::Builder, std::less<>> builders;
};
TemplateState& State() { return ProcessContext::Current().Get<TemplateState>(); }
}  // namespace

void TemplateRegistry::Register(std::string name, Builder builder) {
  // Rejected at registration, since calling an empty std::function would only throw later, inside
  // Build.
  if (!builder) throw std::invalid_argument("template \"" + name + "\": the builder is empty");
  State().builders.insert_or_assign(std::move(name), std::move(builder));
}

bool TemplateRegistry::Has(std::string_view name) { return State().builders.contains(name); }

Node& TemplateRegistry::Build(std::string_view name, World& world) {
  auto& builders = State().builders;
  const auto it = builders.find(name);
  if (it == builders.end()) {
    throw std::out_of_range("template \"" + std::string(name) + "\" has no registered builder");
  }
  // A copy of the builder: a builder that registers templates itself must not pull the rug.
  const Builder builder = it->second;
  Node& root = builder(world);
  if (&root.GetWorld() != &world || root.IsSpawned() || root.Parent() != nullptr) {
    throw std::logic_error("template \"" + std::string(name) +
                           "\": the builder must return the root of a new, unspawned tree made with World::NewNode");
  }
  // Naming comes last, so it overrides whatever name the builder gave the root.
  root.SetName(std::string(name));
  return root;
}

}  // namespace cs
