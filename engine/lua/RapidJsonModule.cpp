#include "engine/lua/RapidJsonModule.h"

#include <lua.hpp>

// RAPIDJSON_SSE2 stays off: RapidJSON 1.1.0's SSE2 string scanning takes only the bytes up to 0x19 for
// control characters, so raw 0x1A to 0x1F would pass in long strings both ways, and encode would write
// text that no JSON reader takes. The plain scanning is as fast on the scripts' documents.
//
// RapidJSON 1.1.0's internal stack compares `null + n` against its end before its first allocation,
// which UndefinedBehaviorSanitizer stops on; the arithmetic is never used to reach memory.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((no_sanitize("pointer-overflow"))), apply_to = function)
#endif
#include <rapidjson/prettywriter.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#if defined(__clang__)
#pragma clang attribute pop
#endif

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/lua/Identifier.h"

// Lua raises by longjmp, which must not cross a C++ object with a destructor. So every C++ object a
// call needs lives in a Workspace, a userdata that Lua owns, and the code that calls into Lua holds only
// raw pointers into it: decode parses the whole text into a tape first, without touching Lua, and only
// then builds the tables; encode only reads Lua values, which never raises, until the text is done.

namespace engine::lua {
namespace {

constexpr int kWorkspaceUpvalue = 1;
constexpr int kWorkspaceMetaUpvalue = 2;
constexpr int kArrayMetaUpvalue = 3;
constexpr int kObjectMetaUpvalue = 4;

// A workspace keeps its buffers between calls up to this size; a rare huge document gives its memory back.
constexpr std::size_t kRetainedBytes = std::size_t{4} << 20;

// The in-situ reading ends at a NUL, which the copy of the text gets behind it.
constexpr std::size_t kTextPadding = 1;

// An encode error's path is cut to about this length.
constexpr std::size_t kShownPathLength = 60;

static_assert(kRapidJsonMaxDepth == 1000, "the error messages name the bound");

enum class TokenKind : std::uint8_t { Null, False, True, Integer, Float, String, Key, StartObject, StartArray, End };

struct Token {
  TokenKind kind;
  // A string's length, or a container's count of members or elements (filled in when it closes), so
  // that the Lua table is made at its final size.
  std::uint32_t size;
  union {
    const char* text;
    lua_Integer integer;
    double number;
  };
};

struct Workspace {
  bool busy = false;

  // Decoding: the text is copied here and parsed in place, so the tape's strings point into it.
  std::vector<char> text;
  std::vector<Token> tape;
  std::size_t open[kRapidJsonMaxDepth] = {};  // tape index of each open container
  int deepest = 0;

  // Encoding.
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer{out};
  rapidjson::PrettyWriter<rapidjson::StringBuffer> pretty{out};
  struct SortedKey {
    int slot;  // stack index of the key; its value is the slot above
    std::uint32_t size;
    const char* text;  // the Lua string, or null for an integer key written into digits
    char digits[24];
    std::string_view View() const { return {text ? text : digits, size}; }
  };
  std::vector<SortedKey> sorted;  // one range per object being written, innermost last
  std::string path;               // where encoding failed, built outwards as the calls return

  std::string error;

