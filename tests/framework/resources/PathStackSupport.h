// Shared by the tests of the path-table stack: a data folder whose built-in resources hold small object
// templates and a path table, requests through the front door whose answers are recorded with the
// frame and phase they came in, and the stack's managers.
#pragma once

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "framework/resources/DataCreaterManager.h"
#include "framework/resources/LoaderManager.h"
#include "framework/resources/ResourceCreaters.h"
#include "framework/resources/ResourcePathHelper.h"
#include "framework/resources/ResourceSystem.h"
#include "support/PackedContent.h"
#include "support/PlayerFixture.h"

namespace pathstack_test {

using GameCommon::ResLoader::DataCreaterManager;
using GameCommon::ResLoader::LoaderManager;
using GameCommon::ResLoader::ResourceCreater;
using GameCommon::ResLoader::ResourceLoader;
using GameCommon::ResLoader::ResourcePathHelper;
using GameCommon::ResLoader::ResourceSystem;
using GameCommon::ResLoader::WWWCreater;
using GameCommon::ResLoader::WWWLoader;

struct Answer {
  std::string tag;
  bool success;
  int frame;
  bool inFixedStep;
};

// {"name": <name>}
inline std::string Template(const std::string& name) { return "{\"name\": \"" + name + "\"}"; }

// <root><e head=... value=... type=.../>...</root>
struct Row {
  std::string head, value, type;
};
inline std::string Table(const std::vector<Row>& rows) {
  std::string text = "<root>";
  for (const Row& row : rows)
    text += "<e head=\"" + row.head + "\" value=\"" + row.value + "\" type=\"" + row.type + "\"/>";
  return text + "</root>";
}

class PathStackTest : public test::PlayerFixture {
 protected:
  void SetUp() override {
    PlayerFixture::SetUp();
    dataFolder().Write("Resources/Units/Crystal.prefab", Template("Crystal"));
    dataFolder().Write("Resources/Units/Stone.prefab", Template("Stone"));
    dataFolder().Write("Resources/Units/Note.txt", "a note");
  }

  // A request of `path` through the front door, recording its answer under `tag`.
  template <class TCreater = ResourceCreater, class TLoader = ResourceLoader>
  std::shared_ptr<TCreater> Request(const std::string& path, const std::string& tag) {
    auto record = [this, tag](bool success) {
      m_answers.push_back(Answer{tag, success, engine::Time::frameCount(), engine::Time::inFixedTimeStep()});
    };
    return ResourceSystem::CreateResource<TCreater, TLoader>(
        path, [record](std::shared_ptr<TCreater>, std::any) { record(true); },
        [record](std::shared_ptr<TCreater>, std::any) { record(false); }, std::any(tag));
  }

  std::vector<std::string> AnsweredTags() const {
    std::vector<std::string> tags;
    for (const Answer& answer : m_answers) tags.push_back(answer.tag);
    return tags;
  }

  // Packs `description`'s bundles from `source` and copies each bundle file into the persistent data
  // folder as "<bundle name with '/' as '_'>.bundle", where the table's download entries find them.
  void PackIntoPersistent(const test::ContentSource& source, const nlohmann::json& description) {
    source.Describe(description);
    const test::TempFolder packed("pathstack-packed");
    const bundlepack::PackResult result = source.PackInto(packed.path());
    std::filesystem::create_directories(dataPath() / "Persistent");
    for (const auto& bundle : result.bundles) {
      std::string file = bundle.name;
      for (char& c : file)
        if (c == '/') c = '_';
      std::filesystem::copy_file(bundle.file, dataPath() / "Persistent" / (file + ".bundle"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  void WriteTable(const std::vector<Row>& rows) { dataFolder().Write("Resources/ResourcePathList.xml", Table(rows)); }

  void Frame() { player().RunFrame(0.02f); }
  void Frames(int count) { player().RunFrames(count, 0.02f); }

  static LoaderManager& Loaders() { return *LoaderManager::Instance(); }
  static DataCreaterManager& Creaters() { return *DataCreaterManager::Instance(); }

  std::vector<Answer> m_answers;
};

}  // namespace pathstack_test
