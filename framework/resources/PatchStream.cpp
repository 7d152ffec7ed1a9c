// Threads: Start, Finish, Abandon, Wait and DirectoryDiffers on the owner's thread; Follow on a pool
// thread; RunQueued on pool helpers, on the follower and on the thread in Wait; AbandonAll on the main
// thread, in a Player's end. See the header.
#include "framework/resources/PatchStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>
#include <unordered_set>

#include "engine/core/Player.h"
#include "engine/core/ThreadPool.h"
#include "framework/resources/ContainedPath.h"
#include "framework/resources/ZipFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kCentralHeaderSignature = 0x02014b50;
constexpr std::uint32_t kEndOfDirectorySignature = 0x06054b50;
// The fixed part of a local header; the name and the extra field follow it.
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::uint16_t kEncrypted = 1u << 0;
constexpr std::uint16_t kDataDescriptor = 1u << 3;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint32_t kZip64Size = 0xffffffffu;

// Files up to this size are unpacked in memory and checked there; larger ones are written as they unpack
// and checked from the file.
constexpr std::uint64_t kInMemoryLimit = std::uint64_t{4} << 20;
constexpr std::size_t kChunk = std::size_t{256} << 10;
// How long the follower sleeps when the download has not yet brought the bytes it needs. Finish and
// Abandon wake it at once.
constexpr auto kPoll = std::chrono::microseconds(500);

std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Put together byte by byte, so neither alignment nor the host's byte order matters: the bytes 50
// 4b 03 04 give 0x04034b50.
std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// pread leaves the descriptor's position alone, so several jobs can read the one descriptor at the
// same time. A short read goes on where it stopped; an error, or the file's end before `size`
// bytes, gives false.
bool ReadAt(int fd, unsigned char* into, std::size_t size, std::uint64_t at) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, into, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    into += n;
    size -= static_cast<std::size_t>(n);
    at += static_cast<std::uint64_t>(n);
  }
  return true;
}

bool IsFolderName(const std::string& name) { return !name.empty() && name.back() == '/'; }

// An entry whose packed bytes are all in the file. `dataOffset` is where they start, past the
// local header, the name and the extra field.
struct Job {
  PatchStream::Entry entry;
  std::uint64_t dataOffset = 0;
};

}  // namespace

// Held through shared_ptr by the PatchStream, its follower and the posted helpers, so the
// descriptor closes only when the last of them lets go. While they run, `lock` guards the flags,
// the queue, `running`, result.why and result.refused. result.entries belongs to the follower
// alone until followerDone is set.
struct PatchStream::State {
  fs::path partial, finished, folder;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  ExtractionLimits limits;
  FileCheck check;
  // The archive being followed; opened by the follower, closed with the state.
  int fd = -1;

  std::mutex lock;
  // Bytes may have come (Finish, Abandon), a job ended, the follower ended.
  std::condition_variable changed;
  bool downloadComplete = false;
  bool abandoned = false;
  bool followerDone = false;
  bool reachedDirectory = false;
  std::deque<Job> queue;
  // Jobs taken off the queue that have not ended. An empty queue alone does not mean that the
  // unpacking is over.
  std::size_t running = 0;
  // Set once the head start is over for a fault; jobs still queued are dropped.
  std::atomic<bool> broken{false};
  Result result;

  ~State() {
    if (fd >= 0) ::close(fd);
  }

  // Keeps the first reason, so the faults that follow from it do not hide it. Takes the lock
  // itself, so the caller must not hold it.
  void Break(const std::string& why) {
    std::lock_guard hold(lock);
    if (result.why.empty()) result.why = why;
    broken = true;
    changed.notify_all();
  }
  bool Stopped() {
    std::lock_guard hold(lock);
    return abandoned || broken;
  }
};

