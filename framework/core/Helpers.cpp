// Threads: GetMD5FromPath's work runs on a pool thread and touches only its file, its hash text and the
// action queue; everything else here runs on the caller's thread.
#include "framework/core/Helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <utility>

#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/ThreadPool.h"
#include "engine/device/Clipboard.h"
#include "engine/device/Haptics.h"
#include "framework/core/ActionList.h"
#include "framework/core/MD5Text.h"

namespace fs = std::filesystem;

namespace {

// Decodes UTF-8 and hands each code point to `emit`. A malformed sequence becomes one U+FFFD per
// maximal ill-formed part, as a UTF-16 decoder of the platform would make of the script's bytes.
template <class Emit>
void DecodeUtf8(std::string_view text, Emit emit) {
  constexpr char32_t kReplacement = 0xFFFD;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      emit(static_cast<char32_t>(lead));
      ++i;
      continue;
    }
    int length = 0;
    char32_t point = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      point = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      point = lead & 0x0F;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      point = lead & 0x07;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
      emit(kReplacement);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool complete = true;
    for (int k = 1; k < length; ++k, ++next) {
      if (next >= text.size()) {
        complete = false;
        break;
      }
      const auto byte = static_cast<unsigned char>(text[next]);
      if (byte < low || byte > high) {
        complete = false;
        break;
      }
      point = (point << 6) | (byte & 0x3F);
      low = 0x80;
      high = 0xBF;
    }
    emit(complete ? point : kReplacement);
    i = next;
  }
}

// Rounds ticks / unit to the nearest integer, halves to even.
std::int64_t RoundHalfEven(std::int64_t ticks, std::int64_t unit) {
  std::int64_t quotient = ticks / unit;
  std::int64_t rest = ticks % unit;
  if (rest < 0) {
    --quotient;
    rest += unit;
  }
  if (2 * rest > unit || (2 * rest == unit && (quotient & 1) != 0)) ++quotient;
  return quotient;
}

int ChannelByte(float channel) {
  // A channel outside 0..1 would print more or fewer than two digits and shift every later channel.
  if (std::isnan(channel)) return 0;
  return static_cast<int>(std::nearbyint(std::clamp(channel * 255.0f, 0.0f, 255.0f)));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path with links followed, "." and ".." resolved and no trailing separator, for comparing folders.
fs::path Resolved(const fs::path& path) {
  fs::path resolved = fs::weakly_canonical(fs::absolute(path));
  if (resolved.filename().empty() && resolved.has_parent_path()) resolved = resolved.parent_path();
  return resolved;
}

bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  auto mismatch = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return mismatch.first == outer.end();
}

// Refuses a destination that is the source or lies inside it (the copy would feed on itself) and, when
// `replacing`, one that holds the source (deleting it would take the source along).
void RefuseOverlap(std::string_view operation, const fs::path& src, const fs::path& dst, bool replacing) {
  const fs::path source = Resolved(src);
  const fs::path destination = Resolved(dst);
  const auto refuse = [&](std::string_view relation) {
    throw std::invalid_argument("Helpers." + std::string(operation) + ": the destination \"" + dst.string() + "\" " +
                                std::string(relation) + " the source \"" + src.string() + "\"; nothing was changed");
  };
  if (source == destination) refuse("is");
  if (IsSameOrInside(destination, source)) refuse("lies inside");
  if (replacing && IsSameOrInside(source, destination)) refuse("contains");
}

// The entries of a folder by name: files first, then sub-folders, so that every walk is the same.
struct FolderListing {
  std::vector<fs::path> files;
  std::vector<fs::path> folders;
};

FolderListing ListFolder(const fs::path& folder) {
  FolderListing listing;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_directory())
      listing.folders.push_back(entry.path());
    else if (entry.is_regular_file())
      listing.files.push_back(entry.path());
  }
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.folders.begin(), listing.folders.end());
  return listing;
}

void CopyTree(const fs::path& src, const fs::path& dst, const Helpers::PathAction& func,
              const Helpers::PathFilter& copies) {
  const fs::file_status existing = fs::symlink_status(dst);
  if (fs::is_directory(existing))
    fs::remove_all(dst);
  else if (fs::exists(existing))
    fs::remove(dst);
  fs::create_directories(dst);

  const FolderListing listing = ListFolder(src);
  for (const fs::path& file : listing.files) {
    if (!copies(file.string())) continue;
    const fs::path target = dst / file.filename();
    fs::copy_file(file, target);
    if (func) func(target.string());
  }
  for (const fs::path& folder : listing.folders) CopyTree(folder, dst / folder.filename(), func, copies);
}

