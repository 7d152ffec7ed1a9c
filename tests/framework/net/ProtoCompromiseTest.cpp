// [ProtoCompromise] the outgoing scrambler: key stream, frame layout, and refusals that leave the key
// stream where it was.
#include "framework/net/ProtoCompromise.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct State {
  std::int32_t k1, k2, k3;
  friend bool operator==(const State&, const State&) = default;
};

State Of(const ProtoCompromise& p) { return State{p.k1, p.k2, p.k3}; }
void Set(ProtoCompromise& p, State s) {
  p.k1 = s.k1;
  p.k2 = s.k2;
  p.k3 = s.k3;
}

struct FrameCase {
  const char* name;
  State before;
  std::uint16_t type;
  Bytes payload;
  Bytes wire;
  State after;
};

TEST(ProtoCompromiseTest, ScramblesTypeAndPayloadWithTheSteppedState) {
  const FrameCase cases[] = {
      {"first step from ones", {1, 1, 1}, 1, {0xAA, 0xBB, 0xCC}, {7, 0, 0xAA, 0xAC, 0x00, 0x10, 0x60}, {171, 172, 170}},
      {"second step",
       {171, 172, 170},
       1,
       {0xAA, 0xBB, 0xCC},
       {7, 0, 0x38, 0x90, 0x4E, 0x82, 0x5C},
       {29241, 29584, 28900}},
      {"no payload: only the type bytes", {1, 2, 3}, 0x0102, {}, {4, 0, 0xA9, 0x59}, {171, 344, 510}},
      {"zero state stays zero and plain", {0, 0, 0}, 0x0304, {9, 8, 7, 6}, {8, 0, 4, 3, 9, 8, 7, 6}, {0, 0, 0}},
      // Out-of-range values wrap in 32 bits, the remainder keeping the dividend's sign (k2 = -860 keys
      // with its low byte A4).
      {"wrapping products", {INT32_MAX, -5, INT32_MIN}, 0, {0, 0}, {6, 0, 0x3B, 0xA4, 0x00, 0x3B}, {19003, -860, 0}},
  };
  ProtoCompromise scrambler;
  for (const FrameCase& c : cases) {
    Set(scrambler, c.before);
    Bytes batch(64, 0xEE);
    int length = 0;
    ASSERT_TRUE(scrambler.EncrytBytes(c.payload, c.type, batch, length)) << c.name;
    EXPECT_EQ(Bytes(batch.begin(), batch.begin() + length), c.wire) << c.name;
    EXPECT_EQ(batch[length], 0xEE) << c.name << ": a byte behind the frame changed";
    EXPECT_EQ(Of(scrambler), c.after) << c.name;
  }
}

TEST(ProtoCompromiseTest, AppendsBehindEarlierFramesRestartingTheKeyAtEachFrame) {
  ProtoCompromise scrambler;
  Set(scrambler, {1, 1, 1});
  Bytes batch(32, 0);
  int length = 0;
  const Bytes payload = {0xAA, 0xBB, 0xCC};
  ASSERT_TRUE(scrambler.EncrytBytes(payload, 1, batch, length));
  ASSERT_TRUE(scrambler.EncrytBytes(payload, 1, batch, length));
  EXPECT_EQ(length, 14);
  EXPECT_EQ(Bytes(batch.begin(), batch.begin() + 14),
            (Bytes{7, 0, 0xAA, 0xAC, 0x00, 0x10, 0x60, 7, 0, 0x38, 0x90, 0x4E, 0x82, 0x5C}));
}

struct RefusalCase {
  const char* name;
  std::size_t batchSize;
  int sendLength;
  std::size_t payload;
};

TEST(ProtoCompromiseTest, RefusedFrameChangesNeitherStateNorBatch) {
  const RefusalCase cases[] = {
      {"one byte short", 10, 3, 4},
      {"batch already full", 8, 8, 0},
      {"payload beyond the signed length field", 70000, 0, 32768},
      {"negative position", 16, -1, 0},
      {"position past the batch", 16, 17, 0},
  };
  ProtoCompromise scrambler;
  for (const RefusalCase& c : cases) {
    engine::LogCapture log;
    Set(scrambler, {5, 6, 7});
    Bytes batch(c.batchSize, 0x11);
    const Bytes payload(c.payload, 0x22);
    int length = c.sendLength;
    EXPECT_FALSE(scrambler.EncrytBytes(payload, 3, batch, length)) << c.name;
    EXPECT_EQ(length, c.sendLength) << c.name;
    EXPECT_EQ(Of(scrambler), (State{5, 6, 7})) << c.name;
    EXPECT_EQ(batch, Bytes(c.batchSize, 0x11)) << c.name;
    EXPECT_EQ(log.Count(engine::LogType::Error, "does not fit the send batch"), 1u) << c.name;
  }
  // The largest payload the length field can carry still goes.
  Bytes batch(40000, 0);
  int length = 0;
  EXPECT_TRUE(scrambler.EncrytBytes(Bytes(ProtoCompromise::kMaxPayloadLength, 0), 3, batch, length));
  EXPECT_EQ(batch[0] | (batch[1] << 8), ProtoCompromise::kMaxPayloadLength + 4);
}

TEST(ProtoCompromiseTest, ResetZeroesTheState) {
  ProtoCompromise scrambler;
  Set(scrambler, {1, 2, 3});
  scrambler.Reset();
  EXPECT_EQ(Of(scrambler), (State{0, 0, 0}));
}

}  // namespace
