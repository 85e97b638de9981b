#include "report/alignment.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace report {
namespace {

// Costs in hundredths of a letter; a swap adds the distance of the two patterns, so
// that of two readings the one with the nearer patterns wins. A letter left out or
// added costs less than a space that joined two letters, or the letters of a long
// stretch never sent would be read as run into the ones that were.
constexpr int letterCost = 100;
constexpr int leftOutCost = 90;
constexpr int spaceFaultCost = 100;
constexpr int gapCost = 100;
constexpr int unreachable = std::numeric_limits<int>::max() / 2;

// A text as tokens: a character, or a word gap between two characters.
struct Token {
  int character = -1;  // -1 for a gap
  bool gap() const { return character < 0; }
};

std::vector<Token> tokensOf(const std::vector<AlignedInput>& characters) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    if (i > 0 && characters[i].word != characters[i - 1].word) tokens.push_back({});
    tokens.push_back({static_cast<int>(i)});
  }
  return tokens;
}

int patternDistance(std::string_view a, std::string_view b) {
  std::vector<int> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j);
  for (std::size_t i = 1; i <= a.size(); ++i) {
    int diagonal = row[0];
    row[0] = static_cast<int>(i);
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const int above = row[j];
      row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return std::min(row[b.size()], 20);
}

// Letters that ran together or split: at most this many as one.
constexpr std::size_t mostJoined = 8;

// The characters of tokens from `at` on, as many as it takes, make up `whole` end to
// end, their spaces read as element spaces or element long spaces: the number of
// tokens taken (at least two characters), or 0.
std::size_t joinedTokens(std::string_view whole, const std::vector<Token>& tokens,
                         const std::vector<AlignedInput>& characters, std::size_t at) {
  std::size_t position = 0;
  std::size_t taken = 0;
  for (std::size_t k = at; k < tokens.size() && taken < mostJoined; ++k) {
    if (tokens[k].gap()) continue;
    const std::string_view pattern = characters[static_cast<std::size_t>(tokens[k].character)].pattern;
    if (pattern.empty()) return 0;
    if (taken > 0 && position < whole.size() && whole[position] == ' ' && pattern.front() != ' ') ++position;
    if (whole.substr(position, pattern.size()) != pattern) return 0;
    position += pattern.size();
    ++taken;
    if (position == whole.size()) return taken >= 2 ? k - at + 1 : 0;
  }
  return 0;
}

int gapsIn(const std::vector<Token>& tokens, std::size_t at, std::size_t count) {
  int gaps = 0;
  for (std::size_t k = at; k < at + count; ++k) gaps += tokens[k].gap() ? 1 : 0;
  return gaps;
}

// The cells of the table worked out: all of them while there are few, else a band
// along the diagonal from the start, wide enough for every mistake but a long stretch
// left out or added, whose last row reaches the end: a recording of the start of a
// far longer text, or one that goes on past its text, costs time and memory in
// proportion to the longer one.
class Band {
 public:
  Band(std::size_t n, std::size_t m) : n_(n), m_(m), starts_(n + 2, 0) {
    constexpr std::size_t fullCells = 8'000'000;
    constexpr std::size_t narrowest = 64;
    half_ = (n + 1) * (m + 1) <= fullCells ? m : std::max(narrowest, fullCells / (2 * (n + 1)));
    for (std::size_t i = 0; i <= n; ++i) starts_[i + 1] = starts_[i] + last(i) - first(i) + 1;
  }
  std::size_t first(std::size_t i) const { return centre(i) > half_ ? centre(i) - half_ : 0; }
  std::size_t last(std::size_t i) const { return i == n_ ? m_ : std::min(m_, centre(i) + half_); }
  bool holds(std::size_t i, std::size_t j) const { return j >= first(i) && j <= last(i); }
  std::size_t at(std::size_t i, std::size_t j) const { return starts_[i] + j - first(i); }
  std::size_t cells() const { return starts_[n_ + 1]; }

 private:
  std::size_t centre(std::size_t i) const { return std::min(i, m_); }
  std::size_t n_;
  std::size_t m_;
  std::size_t half_ = 0;
  std::vector<std::size_t> starts_;
};

struct Move {
  StepKind kind = StepKind::Match;
  std::uint8_t intendedTokens = 0;
  std::uint8_t decodedTokens = 0;
  bool acrossGap = false;
};

}  // namespace