void CopyAndReplace(std::string_view srcPath, std::string_view dstPath, const Helpers::PathAction& func,
                    const Helpers::PathFilter& copies) {
  const fs::path src(srcPath), dst(dstPath);
  // The destination is deleted first, so a missing source would leave nothing at all.
  if (!fs::is_directory(src))
    throw std::invalid_argument("Helpers.CopyAndReplaceDirectory: the source \"" + src.string() +
                                "\" is not a folder; nothing was changed");
  RefuseOverlap("CopyAndReplaceDirectory", src, dst, true);
  CopyTree(src, dst, func, copies);
}

// A file name has an extension when a dot is followed by at least one character; a leading dot counts,
// so ".keep" is no module, while "a." is one.
bool HasExtension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && dot + 1 < name.size();
}

struct ModuleFile {
  std::string name;
  std::string path;
};

// Every file below `folder`, each with its path as `relative` continued, in ListFolder's order. Linked
// folders are followed once: a link back up the tree would otherwise never end the walk.
void CollectModules(const fs::path& folder, const fs::path& relative, std::set<fs::path>& visited,
                    std::vector<ModuleFile>& out) {
  if (!visited.insert(fs::canonical(folder)).second) return;
  const FolderListing listing = ListFolder(folder);
  for (const fs::path& file : listing.files) {
    std::string path = (relative / file.filename()).generic_string();
    std::replace(path.begin(), path.end(), '\\', '/');
    out.push_back(ModuleFile{file.filename().string(), std::move(path)});
  }
  for (const fs::path& sub : listing.folders) CollectModules(sub, relative / sub.filename(), visited, out);
}

}  // namespace

Helpers::~Helpers() {
  if (!mTimeTask) return;
  // The timer service may outlive this instance: the task must neither call back into it nor linger.
  mTimeTask->NoUse();
  mTimeTask->Stop();
  if (TimeTaskManager::HasInstance()) TimeTaskManager::Instance().RemoveTask(mTimeTask);
}

Helpers::FinishedTask::FinishedTask(std::string result) : m_result(std::move(result)) { Complete(); }

std::string Helpers::GetMD5FromBytes(std::span<const std::uint8_t> bytes) { return MD5Text::OfBytes(bytes); }

std::string Helpers::GetMD5(std::string_view text) { return MD5Text::OfText(text); }

std::string Helpers::Crypto(std::string_view password) {
  std::string utf16;
  utf16.reserve(password.size() * 2);
  const auto unit = [&utf16](char32_t value) {
    utf16.push_back(static_cast<char>(value & 0xFF));
    utf16.push_back(static_cast<char>((value >> 8) & 0xFF));
  };
  DecodeUtf8(password, [&](char32_t point) {
    if (point < 0x10000) {
      unit(point);
    } else {
      point -= 0x10000;
      unit(0xD800 + (point >> 10));
      unit(0xDC00 + (point & 0x3FF));
    }
  });
  return MD5Text::OfText(utf16);
}

std::shared_ptr<Helpers::FinishedTask> Helpers::GetMD5FromPath(std::string path, HashAction getOK) {
  if (getOK) {
    engine::ThreadPool::Post([path = std::move(path), getOK = std::move(getOK)] {
      std::string hash;
      try {
        hash = MD5Text::OfFile(path);
      } catch (const std::exception& error) {
        engine::Debug::LogError("Helpers.GetMD5FromPath: no hash for \"" + path + "\": " + error.what());
        return;
      }
      ActionList::Instance().Add([getOK, hash = std::move(hash)] { getOK(hash); });
    });
  }
  return std::make_shared<FinishedTask>(std::string());
}

void Helpers::MoveFile(std::string_view srcPath, std::string_view dstPath) {
  const fs::path src(srcPath), dst(dstPath);
  if (!fs::is_directory(src))
    throw std::invalid_argument("Helpers.MoveFile: the source \"" + src.string() +
                                "\" is not a folder; nothing was copied");
  RefuseOverlap("MoveFile", src, dst, false);
  fs::create_directories(dst);
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path target = dst / fs::relative(entry.path(), src);
    fs::create_directories(target.parent_path());
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
  }
}

void Helpers::CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                      PathFilter filterFunc) {
  if (!filterFunc) filterFunc = [](const std::string&) { return true; };
  CopyAndReplace(srcPath, dstPath, func, filterFunc);
}

void Helpers::CopyAndReplaceDirectory(std::string_view srcPath, std::string_view dstPath, PathAction func,
                                      const std::vector<std::string>& filter) {
  CopyAndReplace(srcPath, dstPath, func, [&filter](const std::string& path) {
    return std::none_of(filter.begin(), filter.end(),
                        [&path](const std::string& suffix) { return path.ends_with(suffix); });
  });
}

