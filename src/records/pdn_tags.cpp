#include "records/pdn_tags.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace velmora {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

struct KeyWord {
  std::string_view word;
  TagKind kind;
};

// In this order of precedence: the first that occurs anywhere in the line
// decides. "blacrate" is how the games database export spells the tag.
constexpr std::array<KeyWord, 18> kKeyWords = {{
    {"blackrate", TagKind::BlackRate},
    {"blacrate", TagKind::BlackRate},
    {"whiterate", TagKind::WhiteRate},
    {"blacktitle", TagKind::BlackTitle},
    {"whitetitle", TagKind::WhiteTitle},
    {"[note", TagKind::NoteTag},
    {"time", TagKind::Time},
    {"mode", TagKind::Mode},
    {"event", TagKind::Event},
    {"site", TagKind::Site},
    {"date", TagKind::Date},
    {"round", TagKind::Round},
    {"black", TagKind::Black},
    {"white", TagKind::White},
    {"fen", TagKind::Fen},
    {"result", TagKind::Result},
    {"game_type", TagKind::GameType},
    {"gametype", TagKind::GameType},
}};

// Tags of the PDN standard that name something of a player other than his
// name (WhiteClock, BlackElo...): read as a name they would replace it.
bool names_something_else_of_a_player(std::string_view lowered_line) {
  constexpr std::array<std::string_view, 8> kSuffixes = {"clock", "elo", "team", "type", "country", "fideid", "uscf", "na"};
  for (std::string_view colour : {"[white", "[black"}) {
    if (lowered_line.substr(0, colour.size()) != colour) continue;
    const std::string_view rest = lowered_line.substr(colour.size());
    for (std::string_view suffix : kSuffixes) {
      if (rest.substr(0, suffix.size()) != suffix) continue;
      const std::size_t after = suffix.size();
      if (after >= rest.size() || !std::isalpha(static_cast<unsigned char>(rest[after]))) return true;
    }
  }
  return false;
}

// Inside a value a backslash escapes a double quote or a backslash; any
// other backslash is itself (older files wrote values raw).
std::string unescaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
    out += text[i];
  }
  return out;
}

// A double quote at `at` that closes the value: only blanks and "]" follow
// it up to the end of the tag.
bool closes_value(std::string_view line, std::size_t at) {
  const std::size_t next = line.find_first_not_of(" \t", at + 1);
  return next != std::string_view::npos && line[next] == ']';
}

// The value that opens with the first double quote at or after `from`. It
// ends at the first unescaped double quote that a "]" follows, so that
// quotes and brackets written raw inside it stay; a line without such a
// quote is read up to the next double quote or "]" or the end of the line.
std::string quoted_value(std::string_view line, std::size_t from) {
  const std::size_t open = line.find('"', from);
  if (open == std::string_view::npos) return {};
  for (std::size_t i = open + 1; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
      ++i;
    } else if (line[i] == '"' && closes_value(line, i)) {
      return unescaped(line.substr(open + 1, i - open - 1));
    }
  }
  std::size_t close = open + 1;
  while (close < line.size() && line[close] != '"' && line[close] != ']') {
    if (line[close] == '\\' && close + 1 < line.size() && (line[close + 1] == '"' || line[close + 1] == '\\')) ++close;
    ++close;
  }
  return unescaped(line.substr(open + 1, std::min(close, line.size()) - open - 1));
}

// The text between the first and the second double quote.
std::string between_first_quotes(std::string_view line) { return quoted_value(line, 0); }

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0;;) {
    const std::size_t found = text.find(from, at);
    out.append(text.substr(at, found == std::string_view::npos ? std::string_view::npos : found - at));
    if (found == std::string_view::npos) return out;
    out.append(to);
    at = found + from.size();
  }
}

TagLine read_note_line(std::string_view line) {
  TagLine tag;
  tag.kind = TagKind::Note;
  if (line.find('>') == std::string_view::npos) {
    tag.value = between_first_quotes(line);
    return tag;
  }
  const std::string arrows = replace_all(replace_all(line, "-", ">"), ">>", ">");
  tag.value = between_first_quotes(arrows);
  tag.written_moves = tag.value;
  return tag;
}

std::string question_mark_is_empty(std::string value) { return value == "?" ? std::string() : value; }

std::int32_t rating_value(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  (void)end;
  return error == std::errc() ? value : 0;
}