std::vector<AlignmentStep> alignCharacters(const std::vector<AlignedInput>& intended,
                                           const std::vector<AlignedInput>& decoded) {
  const std::vector<Token> a = tokensOf(intended);
  const std::vector<Token> b = tokensOf(decoded);
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  const Band band(n, m);
  std::vector<int> cost(band.cells(), unreachable);
  std::vector<Move> moves(band.cells());
  cost[0] = 0;
  auto character = [](const std::vector<AlignedInput>& text, Token t) -> const AlignedInput& {
    return text[static_cast<std::size_t>(t.character)];
  };
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = band.first(i); j <= band.last(i); ++j) {
      const int here = cost[band.at(i, j)];
      if (here >= unreachable) continue;
      auto offer = [&](std::size_t di, std::size_t dj, int price, StepKind kind, bool acrossGap = false) {
        if (i + di > n || j + dj > m || !band.holds(i + di, j + dj)) return;
        const std::size_t at = band.at(i + di, j + dj);
        // Of two readings as good, the one that leaves letters out later: a recording
        // of the start of its text matches that start.
        const bool later = kind == StepKind::LeftOut || kind == StepKind::GapMissing;
        if (here + price < cost[at] || (later && here + price == cost[at])) {
          cost[at] = here + price;
          moves[at] = {kind, static_cast<std::uint8_t>(di), static_cast<std::uint8_t>(dj), acrossGap};
        }
      };
      const bool ia = i < n && !a[i].gap();
      const bool jb = j < m && !b[j].gap();
      if (ia && jb) {
        const AlignedInput& x = character(intended, a[i]);
        const AlignedInput& y = character(decoded, b[j]);
        if (x.text == y.text) {
          offer(1, 1, 0, StepKind::Match);
        } else {
          offer(1, 1, letterCost + patternDistance(x.pattern, y.pattern), StepKind::Substituted);
        }
      }
      if (ia) offer(1, 0, leftOutCost, StepKind::LeftOut);
      if (jb) offer(0, 1, leftOutCost, StepKind::Extra);
      if (i < n && a[i].gap()) {
        if (j < m && b[j].gap()) offer(1, 1, 0, StepKind::Gap);
        offer(1, 0, gapCost, StepKind::GapMissing);
      }
      if (j < m && b[j].gap()) offer(0, 1, gapCost, StepKind::GapExtra);
      // Intended letters, with or without word gaps between them, as one decoded
      // character; one intended letter as several decoded ones. Each space read as
      // an element space is one fault.
      if (ia && jb) {
        const std::string_view decodedPattern = character(decoded, b[j]).pattern;
        if (const std::size_t taken = joinedTokens(decodedPattern, a, intended, i)) {
          const int gaps = gapsIn(a, i, taken);
          const int joined = static_cast<int>(taken) - gaps;
          offer(taken, 1, (joined - 1) * spaceFaultCost + gaps * gapCost, StepKind::RunTogether, gaps > 0);
        }
        const std::string_view intendedPattern = character(intended, a[i]).pattern;
        if (const std::size_t taken = joinedTokens(intendedPattern, b, decoded, j)) {
          const int gaps = gapsIn(b, j, taken);
          const int parts = static_cast<int>(taken) - gaps;
          offer(1, taken, (parts - 1) * spaceFaultCost + gaps * gapCost, StepKind::Split, gaps > 0);
        }
      }
      // A word gap one letter late or early: " F" sent as "F " or "X " as " X".
      if (i + 1 < n && j + 1 < m) {
        const bool late = a[i].gap() && !a[i + 1].gap() && !b[j].gap() && b[j + 1].gap() &&
                          character(intended, a[i + 1]).text == character(decoded, b[j]).text;
        const bool early = !a[i].gap() && a[i + 1].gap() && b[j].gap() && !b[j + 1].gap() &&
                           character(intended, a[i]).text == character(decoded, b[j + 1]).text;
        if (late || early) offer(2, 2, gapCost, StepKind::GapMoved);
      }
    }
  }

  // Back from the end, then turned round; the character indexes follow the tokens.
  std::vector<std::pair<std::size_t, std::size_t>> starts;
  std::vector<Move> path;
  for (std::size_t i = n, j = m; i > 0 || j > 0;) {
    const Move move = moves[band.at(i, j)];
    i -= move.intendedTokens;
    j -= move.decodedTokens;
    starts.emplace_back(i, j);
    path.push_back(move);
  }
  std::reverse(path.begin(), path.end());
  std::reverse(starts.begin(), starts.end());
  auto firstCharacter = [](const std::vector<Token>& tokens, std::size_t at) {
    for (std::size_t k = at; k < tokens.size(); ++k) {
      if (!tokens[k].gap()) return tokens[k].character;
    }
    return tokens.empty() || tokens.back().gap() ? 0 : tokens.back().character + 1;
  };
  auto characters = [](const std::vector<Token>& tokens, std::size_t at, std::size_t count) {
    int found = 0;
    for (std::size_t k = at; k < at + count; ++k) found += tokens[k].gap() ? 0 : 1;
    return found;
  };
  std::vector<AlignmentStep> steps;
  steps.reserve(path.size());
  for (std::size_t k = 0; k < path.size(); ++k) {
    const auto [i, j] = starts[k];
    const Move& move = path[k];
    steps.push_back({move.kind, firstCharacter(a, i), characters(a, i, move.intendedTokens), firstCharacter(b, j),
                     characters(b, j, move.decodedTokens), move.acrossGap});
  }
  return steps;
}

}  // namespace report
