// The packaged-file reads on both branches: the streaming-assets folder off Android, and the
// installer's files through the Android bridge (recording Java fakes) on Android.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/java/JavaValue.h"
#include "framework/platform/AndroidTools.h"
#include "framework/platform/PackagedFiles.h"
#include "support/JavaFakes.h"
#include "support/PlayerFixture.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::uint8_t> Png(int width, int height) {
  engine::Texture2D texture(width, height);
  texture.SetPixel32(0, 0, engine::Color32(255, 0, 0, 255));
  return texture.EncodeToPNG();
}

std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

class PackagedFilesDesktopTest : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "LinuxPlayer"}}; }

  fs::path Packaged(const std::string& relative, std::string_view contents) const {
    return dataFolder().Write(fs::path("StreamingAssets") / relative, contents);
  }
};

TEST_F(PackagedFilesDesktopTest, PackagedTextIsReadFromTheStreamingAssetsFolder) {
  Packaged("PackageInfo.txt", "{\"version\":3}\n");
  Packaged("bom.txt", "\xEF\xBB\xBFwith mark");
  EXPECT_EQ(PackagedFiles::ReadTextFromStreamingAssets("PackageInfo.txt"), "{\"version\":3}\n");
  EXPECT_EQ(PackagedFiles::ReadTextFromStreamingAssets("bom.txt"), "with mark");
  EXPECT_EQ(PackagedFiles::ReadTextFromStreamingAssets("missing.txt"), "");
  fs::create_directories(engine::Application::streamingAssetsPath() / "folder");
  EXPECT_EQ(PackagedFiles::ReadTextFromStreamingAssets("folder"), "");
}

TEST_F(PackagedFilesDesktopTest, PackagedFileIsCopiedOverTheDestinationInAFolderMadeForIt) {
  Packaged("Android/UpdateVersion.txt", "7");
  const fs::path destination = dataPath() / "Persistent/Android/deep/UpdateVersion.txt";
  PackagedFiles::CopyFileFromStreamingAssets("Android/UpdateVersion.txt", destination.string());
  EXPECT_EQ(Read(destination), "7");

  Packaged("Android/UpdateVersion.txt", "8");
  PackagedFiles::CopyFileFromStreamingAssets("Android/UpdateVersion.txt", destination.string());
  EXPECT_EQ(Read(destination), "8");
  EXPECT_EQ(std::distance(fs::directory_iterator(destination.parent_path()), fs::directory_iterator()), 1)
      << "no partial copy is left beside the destination";
}

TEST_F(PackagedFilesDesktopTest, MissingPackagedFileLeavesTheDestinationAlone) {
  const fs::path destination = dataFolder().Write("Persistent/new/Version.txt", "installed");
  PackagedFiles::CopyFileFromStreamingAssets("absent.txt", destination.string());
  EXPECT_EQ(Read(destination), "installed");
  const fs::path fresh = dataPath() / "Persistent/made/Version.txt";
  PackagedFiles::CopyFileFromStreamingAssets("absent.txt", fresh.string());
  EXPECT_TRUE(fs::is_directory(fresh.parent_path()));
  EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(PackagedFilesDesktopTest, TexturePrefersPngAndFallsBackToJpg) {
  Packaged("ui/both.png", AsText(Png(3, 2)));
  Packaged("ui/both.jpg", "a jpg that must not be read");
  const auto png = PackagedFiles::LoadTexture("ui/both");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 3);
  EXPECT_EQ(png->height(), 2);
  EXPECT_EQ(png->GetPixel32(0, 0), engine::Color32(255, 0, 0, 255));

  Packaged("ui/only.jpg", AsText(Png(5, 4)));  // the decoder reads what the bytes are, whatever the name
  const auto jpg = PackagedFiles::LoadTexture("ui/only");
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(jpg->width(), 5);
  EXPECT_EQ(ErrorCount("other load texture"), 2u);
}