namespace {

using State = PatchStream::State;

// Unpacks one entry into its new file and checks it. "" or why it failed; a refusal by the check is
// recorded, not a failure of the head start.
std::string Unpack(State& state, const Job& job) {
  const PatchStream::Entry& entry = job.entry;
  const fs::path path = state.folder / entry.name;
  // The name must be new: O_EXCL fails on an existing file or symbolic link, so an entry cannot
  // overwrite what another one unpacked.
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (out < 0)
    return "cannot create " + path.string() + ": " + std::error_code(errno, std::generic_category()).message();
  // Closes the file on every early return. The ordinary path takes the descriptor out first, to
  // see what close answers.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{out};

  const bool inMemory = entry.size <= kInMemoryLimit;
  std::vector<unsigned char> whole;
  // No larger than the entry needs: 100 packed bytes take a buffer of 100. A stored entry needs no
  // second buffer, as its pieces are passed on as they were read.
  std::vector<unsigned char> packed(static_cast<std::size_t>(std::min<std::uint64_t>(entry.packedSize, kChunk)));
  std::vector<unsigned char> unpacked(entry.method == kDeflated ? kChunk : 0);
  std::uint64_t produced = 0;
  uLong crc = crc32_z(0, Z_NULL, 0);
  // Counts a piece before keeping it, so nothing beyond the stated size reaches the memory or the
  // file. With a stated size of 1,000,000, three full chunks make 786,432; a fourth would make
  // 1,048,576 and is refused.
  const auto emit = [&](const unsigned char* data, std::size_t size) -> std::string {
    produced += size;
    if (produced > entry.size) return "the entry " + entry.name + " unpacks to more than its stated size";
    crc = crc32_z(crc, data, size);
    if (inMemory) {
      whole.insert(whole.end(), data, data + size);
    } else if (!ZipFiles::WriteAll(out, data, size)) {
      return "cannot write " + path.string();
    }
    return {};
  };

  z_stream stream{};
  const bool deflated = entry.method == kDeflated;
  // Negative window bits select raw deflate data, because a ZIP entry has no zlib header or
  // trailer around it.
  if (deflated && inflateInit2(&stream, -MAX_WBITS) != Z_OK) return "cannot unpack the entry " + entry.name;
  struct Ender {
    z_stream* stream;
    ~Ender() {
      if (stream) inflateEnd(stream);
    }
  } ender{deflated ? &stream : nullptr};
  bool ended = !deflated && entry.packedSize == 0;
  std::uint64_t read = 0;
  while (read < entry.packedSize) {
    // Asked before each piece, so a stop does not wait for a large entry to end. It is no failure
    // of this entry: the flag that stopped it already keeps the result from being complete.
    if (state.Stopped()) return {};
    const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(entry.packedSize - read, kChunk));
    if (!ReadAt(state.fd, packed.data(), piece, job.dataOffset + read)) return "cannot read the entry " + entry.name;
    read += piece;
    if (!deflated) {
      if (std::string why = emit(packed.data(), piece); !why.empty()) return why;
      ended = read == entry.packedSize;
      continue;
    }
    stream.next_in = packed.data();
    stream.avail_in = static_cast<uInt>(piece);
    // One packed piece may unpack to many times its size, so the output buffer is emptied after
    // each call until the piece is used up.
    while (stream.avail_in > 0 && !ended) {
      stream.next_out = unpacked.data();
      stream.avail_out = static_cast<uInt>(unpacked.size());
      const int status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) return "the entry " + entry.name + " does not unpack";
      if (std::string why = emit(unpacked.data(), unpacked.size() - stream.avail_out); !why.empty()) return why;
      ended = status == Z_STREAM_END;
    }
  }
  // A deflated stream may still hold output once all its input is in.
  while (deflated && !ended) {
    stream.next_in = nullptr;
    stream.avail_in = 0;
    stream.next_out = unpacked.data();
    stream.avail_out = static_cast<uInt>(unpacked.size());
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END) return "the entry " + entry.name + " does not unpack";
    const std::size_t got = unpacked.size() - stream.avail_out;
    if (std::string why = emit(unpacked.data(), got); !why.empty()) return why;
    ended = status == Z_STREAM_END;
    // With no input left, no output and no end, another round would change nothing and the loop
    // would not stop.
    if (!ended && got == 0) return "the entry " + entry.name + " ends early";
  }
  // emit has only ruled out too many bytes; this also catches too few, and wrong ones of the right
  // number.
  if (produced != entry.size || crc != entry.crc)
    return "the entry " + entry.name + " does not unpack to its stated size and CRC";
  // A small file is written in one go, and only after its size and CRC proved right.
  if (inMemory && !ZipFiles::WriteAll(out, whole.data(), whole.size())) return "cannot write " + path.string();
  // The exchange leaves -1 behind, so Closer does not close the descriptor a second time. close is
  // checked because a write error may show only here.
  if (::close(std::exchange(closer.fd, -1)) != 0) return "cannot write " + path.string();

  // Called without the lock and on whichever thread runs the job, so checks of different entries
  // may overlap. An empty span means that the file is either empty or too large for memory, in
  // which case its content has to be read from `path`.
  if (state.check) {
    std::string why = state.check(
        entry.name, inMemory ? std::span<const std::uint8_t>(whole) : std::span<const std::uint8_t>(), path);
    if (!why.empty()) {
      std::lock_guard hold(state.lock);
      state.result.refused.emplace_back(entry.name, std::move(why));
    }
  }
  return {};
}

