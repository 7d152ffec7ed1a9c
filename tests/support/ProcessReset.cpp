#include "support/ProcessReset.h"

#include "engine/content/AssetBundle.h"
#include "engine/device/NetworkInterfaces.h"
#include "engine/render/Light.h"
#include "engine/widgets/WidgetEventListener.h"
#include "framework/core/SingleInstance.h"
#include "framework/net/LuaMessage.h"
#include "framework/platform/AndroidTools.h"
#include "framework/platform/SystemHardInfo.h"
#include "framework/presentation/MaterialHelpers.h"
#include "framework/resources/AssetBundlePath.h"
#include "framework/resources/ResLoaderDefines.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourcePathHelper.h"
#include "framework/resources/ResourceSystem.h"
#include "framework/scene/CacheScene.h"
#include "framework/ui/LanguageStrings.h"
#include "framework/ui/UIBase.h"

namespace test {

void ResetProcessSingletons() {
  SingleInstanceRegistry::DestroyAll();
  AndroidTools::DestroyInstance();

  ResourceManager::loaderDict.clear();
  // The path table and what the scripts set on its stack.
  GameCommon::ResLoader::ResourcePathHelper::m_data.reset();
  GameCommon::ResLoader::ResourcePathHelper::m_callback = nullptr;
  GameCommon::ResLoader::ResourceSystem::s_InitSteam = false;
  GameCommon::ResLoader::ResourceLoaderTypeDefine::s_resourceLoaderTypeName = "ResourceLoader";
  GameCommon::ResLoader::ResourceLoaderTypeDefine::s_WWWLoaderTypeName = "WWWLoader";
  // Emptied with their Player too, but a test may have computed them with none running.
  AssetBundlePath::cachedBundlePath.clear();
  AssetBundlePath::streamingBundlePath.clear();
  // The scripts' delegates, whose environment is gone, and what the scripts set up.
  LuaMessage::action = LuaMessage::Action();
  LanguageStrings::languageFunc = LanguageStrings::LanguageDelegate();
  UIBase::specialUiDir.clear();
  SystemHardInfo::m_ip.clear();
  engine::NetworkInterfaces::Install(std::nullopt);
  CacheScene::Clear();
  engine::WidgetEventListener::ResetStaticHooks();
  // The shader utility's methods, which scripts may have filled with their functions.
  ShaderPropertyInterface::methods().clear();
  // Shadow and pixel-light settings a test (or the lighting control it ran) changed.
  engine::QualitySettings::Reset();

  engine::AssetBundle::UnloadAllAssetBundles(true);
}

void ProcessResetTest::TearDown() { ResetProcessSingletons(); }

}  // namespace test