  void Trim() {
    if (text.capacity() > kRetainedBytes) std::vector<char>().swap(text);
    if (tape.capacity() * sizeof(Token) > kRetainedBytes) std::vector<Token>().swap(tape);
    if (out.GetSize() > kRetainedBytes) {
      out.Clear();
      out.ShrinkToFit();
    }
  }
};

int WorkspaceGc(lua_State* L) {
  static_cast<Workspace*>(lua_touserdata(L, 1))->~Workspace();
  return 0;
}

int WorkspaceClose(lua_State* L) {
  auto* workspace = static_cast<Workspace*>(lua_touserdata(L, 1));
  workspace->busy = false;
  workspace->Trim();
  return 0;
}

Workspace* NewWorkspace(lua_State* L, int metaIndex) {
  auto* workspace = new (lua_newuserdatauv(L, sizeof(Workspace), 0)) Workspace();
  lua_pushvalue(L, metaIndex);
  lua_setmetatable(L, -2);
  return workspace;
}

// Pushes the module's workspace, or a fresh one when it is in use further up this call stack (a
// finalizer that runs during a decode may decode too), marked to be closed when the call ends, however it ends.
Workspace& AcquireWorkspace(lua_State* L) {
  auto* workspace = static_cast<Workspace*>(lua_touserdata(L, lua_upvalueindex(kWorkspaceUpvalue)));
  if (workspace->busy) {
    workspace = NewWorkspace(L, lua_upvalueindex(kWorkspaceMetaUpvalue));
  } else {
    lua_pushvalue(L, lua_upvalueindex(kWorkspaceUpvalue));
  }
  workspace->busy = true;
  lua_toclose(L, -1);
  return *workspace;
}

// ---- decode ----------------------------------------------------------------------------------------

class TapeHandler {
 public:
  explicit TapeHandler(Workspace& workspace) : m_workspace(workspace), m_tape(workspace.tape) {}

  bool Null() { return Add(TokenKind::Null); }
  bool Bool(bool value) { return Add(value ? TokenKind::True : TokenKind::False); }
  // The reader hands every number over as text (RawNumber); these complete the handler it expects.
  bool Int(int value) { return AddInteger(value); }
  bool Uint(unsigned value) { return AddInteger(value); }
  bool Int64(std::int64_t value) { return AddInteger(value); }
  bool Uint64(std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<lua_Integer>::max()))
      return Double(static_cast<double>(value));
    return AddInteger(static_cast<lua_Integer>(value));
  }
  bool Double(double value) {
    Token& token = m_tape.emplace_back();
    token.kind = TokenKind::Float;
    token.number = value;
    return true;
  }
  // Every number arrives as its text, which RapidJSON has checked against JSON's grammar.
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    const char* const end = text + length;
    if (!std::any_of(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; })) {
      lua_Integer integer = 0;
      const auto [stop, error] = std::from_chars(text, end, integer);
      if (error == std::errc() && stop == end) return AddInteger(integer);
      // Beyond 64 bits: a float, like every other number.
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error == std::errc() && stop == end) return Double(value);
    if (error == std::errc::result_out_of_range && stop == end && Underflows(text, end))
      return Double(*text == '-' ? -0.0 : 0.0);
    // Beyond the largest double: RapidJSON's own check lets a few through ("1.8e308").
    m_numberTooBig = true;
    return false;
  }
  bool String(const char* text, rapidjson::SizeType length, bool) { return AddText(TokenKind::String, text, length); }
  bool Key(const char* text, rapidjson::SizeType length, bool) { return AddText(TokenKind::Key, text, length); }
  bool StartObject() { return Open(TokenKind::StartObject); }
  bool EndObject(rapidjson::SizeType members) { return Close(members); }
  bool StartArray() { return Open(TokenKind::StartArray); }
  bool EndArray(rapidjson::SizeType elements) { return Close(elements); }

  bool TooDeep() const { return m_tooDeep; }
  bool NumberTooBig() const { return m_numberTooBig; }

 private:
  bool Add(TokenKind kind) {
    m_tape.emplace_back().kind = kind;
    return true;
  }
  bool AddInteger(lua_Integer value) {
    Token& token = m_tape.emplace_back();
    token.kind = TokenKind::Integer;
    token.integer = value;
    return true;
  }
  bool AddText(TokenKind kind, const char* text, rapidjson::SizeType length) {
    Token& token = m_tape.emplace_back();
    token.kind = kind;
    token.size = length;
    token.text = text;
    return true;
  }
  bool Open(TokenKind kind) {
    if (m_depth == kRapidJsonMaxDepth) {
      m_tooDeep = true;
      return false;
    }
    m_workspace.open[m_depth++] = m_tape.size();
    m_workspace.deepest = std::max(m_workspace.deepest, m_depth);
    return Add(kind);
  }
  bool Close(rapidjson::SizeType count) {
    m_tape[m_workspace.open[--m_depth]].size = count;
    return Add(TokenKind::End);
  }

  // Whether a number that no double holds is so because it is too small: its first significant digit
  // lies below the decimal point even after the exponent has moved it.
  static bool Underflows(const char* text, const char* end) {
    long long position = 0;  // of the first significant digit, relative to the decimal point
    bool seenPoint = false, significant = false;
    const char* at = text;
    if (*at == '-') ++at;
    for (; at != end && *at != 'e' && *at != 'E'; ++at) {
      if (*at == '.') {
        seenPoint = true;
      } else if (!significant && *at == '0') {
        if (seenPoint) --position;
      } else if (!significant) {
        significant = true;
        if (seenPoint) --position;
      } else if (!seenPoint) {
        ++position;
      }
    }
    if (!significant) return true;
    long long exponent = 0;
    bool negative = false;
    if (at != end) {
      ++at;
      if (*at == '+' || *at == '-') negative = *at++ == '-';
      // Clamped: a billion orders of magnitude already decides it.
      for (; at != end; ++at) exponent = std::min<long long>(exponent * 10 + (*at - '0'), 1000000000);
    }
    return position + (negative ? -exponent : exponent) < 0;
  }

  Workspace& m_workspace;
  std::vector<Token>& m_tape;
  int m_depth = 0;
  bool m_tooDeep = false;
  bool m_numberTooBig = false;
};