// Runs queued jobs until the queue is empty, or only one when `one`.
void RunQueued(State& state, bool one) {
  for (;;) {
    Job job;
    {
      std::lock_guard hold(state.lock);
      if (state.queue.empty()) return;
      job = std::move(state.queue.front());
      state.queue.pop_front();
      // Raised under the same lock that takes the job off the queue, so Wait cannot find the queue
      // empty while a job is counted nowhere.
      ++state.running;
    }
    std::string why;
    // After a fault the jobs are still taken and counted but not unpacked, so the queue drains and
    // Wait can end.
    if (!state.broken.load()) why = Unpack(state, job);
    if (!why.empty()) state.Break(why);
    {
      std::lock_guard hold(state.lock);
      // Lowered only after Unpack and Break have recorded the outcome, so the result is final once
      // Wait sees 0.
      --state.running;
      state.changed.notify_all();
    }
    if (one) return;
  }
}

// True once the file holds `end` bytes; false when it never will (the download is complete and shorter,
// or the stream was abandoned or broken).
bool WaitForBytes(State& state, std::uint64_t end) {
  for (;;) {
    bool complete = false;
    {
      std::unique_lock hold(state.lock);
      if (state.abandoned || state.broken) return false;
      // Read before the file's size, and the order matters. If the download completes after this
      // line, the size found below may be out of date, but `complete` is still false and the loop
      // looks again. The other way round, a short size could be taken for the final one.
      complete = state.downloadComplete;
    }
    struct stat status {};
    if (::fstat(state.fd, &status) != 0) return false;
    // The size stands for how far the download has come, which holds only while the file grows
    // from its front.
    if (static_cast<std::uint64_t>(status.st_size) >= end) return true;
    if (complete) return false;
    std::unique_lock hold(state.lock);
    // The flags are looked at again under the lock, so a Finish or Abandon that came during the
    // fstat is not slept through.
    if (!state.downloadComplete && !state.abandoned) state.changed.wait_for(hold, kPoll);
  }
}

// Opens the download's file once it is there. "" or why not.
std::string OpenArchive(State& state) {
  for (;;) {
    // An open descriptor keeps reading the same file if that is renamed, so a later move to the
    // finished name does not disturb the jobs. It is set before any job is queued, which lets them
    // use it without the lock.
    state.fd = ::open(state.partial.c_str(), O_RDONLY | O_CLOEXEC);
    if (state.fd >= 0) return {};
    std::unique_lock hold(state.lock);
    if (state.abandoned) return "abandoned";
    if (state.downloadComplete) {
      // Once the download is complete the file may no longer have its partial name, so the
      // finished one is tried, and its absence is final.
      state.fd = ::open(state.finished.c_str(), O_RDONLY | O_CLOEXEC);
      return state.fd >= 0 ? "" : "the downloaded archive " + state.finished.string() + " is not there";
    }
    state.changed.wait_for(hold, kPoll);
  }
}

