// The scene colours other code reads: the base colour every combined skinned mesh is tinted with, the
// main character's colour, and a per-id colour cache the scripts keep. The most recently created
// component is the current instance; once it is destroyed there is none. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class SceneColorInstance : public engine::Behaviour {
  ENGINE_COMPONENT(SceneColorInstance)

 public:
  // Grey 200/255.
  static constexpr engine::Color kBaseColor = engine::Color(0.78431374f, 0.78431374f, 0.78431374f, 1.0f);
  // Grey 2/3.
  static constexpr engine::Color kMainCharacterColor = engine::Color(0.6666667f, 0.6666667f, 0.6666667f, 1.0f);

  // Null while none was created, and once the current one is destroyed.
  static SceneColorInstance* instance() { return s_instance.Get(); }
  static SceneColorInstance* GetInstance() { return s_instance.Get(); }

  void ClearColorDic() { m_Tempcolor.clear(); }

  std::map<std::int64_t, engine::Color> m_Tempcolor;
  engine::Color m_baseColor = kBaseColor;
  engine::Color m_MainCharacterColor = kMainCharacterColor;

 protected:
  // The creation hook: the first SceneColorInstance of this object becomes the instance; this one's
  // colours take their fixed values, whatever was authored.
  void Awake() override;

 private:
  static inline engine::Ref<SceneColorInstance> s_instance;
};
