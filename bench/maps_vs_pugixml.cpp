// Loading map files into their configs against a bare pugixml pass over the same texts: 200 map texts
// of 1,000 entries each (NPCs, monster spawns, portals, air walls, carriage path points, safe and grass
// areas), from memory. Ours is XmlConfigMap::Load; the peer parses each text with pugixml and walks
// the whole tree reading every attribute as text.
// Fair: the same texts and the same parser underneath, one thread; ours also builds the records. Goal: at most 2.0x the
// peer's time.
#include <pugixml.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "framework/scene/XmlConfigMap.h"
#include "support/Ratio.h"

namespace {

// Sets both how many texts main generates and the total that BM_XmlConfigMapLoad expects, 7 * 200
// = 1400 configs.
constexpr int kMaps = 200;

// Builds map texts that share one layout and the same ids but differ in coordinates, because a
// single generator runs on from one Map() call to the next. Reordering the calls that draw numbers
// changes every text after that point.
class MapWriter {
 public:
  explicit MapWriter(unsigned seed) : m_random(seed) {}

  // The seven sections add up to 300 + 300 + 100 + 100 + 100 + 50 + 50 = 1,000 entries. Adding or
  // dropping a section also changes the 7 that BM_XmlConfigMapLoad checks against.
  std::string Map() {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Map>\n<Defs>\n";
    Def(text, "npcdef", "NpcDef", 300, [this](std::string& out, int i) {
      Int(out, "id", i);
      Int(out, "countryid", i % 3);
      Vector(out, "position");
    });
    Def(text, "monsterdef", "MonsterDef", 300, [this](std::string& out, int i) {
      Int(out, "id", 5000 + i);
      Vector(out, "position");
      Float(out, "radius");
      Int(out, "number", 1 + i % 5);
    });
    Def(text, "portaldef", "PortalDef", 100, [this](std::string& out, int i) {
      Int(out, "id", i);
      Vector(out, "position");
      Float(out, "radius");
      Vector(out, "bornPosition");
    });
    Def(text, "airwalldef", "AirWallDef", 100, [this](std::string& out, int i) {
      Int(out, "id", i);
      Vector(out, "position");
      Vector(out, "size");
      Float(out, "dir");
    });
    Def(text, "carriagepathdef", "CarriagePathDef", 100, [this](std::string& out, int i) {
      Int(out, "id", i);
      Vector(out, "position");
    });
    // The two area sections are written by hand because their entries carry attributes and repeat
    // nested positions, which Def's bare entry element cannot express.
    text += "<safeareadef class=\"SafeAreaDef\">\n";
    for (int i = 0; i < 50; ++i) {
      text += "<area areainfotype=\"" + std::to_string(i % 6) + "\" id=\"" + std::to_string(i) + "\">";
      for (int corner = 0; corner < 4; ++corner) Vector(text, "position");
      text += "</area>\n";
    }
    text += "</safeareadef>\n<grassareadef class=\"GrassAreaDef\">\n";
    for (int i = 0; i < 50; ++i) {
      text += "<grass id=\"" + std::to_string(i) + "\"><grassareanode type=\"3\">";
      for (int corner = 0; corner < 3; ++corner) Vector(text, "position");
      text += "</grassareanode><grassareanode type=\"4\">";
      for (int corner = 0; corner < 2; ++corner) Vector(text, "position");
      text += "</grassareanode></grass>\n";
    }
    return text + "</grassareadef>\n</Defs>\n</Map>\n";
  }

 private:
  // The callback appends the fields of entry i straight into the text between the tags, so nothing
  // is built separately and copied in.
  template <class Entry>
  void Def(std::string& text, const char* name, const char* defClass, int count, Entry&& entry) {
    text += std::string("<") + name + " class=\"" + defClass + "\">\n";
    for (int i = 0; i < count; ++i) {
      text += "<entry>";
      entry(text, i);
      text += "</entry>\n";
    }
    text += std::string("</") + name + ">\n";
  }
  void Int(std::string& out, const char* field, int value) {
    out += std::string("<") + field + " value=\"" + std::to_string(value) + "\"/>";
  }
  void Float(std::string& out, const char* field) {
    // The longest value, "-500.00", takes 8 bytes with its terminator, so 32 is ample.
    char number[32];
    std::snprintf(number, sizeof number, "%.2f", m_coordinate(m_random));
    out += std::string("<") + field + " value=\"" + number + "\"/>";
  }
  void Vector(std::string& out, const char* field) {
    out += std::string("<") + field + ">";
    Float(out, "x");
    Float(out, "y");
    Float(out, "z");
    out += std::string("</") + field + ">";
  }

  std::mt19937 m_random;
  std::uniform_real_distribution<float> m_coordinate{-500.0f, 500.0f};
};

// Points at main's local vector, since benchmark functions receive only their state; main sets it
// before the run and keeps the vector alive until the run returns.
std::vector<std::string>* g_maps = nullptr;

void BM_XmlConfigMapLoad(benchmark::State& state) {
  std::size_t configs = 0;
  for (auto _ : state) {
    // Restarts on each pass, so the check after the loop sees the last pass alone, however many
    // iterations ran.
    configs = 0;
    for (const std::string& text : *g_maps) {
      XmlConfigMap map;
      map.Load(text);
      configs += map.m_data.size();
    }
    benchmark::DoNotOptimize(configs);
  }
  if (configs != 7u * kMaps) state.SkipWithError("a map did not load all its configs");
}
BENCHMARK(BM_XmlConfigMapLoad)->Unit(benchmark::kMillisecond)->Repetitions(7);

// Recurses depth first, with null handles ending both loops. The strlen makes the walk touch every
// character of a value: x with value "1.50" adds 4.
std::size_t ReadAll(const pugi::xml_node& node) {
  std::size_t length = 0;
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
    length += std::strlen(attribute.value());
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) length += ReadAll(child);
  return length;
}

void BM_PugixmlWalk(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t length = 0;
    for (const std::string& text : *g_maps) {
      pugi::xml_document document;
      // load_buffer parses a private copy, so the shared text stays intact for the next iteration;
      // parsing in place would overwrite it.
      document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
      length += ReadAll(document);
    }
    // Keeps the compiler from discarding the walk, whose result is otherwise unused.
    benchmark::DoNotOptimize(length);
  }
}
// The repetition count becomes part of the benchmark's name, so it must match the "/repeats:7"
// that main passes.
BENCHMARK(BM_PugixmlWalk)->Unit(benchmark::kMillisecond)->Repetitions(7);

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> maps;
  // A fixed seed gives the same texts on each run, built here outside the timed loops.
  MapWriter writer(20261230);
  for (int i = 0; i < kMaps; ++i) maps.push_back(writer.Map());
  g_maps = &maps;
  return bench::RunWithRatio(argc, argv, "maps_vs_pugixml", "BM_XmlConfigMapLoad/repeats:7",
                             "BM_PugixmlWalk/repeats:7");
}