// Reads the local entries until the archive's directory, queueing each whose bytes are in. "" when the
// directory was reached; otherwise why the head start ends.
std::string FollowEntries(State& state, const std::shared_ptr<State>& shared) {
  if (std::string why = OpenArchive(state); !why.empty()) return why;
  // The most jobs that may wait before the follower unpacks one itself: 32 with eight workers, and
  // 4 even when the pool reports none.
  const std::size_t queueLimit = 4 * std::max(1u, engine::ThreadPool::WorkerCount());
  std::unordered_set<std::string> names, folders;
  std::uint64_t at = 0, total = 0;
  std::array<unsigned char, kLocalHeaderSize> header{};
  for (;;) {
    // Made only for the message of a head start that ends here.
    const auto where = [at] { return " at byte " + std::to_string(at) + " of the archive"; };
    // Only the signature is asked for at first. An archive without entries is just an end record
    // of 22 bytes, and waiting for the 30 of a local header would report it as cut short.
    if (!WaitForBytes(state, at + 4) || !ReadAt(state.fd, header.data(), 4, at)) return "the archive ended" + where();
    const std::uint32_t signature = Le32(header.data());
    if (signature == kCentralHeaderSignature || signature == kEndOfDirectorySignature) return {};
    if (signature != kLocalHeaderSignature) return "no entry starts" + where();
    if (!WaitForBytes(state, at + kLocalHeaderSize) || !ReadAt(state.fd, header.data(), kLocalHeaderSize, at))
      return "the archive ended" + where();
    const std::uint16_t flags = Le16(&header[6]), method = Le16(&header[8]);
    const std::uint32_t crc = Le32(&header[14]), packedSize = Le32(&header[18]), size = Le32(&header[22]);
    const std::uint16_t nameLength = Le16(&header[26]), extraLength = Le16(&header[28]);
    // With a data descriptor the sizes and the CRC come after the data, so the header could not
    // tell where the next entry starts.
    if (flags & (kEncrypted | kDataDescriptor)) return "an entry is encrypted or has a data descriptor" + where();
    if (method != kStored && method != kDeflated)
      return "an entry is packed by method " + std::to_string(method) + where();
    if (packedSize == kZip64Size || size == kZip64Size) return "an entry has ZIP64 sizes" + where();
    if (method == kStored && packedSize != size) return "a stored entry's sizes differ" + where();
    std::string name(nameLength, '\0');
    if (!WaitForBytes(state, at + kLocalHeaderSize + nameLength) ||
        !ReadAt(state.fd, reinterpret_cast<unsigned char*>(name.data()), nameLength, at + kLocalHeaderSize))
      return "the archive ended" + where();
    // For a header at byte 100 with a name of 8 bytes, an extra field of 20 and 500 packed bytes,
    // the data starts at 158 and the next header at 658.
    const std::uint64_t data = at + kLocalHeaderSize + nameLength + extraLength;
    const std::uint64_t end = data + packedSize;
    // Counts this entry too, folders included: with a limit of 1000, the 1001st ends the head
    // start.
    if (state.result.entries.size() + 1 > state.limits.maxEntries) return "the archive has too many entries";
    PatchStream::Entry entry{name, method, crc, packedSize, size, at};
    // A folder entry is only recorded, for the later comparison with the directory; folders on
    // disk come from the parents of files.
    if (!IsFolderName(name)) {
      // Must come before the name becomes part of a path, since the folder and the file are made
      // from it as it stands.
      if (std::string why = ZipFileCompression::UnsafeEntryName(name); !why.empty())
        return "the entry " + ContainedPath::Quoted(name) + " is not extracted as it stands: " + why;
      if (!names.insert(name).second) return "the entry " + ContainedPath::Quoted(name) + " comes twice";
      total += size;
      // The limits are applied to the stated sizes. That is enough because Unpack refuses an entry
      // that grows past its own.
      if (size > state.limits.maxEntrySize || total > state.limits.maxArchiveSize)
        return "the entry " + ContainedPath::Quoted(name) + " passes the extraction limits";
      const fs::path parent = fs::path(name).parent_path();
      // Made here, before the job is queued, because Unpack expects the folder to exist. `folders`
      // spares the call for further files of the same parent.
      if (!parent.empty() && !folders.count(parent.native())) {
        std::error_code ec;
        fs::create_directories(state.folder / parent, ec);
        if (ec) return "cannot make the folder " + (state.folder / parent).string() + ": " + ec.message();
        folders.insert(parent.native());
      }
      // An entry is queued only when all its bytes are in, so a job never occupies a pool thread
      // waiting for the download.
      if (!WaitForBytes(state, end)) return "the archive ended inside the entry " + ContainedPath::Quoted(name);
      bool runHere = false;
      {
        std::lock_guard hold(state.lock);
        state.queue.push_back(Job{entry, data});
        runHere = state.queue.size() > queueLimit;
      }
      if (runHere) {
        // Takes the oldest job, which need not be this entry. Meanwhile no further header is read,
        // which keeps the queue from growing without bound.
        RunQueued(state, true);
      } else {
        // The helper takes whichever job is first, or none if other threads were quicker. Its copy
        // of `shared` keeps the state alive until it has run.
        engine::ThreadPool::Post([shared] { RunQueued(*shared, true); });
      }
    }
    // Kept in archive order, which DirectoryDiffers relies on. The job above has its own copy, so
    // the entry can be moved from here.
    state.result.entries.push_back(std::move(entry));
    at = end;
  }
}

