#include "framework/resources/pathtable_lua.h"

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Lua.h"
#include "engine/web/UrlFetch.h"
#include "framework/core/UnitBase.h"
#include "framework/resources/CreateHelper.h"
#include "framework/resources/CreaterBase.h"
#include "framework/resources/DownloadWork.h"
#include "framework/resources/GameObjectResourceCreater.h"
#include "framework/resources/ResLoaderDefines.h"
#include "framework/resources/ResourceCreaters.h"
#include "framework/resources/ResourcePathHelper.h"
#include "framework/resources/ResourceSystem.h"

namespace {

using engine::lua::LuaEnv;
using namespace GameCommon::ResLoader;

void ExportTable(LuaEnv& env) {
  env.Enum<ResourceType>("GameCommon.ResLoader.ResourceType")
      .Value("Type_NONE", ResourceType::Type_NONE)
      .Value("Type_Resource", ResourceType::Type_Resource)
      .Value("Type_Stream", ResourceType::Type_Stream)
      .Value("Type_Download", ResourceType::Type_Download);

  using GameCommon::ResourceFileInfo;
  env.Class<ResourceFileInfo>("GameCommon.ResourceFileInfo")
      .SharedConstructor<std::string, ResourceType>()
      .Property("m_path", &ResourceFileInfo::m_path)
      .Property("m_loaderType", &ResourceFileInfo::m_loaderType)
      .Property("Type", &ResourceFileInfo::Type, &ResourceFileInfo::SetType)
      .Property("Path", &ResourceFileInfo::Path, &ResourceFileInfo::SetPath);

  using H = ResourcePathHelper;
  env.Class<H>("GameCommon.ResLoader.ResourcePathHelper")
      .StaticProperty("m_data", [] { return H::m_data; })
      .StaticProperty(
          "m_callback", [] { return H::m_callback; }, [](H::Callback callback) { H::m_callback = std::move(callback); })
      .Static("GetPath", &H::GetPath)
      .Static("InitResource", [](std::any object) { return H::InitResource(object); })
      .Static("InitSteam", &H::InitSteam)
      .Static("InitFileList", &H::InitFileList)
      .Static("Clear", &H::Clear)
      .Static("WWWSus", [](std::shared_ptr<WWWCreater> creater, std::any o) { H::WWWSus(creater, o); })
      .Static("WWWError", [](std::shared_ptr<WWWCreater> creater, std::any o) { H::WWWError(creater, o); });

  env.Class<ResourceSystem>("GameCommon.ResLoader.ResourceSystem")
      .StaticProperty("s_InitSteam", &ResourceSystem::s_InitSteam)
      .Static("Init", &ResourceSystem::Init)
      .Static("DelResource", [](const std::string& head) { ResourceSystem::DelResource(head); })
      .Static("DelResource", [] { ResourceSystem::DelResource(); });

  env.Class<ResourceLoaderTypeDefine>("GameCommon.ResLoader.ResourceLoaderTypeDefine")
      .StaticProperty("s_resourceLoaderTypeName", &ResourceLoaderTypeDefine::s_resourceLoaderTypeName)
      .StaticProperty("s_WWWLoaderTypeName", &ResourceLoaderTypeDefine::s_WWWLoaderTypeName);
  env.Class<ResourceDefender>("GameCommon.ResLoader.ResourceDefender").Constructor<>();
  env.Class<LoaderHelper>("GameCommon.ResLoader.LoaderHelper").Constructor<>();
  using GameCommon::ExceptionBase;
  env.Class<ExceptionBase>("GameCommon.ExceptionBase")
      .Constructor<std::string>()
      .Property("Message", &ExceptionBase::Message);
  env.Class<ResourcePathIsNoFound, ExceptionBase>("GameCommon.ResLoader.ResourcePathIsNoFound")
      .Constructor<std::string>();
}

void ExportLoaders(LuaEnv& env) {
  env.Class<LoaderBase>("GameCommon.ResLoader.LoaderBase")
      .Method("GetUrlOrPath", &LoaderBase::GetUrlOrPath)
      .Method("IsFinish", &LoaderBase::IsFinish)
      .Method("IsDone", &LoaderBase::IsDone)
      .Method("IsError", &LoaderBase::IsError)
      .Method("NoUse", &LoaderBase::NoUse)
      .Method("IsNoUse", &LoaderBase::IsNoUse)
      .Method("AddCount", &LoaderBase::AddCount)
      .Method("SubCount", &LoaderBase::SubCount)
      .Method("GetCount", &LoaderBase::GetCount);
  env.Class<ResourceLoader, LoaderBase>("GameCommon.ResLoader.ResourceLoader")
      .Method("GetData", &ResourceLoader::GetData);
  env.Class<WWWLoader, LoaderBase>("GameCommon.ResLoader.WWWLoader")
      .Method("GetData", &WWWLoader::GetData)
      .Method("IsEmpty", &WWWLoader::IsEmpty);

  env.Class<LoaderManager, engine::Behaviour>("GameCommon.ResLoader.LoaderManager")
      .Singleton(&LoaderManager::Instance)
      .Method("RemoveLoader", &LoaderManager::RemoveLoader)
      .Method("RemoveNoUseLoader", &LoaderManager::RemoveNoUseLoader)
      .Method("Clear", &LoaderManager::Clear);
  env.Class<DataCreaterManager, engine::Behaviour>("GameCommon.ResLoader.DataCreaterManager")
      .Singleton(&DataCreaterManager::Instance)
      .Method("DelDataCreater", &DataCreaterManager::DelDataCreater)
      .Method("DelNoUseCreater", &DataCreaterManager::DelNoUseCreater)
      .Method("Clear", &DataCreaterManager::Clear);
}

void ExportCreaters(LuaEnv& env) {
  env.Class<IDataCreaterBase>("GameCommon.ResLoader.IDataCreaterBase")
      .Method("IsDone", &IDataCreaterBase::IsDone)
      .Method("GetLoaderCount", &IDataCreaterBase::GetLoaderCount)
      .Method("GetRequirementCount", &IDataCreaterBase::GetRequirementCount);
  env.Class<ResourceCreater, IDataCreaterBase>("GameCommon.ResLoader.ResourceCreater")
      .Method("GetLoader", [](const ResourceCreater& self) { return self.GetLoader(); })
      .Method("GetGameObject", &ResourceCreater::GetGameObject);
  env.Class<WWWCreater, IDataCreaterBase>("GameCommon.ResLoader.WWWCreater")
      .Method("GetLoader", [](const WWWCreater& self) { return self.GetLoader(); })
      .Method("GetGameObject", &WWWCreater::GetGameObject);
  using S = DownloadFileSaver;
  env.Class<S, IDataCreaterBase>("GameCommon.ResLoader.DownloadFileSaver")
      .Method("GetLoader", [](const S& self) { return self.GetLoader(); })
      .Method("SaveFile", &S::SaveFile)
      .Method("GetError", &S::GetError)
      .Method("GetSize", &S::GetSize)
      .Method("GetDownloadSize", &S::GetDownloadSize)
      .Method("GetDownloadPer", &S::GetDownloadPer)
      .Method("UnLoad", &S::UnLoad);
}

void ExportRequests(LuaEnv& env) {
  using GameCommon::CreaterBase;
  env.Class<CreaterBase>("GameCommon.CreaterBase")
      .Constructor([](std::string resourceName, engine::GameObject* root, CreaterBase::Action action) {
        return CreaterBase::New(std::move(resourceName), root, std::move(action));
      })
      .Property("m_resourceName", &CreaterBase::m_resourceName)
      .Property("m_mesh", &CreaterBase::GetMesh)
      .Property("m_isUsing", &CreaterBase::IsUsing)
      .Method("NoUsed", &CreaterBase::NoUsed)
      .Method("RemoveLoaderCount", &CreaterBase::RemoveLoaderCount);

  using U = GameCommon::GameObjectResourceCreater<>;
  env.Class<U, CreaterBase>("GameObjectResourceCreater")
      .Constructor([](std::string resourceName, GameCommon::UnitBase* unit, U::CreateAction createAction,
                      CreaterBase::Action action) {
        return U::New(std::move(resourceName), unit, std::move(createAction), std::move(action));
      })
      .Method("Create", &U::Create);

  using GameCommon::DownloadWork;
  env.Class<DownloadWork>("GameCommon.DownloadWork")
      .Constructor([](std::string url, std::string path, DownloadWork::DownLoadCallBack success,
                      DownloadWork::DownLoadCallBack error) {
        return DownloadWork::New(std::move(url), std::move(path), std::move(success), std::move(error));
      })
      .Property("m_url", [](const DownloadWork& self) { return self.m_url; })
      .Property("m_path", [](const DownloadWork& self) { return self.m_path; })
      .Property("m_isDownloadFinish", [](const DownloadWork& self) { return self.m_isDownloadFinish; })
      .Property("m_isError", [](const DownloadWork& self) { return self.m_isError; })
      .Method("GetLoader", &DownloadWork::GetLoader);

  env.Class<CreateHelper>("CreateHelper")
      .Static("LoadGameUnitResource", &CreateHelper::LoadGameUnitResource)
      .Static("LoadCreateBase", &CreateHelper::LoadCreateBase);
}

}  // namespace

void RegisterPathTableLua(LuaEnv& env) {
  ExportTable(env);
  ExportLoaders(env);
  ExportCreaters(env);
  ExportRequests(env);
}