const char* DescribeParseError(rapidjson::ParseErrorCode code) {
  switch (code) {
    case rapidjson::kParseErrorDocumentEmpty: return "the text holds no value";
    case rapidjson::kParseErrorDocumentRootNotSingular: return "unexpected text after the value";
    case rapidjson::kParseErrorValueInvalid: return "invalid value";
    case rapidjson::kParseErrorObjectMissName: return "expected a string key";
    case rapidjson::kParseErrorObjectMissColon: return "expected ':' after a key";
    case rapidjson::kParseErrorObjectMissCommaOrCurlyBracket: return "expected ',' or '}' in an object";
    case rapidjson::kParseErrorArrayMissCommaOrSquareBracket: return "expected ',' or ']' in an array";
    case rapidjson::kParseErrorStringUnicodeEscapeInvalidHex: return "invalid \\u escape";
    case rapidjson::kParseErrorStringUnicodeSurrogateInvalid: return "invalid UTF-16 surrogate pair";
    case rapidjson::kParseErrorStringEscapeInvalid: return "invalid escape or control character in a string";
    case rapidjson::kParseErrorStringMissQuotationMark: return "unterminated string";
    case rapidjson::kParseErrorStringInvalidEncoding: return "invalid encoding in a string";
    case rapidjson::kParseErrorNumberTooBig: return "number too big";
    case rapidjson::kParseErrorNumberMissFraction: return "expected digits after '.'";
    case rapidjson::kParseErrorNumberMissExponent: return "expected digits in the exponent";
    default: return "syntax error";
  }
}

// Iterative parsing keeps the C stack flat whatever the nesting. Numbers come as text and are read with
// std::from_chars, which makes every float the double nearest to its text (shortest round-trip output
// relies on it): RapidJSON 1.1.0's own full-precision reading counts the leading zeros of a zero
// significand ("-0e210"), which is undefined.
constexpr unsigned kParseFlags =
    rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;

