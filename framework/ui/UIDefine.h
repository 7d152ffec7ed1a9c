// The layering numbers every window shares. Exported to the scripts, which may read them.
#pragma once

class UIDefine {
 public:
  // Render queues one window owns: a window's range ends at its starting queue + MAXRENDERQUEUE - 1.
  static inline int MAXRENDERQUEUE = 100;
  // The lowest window starts its draw calls here; a window not yet layered also answers this.
  static inline int BASERENDERQUEUE = 3000;
  // Kept for the scripts; the layering itself takes each view's own z distance.
  static inline int UIDISTANCE = 300;
};
