#include "report/alignment.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace report {
namespace {

// Costs in hundredths of a letter; a swap adds the distance of the two patterns, so
// that of two readings the one with the nearer patterns wins.
constexpr int letterCost = 100;
constexpr int leftOutCost = 110;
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

// Whether `whole` is `first` and `second` end to end, with their space read as an
// element space or an element long space.
bool joins(std::string_view whole, std::string_view first, std::string_view second) {
  if (first.empty() || second.empty()) return false;
  if (whole.size() == first.size() + second.size()) return whole.starts_with(first) && whole.ends_with(second);
  return whole.size() == first.size() + second.size() + 1 && whole.starts_with(first) && whole.ends_with(second) &&
         whole[first.size()] == ' ';
}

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
  const std::size_t width = m + 1;
  std::vector<int> cost((n + 1) * width, unreachable);
  std::vector<Move> moves((n + 1) * width);
  cost[0] = 0;
  auto character = [](const std::vector<AlignedInput>& text, Token t) -> const AlignedInput& {
    return text[static_cast<std::size_t>(t.character)];
  };
  for (std::size_t i = 0; i <= n; ++i) {
    for (std::size_t j = 0; j <= m; ++j) {
      const int here = cost[i * width + j];
      if (here >= unreachable) continue;
      auto offer = [&](std::size_t di, std::size_t dj, int price, StepKind kind, bool acrossGap = false) {
        if (i + di > n || j + dj > m) return;
        const std::size_t at = (i + di) * width + j + dj;
        if (here + price < cost[at]) {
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
      // Two intended letters, with or without a word gap between them, as one.
      if (jb) {
        for (const std::size_t skip : {std::size_t{0}, std::size_t{1}}) {
          const std::size_t second = i + 1 + skip;
          if (!ia || second >= n || a[second].gap() || (skip == 1 && !a[i + 1].gap())) continue;
          if (joins(character(decoded, b[j]).pattern, character(intended, a[i]).pattern,
                    character(intended, a[second]).pattern)) {
            offer(2 + skip, 1, spaceFaultCost + static_cast<int>(skip) * gapCost, StepKind::RunTogether, skip == 1);
          }
        }
      }
      // One intended letter as two, with or without a word gap between them.
      if (ia) {
        for (const std::size_t skip : {std::size_t{0}, std::size_t{1}}) {
          const std::size_t second = j + 1 + skip;
          if (!jb || second >= m || b[second].gap() || (skip == 1 && !b[j + 1].gap())) continue;
          if (joins(character(intended, a[i]).pattern, character(decoded, b[j]).pattern,
                    character(decoded, b[second]).pattern)) {
            offer(1, 2 + skip, spaceFaultCost + static_cast<int>(skip) * gapCost, StepKind::Split, skip == 1);
          }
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
    const Move move = moves[i * width + j];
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