// Fills the workspace's tape from the text, or answers the error message. It calls nothing in Lua,
// and every C++ object it makes is gone when it returns.
const char* ParseToTape(Workspace& workspace, const char* text, std::size_t length) noexcept {
  try {
    workspace.tape.clear();
    workspace.deepest = 0;
    workspace.text.resize(length + kTextPadding);
    std::memcpy(workspace.text.data(), text, length);
    std::memset(workspace.text.data() + length, 0, kTextPadding);
    if (workspace.tape.capacity() == 0) workspace.tape.reserve(64 + length / 8);

    rapidjson::InsituStringStream stream(workspace.text.data());
    TapeHandler handler(workspace);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kParseFlags>(stream, handler);
    std::size_t offset = 0;
    const char* what = nullptr;
    if (result.IsError()) {
      offset = result.Offset();
      what = handler.TooDeep()        ? "nesting deeper than 1000 levels"
             : handler.NumberTooBig() ? DescribeParseError(rapidjson::kParseErrorNumberTooBig)
                                      : DescribeParseError(result.Code());
    } else if (stream.Tell() != length) {
      offset = stream.Tell();
    } else {
      return nullptr;
    }
    // The parser stops at a NUL byte as at the end of the text, whatever it then reports.
    if (offset < length && text[offset] == '\0') what = "unexpected NUL byte";
    workspace.error = what;
    workspace.error += " at byte offset ";
    workspace.error += std::to_string(offset);
    return workspace.error.c_str();
  } catch (const std::exception&) {
    return "not enough memory";
  }
}

// Builds the decoded value on the Lua stack. Only Lua can raise here (out of memory), and no C++ object
// with a destructor is alive.
void PushTape(lua_State* L, const Workspace& workspace) {
  // Each open container holds its table and at most one pending key.
  if (!lua_checkstack(L, 2 * workspace.deepest + 2))
    luaL_error(L, "rapidjson.decode: nesting too deep for the Lua stack");
  // Per open container: the next array index, or 0 for an object.
  lua_Integer next[kRapidJsonMaxDepth + 1];
  int depth = 0;
  for (const Token& token : workspace.tape) {
    switch (token.kind) {
      case TokenKind::Null: lua_pushlightuserdata(L, nullptr); break;
      case TokenKind::False: lua_pushboolean(L, 0); break;
      case TokenKind::True: lua_pushboolean(L, 1); break;
      case TokenKind::Integer: lua_pushinteger(L, token.integer); break;
      case TokenKind::Float: lua_pushnumber(L, token.number); break;
      case TokenKind::String: lua_pushlstring(L, token.text, token.size); break;
      case TokenKind::Key: lua_pushlstring(L, token.text, token.size); continue;
      case TokenKind::StartObject:
        lua_createtable(L, 0, static_cast<int>(std::min<std::uint32_t>(token.size, INT_MAX)));
        next[++depth] = 0;
        continue;
      case TokenKind::StartArray:
        lua_createtable(L, static_cast<int>(std::min<std::uint32_t>(token.size, INT_MAX)), 0);
        lua_pushvalue(L, lua_upvalueindex(kArrayMetaUpvalue));
        lua_setmetatable(L, -2);
        next[++depth] = 1;
        continue;
      case TokenKind::End: --depth; break;
    }
    if (depth == 0) return;
    if (next[depth] > 0) {
      lua_rawseti(L, -2, next[depth]++);
    } else {
      lua_rawset(L, -3);
    }
  }
}

int Decode(lua_State* L) {
  std::size_t length = 0;
  const char* text = luaL_checklstring(L, 1, &length);
  Workspace& workspace = AcquireWorkspace(L);
  if (const char* error = ParseToTape(workspace, text, length)) return luaL_error(L, "rapidjson.decode: %s", error);
  PushTape(L, workspace);
  return 1;
}

// ---- encode ----------------------------------------------------------------------------------------

struct EncodeOptions {
  bool pretty = false;
  bool sortKeys = false;
};

EncodeOptions ReadEncodeOptions(lua_State* L, int index) {
  EncodeOptions options;
  if (lua_isnoneornil(L, index)) return options;
  luaL_checktype(L, index, LUA_TTABLE);
  lua_pushnil(L);
  while (lua_next(L, index)) {
    if (lua_type(L, -2) != LUA_TSTRING)
      luaL_error(L, "rapidjson.encode: options are named by strings, not by a %s", luaL_typename(L, -2));
    const char* name = lua_tostring(L, -2);
    if (std::strcmp(name, "pretty") == 0) {
      options.pretty = lua_toboolean(L, -1);
    } else if (std::strcmp(name, "sort_keys") == 0) {
      options.sortKeys = lua_toboolean(L, -1);
    } else {
      luaL_error(L, "rapidjson.encode: unknown option '%s'", name);
    }
    lua_pop(L, 1);
  }
  return options;
}

