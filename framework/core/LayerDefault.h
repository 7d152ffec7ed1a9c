// The layer numbers the framework puts objects on, and the masks its ray casts and cameras use (a mask
// has bit n set for layer n).
#pragma once

class LayerDefault {
 public:
  LayerDefault() {}

  // Layers
  static constexpr int UILayer = 5;  // UI objects and the pool roots
  static constexpr int CharacterLayer = 8;
  static constexpr int TerrainLayer = 9;
  static constexpr int UI2Layer = 25;
  static constexpr int UIModel = 26;  // models shown inside the UI

  // Masks
  static constexpr int UILayerID = 1 << 5;
  static constexpr int SkillLayerID = 1 << 30;
  static constexpr int CharacterLayerID = 1 << 8;
  static constexpr int TerrainLayerID = 1 << 9;
  static constexpr int GuideLayerID = 1 << 11;
  static constexpr int ControlKeyLayerID = 1 << 12;
};
