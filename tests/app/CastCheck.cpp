// A small strict JSON reader (values kept only as far as the checks need
// them) and the asciicast rules on top of it.
#include "CastCheck.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace vt {

namespace {

// Turns each line into a TJson tree, then tests the tree against the recording rules. TParser
// walks the text with a single position, descending through Value, Array and Object, and the first
// failure unwinds it as false with a message. CheckCastLine hands the tree to CheckHeader or tests
// it as an event. CheckCastFile feeds it the lines in order, carries the last event time from call
// to call and stops at the first bad line.
struct TJson {
  enum TKind { jNull, jBool, jNumber, jString, jArray, jObject } Kind = jNull;
  double Number = 0;
  // True when the number was written without fraction or exponent, so 80.0 and 8e1 do not count
  // although their values are whole.
  bool IsInteger = false;
  std::string Text;
  std::vector<TJson> Items;
  // Sorted by name, so the order in the text is lost; Object refuses duplicates.
  std::map<std::string, TJson> Members;
};

// Each reading method starts at Pos_ and on success leaves it just past what it read. The view
// does not own the text, which must outlive the parser.
class TParser {
 public:
  explicit TParser(std::string_view text) : S_(text) {}

  // The whole text as one value, or an error.
  bool Document(TJson& out) {
    Space();
    if (!Value(out, 0)) return false;
    Space();
    return Pos_ == S_.size() || Fail("text after the value");
  }
  const std::string& Error() const { return Error_; }