enum class Shape { Array, Object };

// Walks Lua values and writes them. It only reads Lua (which never raises) and keeps the stack as it
// found it, on failure too; a failure leaves its message in the workspace.
template <class Writer>
class Encoder {
 public:
  Encoder(lua_State* L, Writer& writer, Workspace& workspace, bool sortKeys)
      : L(L), m_writer(writer), m_workspace(workspace), m_sortKeys(sortKeys) {}

  bool Value(int index, int depth) {
    switch (lua_type(L, index)) {
      case LUA_TNIL: m_writer.Null(); return true;
      case LUA_TBOOLEAN: m_writer.Bool(lua_toboolean(L, index)); return true;
      case LUA_TNUMBER: return Number(index);
      case LUA_TSTRING: {
        std::size_t length = 0;
        const char* text = lua_tolstring(L, index, &length);
        if (length > std::numeric_limits<rapidjson::SizeType>::max()) return Fail("string too long");
        m_writer.String(text, static_cast<rapidjson::SizeType>(length));
        return true;
      }
      case LUA_TLIGHTUSERDATA:
        if (lua_touserdata(L, index) != nullptr)
          return Fail("cannot encode a light userdata other than rapidjson.null");
        m_writer.Null();
        return true;
      case LUA_TTABLE: return Table(index, depth);
      default: return Fail(std::string("cannot encode a ") + luaL_typename(L, index));
    }
  }

 private:
  bool Fail(std::string message) {
    m_workspace.error = std::move(message);
    m_workspace.path.clear();
    return false;
  }

  bool Number(int index) {
    if (lua_isinteger(L, index)) {
      m_writer.Int64(lua_tointeger(L, index));
      return true;
    }
    const double value = lua_tonumber(L, index);
    if (!std::isfinite(value)) return Fail(std::isnan(value) ? "cannot encode NaN" : "cannot encode an infinity");
    char text[40];
    std::size_t length = static_cast<std::size_t>(std::to_chars(text, text + sizeof(text) - 2, value).ptr - text);
    // The shortest form of 2.0 is "2", which would come back as an integer: a whole float gets ".0",
    // or its exponent form when that is shorter (2^70).
    if (!std::memchr(text, '.', length) && !std::memchr(text, 'e', length)) {
      char exponent[40];
      const auto end = std::to_chars(exponent, exponent + sizeof(exponent), value, std::chars_format::scientific).ptr;
      const auto exponentLength = static_cast<std::size_t>(end - exponent);
      if (exponentLength < length + 2) {
        std::memcpy(text, exponent, exponentLength);
        length = exponentLength;
      } else {
        text[length++] = '.';
        text[length++] = '0';
      }
    }
    m_writer.RawValue(text, length, rapidjson::kNumberType);
    return true;
  }

  // The metatable decides; an unmarked table is an array when its keys are exactly 1..n.
  Shape ShapeOf(int index, lua_Integer& length) {
    length = static_cast<lua_Integer>(lua_rawlen(L, index));
    if (lua_getmetatable(L, index)) {
      const bool array = lua_rawequal(L, -1, lua_upvalueindex(kArrayMetaUpvalue));
      const bool object = lua_rawequal(L, -1, lua_upvalueindex(kObjectMetaUpvalue));
      lua_pop(L, 1);
      if (array) return Shape::Array;
      if (object) return Shape::Object;
    }
    if (length == 0) return Shape::Object;
    lua_Integer keys = 0;
    lua_pushnil(L);
    while (lua_next(L, index)) {
      lua_pop(L, 1);
      lua_Integer key = 0;
      if (!lua_isinteger(L, -1) || (key = lua_tointeger(L, -1)) < 1 || key > length) {
        lua_pop(L, 1);
        return Shape::Object;
      }
      ++keys;
    }
    return keys == length ? Shape::Array : Shape::Object;
  }