std::map<std::string, std::string> Helpers::GetBundleLuaPath(std::string_view parentPath, std::string_view) {
  std::string parent(parentPath);
  std::replace(parent.begin(), parent.end(), '/', static_cast<char>(fs::path::preferred_separator));

  std::map<std::string, std::string> modules;
  for (const char* folderName : {"child", "config", "parent"}) {
    const fs::path relative = fs::path("lua") / folderName;
    const fs::path folder = fs::path(parent) / relative;
    if (!fs::is_directory(folder)) continue;

    std::vector<ModuleFile> files;
    std::set<fs::path> visited;
    CollectModules(folder, relative, visited, files);

    std::map<std::string, std::string> foundHere;
    for (ModuleFile& file : files) {
      if (HasExtension(file.name)) continue;
      if (auto seen = foundHere.find(file.name); seen != foundHere.end()) {
        engine::Debug::LogWarning("Helpers.GetBundleLuaPath: module \"" + file.name + "\" is in \"" + folder.string() +
                                  "\" twice: \"" + seen->second + "\" is used, \"" + file.path + "\" is ignored");
        continue;
      }
      foundHere.emplace(file.name, file.path);
      modules.emplace(std::move(file.name), std::move(file.path));
    }
  }
  return modules;
}

std::int64_t Helpers::GetTimeStamp(bool bflag) {
  const std::int64_t ticks = (engine::DateTime::UtcNow() - defaultTime).count();
  return RoundHalfEven(ticks, bflag ? engine::DateTime::TicksPerSecond : engine::DateTime::TicksPerMillisecond);
}

engine::DateTime Helpers::GetDateTime(std::int64_t time) {
  constexpr std::int64_t kLimit = INT64_MAX / engine::DateTime::TicksPerMillisecond;
  if (time > kLimit || time < -kLimit)
    throw std::out_of_range("Helpers.GetDateTime: " + std::to_string(time) + " ms is past the calendar's ends");
  return defaultTime.AddTicks(time * engine::DateTime::TicksPerMillisecond);
}

std::string Helpers::DateTimeToString(const engine::DateTime& time) { return time.ToString(); }

engine::DateTime Helpers::StringToDateTime(std::string_view text) { return engine::DateTime::Parse(text); }

TimeCounter Helpers::MakeTimeCounter(float endtime) { return endtime > 0.0f ? TimeCounter(endtime) : TimeCounter(); }

int Helpers::GetStringCnt(std::string_view text) {
  int units = 0;
  DecodeUtf8(text, [&units](char32_t point) { units += point < 0x10000 ? 1 : 2; });
  return units;
}

int Helpers::GetSystemType() { return 1; }

std::string Helpers::ColorToHex(const engine::Color& color) {
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", ChannelByte(color.r), ChannelByte(color.g), ChannelByte(color.b),
                ChannelByte(color.a));
  return text;
}

engine::Color Helpers::HexToColor(std::string_view hex) {
  const auto refuse = [hex](std::string_view why) {
    throw std::invalid_argument("Helpers.HexToColor: \"" + std::string(hex) + "\" " + std::string(why));
  };
  if (hex.size() < 8) refuse("is shorter than eight hexadecimal digits (RRGGBBAA)");
  float channels[4];
  for (int i = 0; i < 4; ++i) {
    const int high = HexDigit(hex[2 * i]), low = HexDigit(hex[2 * i + 1]);
    if (high < 0 || low < 0) refuse("has a character that is not a hexadecimal digit in its first eight");
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

void Helpers::SetJsonData(nlohmann::json& node, std::string_view key, std::string_view value) {
  node[std::string(key)] = std::string(value);
}

std::string Helpers::GetJsonData(const nlohmann::json& node, std::string_view key) {
  if (!node.is_object()) return {};
  const auto member = node.find(std::string(key));
  if (member == node.end()) return {};
  return member->is_string() ? member->get<std::string>() : member->dump();
}

void Helpers::Vibrate() { engine::Haptics::Vibrate(); }

void Helpers::ShakePhone(float continuousIntensity, float continuousDuration) {
  engine::Haptics::PlayContinuous(continuousIntensity, continuousDuration, 0.5f, engine::HapticPattern::LightImpact);
}

int Helpers::isLiuHaiScreen() {
  const std::int64_t width = engine::Screen::width(), height = engine::Screen::height();
  const std::int64_t longer = std::max(width, height), shorter = std::min(width, height);
  // longer / shorter >= 1.98, compared exactly in integers.
  return shorter > 0 && longer * 50 >= shorter * 99 ? 1 : 0;
}

void Helpers::SetClipboardText(std::string text) { engine::Clipboard::SetText(std::move(text)); }

std::string Helpers::GetClipboardText() { return engine::Clipboard::GetText(); }
