/*
 * Chains fade-out, scene load and fade-in through tween callbacks, then destroys its own node. The
 * node must outlive the load, because the second fade and its callback belong to it.
 */
#include "presentation/SceneLoader.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

namespace cs {

void SceneLoader::Awake() {
  Node& node = GetNode();
  if (node.Parent() != nullptr) node.SetParent(nullptr, true);
  node.SetSurvivesSceneLoad(true);
  node.SetActive(false);
}

void SceneLoader::Load() {
  if (!Enabled()) return;
  SetEnabled(false);
  GetNode().SetActive(true);
  FadeTo(1.0f, [this] {
    GetWorld().LoadScene(scene);
    FadeTo(0.0f, [this] { GetNode().Destroy(); });
  });
}

void SceneLoader::FadeTo(float alpha, std::function<void()> then) {
  // The tween holds a weak reference, so losing the image stops the painting but not the
  // completion callback that moves the sequence on.
  Weak<Image> image = fadeImage;
  GetWorld()
      .Tweens()
      .Color([image] { return image ? image->color : glm::vec4(0.0f); },
             [image](const glm::vec4& c) {
               if (image) image->color = c;
             },
             glm::vec4(0.0f, 0.0f, 0.0f, alpha), kFadeSeconds)
      .SetLink(GetNode())
      .OnComplete(std::move(then));
}

}  // namespace cs