  bool Table(int index, int depth) {
    if (depth == kRapidJsonMaxDepth) return Fail("nesting deeper than 1000 levels (does a table contain itself?)");
    if (!lua_checkstack(L, 4)) return Fail("nesting too deep for the Lua stack");
    lua_Integer length = 0;
    if (ShapeOf(index, length) == Shape::Array) return Array(index, length, depth);
    return m_sortKeys ? SortedObject(index, depth) : Object(index, depth);
  }

  bool Array(int index, lua_Integer length, int depth) {
    m_writer.StartArray();
    for (lua_Integer i = 1; i <= length; ++i) {
      lua_rawgeti(L, index, i);
      const bool written = Value(lua_gettop(L), depth + 1);
      lua_pop(L, 1);
      if (!written) return Within("[" + std::to_string(i) + "]");
    }
    m_writer.EndArray();
    return true;
  }

  // Writes the key at `index` as an object key, or fails for a key JSON cannot hold.
  bool KeyText(int index, Workspace::SortedKey& key) {
    key.slot = index;
    if (lua_type(L, index) == LUA_TSTRING) {
      std::size_t length = 0;
      key.text = lua_tolstring(L, index, &length);
      if (length > std::numeric_limits<rapidjson::SizeType>::max()) return Fail("key too long");
      key.size = static_cast<std::uint32_t>(length);
      return true;
    }
    if (lua_isinteger(L, index)) {
      key.text = nullptr;
      key.size = static_cast<std::uint32_t>(
          std::to_chars(key.digits, key.digits + sizeof(key.digits), lua_tointeger(L, index)).ptr - key.digits);
      return true;
    }
    return Fail(std::string("cannot encode a ") + luaL_typename(L, index) + " key in an object");
  }

  bool Member(const Workspace::SortedKey& key, int depth) {
    const std::string_view name = key.View();
    m_writer.Key(name.data(), static_cast<rapidjson::SizeType>(name.size()));
    if (Value(key.slot + 1, depth + 1)) return true;
    return Within(PathSegment(key));
  }

  bool Object(int index, int depth) {
    m_writer.StartObject();
    lua_pushnil(L);
    while (lua_next(L, index)) {
      Workspace::SortedKey key;
      if (!KeyText(lua_gettop(L) - 1, key) || !Member(key, depth)) {
        lua_pop(L, 2);
        return false;
      }
      lua_pop(L, 1);
    }
    m_writer.EndObject();
    return true;
  }

  // Every key and value stays on the Lua stack until written, so the keys are sorted without copying
  // them out of Lua.
  bool SortedObject(int index, int depth) {
    const int base = lua_gettop(L);
    const std::size_t first = m_workspace.sorted.size();
    bool ok = true;
    lua_pushnil(L);
    while (lua_next(L, index)) {
      if (!KeyText(lua_gettop(L) - 1, m_workspace.sorted.emplace_back())) {
        ok = false;
        break;
      }
      if (!lua_checkstack(L, 3)) {
        ok = Fail("object too large to sort on the Lua stack");
        break;
      }
      lua_pushvalue(L, -2);
    }
    if (ok) {
      std::sort(m_workspace.sorted.begin() + static_cast<std::ptrdiff_t>(first), m_workspace.sorted.end(),
                [](const Workspace::SortedKey& a, const Workspace::SortedKey& b) { return a.View() < b.View(); });
      m_writer.StartObject();
      // Each key is copied out: the objects nested in its value grow the same vector.
      const std::size_t last = m_workspace.sorted.size();
      for (std::size_t i = first; ok && i < last; ++i) {
        const Workspace::SortedKey key = m_workspace.sorted[i];
        ok = Member(key, depth);
      }
      if (ok) m_writer.EndObject();
    }
    m_workspace.sorted.resize(first);
    lua_settop(L, base);
    return ok;
  }

  std::string PathSegment(const Workspace::SortedKey& key) const {
    const std::string_view name = key.View();
    if (!key.text) return "[" + std::string(name) + "]";
    if (IsPlainIdentifier(name)) return "." + std::string(name);
    return "[\"" + std::string(name) + "\"]";
  }

