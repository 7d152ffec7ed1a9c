// The one way the client reads a JSON document that comes from outside the process: files of the data
// folder, bundles, patches, servers, the command line, the packer's sources. Pure functions; any thread.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// How deeply arrays and objects may nest in any JSON document the client reads (the document itself
// is level 1): settings, templates and scenes, bundle indexes and the manifest, load records, notices,
// the packer's inputs. The readers of those documents, and nlohmann's own copy and dump, recurse once
// per level, so a deeper document is refused before any of them sees it, whatever thread reads it.
// Real content stays far below: a scene spends two levels per level of its object tree, so the bound
// still leaves 255 levels of objects.
inline constexpr int kMaxJsonDepth = 512;

// Why a text is not a JSON document the client reads. what() is the reason without nlohmann's
// "[json.exception...]" prefix (it names the line and column where nlohmann does); the reader that
// caught it adds the file.
class JsonTextError : public std::runtime_error {
 public:
  enum class Kind {
    Malformed,
    // Arrays and objects nested deeper than kMaxJsonDepth.
    TooDeep,
    // A number that no double holds (1e999).
    NumberTooLarge,
  };

  JsonTextError(Kind kind, std::size_t byte, const std::string& reason);

  Kind kind() const { return m_kind; }
  // 1-based offset of the byte the reading stopped at (for TooDeep, of the bracket past the bound).
  std::size_t byte() const { return m_byte; }

 private:
  Kind m_kind;
  std::size_t m_byte;
};

// `text` as one JSON document (nothing but white space may follow it), nested at most kMaxJsonDepth
// levels. Throws JsonTextError; the text is read once, and no level past the bound is ever built.
nlohmann::json ParseJsonText(std::string_view text);

// How deeply `value` nests: 0 for a scalar, 1 for an array or object of scalars (or an empty one), and
// so on. Walks without recursion, so it answers for values built by other means than ParseJsonText.
int JsonDepth(const nlohmann::json& value);

}  // namespace engine
