#include "analyzer/histogram_display.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "analyzer/display_options.h"
#include "console/integer_math.h"
#include "console/number_format.h"
#include "console/prompt.h"

namespace analyzer {
namespace {

using console::Console;

constexpr int viewportWidth = 640;
constexpr int viewportHeight = 478;
constexpr int gridColour = 7;
constexpr int markerColour = 5;
constexpr int traceColour = 3;
constexpr int textColour = 7;

// One histogram panel: where it stands on the screen and what it shows.
struct Panel {
  int baseline = 0;
  int fullLabelRow = 0;
  int halfLabelRow = 0;
  int ratioLabelRow = 0;
  int titleRow = 0;
  const char* title = "";
  std::span<const int> durations;
  // The classes of the panel's kind, from the shortest.
  std::vector<ClassMembers> classes{};
  std::vector<int> colours{};
  std::vector<float> boundaries{};  // in elements, between neighbouring classes
  std::vector<float> nominals{};    // in elements
};

// Points beyond the viewport are never drawn; skipping them here also keeps far-off
// coordinates (a tiny unit estimate, a tiny V) away from the console's integer range.
void plotVisible(Console& console, float x, float y, int colour) {
  const double px = std::nearbyint(static_cast<double>(x));
  const double py = std::nearbyint(static_cast<double>(y));
  if (px >= 0 && px < viewportWidth && py >= 0 && py < viewportHeight) console.plot(x, y, colour);
}

// The members of a class as a slice of its sorted list; positions outside the list
// are left out rather than read.
std::span<const int> members(std::span<const int> durations, const ClassMembers& members) {
  const int size = static_cast<int>(durations.size());
  const int first = std::max(members.first, 1);
  const int last = std::min(members.last, size);
  if (last < first) return {};
  return durations.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// Calls visit(duration, group size) for every run of equal durations of a sorted slice.
template <typename Visit>
void forEachGroup(std::span<const int> sorted, Visit visit) {
  std::size_t start = 0;
  while (start < sorted.size()) {
    std::size_t end = start + 1;
    while (end < sorted.size() && sorted[end] == sorted[start]) ++end;
    visit(sorted[start], static_cast<int>(end - start));
    start = end;
  }
}

float peakShare(std::span<const int> durations, const ClassMembers& cls) {
  if (cls.count <= 0) return 0;
  int largest = 0;
  forEachGroup(members(durations, cls), [&](int, int g) { largest = std::max(largest, g); });
  return static_cast<float>(largest) / static_cast<float>(cls.count);
}

// The classes of one kind with their colours, the boundaries between them and their
// nominal widths (the letter and word spaces stretched by the Farnsworth ratio).
void fillClasses(Panel& panel, const HistogramInput& input, std::span<const morse::ClassDescription> scale) {
  for (const morse::ClassDescription& d : scale) {
    const morse::ElementClass c = d.elementClass;
    if (!panel.classes.empty()) panel.boundaries.push_back(morse::classLimit(input.boundaries, input.codeForm, c));
    panel.classes.push_back(input.classes[c]);
    panel.colours.push_back(d.colour);
    panel.nominals.push_back(morse::stretchedByFarnsworth(c) ? input.farnsworth * input.widths[c] : input.widths[c]);
  }
}

Panel markPanel(const HistogramInput& input) {
  Panel panel{.baseline = 110,
              .fullLabelRow = 1,
              .halfLabelRow = 4,
              .ratioLabelRow = 9,
              .titleRow = 10,
              .title = "MARK RATIO",
              .durations = input.marks};
  fillClasses(panel, input, morse::marksOf(input.codeForm));
  return panel;
}

Panel spacePanel(const HistogramInput& input) {
  Panel panel{.baseline = 270,
              .fullLabelRow = 11,
              .halfLabelRow = 14,
              .ratioLabelRow = 19,
              .titleRow = 20,
              .title = "SPACE RATIO",
              .durations = input.spaces};
  fillClasses(panel, input, morse::spacesOf(input.codeForm));
  return panel;
}

void printAt(Console& console, int row, int column, const std::string& text) {
  console.locate(row, 1);
  if (column > 1) console.tab_to(column);
  console.print_line(text);
}

// Grid, percentage labels, ratio axis with its ticks, ratio labels and title. Returns
// the x of ratio one: the first 9-pixel tick, found on the first axis drawn (x1 = 0).
float drawFrame(Console& console, const Panel& panel, const DisplayScale& scale, float x1) {
  const int b = panel.baseline;
  for (int x = 1; x <= 640; x += 10) {
    console.plot(static_cast<float>(x), static_cast<float>(b - 100), gridColour);
    console.plot(static_cast<float>(x), static_cast<float>(b - 50), gridColour);
  }

  const float v = scale.maxPercent;
  printAt(console, panel.fullLabelRow, 1, console::number_text(v) + "%");
  const auto half = static_cast<float>(console::floor_of(v / 2 + 0.5f));
  printAt(console, panel.halfLabelRow, 1, console::number_text(half) + "%");

  const float tick = (639 / scale.maxRatio) / 10;
  int k = 1;
  int c10 = 0;
  int c50 = 0;
  for (float x = 1; x <= 639; x += 0.2f) {
    console.plot(x, static_cast<float>(b), gridColour);
    if (static_cast<float>(k) * tick <= x) {
      console.draw_down(3);
      ++c10;
      ++c50;
      ++k;
      if (c10 >= 10) {
        console.draw_down(6);
        c10 = 0;
        if (x1 == 0) x1 = x;
      }
      if (c50 >= 50) {
        console.draw_down(9);
        c50 = 0;
      }
    }
  }
  // With R below 1 ratio one lies beyond the right edge; keep its true position so
  // the panels still show what lies within R.
  if (x1 == 0) x1 = 10 * tick;

  console.locate(panel.ratioLabelRow, 1);
  const int step = scale.maxRatio > 27 ? 5 : 1;
  for (int n = 1; n <= 99; n += step) {
    if (step == 5 && n == 6) n = 5;
    const double column = console::floor_of(static_cast<float>(n) * x1 / 8);
    if (column < 80) {
      console.tab_to(std::max(static_cast<int>(column), 1));
      console.print_text(console::number_text(static_cast<float>(n)));
    }
  }

  printAt(console, panel.titleRow, 30, panel.title);
  return x1;
}

void drawBars(Console& console, const Panel& panel, std::size_t index, const DisplayScale& scale, float h) {
  const ClassMembers& cls = panel.classes[index];
  if (cls.count <= 0) return;
  const int colour = panel.colours[index];
  const float fullShare = 10000 / scale.maxPercent;
  // A bar taller than its baseline runs off the top of the viewport; it stops there.
  const auto baseline = static_cast<float>(panel.baseline);
  forEachGroup(members(panel.durations, cls), [&](int d, int g) {
    const float height = fullShare * (static_cast<float>(g) / static_cast<float>(cls.count));
    const float x = h * static_cast<float>(d);
    for (float y = 1; y <= height && y <= baseline; ++y) plotVisible(console, x, baseline - y, colour);
  });
}

void drawLinesAndMarkers(Console& console, const Panel& panel, float h, float w) {
  const auto b = static_cast<float>(panel.baseline);
  for (float boundary : panel.boundaries) {
    const float x = h * boundary * w;
    for (int y = 1; y <= 96; y += 5) plotVisible(console, x, b - static_cast<float>(y), gridColour);
  }
  for (float nominal : panel.nominals) {
    for (float factor : {0.8f, 1.25f}) {
      const float x = h * nominal * w * factor;
      for (int y = 1; y <= 41; y += 10) plotVisible(console, x, b - static_cast<float>(y), markerColour);
    }
  }
}

void drawHistogram(Console& console, const Panel& panel, const DisplayScale& scale, float h, float w) {
  if (panel.classes.empty()) return;
  drawBars(console, panel, 0, scale, h);
  drawLinesAndMarkers(console, panel, h, w);
  for (std::size_t i = 1; i < panel.classes.size(); ++i) drawBars(console, panel, i, scale, h);
}

// The trace's step at the start of a mark rises, at the start of a space falls.
enum class Edge { Falling, Rising };

void drawEdge(Console& console, float x, float b, Edge edge) {
  for (int i = 0; i < 66; ++i) {
    const int y = edge == Edge::Rising ? 2 + i : 67 - i;
    plotVisible(console, x, b - static_cast<float>(y), traceColour);
  }
}

void drawWordPanel(Console& console, const HistogramInput& input) {
  constexpr float b = 400;
  float total = 0;
  for (int d : input.wordElements) total += static_cast<float>(std::abs(d));

  // One tick per unit estimate; no ticks when there is no time scale to mark.
  const float w = input.unitMs;
  const bool ticked = w > 0 && total > 0 && std::isfinite(w);
  const float tick = ticked ? (w / total) * 639 : 0;
  int k = 1;
  int c = 0;
  for (float x = 1; x <= 639; x += 0.2f) {
    console.plot(x, b, gridColour);
    if (ticked && static_cast<float>(k) * tick <= x) {
      console.plot(x, b - 70, gridColour);
      console.plot(x, b, gridColour);
      console.draw_down(3);
      ++c;
      ++k;
      if (c >= 3) {
        console.draw_down(6);
        c = 0;
      }
    }
  }

  console.set_color(traceColour);
  const float msPerPixel = total / 638;
  float x0 = 0;
  for (int d : input.wordElements) {
    const bool mark = d > 0;
    drawEdge(console, x0, b, mark ? Edge::Rising : Edge::Falling);
    // A word of zero-length elements only has no time to spread: it stays at x = 0.
    const float x1 = msPerPixel > 0 ? static_cast<float>(std::abs(d)) / msPerPixel + x0 : x0;
    const float level = mark ? b - 67 : b - 2;
    for (float x = x0; x <= x1; ++x) plotVisible(console, x, level, traceColour);
    x0 = x1;
  }
  drawEdge(console, x0, b, Edge::Rising);

  console.set_color(textColour);
  printAt(console, 27, 32, input.title);
}

}  // namespace

DisplayScale defaultScale(const HistogramInput& input) {
  DisplayScale scale;
  // A Farnsworth ratio edited to 0 or less gives no usable axis; show the plain one.
  scale.maxRatio = 1.35f * input.farnsworth * 8;
  if (!(scale.maxRatio > 0) || !std::isfinite(scale.maxRatio)) scale.maxRatio = 1.35f * 8;

  float peak = 0;
  for (const morse::ClassDescription& d : morse::describe(input.codeForm).classes) {
    const ClassMembers& cls = input.classes[d.elementClass];
    peak = std::max(peak, peakShare(morse::isMark(d.elementClass) ? input.marks : input.spaces, cls));
  }
  const float percent = 100 * peak;
  if (peak >= 0.5f) {
    scale.maxPercent = 100;
  } else if (percent < 20) {
    scale.maxPercent = 20;
  } else if (percent < 40) {
    scale.maxPercent = 40;
  } else {
    scale.maxPercent = 60;
  }
  return scale;
}

void redrawHistograms(Console& console, const HistogramInput& input, const DisplayScale& scale) {
  console.clear_screen();
  console.set_graphics_mode();
  console.set_viewport(0, 1, 639, 478, 0);
  console.set_color(textColour);

  const Panel marks = markPanel(input);
  const Panel spaces = spacePanel(input);
  const float x1 = drawFrame(console, marks, scale, 0);
  drawFrame(console, spaces, scale, x1);

  // Without a unit estimate there is no scale for durations: the frames stand empty.
  const float w = input.unitMs;
  if (w > 0 && std::isfinite(w)) {
    const float h = x1 / w;
    drawHistogram(console, marks, scale, h, w);
    drawHistogram(console, spaces, scale, h, w);
  }

  if (input.mode == HistogramMode::PerWord) drawWordPanel(console, input);
}

DisplayExit showHistograms(Console& console, const HistogramInput& input, const std::function<void()>& drawn) {
  DisplayScale scale = defaultScale(input);
  redrawHistograms(console, input, scale);
  if (drawn) drawn();
  if (input.mode == HistogramMode::PerWord) return askDisplayOptions(console, input, scale);
  console::wait_for_enter(console);
  return DisplayExit::Continue;
}

}  // namespace analyzer