  bool Within(const std::string& segment) {
    m_workspace.path.insert(0, segment);
    return false;
  }

  lua_State* L;
  Writer& m_writer;
  Workspace& m_workspace;
  bool m_sortKeys;
};

// Writes the value at index 1 into the workspace's buffer, or answers the error message. Nothing it
// calls raises, and every C++ object it makes is gone when it returns.
const char* EncodeToBuffer(lua_State* L, Workspace& workspace, const EncodeOptions& options) noexcept {
  try {
    workspace.error.clear();
    workspace.path.clear();
    workspace.sorted.clear();
    workspace.out.Clear();
    bool ok = false;
    if (options.pretty) {
      workspace.pretty.Reset(workspace.out);
      workspace.pretty.SetIndent(' ', 2);
      ok = Encoder<decltype(workspace.pretty)>(L, workspace.pretty, workspace, options.sortKeys).Value(1, 0);
    } else {
      workspace.writer.Reset(workspace.out);
      ok = Encoder<decltype(workspace.writer)>(L, workspace.writer, workspace, options.sortKeys).Value(1, 0);
    }
    if (ok) return nullptr;
    if (!workspace.path.empty()) {
      // A table that contains itself has a path as long as the nesting bound; its start says enough.
      if (workspace.path.size() > kShownPathLength) {
        std::size_t cut = workspace.path.find_last_of(".[", kShownPathLength);
        if (cut == 0 || cut == std::string::npos) cut = kShownPathLength;
        workspace.path.resize(cut);
        workspace.path += "...";
      }
      workspace.error += " at " + workspace.path;
    }
    return workspace.error.c_str();
  } catch (const std::exception&) {
    return "not enough memory";
  }
}

int Encode(lua_State* L) {
  luaL_checkany(L, 1);
  const EncodeOptions options = ReadEncodeOptions(L, 2);
  lua_settop(L, 2);
  Workspace& workspace = AcquireWorkspace(L);
  if (const char* error = EncodeToBuffer(L, workspace, options)) return luaL_error(L, "rapidjson.encode: %s", error);
  lua_pushlstring(L, workspace.out.GetString(), workspace.out.GetSize());
  return 1;
}

// ---- marks -----------------------------------------------------------------------------------------

int Mark(lua_State* L, int metaUpvalue) {
  luaL_checktype(L, 1, LUA_TTABLE);
  lua_settop(L, 1);
  lua_pushvalue(L, lua_upvalueindex(metaUpvalue));
  lua_setmetatable(L, 1);
  return 1;
}

int MarkArray(lua_State* L) { return Mark(L, kArrayMetaUpvalue); }
int MarkObject(lua_State* L) { return Mark(L, kObjectMetaUpvalue); }

void PushMarkMeta(lua_State* L, const char* name) {
  lua_createtable(L, 0, 1);
  lua_pushstring(L, name);
  lua_setfield(L, -2, "__name");
}

}  // namespace

int OpenRapidJson(lua_State* L) {
  static const luaL_Reg kFunctions[] = {
      {"decode", Decode}, {"encode", Encode}, {"array", MarkArray}, {"object", MarkObject}, {nullptr, nullptr}};
  lua_createtable(L, 0, 5);
  lua_createtable(L, 0, 3);
  lua_pushcfunction(L, WorkspaceGc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, WorkspaceClose);
  lua_setfield(L, -2, "__close");
  lua_pushliteral(L, "rapidjson.workspace");
  lua_setfield(L, -2, "__name");
  const int meta = lua_gettop(L);
  NewWorkspace(L, meta);
  lua_rotate(L, meta, 1);  // upvalues in their order: workspace, its metatable, ...
  PushMarkMeta(L, "rapidjson.array");
  PushMarkMeta(L, "rapidjson.object");
  luaL_setfuncs(L, kFunctions, 4);
  lua_pushlightuserdata(L, nullptr);
  lua_setfield(L, -2, "null");
  return 1;
}

}  // namespace engine::lua
