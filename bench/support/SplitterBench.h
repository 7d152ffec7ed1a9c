// Shared by the splitter benchmarks: a receive buffer's worth of frames of one size, the splitter's pass
// over it (queueing included), and the peer that copies each frame's payload into a fresh buffer.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/core/DebugHelper.h"
#include "framework/net/MessageCreater.h"
#include "framework/net/MessageProcesser.h"

namespace bench {

// As many whole frames of `frameSize` bytes as the receive buffer holds.
inline std::vector<std::uint8_t> FrameStream(int frameSize) {
  const int count = NetWork::MessageCreater::kReceiveBufferSize / frameSize;
  std::vector<std::uint8_t> stream(static_cast<std::size_t>(count) * frameSize);
  for (int i = 0; i < count; ++i) {
    std::uint8_t* frame = stream.data() + static_cast<std::size_t>(i) * frameSize;
    frame[0] = static_cast<std::uint8_t>(frameSize & 0xFF);
    frame[1] = static_cast<std::uint8_t>(frameSize >> 8);
    frame[2] = static_cast<std::uint8_t>(i & 0xFF);
    frame[3] = static_cast<std::uint8_t>((i >> 8) & 0xFF);
    for (int b = 4; b < frameSize; ++b) frame[b] = static_cast<std::uint8_t>(b * 7 + i);
  }
  return stream;
}

// Timed: one splitting pass, every message queued. Untimed: the append of the bytes and the drop of the
// queued messages (no script is bound, and the error switch is off so the drop is quiet).
inline void SplitterPass(benchmark::State& state, int frameSize) {
  GameCommon::DebugTools::DebugHelper::m_debugError = false;
  GameCommon::DebugTools::DebugHelper::m_debug = false;
  const std::vector<std::uint8_t> stream = FrameStream(frameSize);
  NetWork::MessageCreater creater;
  creater.Init();
  for (auto _ : state) {
    state.PauseTiming();
    MessageProcesser::Instance().Update();
    creater.AddMessage(stream);
    state.ResumeTiming();
    if (!creater.Work() || creater.MessageLength() != 0) state.SkipWithError("the pass did not cut every frame");
  }
  MessageProcesser::Instance().Update();
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

// The peer: read each frame's length, copy its payload into a new buffer of that size, keep the buffers.
inline void BareCopy(benchmark::State& state, int frameSize) {
  const std::vector<std::uint8_t> stream = FrameStream(frameSize);
  std::vector<std::vector<std::uint8_t>> kept;
  for (auto _ : state) {
    state.PauseTiming();
    kept.clear();
    state.ResumeTiming();
    std::size_t p = 0;
    while (p + 2 <= stream.size()) {
      const std::size_t length = stream[p] | (stream[p + 1] << 8);
      const std::uint8_t* payload = stream.data() + p + 4;
      kept.emplace_back(payload, payload + (length - 4));
      p += length;
    }
    benchmark::DoNotOptimize(kept.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
}

}  // namespace bench
