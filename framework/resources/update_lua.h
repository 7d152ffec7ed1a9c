// The Lua face of compression and the content update: the extractor and its interface, the gzip
// helpers, the updater and its helpers, the packaging records and their enums, each at its own global
// name (`ZipFileCompression`, `ResourcesUpdateManager`, ...), plus the download-handler interface the
// updater holds (`HttpNet.IDownloadInterface` and its two handlers, with the engine `WebRequest` the
// installer download keeps), the resumable download (`HttpNet.DownloadScript`) and the shared extractor
// on `ApplicationSettings`. The routines of a download object keep it alive while they run.
#pragma once

#include "engine/lua/LuaEnv.h"

// Needs the core exports in `env` first (ApplicationSettings gains GlobalCompresser here).
void RegisterUpdateLua(engine::lua::LuaEnv& env);
