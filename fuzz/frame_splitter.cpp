// The frame splitter against a plain reference cut of the same bytes. The first input byte seeds the
// sizes of the pieces the rest arrives in (each within the splitter's free room, as the connection
// reads), and a pass runs after every piece. The messages that reach the scripts must be the
// reference's frames in order; the protocol error must show exactly at the piece that completes the
// first bad length field, never before; the held bytes must be the stream's own tail after every piece;
// and a held partial frame must complete into the frame the stream began.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/lua/Lua.h"
#include "framework/net/LuaMessage.h"
#include "framework/net/MessageCreater.h"
#include "framework/net/MessageProcesser.h"
#include "framework/scripting/LuaManager.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

using NetWork::MessageCreater;

struct Frame {
  int type;
  std::string payload;
  bool operator==(const Frame&) const = default;
};

// What cutting the whole stream at once gives.
struct Reference {
  std::vector<Frame> frames;
  // Where each cut frame ends, in order.
  std::vector<std::size_t> ends;
  // Where the first length field no frame can have starts.
  std::optional<std::size_t> badAt;
  // Start of the bytes left held: the end of the last whole frame.
  std::size_t consumed = 0;
};

int U16(const std::uint8_t* at) { return at[0] | (at[1] << 8); }

bool ValidLength(int length) { return length == 2 || (length >= 4 && length <= MessageCreater::kMaxFrameLength); }

Reference Cut(const std::uint8_t* bytes, std::size_t size) {
  Reference cut;
  std::size_t p = 0;
  while (size - p >= 2) {
    const int length = U16(bytes + p);
    if (!ValidLength(length)) {
      cut.badAt = p;
      break;
    }
    if (size - p < static_cast<std::size_t>(length)) break;
    if (length > 2)
      cut.frames.push_back({U16(bytes + p + 2), std::string(reinterpret_cast<const char*>(bytes + p + 4),
                                                            static_cast<std::size_t>(length - 4))});
    p += static_cast<std::size_t>(length);
    cut.ends.push_back(p);
  }
  cut.consumed = p;
  return cut;
}

std::vector<Frame>& Delivered() {
  static std::vector<Frame> delivered;
  return delivered;
}

void SetUpOnce() {
  fuzz::Silence();
  auto& lua = LuaManager::Instance().luaEnv;
  lua = std::make_unique<engine::lua::LuaEnv>();
  lua->ExportFunction("FuzzRecord", [](int type, std::string payload) {
    Delivered().push_back({type, std::move(payload)});
  });
  lua->DoString("NetMessageMgr = { Process = function(t, s) FuzzRecord(t, s) end }");
  LuaMessage::InitAction();
}

// Stops the run, naming how far the stream had come.
[[noreturn]] void FailAt(std::size_t fed, const char* what) {
  fuzz::Fail("after " + std::to_string(fed) + " bytes: " + what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (SetUpOnce(), true);
  (void)ready;
  if (size == 0) return 0;
  fuzz::Rng rng(data[0]);
  // Pieces from single bytes up to whole reads of the receive buffer.
  const std::uint64_t largest = std::uint64_t{1} << (data[0] % 20);
  const std::uint8_t* stream = data + 1;
  const std::size_t length = size - 1;
  const Reference cut = Cut(stream, length);

  static MessageCreater creater;
  creater.Init();
  Delivered().clear();
  std::size_t fed = 0;
  std::size_t within = 0;               // frames of the reference cut that lie within what was fed
  std::optional<std::size_t> failedAt;  // bytes fed when the error showed
  while (fed < length) {
    const std::size_t room = static_cast<std::size_t>(creater.FreeRoom());
    if (room == 0) FailAt(fed, "no free room left while no error stops the stream");
    std::size_t piece = static_cast<std::size_t>(1 + rng.Below(largest));
    piece = std::min({piece, room, length - fed});
    creater.AddMessage(std::span<const std::uint8_t>(stream + fed, piece));
    fed += piece;
    while (within < cut.ends.size() && cut.ends[within] <= fed) ++within;
    const bool sound = creater.Work();
    if (sound == creater.HasProtocolError()) FailAt(fed, "Work's answer differs from HasProtocolError");
    const bool bad = cut.badAt && fed >= *cut.badAt + 2;
    if (creater.HasProtocolError() != bad)
      FailAt(fed, bad ? "the bad length field was not reported" : "a protocol error before any bad length");
    if (bad && !failedAt) failedAt = fed;
    // What is held is the stream's own tail: from the end of the last whole frame, or from the bad length.
    const std::size_t from = bad ? *cut.badAt : (within == 0 ? 0 : cut.ends[within - 1]);
    const std::size_t held = (bad ? *failedAt : fed) - from;
    if (creater.MessageLength() != static_cast<int>(held)) FailAt(fed, "held byte count");
    if (!std::equal(stream + from, stream + from + held, creater.ReceiveBuffer().begin()))
      FailAt(fed, "the held bytes are not the stream's tail");
  }
  MessageProcesser::Instance().Update();
  fuzz::Check(Delivered() == cut.frames, "the messages differ from the reference cut's frames");

  // A held partial frame completes with the bytes it lacks into the frame the stream began.
  const std::size_t tail = length - cut.consumed;
  if (!cut.badAt && tail > 0) {
    std::vector<std::uint8_t> frame(stream + cut.consumed, stream + length);
    if (frame.size() == 1) frame.push_back(1);  // a length of 256 to 511, which is valid
    // Longer than what is held, or the reference would have cut it: at least 4.
    const std::size_t frameLength = static_cast<std::size_t>(U16(frame.data()));
    frame.resize(frameLength, 0x5A);
    creater.AddMessage(std::span<const std::uint8_t>(frame.data() + tail, frameLength - tail));
    fuzz::Check(creater.Work(), "completing the held frame broke the stream");
    fuzz::Check(creater.MessageLength() == 0, "bytes held after the held frame was completed");
    Delivered().clear();
    MessageProcesser::Instance().Update();
    const std::vector<Frame> expected = {
        {U16(frame.data() + 2), std::string(reinterpret_cast<const char*>(frame.data() + 4), frameLength - 4)}};
    fuzz::Check(Delivered() == expected, "the held tail was not the stream's own: completing it gave another frame");
  }
  // What the scripts were handed is freed within the input: libFuzzer looks for leaks after any input
  // that allocated more than it freed, and a leak check per input would cost more than the input.
  lua_gc(LuaManager::Instance().luaEnv->State(), LUA_GCCOLLECT);
  return 0;
}
