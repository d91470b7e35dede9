/*
 * Makes a child node with the components of one kind of part and returns a reference to the mesh,
 * rect, image or text on it, so that a caller can go on setting the fields the parameters leave
 * out; Panel adds its Image to the node that Rect made.
 */
#include "content/SceneParts.h"

#include "platform/scene/World.h"
#include "platform/ui/Image.h"

namespace cs {

MeshRenderer& SceneParts::Mesh(World& world, Node& parent, std::string name, MeshKind kind, glm::vec3 at,
                               glm::vec3 size, glm::vec4 color, bool castShadow) {
  Node& n = world.NewNode(std::move(name), &parent);
  n.SetLocalPosition(at);
  auto& r = n.AddComponent<MeshRenderer>();
  r.mesh = kind;
  r.size = size;
  r.color = color;
  r.castShadow = castShadow;
  return r;
}

RectTransform& SceneParts::Rect(World& world, Node& parent, std::string name, glm::vec2 anchor, glm::vec2 pivot,
                                glm::vec2 offset, glm::vec2 size) {
  Node& n = world.NewNode(std::move(name), &parent);
  auto& rect = n.AddComponent<RectTransform>();
  // One point for both anchors keeps the rect from stretching with its parent, so sizeDelta is its
  // plain width and height.
  rect.anchorMin = anchor;
  rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = offset;
  rect.sizeDelta = size;
  return rect;
}

Image& SceneParts::Panel(World& world, Node& parent, std::string name, glm::vec2 anchor, glm::vec2 pivot,
                         glm::vec2 offset, glm::vec2 size, glm::vec4 color, const char* sprite) {
  RectTransform& rect = Rect(world, parent, std::move(name), anchor, pivot, offset, size);
  auto& image = rect.GetNode().AddComponent<Image>();
  image.color = color;
  // Null skips the sprite call altogether; an empty string isn't null and would still reach
  // SetSprite.
  if (sprite != nullptr) image.SetSprite(sprite);
  return image;
}

Text& SceneParts::Label(World& world, Node& parent, std::string name, std::string text, int fontSize,
                        glm::vec4 color, Text::Alignment alignment) {
  Node& n = world.NewNode(std::move(name), &parent);
  n.AddComponent<RectTransform>().Stretch();
  auto& label = n.AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

}  // namespace cs
