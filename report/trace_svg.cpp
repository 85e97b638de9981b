/*
 * Turns element durations into a running list of start times and places everything from that list:
 * the on/off path, the fault bands and the characters. The list has one entry more than there are
 * elements, so element i ends at starts[i + 1]. SVG paints in document order, so the bands go in
 * before the trace and the letters that must stay readable over them.
 */
#include "report/trace_svg.h"

#include "report/cp437_text.h"
#include "report/markup.h"

namespace report {
namespace {

// A 60 ms element is 15 pixels wide.
constexpr double pixelsPerMs = 0.25;
constexpr double margin = 10;
// SVG's y grows downwards, so a mark at 10 stands above a space at 50.
constexpr double high = 10;
constexpr double low = 50;
constexpr double textLine = 72;
constexpr double faultLine = 88;
constexpr double height = 96;

}  // namespace

std::string traceSvg(const DecodedRecording& decoded, const Score* score) {
  std::vector<double> starts;
  starts.reserve(decoded.elements.size() + 1);
  double t = 0;
  for (const ElementRecord& e : decoded.elements) {
    starts.push_back(t);
    t += e.ms;
  }
  // The closing entry is the total duration. With no elements the list is just 0 and the width is
  // the two margins, 20.
  starts.push_back(t);
  const double width = t * pixelsPerMs + 2 * margin;
  auto x = [](double ms) { return fixed(margin + ms * pixelsPerMs, 1); };

  std::string path = "M" + x(0) + " " + fixed(low, 0);
  // V jumps to the element's level, H runs to its end: a 60 ms mark and a 60 ms space go from x 10
  // at y 50 through V10 H25 V50 H40.
  for (std::size_t i = 0; i < decoded.elements.size(); ++i) {
    const double level = decoded.elements[i].mark ? high : low;
    path += "V" + fixed(level, 0) + "H" + x(starts[i + 1]);
  }
  path += "V" + fixed(low, 0);

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"trace\" width=\"" + fixed(width, 0) +
                    "\" height=\"" + fixed(height, 0) + "\" viewBox=\"0 0 " + fixed(width, 0) + " " + fixed(height, 0) +
                    "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fff\"/>\n";
  // A faulty element: a red band over its time and its width in elements below.
  if (score) {
    svg += "<g fill=\"#e22\" font-family=\"sans-serif\" font-size=\"11\" text-anchor=\"middle\">\n";
    for (const ElementFault& f : score->faults) {
      // Used as an index into starts unchecked, so the score must belong to this same recording.
      // The band spans y 4 to 56, six pixels beyond the trace on both sides.
      const auto i = static_cast<std::size_t>(f.element);
      svg += "<rect x=\"" + x(starts[i]) + "\" y=\"" + fixed(high - 6, 0) + "\" width=\"" +
             fixed((starts[i + 1] - starts[i]) * pixelsPerMs, 1) + "\" height=\"" + fixed(low - high + 12, 0) +
             "\" fill-opacity=\"0.25\"><title>" + escapeMarkup(utf8FromCp437(f.explanation)) + "</title></rect>\n";
      svg += "<text x=\"" + x((starts[i] + starts[i + 1]) / 2) + "\" y=\"" + fixed(faultLine, 0) + "\">" +
             fixed(f.ratio, 1) + "</text>\n";
    }
    svg += "</g>\n";
  }
  svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"#0a7\" stroke-width=\"1.5\"/>\n";
  svg += "<g font-family=\"monospace\" font-size=\"14\" text-anchor=\"middle\" fill=\"#000\">\n";
  for (const DecodedCharacter& c : decoded.characters) {
    // A character that covers no elements has no place on the time axis.
    if (c.lastElement < c.firstElement) continue;
    // Centred over its elements: for elements 2 to 4 this is halfway between starts[2] and
    // starts[5].
    const double middle =
        (starts[static_cast<std::size_t>(c.firstElement)] + starts[static_cast<std::size_t>(c.lastElement) + 1]) / 2;
    svg += "<text x=\"" + x(middle) + "\" y=\"" + fixed(textLine, 0) + "\">" + escapeMarkup(utf8FromCp437(c.text)) +
           "</text>\n";
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace report