void Follow(const std::shared_ptr<State>& shared) {
  State& state = *shared;
  const std::string why = FollowEntries(state, shared);
  // Comes before the queue is drained, so that the jobs left after a fault are dropped instead of
  // unpacked.
  if (!why.empty()) state.Break(why);
  RunQueued(state, false);
  std::lock_guard hold(state.lock);
  state.reachedDirectory = why.empty();
  // Set last and under the lock: whoever sees it there also sees all the entries and the reason.
  state.followerDone = true;
  state.changed.notify_all();
}

// Streams still following their downloads. A Player's end stops the web thread, so no download comes to
// an end or a failure any more; its shutdown hook abandons every stream, or the pool's shutdown would
// wait for followers that wait for bytes.
std::mutex g_liveLock;
// Weak, so that the list does not keep a finished stream's state and its open file alive.
std::vector<std::weak_ptr<State>> g_live;

void AbandonAll() {
  std::vector<std::shared_ptr<State>> live;
  {
    std::lock_guard hold(g_liveLock);
    for (const auto& weak : g_live)
      if (auto state = weak.lock()) live.push_back(std::move(state));
    g_live.clear();
  }
  // Done after g_liveLock is released, so the two locks are never held together. The strong
  // references keep each state alive until it has been told.
  for (const auto& state : live) {
    std::lock_guard hold(state->lock);
    state->abandoned = true;
    state->changed.notify_all();
  }
}

void Register(const std::shared_ptr<State>& state) {
  static const char hookKey = 0;
  engine::Player::AddShutdownHook(&hookKey, &AbandonAll);
  std::lock_guard hold(g_liveLock);
  // Streams do not take themselves off the list when they end; the dead ones are swept out
  // whenever a new one starts.
  std::erase_if(g_live, [](const auto& weak) { return weak.expired(); });
  g_live.push_back(state);
}

}  // namespace

std::shared_ptr<PatchStream> PatchStream::Start(fs::path partial, fs::path finished, fs::path folder,
                                                ExtractionLimits limits, FileCheck check) {
  auto state = std::make_shared<State>();
  state->partial = std::move(partial);
  state->finished = std::move(finished);
  state->folder = std::move(folder);
  state->limits = limits;
  state->check = std::move(check);
  std::error_code ec;
  // Files left by an earlier run would make Unpack's exclusive create fail, so the old folder is
  // removed first.
  fs::remove_all(state->folder, ec);
  fs::create_directories(state->folder, ec);
  if (ec) {
    state->result.why = "cannot make the folder " + state->folder.string() + ": " + ec.message();
    // No follower will run, so this is set here; without it Wait would never return. No lock is
    // needed while no other thread knows the state.
    state->followerDone = true;
  } else {
    // Comes before the follower is posted, so that a shutdown in between still finds the stream
    // and can abandon it.
    Register(state);
    engine::ThreadPool::Post([state] { Follow(state); });
  }
  return std::shared_ptr<PatchStream>(new PatchStream(std::move(state)));
}

