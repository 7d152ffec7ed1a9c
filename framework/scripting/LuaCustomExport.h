// The tweening library's types that the binding exports to the scripts besides the framework's own
// classes, by their script names, in this order: the eleven option enumerations, the main static
// class, the virtual tweens, the ease factory, the tweener, tween and sequence classes, the tween
// parameters, the sequence element base, the tweener of three-component vectors, the callback type
// and the three extension classes (control, settings, shortcuts on engine objects). The export
// registration reads it once; nothing reads it at run time, so a script's change to it is kept and
// otherwise ignored.
#pragma once

#include <string>
#include <vector>

class LuaCustomExport {
 public:
  static std::vector<std::string> tween_lua_call_cs_list;
};
