// Where content comes from. Exported to the scripts with these numbers, which they pass back.
#pragma once

enum class LoaderType : int {
  // Whatever LoadManager's global type is when the load begins.
  None = 0,
  Resources = 1,
  AssetBundle = 2,
  // The editor's asset database; a device has none, so nothing switches to it.
  AssetDataBase = 3,
};
