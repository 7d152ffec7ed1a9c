// The form text of a channel SDK's post: QSDKListener::MakePostData over an insertion-ordered map of 20
// pairs of 8-character ASCII keys and values, one pair in ten with a character that must be escaped,
// the result string included; against its peer, joining the same map unescaped into one string reserved
// up front. The two are checked to agree first: on the same pairs without escapes they give the same
// text, and with escapes MakePostData's text is longer by exactly two bytes per escaped character.
// Goal: at most 3x the unescaped join.
#include <cstddef>
#include <cstdio>
#include <string>

#include "framework/core/InsertionOrderedMap.h"
#include "framework/platform/QSDKListener.h"
#include "support/Ratio.h"

namespace {

constexpr int kPairs = 20;

// "key00001" = "val00001"; every tenth value carries "&" (as "val&0010"), which goes out as "%26".
InsertionOrderedMap<std::string> Fields(bool withReserved) {
  InsertionOrderedMap<std::string> fields;
  for (int i = 1; i <= kPairs; ++i) {
    char key[9];
    char value[9];
    std::snprintf(key, sizeof key, "key%05d", i);
    std::snprintf(value, sizeof value, withReserved && i % 10 == 0 ? "val&%04d" : "val%05d", i);
    fields.Set(key, value);
  }
  return fields;
}

std::string Joined(const InsertionOrderedMap<std::string>& fields) {
  std::size_t size = 0;
  for (const auto& [key, value] : fields) size += key.size() + value.size() + 2;
  std::string text;
  text.reserve(size);
  for (const auto& [key, value] : fields) {
    text += key;
    text += '=';
    text += value;
    text += '&';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

bool Agree() {
  const auto plain = Fields(false);
  const auto reserved = Fields(true);
  return QSDKListener::MakePostData(plain) == Joined(plain) &&
         QSDKListener::MakePostData(reserved).size() == Joined(reserved).size() + 2 * (kPairs / 10);
}

void BM_MakePostData(benchmark::State& state) {
  const auto fields = Fields(true);
  for (auto _ : state) {
    std::string text = QSDKListener::MakePostData(fields);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_MakePostData)->Repetitions(9);

void BM_UnescapedJoin(benchmark::State& state) {
  const auto fields = Fields(true);
  for (auto _ : state) {
    std::string text = Joined(fields);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_UnescapedJoin)->Repetitions(9);

}  // namespace

int main(int argc, char** argv) {
  if (!Agree()) {
    std::fprintf(stderr, "makepostdata_vs_concat: MakePostData and the join disagree\n");
    return 1;
  }
  return bench::RunWithRatio(argc, argv, "makepostdata_vs_concat", "BM_MakePostData/repeats:9",
                             "BM_UnescapedJoin/repeats:9");
}
