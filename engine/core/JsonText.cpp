#include "engine/core/JsonText.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

// nlohmann's number overflow ("number overflow parsing '1e999'").
constexpr int kNumberOverflowId = 406;

std::string WithoutPrefix(std::string message) {
  // "[json.exception.parse_error.101] " says nothing to whoever reads the log.
  if (message.starts_with("[json.exception.")) {
    const size_t end = message.find("] ");
    if (end != std::string::npos) message.erase(0, end + 2);
  }
  return message;
}

// nlohmann's parser itself keeps its nesting on the heap; what recurses is what comes after it. So
// the document is built by this handler of its events, which refuses the first level past the bound
// instead of building it. Otherwise it builds exactly what json::parse builds (a key met twice keeps
// its last value).
class BoundedDocument final : public nlohmann::json_sax<json> {
 public:
  explicit BoundedDocument(json& root) : m_root(root) {}

  bool null() override { return Put(nullptr); }
  bool boolean(bool value) override { return Put(value); }
  bool number_integer(number_integer_t value) override { return Put(value); }
  bool number_unsigned(number_unsigned_t value) override { return Put(value); }
  bool number_float(number_float_t value, const string_t&) override { return Put(value); }
  // The lexer clears its buffer before the next token, so the text can be taken rather than copied.
  bool string(string_t& value) override { return Put(std::move(value)); }
  bool binary(binary_t& value) override { return Put(json::binary(std::move(value))); }

  bool start_object(std::size_t) override { return Open(json::value_t::object); }
  bool key(string_t& name) override {
    m_slot = &(*m_open.back())[std::move(name)];
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(json::value_t::array); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& error) override {
    m_byte = position;
    m_numberTooLarge = error.id == kNumberOverflowId;
    m_reason = WithoutPrefix(error.what());
    return false;
  }

  bool tooDeep() const { return m_tooDeep; }
  bool numberTooLarge() const { return m_numberTooLarge; }
  std::size_t byte() const { return m_byte; }
  const std::string& reason() const { return m_reason; }

 private:
  template <class Value>
  json* Place(Value&& value) {
    if (m_open.empty()) {
      m_root = json(std::forward<Value>(value));
      return &m_root;
    }
    json& container = *m_open.back();
    if (container.is_array()) {
      container.emplace_back(std::forward<Value>(value));
      return &container.back();
    }
    *m_slot = json(std::forward<Value>(value));
    return m_slot;
  }

  template <class Value>
  bool Put(Value&& value) {
    Place(std::forward<Value>(value));
    return true;
  }

  bool Open(json::value_t type) {
    if (m_open.size() >= static_cast<size_t>(kMaxJsonDepth)) {
      m_tooDeep = true;
      return false;
    }
    // Stays valid while it is open: nothing else is added to its parent until it closes.
    m_open.push_back(Place(type));
    return true;
  }

  bool Close() {
    m_open.pop_back();
    return true;
  }

  json& m_root;
  std::vector<json*> m_open;
  json* m_slot = nullptr;
  bool m_tooDeep = false;
  bool m_numberTooLarge = false;
  std::size_t m_byte = 0;
  std::string m_reason;
};

// Where the first level past the bound opens. Only asked once the parser stopped there, so everything
// before it is well-formed JSON and a plain scan that skips strings sees the nesting the parser saw.
struct TextPosition {
  std::size_t byte = 0;  // 1-based, as nlohmann counts
  std::size_t line = 1;
  std::size_t column = 0;
};

TextPosition FirstLevelTooDeep(std::string_view text) {
  TextPosition at;
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    ++at.byte;
    ++at.column;
    if (c == '\n') {
      ++at.line;
      at.column = 0;
    }
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return at;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return at;
}

}  // namespace

JsonTextError::JsonTextError(Kind kind, std::size_t byte, const std::string& reason)
    : std::runtime_error(reason), m_kind(kind), m_byte(byte) {}

json ParseJsonText(std::string_view text) {
  json document;
  BoundedDocument builder(document);
  if (json::sax_parse(text, &builder)) return document;
  if (builder.tooDeep()) {
    const TextPosition at = FirstLevelTooDeep(text);
    throw JsonTextError(JsonTextError::Kind::TooDeep, at.byte,
                        "nesting error at line " + std::to_string(at.line) + ", column " + std::to_string(at.column) +
                            ": arrays and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
                            " levels, the bound of every JSON document the client reads");
  }
  throw JsonTextError(builder.numberTooLarge() ? JsonTextError::Kind::NumberTooLarge : JsonTextError::Kind::Malformed,
                      builder.byte(), builder.reason());
}

int JsonDepth(const json& value) {
  if (!value.is_structured()) return 0;
  struct Open {
    const json* value;
    int depth;
  };
  std::vector<Open> pending{{&value, 1}};
  int deepest = 0;
  while (!pending.empty()) {
    const Open open = pending.back();
    pending.pop_back();
    deepest = std::max(deepest, open.depth);
    for (const json& child : *open.value)
      if (child.is_structured()) pending.push_back({&child, open.depth + 1});
  }
  return deepest;
}

}  // namespace engine
