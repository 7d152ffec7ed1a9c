#include "framework/entry/Framework.h"

#include <memory>

#include "framework/core/ApplicationSettings.h"
#include "framework/core/DebugTools.h"
#include "framework/core/Delay.h"
#include "framework/entry/Exports.h"
#include "framework/entry/WinMain.h"
#include "framework/net/NetComponents.h"
#include "framework/platform/PlatformComponents.h"
#include "framework/presentation/AudioPlayComponents.h"
#include "framework/presentation/CameraComponents.h"
#include "framework/presentation/EffectComponents.h"
#include "framework/presentation/PresentationComponents.h"
#include "framework/presentation/RenderingComponents.h"
#include "framework/resources/LoadManager.h"
#include "framework/resources/ZipFileCompression.h"
#include "framework/scene/CacheSceneFinder.h"
#include "framework/scene/Teleportation.h"
#include "framework/scripting/LuaBehaviourBase.h"
#include "framework/scripting/LuaManager.h"
#include "framework/ui/UIComponents.h"

void RegisterFrameworkComponents() {
  RegisterDelayComponents();
  RegisterPlatformComponents();
  RegisterLuaBehaviourComponents();
  RegisterUIComponents();
  RegisterEntryComponents();
  RegisterSceneComponents();
  RegisterMapComponents();
  RegisterNetComponents();
  RegisterCameraComponents();
  RegisterRenderingComponents();
  RegisterPresentationComponents();
  RegisterAudioPlayComponents();
  RegisterDebugToolComponents();
  RegisterEffectComponents();

  RegisterLoaderTypeSwitch();
  ApplicationSettings::SetCompresserFactory([] { return std::make_shared<ZipFileCompression>(); });
  LuaManager::SetExportInstaller(&RegisterAllExports);
}