 private:
  // Returns false so that callers can return its result directly. The first message is kept while
  // the calls unwind. The column counts bytes from 1, so a two-byte character moves it by two.
  bool Fail(const std::string& why) {
    if (Error_.empty()) Error_ = why + " at column " + std::to_string(Pos_ + 1);
    return false;
  }
  void Space() {
    while (Pos_ < S_.size() && (S_[Pos_] == ' ' || S_[Pos_] == '\t' || S_[Pos_] == '\n' || S_[Pos_] == '\r')) ++Pos_;
  }
  bool Literal(std::string_view word) {
    if (S_.substr(Pos_, word.size()) != word) return Fail("bad literal");
    Pos_ += word.size();
    return true;
  }
  bool Value(TJson& out, int depth) {
    // Bounds the recursion, and with it the stack: the outermost value has depth 0 and each array
    // or object adds one, so a value inside 65 nested arrays is refused.
    if (depth > 64) return Fail("nested too deep");
    if (Pos_ >= S_.size()) return Fail("value expected");
    switch (S_[Pos_]) {
      case '{': return Object(out, depth);
      case '[': return Array(out, depth);
      case '"': out.Kind = TJson::jString; return String(out.Text);
      case 't': out.Kind = TJson::jBool; return Literal("true");
      case 'f': out.Kind = TJson::jBool; return Literal("false");
      case 'n': out.Kind = TJson::jNull; return Literal("null");
      // Whatever starts no other kind of value lands here, so the ] after the comma in [1,] fails
      // as a bad number.
      default: return Number(out);
    }
  }
  bool Number(TJson& out) {
    const std::size_t start = Pos_;
    auto digits = [&] {
      const std::size_t from = Pos_;
      while (Pos_ < S_.size() && S_[Pos_] >= '0' && S_[Pos_] <= '9') ++Pos_;
      return Pos_ - from;
    };
    if (Pos_ < S_.size() && S_[Pos_] == '-') ++Pos_;
    // A leading zero stands alone: in [01] the number ends after the 0, and the array then fails
    // on the 1, where it expects a comma or a closing bracket.
    if (Pos_ < S_.size() && S_[Pos_] == '0') {
      ++Pos_;
    } else if (digits() == 0) {
      return Fail("bad number");
    }
    out.IsInteger = true;
    if (Pos_ < S_.size() && S_[Pos_] == '.') {
      ++Pos_;
      out.IsInteger = false;
      if (digits() == 0) return Fail("bad fraction");
    }
    if (Pos_ < S_.size() && (S_[Pos_] == 'e' || S_[Pos_] == 'E')) {
      ++Pos_;
      out.IsInteger = false;
      if (Pos_ < S_.size() && (S_[Pos_] == '+' || S_[Pos_] == '-')) ++Pos_;
      if (digits() == 0) return Fail("bad exponent");
    }
    out.Kind = TJson::jNumber;
    // strtod needs a terminated string, hence the copy of just the characters accepted above. Text
    // such as 1e999 becomes infinity and is refused by the next test.
    out.Number = std::strtod(std::string(S_.substr(start, Pos_ - start)).c_str(), nullptr);
    return std::isfinite(out.Number) || Fail("number out of range");
  }
  bool Hex4(std::uint32_t& value) {
    if (Pos_ + 4 > S_.size()) return Fail("short \\u escape");
    value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = S_[Pos_++];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
      if (d < 0) return Fail("bad \\u escape");
      value = value * 16 + static_cast<std::uint32_t>(d);
    }
    return true;
  }
  static void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  // One UTF-8 sequence, strictly: shortest form, no surrogates, at most U+10FFFF.
  bool Utf8(std::string& out) {
    const auto b0 = static_cast<unsigned char>(S_[Pos_]);
    int more = 0;
    std::uint32_t cp = 0, min = 0;
    // The lead byte gives the number of continuation bytes, its own payload bits and the smallest
    // code that needs this length. C0 and C1 could start only overlong forms, so they have no
    // branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) { more = 1; cp = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { more = 2; cp = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { more = 3; cp = b0 & 0x07; min = 0x10000; }
    else return Fail("invalid UTF-8");
    if (Pos_ + static_cast<std::size_t>(more) >= S_.size()) return Fail("truncated UTF-8");
    for (int i = 1; i <= more; ++i) {
      const auto b = static_cast<unsigned char>(S_[Pos_ + i]);
      if ((b & 0xC0) != 0x80) return Fail("invalid UTF-8");
      cp = (cp << 6) | (b & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 AF decodes to 0x2F, below the minimum 0x800;
    // F4 90 80 80 decodes to 0x110000; ED A0 80 decodes to the surrogate 0xD800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return Fail("invalid UTF-8");
    out.append(S_.substr(Pos_, static_cast<std::size_t>(more) + 1));
    Pos_ += static_cast<std::size_t>(more) + 1;
    return true;
  }
  // Expects Pos_ on the opening quote, which the callers have tested. Escapes are stored decoded,
  // as UTF-8, while raw non-ASCII sequences are copied once Utf8 accepts them.
  bool String(std::string& out) {
    ++Pos_;  // the opening quote
    out.clear();
    for (;;) {
      if (Pos_ >= S_.size()) return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(S_[Pos_]);
      if (c == '"') {
        ++Pos_;
        return true;
      }
      if (c < 0x20) return Fail("raw control character in a string");
      if (c >= 0x80) {
        if (!Utf8(out)) return false;
        continue;
      }
      ++Pos_;
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (Pos_ >= S_.size()) return Fail("unterminated escape");
      const char e = S_[Pos_++];
      switch (e) {
        case '"': case '\\': case '/': out += e; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t cp = 0;
          if (!Hex4(cp)) return false;
          if (cp >= 0xDC00 && cp <= 0xDFFF) return Fail("lone low surrogate");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            if (S_.substr(Pos_, 2) != "\\u") return Fail("lone high surrogate");
            Pos_ += 2;
            if (!Hex4(low)) return false;
            if (low < 0xDC00 || low > 0xDFFF) return Fail("lone high surrogate");
            // Each half carries ten bits: d83d and de00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, cp);
          break;
        }
        default: return Fail("bad escape");
      }
    }
  }
  bool Array(TJson& out, int depth) {
    out.Kind = TJson::jArray;
    ++Pos_;
    Space();
    if (Pos_ < S_.size() && S_[Pos_] == ']') return ++Pos_, true;
    for (;;) {
      Space();
      out.Items.emplace_back();
      // The reference from back() holds during the call, because the recursion appends to the new
      // item's own Items and not to this vector.
      if (!Value(out.Items.back(), depth + 1)) return false;
      Space();
      if (Pos_ >= S_.size()) return Fail("unterminated array");
      if (S_[Pos_] == ']') return ++Pos_, true;
      if (S_[Pos_++] != ',') return Fail("',' or ']' expected");
    }
  }
  bool Object(TJson& out, int depth) {
    out.Kind = TJson::jObject;
    ++Pos_;
    Space();
    if (Pos_ < S_.size() && S_[Pos_] == '}') return ++Pos_, true;
    for (;;) {
      Space();
      if (Pos_ >= S_.size() || S_[Pos_] != '"') return Fail("member name expected");
      std::string name;
      if (!String(name)) return false;
      Space();
      if (Pos_ >= S_.size() || S_[Pos_++] != ':') return Fail("':' expected");
      Space();
      TJson value;
      if (!Value(value, depth + 1)) return false;
      // emplace leaves an existing member alone and reports false, which turns a repeated name
      // into an error. Plain assignment would silently keep the last value.
      if (!out.Members.emplace(std::move(name), std::move(value)).second) return Fail("duplicate member");
      Space();
      if (Pos_ >= S_.size()) return Fail("unterminated object");
      if (S_[Pos_] == '}') return ++Pos_, true;
      if (S_[Pos_++] != ',') return Fail("',' or '}' expected");
    }
  }

  std::string_view S_;
  std::size_t Pos_ = 0;
  std::string Error_;
};

const TJson* Member(const TJson& object, const char* name) {
  const auto it = object.Members.find(name);
  return it == object.Members.end() ? nullptr : &it->second;
}

bool IsColor(std::string_view s) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (char c : s.substr(1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

// Returns the first broken rule, or an empty string. Version, width and height are required; the
// other known members are tested when present, and unknown ones pass. Width and Height may already
// be set when a later rule fails.
std::string CheckHeader(const TJson& h, TCastCheck& into) {
  if (h.Kind != TJson::jObject) return "the header is not an object";
  const TJson* version = Member(h, "version");
  if (!version || version->Kind != TJson::jNumber || version->Number != 2) return "version is not 2";
  for (const char* name : {"width", "height"}) {
    const TJson* v = Member(h, name);
    if (!v || v->Kind != TJson::jNumber || !v->IsInteger || v->Number < 1) return std::string(name) + " is not a size";
  }
  into.Width = static_cast<int>(Member(h, "width")->Number);
  into.Height = static_cast<int>(Member(h, "height")->Number);
  if (const TJson* t = Member(h, "timestamp"); t && (t->Kind != TJson::jNumber || !t->IsInteger)) return "bad timestamp";
  if (const TJson* t = Member(h, "title")) {
    if (t->Kind != TJson::jString) return "title is not a string";
    into.Title = t->Text;
  }
  if (const TJson* env = Member(h, "env")) {
    if (env->Kind != TJson::jObject) return "env is not an object";
    for (const auto& [name, value] : env->Members) {
      if (value.Kind != TJson::jString) return "env " + name + " is not a string";
    }
  }
  if (const TJson* theme = Member(h, "theme")) {
    if (theme->Kind != TJson::jObject) return "theme is not an object";
    for (const char* name : {"fg", "bg"}) {
      const TJson* c = Member(*theme, name);
      if (!c || c->Kind != TJson::jString || !IsColor(c->Text)) return std::string("theme ") + name + " is not a colour";
    }
    const TJson* palette = Member(*theme, "palette");
    if (!palette || palette->Kind != TJson::jString) return "theme palette missing";
    // 8 or 16 colours separated by ':'.
    const std::string& p = palette->Text;
    // Each colour takes 7 characters, plus a separator except after the last, so 8 colours make 63
    // and 16 make 127. The fixed length lets the loop step by 8.
    if ((p.size() != 8 * 8 - 1 && p.size() != 16 * 8 - 1)) return "theme palette is not 8 or 16 colours";
    for (std::size_t i = 0; i < p.size(); i += 8) {
      if (!IsColor(std::string_view(p).substr(i, 7)) || (i + 7 < p.size() && p[i + 7] != ':')) {
        return "theme palette is not 8 or 16 colours";
      }
    }
  }
  return {};
}

}  // namespace

// Returns an empty string for a good line. A header leaves lastTime alone, so the first event is
// compared with the caller's starting value.
std::string CheckCastLine(std::string_view line, bool header, double& lastTime, TCastCheck& into) {
  TJson value;
  TParser parser(line);
  if (!parser.Document(value)) return "not JSON: " + parser.Error();
  if (header) return CheckHeader(value, into);
  if (value.Kind != TJson::jArray || value.Items.size() != 3) return "an event is not an array of three";
  const TJson& time = value.Items[0];
  if (time.Kind != TJson::jNumber || time.Number < 0) return "the event time is not a number of seconds";
  // Equal times pass, so several events may share one moment.
  if (time.Number < lastTime) return "the event time goes back";
  if (value.Items[1].Kind != TJson::jString || value.Items[1].Text != "o") return "the event type is not \"o\"";
  if (value.Items[2].Kind != TJson::jString) return "the event data is not a string";
  // Reached once every test has passed, so a refused event changes neither the last time nor the
  // count.
  lastTime = time.Number;
  into.LastTime = time.Number;
  ++into.Events;
  return {};
}

TCastCheck CheckCastFile(const std::string& path) {
  TCastCheck result;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    result.Error = "cannot read " + path;
    return result;
  }
  std::string line;
  double last = 0;
  bool endsWithNewline = true;
  while (std::getline(in, line)) {
    // getline meets the end of the file here only when no newline closed the line. After a final
    // newline the next call extracts nothing, which ends the loop without counting another line.
    endsWithNewline = !in.eof();
    ++result.Lines;
    const std::string error = CheckCastLine(line, result.Lines == 1, last, result);
    if (!error.empty()) {
      result.Error = "line " + std::to_string(result.Lines) + ": " + error;
      return result;
    }
  }
  if (result.Lines == 0) result.Error = "empty file";
  else if (!endsWithNewline) result.Error = "the last line has no newline";
  return result;
}

}  // namespace vt
