/*
 * On Awake, points the shared instance at its own object's component and resets both colours.
 */
#include "framework/presentation/SceneColorInstance.h"

#include "engine/core/GameObject.h"

void SceneColorInstance::Awake() {
  s_instance = engine::Ref<SceneColorInstance>(gameObject()->GetComponent<SceneColorInstance>());
  m_MainCharacterColor = kMainCharacterColor;
  m_baseColor = kBaseColor;
}
