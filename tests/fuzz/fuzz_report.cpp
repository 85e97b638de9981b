// fistlab-report on any recording, scoring text and settings file, in every output
// format at once (JSON, CSV, the HTML page, the pictures and the trace, the progress
// page and its CSV). The input is cut by lines "=====" into the recording, the text it
// is scored against, the settings file (the kit's when empty) and two letters: A for
// an American recording (else International), G for the gap method. The report must
// end with 0, or with 1 or 2 and a reason; the JSON it writes must parse (a figure
// that is no number is null), and after 0 every other file must be there.
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "report/report_run.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::string file_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts = fuzz::input_parts({reinterpret_cast<const char*>(data), size}, 4);
  const std::filesystem::path folder = fuzz::fresh_folder(fuzz::scratch_folder() / "report");
  const bool american = parts[3].find('A') != std::string_view::npos;
  const std::string prefix = american ? "AM-" : "IM-";
  fuzz::write_file(folder / (prefix + "FUZZ.DAT"), parts[0]);
  if (!parts[2].empty()) fuzz::write_file(folder / (prefix + "UNITS.DTA"), parts[2]);

  report::ReportOptions options;
  options.recordings = {folder / (prefix + "FUZZ.DAT")};
  options.text = std::string(parts[1]);
  options.kitDirectory = FISTLAB_KIT_DIR;
  if (parts[3].find('G') != std::string_view::npos) options.choices.separation = "G";
  options.json = folder / "report.json";
  options.csv = folder / "elements.csv";
  options.html = folder / "report.html";
  options.pictures = folder / "pictures";
  options.progress = folder / "progress.html";

  std::ostringstream errors;
  std::ostringstream terminal;
  const int status = report::runReport(options, errors, terminal);
  // 2: a scoring text that is no text, refused as unreadable input.
  if (status != report::exitStatus::ok && status != report::exitStatus::someFailed &&
      status != report::exitStatus::badCommandLine) {
    fuzz::finding("exit status " + std::to_string(status));
  }
  if (status != report::exitStatus::ok && errors.str().empty()) fuzz::finding("a failure without a reason");
  if (std::filesystem::exists(folder / "report.json") && !nlohmann::json::accept(file_text(folder / "report.json"))) {
    fuzz::finding("a JSON document that does not parse");
  }
  if (status == report::exitStatus::ok) {
    for (const char* name : {"report.json", "elements.csv", "report.html", "pictures/overall.png", "pictures/trace.svg",
                             "progress.html", "progress.csv"}) {
      if (!std::filesystem::exists(folder / name)) fuzz::finding(std::string("no ") + name);
    }
  }
  return 0;
}