// Blocks until the follower and every running job have ended.
PatchStream::~PatchStream() { Abandon(); }

long long PatchStream::ElapsedMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_state->started)
      .count();
}

// To be called only when the file holds all its bytes: from then on WaitForBytes takes a short
// file as cut off instead of waiting for more.
void PatchStream::Finish() {
  std::lock_guard hold(m_state->lock);
  m_state->downloadComplete = true;
  m_state->changed.notify_all();
}

const PatchStream::Result& PatchStream::Wait() {
  State& state = *m_state;
  // The calling thread unpacks too instead of only waiting for the pool.
  RunQueued(state, false);
  std::unique_lock hold(state.lock);
  // All three are needed: a living follower can still queue jobs, a queued job has not begun, and
  // a running one may still fail.
  state.changed.wait(hold, [&] { return state.followerDone && state.queue.empty() && state.running == 0; });
  // Worked out anew on each call, in the very object that earlier callers hold a reference to:
  // after Abandon a complete result turns incomplete. A file refused by the check does not count
  // here; it only stands in `refused`.
  state.result.complete = state.reachedDirectory && !state.broken && !state.abandoned && state.result.why.empty();
  return state.result;
}

void PatchStream::Abandon() {
  // Makes the destructor's call do nothing after an explicit one. It is separate from the state's
  // flag, which AbandonAll may have set without removing the folder.
  if (m_abandoned) return;
  m_abandoned = true;
  {
    std::lock_guard hold(m_state->lock);
    m_state->abandoned = true;
    m_state->changed.notify_all();
  }
  // The jobs must have ended before the folder goes, or one of them could still create files in
  // it.
  Wait();
  if (m_adopted) return;
  std::error_code ec;
  fs::remove_all(m_state->folder, ec);
}

namespace {

constexpr std::size_t kEndRecordSize = 22;
constexpr std::size_t kCentralHeaderSize = 46;

// The directory's entries as they stand: name and local header place, in order. "" or why it cannot be
// read so (a ZIP64 directory included, which the patches never need).
std::string RawDirectory(const fs::path& archivePath, std::vector<std::pair<std::string, std::uint64_t>>& listed) {
  std::ifstream in(archivePath, std::ios::binary);
  std::error_code ec;
  const std::uint64_t size = fs::file_size(archivePath, ec);
  if (!in || ec || size < kEndRecordSize) return "the archive cannot be read";
  // The end record, behind a comment of at most 64 KiB: the last one whose comment reaches the end.
  const std::uint64_t tail = std::min<std::uint64_t>(size, kEndRecordSize + 0xffff);
  std::vector<unsigned char> end(static_cast<std::size_t>(tail));
  in.seekg(static_cast<std::streamoff>(size - tail));
  if (!in.read(reinterpret_cast<char*>(end.data()), static_cast<std::streamsize>(tail)))
    return "the archive cannot be read";
  std::size_t record = std::string::npos;
  // Starts at the last place where a record fits and goes down to 0: in a tail of 100 bytes the
  // first place tried is 78. The comment's length must lead exactly to the end, which rules out a
  // chance signature inside the comment.
  for (std::size_t at = end.size() - kEndRecordSize + 1; at-- > 0;)
    if (Le32(&end[at]) == kEndOfDirectorySignature && at + kEndRecordSize + Le16(&end[at + 20]) == end.size()) {
      record = at;
      break;
    }
  if (record == std::string::npos) return "the archive has no end record";
  const std::uint16_t count = Le16(&end[record + 10]);
  const std::uint32_t directorySize = Le32(&end[record + 12]), directoryOffset = Le32(&end[record + 16]);
  if (count == 0xffff || directorySize == kZip64Size || directoryOffset == kZip64Size)
    return "the archive's directory needs ZIP64 records";
  // Added in 64 bits, so the sum cannot wrap. It also keeps the buffer below no larger than the
  // archive.
  if (std::uint64_t{directoryOffset} + directorySize > size) return "the archive's directory lies beyond its end";
  std::vector<unsigned char> directory(directorySize);
  in.seekg(directoryOffset);
  if (!in.read(reinterpret_cast<char*>(directory.data()), directorySize)) return "the archive cannot be read";
  std::size_t at = 0;
  for (std::uint16_t i = 0; i < count; ++i) {
    // The fixed part must fit before any of its fields is read. This also catches a previous entry
    // whose extra field or comment ran past the directory.
    if (at + kCentralHeaderSize > directory.size() || Le32(&directory[at]) != kCentralHeaderSignature)
      return "the archive's directory ends early";
    const std::size_t nameLength = Le16(&directory[at + 28]), extraLength = Le16(&directory[at + 30]),
                      commentLength = Le16(&directory[at + 32]);
    const std::uint32_t offset = Le32(&directory[at + 42]);
    if (offset == kZip64Size) return "the archive's directory needs ZIP64 records";
    if (at + kCentralHeaderSize + nameLength > directory.size()) return "the archive's directory ends early";
    listed.emplace_back(std::string(reinterpret_cast<const char*>(&directory[at + kCentralHeaderSize]), nameLength),
                        offset);
    at += kCentralHeaderSize + nameLength + extraLength + commentLength;
  }
  return {};
}

}  // namespace