// Positions are 1-based as dates are written; off the text counts as no dot.
class DateText {
 public:
  explicit DateText(std::string_view text) : text_(text) {}
  std::size_t size() const { return text_.size(); }
  bool dot_at(std::size_t position) const { return position >= 1 && position <= text_.size() && text_[position - 1] == '.'; }
  bool no_dot_in(std::size_t first, std::size_t last) const {
    for (std::size_t p = first; p <= last; ++p)
      if (dot_at(p)) return false;
    return true;
  }
  std::string slice(std::size_t first, std::size_t last) const {
    if (first < 1 || first > text_.size()) return {};
    return std::string(text_.substr(first - 1, last >= first ? last - first + 1 : 0));
  }
  std::string from(std::size_t first) const { return first >= 1 && first <= text_.size() ? text_.substr(first - 1) : ""; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

TagLine recognise_tag(std::string_view line) {
  if (line.size() >= 2 && line[0] == '[' && (line[1] == 'o' || line[1] == 'O')) return read_note_line(line);
  const std::string lower = lowered(line);
  // The key word is looked for in front of the value: a player called
  // "Blackburn" or an event "White Nights" must not change the tag.
  const std::string_view name_part = std::string_view(lower).substr(0, lower.find('"'));
  for (const KeyWord& key : kKeyWords) {
    const std::size_t at = name_part.find(key.word);
    if (at == std::string::npos) continue;
    const bool player = key.kind == TagKind::White || key.kind == TagKind::Black;
    if (player && names_something_else_of_a_player(lower)) return {};
    TagLine tag;
    tag.kind = key.kind;
    tag.value = quoted_value(line, at + key.word.size());
    return tag;
  }
  return {};
}

std::string normalise_date(std::string_view date) {
  // The rules move characters about: a date with letters of other
  // alphabets (a byte of another code page, read as such) is kept as it
  // stands rather than cut inside a letter.
  if (std::any_of(date.begin(), date.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
    return std::string(date);
  DateText d{date};
  // yyyy.mm
  if (d.dot_at(5) && d.no_dot_in(1, 4) && d.size() == 7) d = DateText(d.text() + ".??");
  // yyyy.m
  if (d.dot_at(5) && d.no_dot_in(1, 4) && d.size() == 6) d = DateText(d.slice(1, 4) + ".0" + d.slice(6, 6) + ".??");
  // d.mm.yyyy
  if (d.dot_at(5) && d.dot_at(2) && d.no_dot_in(6, 9))
    d = DateText(d.slice(6, 9) + "." + d.slice(3, 4) + ".0" + d.slice(1, 1));
  // dd.mm.yyyy; a shorter year ("02.05.08") is not turned round, or the
  // date would flip at every reading.
  if (d.dot_at(6) && d.no_dot_in(7, 10) && !d.dot_at(2) && d.size() == 10)
    d = DateText(d.slice(7, 10) + "." + d.slice(4, 5) + "." + d.slice(1, 2));
  // yyyy.m.dd
  if (d.dot_at(5) && d.dot_at(7) && d.no_dot_in(1, 4)) d = DateText(d.slice(1, 5) + "0" + d.from(6));
  // yyyy.mm.d
  if (d.dot_at(5) && d.dot_at(8) && d.size() == 9) d = DateText(d.slice(1, 8) + "0" + d.slice(9, 9));
  return d.text();
}

std::string stored_date(std::string_view value) {
  // The rules turn a few forms round; text that only looks like one of
  // them (a cut line, say) could be turned again at the next reading. The
  // date kept is the one that reads back as itself.
  constexpr int kMostTurns = 8;
  std::string date = first_characters(normalise_date(value), kDateLength);
  for (int turn = 0; turn < kMostTurns; ++turn) {
    std::string again = first_characters(normalise_date(date), kDateLength);
    if (again == date) return date;
    date = std::move(again);
  }
  return {};  // no stable reading: the date is unknown
}

std::optional<GameResult> result_from_tag_value(std::string_view value) {
  constexpr std::array<std::string_view, 4> kWhiteWins = {"2-0", "2:0", "1-0", "1:0"};
  constexpr std::array<std::string_view, 4> kBlackWins = {"0-2", "0:2", "0-1", "0:1"};
  constexpr std::array<std::string_view, 6> kDraws = {"1-1", "1:1", "1/2-1/2", "1/2:1/2", "1/2 : 1/2", "="};
  for (std::string_view token : kWhiteWins)
    if (value == token) return GameResult::WhiteWon;
  for (std::string_view token : kBlackWins)
    if (value == token) return GameResult::BlackWon;
  for (std::string_view token : kDraws)
    if (value == token) return GameResult::Draw;
  return std::nullopt;
}

std::string pdn_tag_line(std::string_view name, std::string_view value) {
  std::string line = "[";
  line.append(name).append(" \"");
  for (char c : value) {
    if (c == '"' || c == '\\') line += '\\';
    line += c;
  }
  line.append("\"]");
  return line;
}

std::string date_for_writing(std::string date) { return replace_all(date, ".00", ".??"); }

void store_tag(GameHeader& header, const TagLine& tag, std::string_view raw_line) {
  const std::string& value = tag.value;
  switch (tag.kind) {
    case TagKind::None: break;
    case TagKind::Note:
    case TagKind::NoteTag: header.note = value; break;
    case TagKind::Event:
      header.event = lowered(raw_line).find("korsain") != std::string::npos ? "Корсайн" : question_mark_is_empty(value);
      break;
    case TagKind::Site: header.site = question_mark_is_empty(value); break;
    case TagKind::Date:
      // An empty date reads as a missing one: the header keeps the date it
      // had (a game read is stamped with the day), as it does when the
      // game is saved and read again without a Date tag.
      if (const std::string date = stored_date(value); !date.empty()) header.date = date;
      break;
    case TagKind::Round: header.round = question_mark_is_empty(value); break;
    case TagKind::White: header.white = value; break;
    case TagKind::Black: header.black = value; break;
    case TagKind::Fen: header.fen = value; break;
    case TagKind::Result: header.result = result_from_tag_value(value).value_or(GameResult::Unknown); break;
    case TagKind::GameType: header.gametype = value; break;
    case TagKind::Time: header.time = first_characters(question_mark_is_empty(value), kTimeLength); break;
    case TagKind::Mode: header.mode = first_characters(question_mark_is_empty(value), kShortTagLength); break;
    case TagKind::WhiteTitle: header.whitetitle = first_characters(value, kShortTagLength); break;
    case TagKind::BlackTitle: header.blacktitle = first_characters(value, kShortTagLength); break;
    case TagKind::WhiteRate: header.whiterate = rating_value(value); break;
    case TagKind::BlackRate: header.blackrate = rating_value(value); break;
  }
}

}  // namespace velmora