TEST_F(PackagedFilesDesktopTest, MissingOrUndecodableTextureIsNone) {
  EXPECT_EQ(PackagedFiles::LoadTexture("ui/absent"), nullptr);
  Packaged("ui/broken.png", "not an image");
  EXPECT_EQ(PackagedFiles::LoadTexture("ui/broken"), nullptr);
  EXPECT_EQ(ErrorCount("Helpers.LoadTexture: \"" +
                       (engine::Application::streamingAssetsPath() / "ui/broken.png").string() + "\" is no texture"),
            1u);
}

class PackagedFilesAndroidTest : public test::PlayerFixture {
 protected:
  nlohmann::json PlayerSettings() const override { return {{"platform", "Android"}}; }
  void SetUp() override {
    AndroidTools::DestroyInstance();
    PlayerFixture::SetUp();
    m_java = std::make_unique<test::JavaFakes>();
  }
  void TearDown() override {
    AndroidTools::DestroyInstance();
    m_java.reset();
    PlayerFixture::TearDown();
  }

  test::RecordingJavaClass& helper() { return m_java->helper(); }
  std::vector<test::JavaCallRecord> CallsTo(std::string_view member) const { return m_java->journal().CallsTo(member); }

 private:
  std::unique_ptr<test::JavaFakes> m_java;
};

TEST_F(PackagedFilesAndroidTest, PackagedTextComesFromTheInstallersFiles) {
  helper().Answer("GetTextFromAssets", "\xEF\xBB\xBF{\"version\":3}");
  EXPECT_EQ(PackagedFiles::ReadTextFromStreamingAssets("PackageInfo.txt"), "{\"version\":3}");
  const auto calls = CallsTo("GetTextFromAssets");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, std::vector<engine::JavaValue>{"PackageInfo.txt"});
}

TEST_F(PackagedFilesAndroidTest, PackagedFileIsCopiedByTheJavaSideIntoAFolderMadeForIt) {
  const fs::path destination = dataPath() / "Persistent/Android/UpdateVersion.txt";
  PackagedFiles::CopyFileFromStreamingAssets("Android/UpdateVersion.txt", destination.string());
  EXPECT_TRUE(fs::is_directory(destination.parent_path()));
  const auto calls = CallsTo("CopyFromAssets");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].args, (std::vector<engine::JavaValue>{"Android/UpdateVersion.txt", destination.string()}));
}

TEST_F(PackagedFilesAndroidTest, TexturePrefersJpgAndFallsBackToPng) {
  const engine::JavaBytes png = Png(4, 4);
  helper().Handle("GetBytesFromAssets", [png](const engine::JavaCall& call) -> engine::JavaValue {
    const std::string* path = call.args.at(0).TryGet<std::string>();
    return path && path->ends_with(".png") ? png : engine::JavaBytes{};
  });
  const auto texture = PackagedFiles::LoadTexture("ui/icon");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 4);

  const auto calls = CallsTo("GetBytesFromAssets");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, std::vector<engine::JavaValue>{"ui/icon.jpg"});
  EXPECT_EQ(calls[1].args, std::vector<engine::JavaValue>{"ui/icon.png"});
  EXPECT_EQ(ErrorCount("android load texture"), 1u);
  EXPECT_EQ(ErrorCount("no texture " + (engine::Application::streamingAssetsPath() / "ui/icon.jpg").string()), 1u);
}

TEST_F(PackagedFilesAndroidTest, TextureMissingInBothFormsIsNone) {
  helper().Answer("GetBytesFromAssets", engine::JavaBytes{});
  EXPECT_EQ(PackagedFiles::LoadTexture("ui/icon"), nullptr);
  EXPECT_EQ(ErrorCount("no texture " + (engine::Application::streamingAssetsPath() / "ui/icon.jpg").string()), 1u);
  EXPECT_EQ(ErrorCount("no texture " + (engine::Application::streamingAssetsPath() / "ui/icon.png").string()), 1u);
}

}  // namespace