// Compares what was unpacked by the local headers with the archive's own directory, which ordinary
// ZIP readers go by. "" means that both tell of the same entries in the same order.
std::string PatchStream::DirectoryDiffers(const fs::path& archivePath, const std::vector<Entry>& entries) {
  std::vector<std::pair<std::string, std::uint64_t>> listed;
  // The header places have to come from the raw directory, because libzip's zip_stat does not
  // report them. The sizes, CRC and methods are compared through libzip further down.
  if (std::string why = RawDirectory(archivePath, listed); !why.empty()) return why;
  if (listed.size() != entries.size())
    return "its directory lists " + std::to_string(listed.size()) + " entries, its headers " +
           std::to_string(entries.size());
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (listed[i].first != entries[i].name || listed[i].second != entries[i].headerOffset)
      return "its directory's entry " + std::to_string(i) + " is not what its header said";
  int code = 0;
  zip_t* archive = zip_open(archivePath.c_str(), ZIP_RDONLY, &code);
  if (!archive) return "the archive " + archivePath.string() + " does not open";
  struct Closer {
    zip_t* archive;
    // Closes the archive without writing anything back.
    ~Closer() { zip_discard(archive); }
  } closer{archive};
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // Asked again of libzip, because the loop below indexes `entries` by this count.
  if (count < 0 || static_cast<std::uint64_t>(count) != entries.size())
    return "its directory lists " + std::to_string(count) + " entries, its headers " + std::to_string(entries.size());
  constexpr zip_uint64_t kNeeded = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC |
                                   ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const Entry& entry = entries[i];
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A field of the stat counts only when its valid bit is set, so the bits are tested before the
    // fields are read.
    const bool same = zip_stat_index(archive, i, 0, &stat) == 0 && (stat.valid & kNeeded) == kNeeded &&
                      entry.name == stat.name && stat.size == entry.size && stat.comp_size == entry.packedSize &&
                      stat.crc == entry.crc && stat.comp_method == entry.method &&
                      stat.encryption_method == ZIP_EM_NONE;
    if (!same) return "its directory's entry " + std::to_string(i) + " is not what its header said";
    // Can be told only now: the file attributes that mark a link stand in the directory, not in
    // the local header the follower read.
    if (ZipFiles::IsSymbolicLink(archive, i))
      return "its entry " + ContainedPath::Quoted(entry.name) + " is a symbolic link";
  }
  return {};
}
