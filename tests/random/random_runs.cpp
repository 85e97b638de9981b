// Seeded random runs of the programs on the headless machine: each run gets random
// replies, key events, data files and microphone input, runs fistlab-run in a folder
// of its own, and is checked: no sanitizer report and no signal, an end by the program
// itself or by the runner's limits, no infinity or NaN on the screen, nothing made or
// changed outside --dir, the folder of a program that only reads left as it was, and every file a
// recorder wrote a complete recording. A failed run names its seed and keeps its
// folder; the same seed makes the same run.
//
//   random-runs --fistlab-run PATH --kit DIR --work DIR [--program NAME]... [--count N] [--first-seed S]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "programs/program_table.h"
#include "tests/run_checks/run_checks.h"

namespace {

namespace fs = std::filesystem;
using Random = std::mt19937_64;

struct Options {
  fs::path fistlab_run;
  fs::path kit;
  fs::path work;
  std::vector<std::string> programs;
  long count = 30;
  unsigned long long first_seed = 1;
};

const programs::ProgramEntry& entry_of(const std::string& program) {
  const programs::ProgramEntry* entry = programs::find_program(program);
  if (entry == nullptr) {
    std::cerr << "random-runs: no program " << program << "\n";
    std::exit(2);
  }
  return *entry;
}
// The recorders write recordings; every other program only reads its folder.
bool is_recorder(const std::string& program) { return entry_of(program).family == programs::Family::Recorder; }
bool is_scope(const std::string& program) { return entry_of(program).family == programs::Family::Scope; }
bool is_american(const std::string& program) { return entry_of(program).form == morse::CodeForm::American; }

int uniform(Random& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
double uniform_real(Random& random, double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random);
}
bool chance(Random& random, double p) { return std::bernoulli_distribution(p)(random); }
template <typename T>
const T& pick(Random& random, const std::vector<T>& from) {
  return from[static_cast<std::size_t>(uniform(random, 0, static_cast<int>(from.size()) - 1))];
}

std::string read_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_file(const fs::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error(file.string() + ": cannot write");
}

// A number of any size and sign, as a user or a careless file would write it.
std::string random_number(Random& random) {
  switch (uniform(random, 0, 5)) {
    case 0:
      return std::to_string(uniform(random, -40000, 40000));
    case 1:
      return std::to_string(uniform(random, 0, 100));
    case 2: {
      char text[32];
      std::snprintf(text, sizeof text, "%.6g", uniform_real(random, -1, 1) * std::pow(10.0, uniform(random, -45, 45)));
      return text;
    }
    case 3:
      return pick<std::string>(random, {"0", "-0", ".", "-", "1E38", "3E38", "1E39", "-1E37", "1D+40", "&HFFFF", "0.01",
                                        "1E-45", "32767.5", "-32768.5", "9999999999"});
    case 4:
      return std::to_string(uniform_real(random, 0.001, 60));
    default:
      return std::to_string(uniform(random, 1, 60));
  }
}

std::string random_text(Random& random, std::size_t length, bool any_byte) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) {
    text += any_byte ? static_cast<char>(uniform(random, 1, 255)) : static_cast<char>(uniform(random, 32, 126));
  }
  return text;
}

// One reply line: Enter most often (the defaults lead deepest into a program), then
// the answers the programs look for, numbers, names with path parts, and junk.
std::string random_reply(Random& random, const std::string& program) {
  std::string reply;
  const int kind = uniform(random, 0, 99);
  if (kind < 40) {
    reply = "";
  } else if (kind < 55) {
    reply = pick<std::string>(random, {"Y", "N", "y", "n", "L", "G", "T", "QUIT", "EXIT", "Q"});
  } else if (kind < 75) {
    reply = random_number(random);
    if (chance(random, 0.1)) reply += "," + random_number(random);
  } else if (kind < 87) {
    const std::string stem = is_american(program) ? "AM-" : "IM-";
    reply = pick<std::string>(random, {stem + "29.DAT",
                                       stem + "12.DAT",
                                       stem + "REC.DAT",
                                       stem + "X.DAT",
                                       "..\\" + stem + "1.DAT",
                                       "../../OUT.DAT",
                                       "/etc/passwd",
                                       "\\ROOT.DAT",
                                       "SUB\\" + stem + "2.DAT",
                                       "sub/x.dat",
                                       "C:\\X.DAT",
                                       stem + "*.DAT",
                                       "AM+Q.DAT",
                                       "A;B.DAT",
                                       "[X].DAT",
                                       "FLSAVE.$$$",
                                       stem + "UNITS.DTA",
                                       "NOFOLDER\\X.DAT",
                                       "CON",
                                       "..",
                                       "."});
  } else if (kind < 93) {
    reply = random_text(random, static_cast<std::size_t>(uniform(random, 200, 400)), false);
  } else {
    reply = random_text(random, static_cast<std::size_t>(uniform(random, 1, 20)), true);
  }
  // Line ends would split the reply; an echoed "INF" or "NAN" would read as a finding.
  for (char& c : reply) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  for (const std::string_view word : {"INF", "NAN"}) {
    for (std::size_t at = reply.find(word); at != std::string::npos; at = reply.find(word, at)) reply[at + 1] = '_';
  }
  return reply;
}

std::string random_replies(Random& random, const std::string& program) {
  std::string text;
  const int count = uniform(random, 0, 80);
  for (int i = 0; i < count; ++i) text += random_reply(random, program) + "\n";
  return text;
}

// Key events: the hand key keyed and bouncing at every rate, every key name, and now
// and then Ctrl-C or Ctrl-Break.
std::string random_events(Random& random, double seconds) {
  static const std::vector<std::string> keys = {"Esc", "Enter", "Backspace", "Left", "Space", "F1",  "F2", "F3", "F4",
                                                "F5",  "F6",    "F7",        "F8",   "F9",    "F10", "y",  "n",  "Y",
                                                "1",   "0",     ".",         "-",    "x",     "Q",   "#"};
  std::string text;
  double at = uniform_real(random, 0, 3);
  char line[64];
  while (at < seconds) {
    const int kind = uniform(random, 0, 99);
    if (kind < 60) {
      // A burst of key changes: a steady hand, or a contact bouncing.
      const double step = chance(random, 0.3) ? uniform_real(random, 0.0001, 0.005) : uniform_real(random, 0.02, 0.4);
      const int changes = uniform(random, 2, 40);
      for (int i = 0; i < changes && at < seconds; ++i) {
        std::snprintf(line, sizeof line, "%.6f key-%s\n", at, i % 2 == 0 ? "down" : "up");
        text += line;
        at += step * uniform_real(random, 0.5, 1.5);
      }
    } else if (kind < 98) {
      std::snprintf(line, sizeof line, "%.6f press ", at);
      text += line + pick(random, keys) + "\n";
    } else {
      std::snprintf(line, sizeof line, "%.6f press %s\n", at, chance(random, 0.5) ? "Ctrl-C" : "Ctrl-Break");
      text += line;
    }
    at += uniform_real(random, 0, 2);
  }
  // Most runs see an Esc in time, which ends a recording and leads to its save.
  if (chance(random, 0.8)) {
    std::snprintf(line, sizeof line, "%.6f press Esc\n", uniform_real(random, 0.5, seconds * 0.7));
    text += line;
  }
  return text;
}

// The kit's file as it is, mutated byte by byte, or replaced: empty, binary, CR-only,
// LF-only, a huge count, no closing 0.
std::string random_data(Random& random, const std::string& kit_bytes, double keep) {
  std::string bytes = kit_bytes;
  if (chance(random, keep)) return bytes;
  switch (uniform(random, 0, 6)) {
    case 0:
      return "";
    case 1:
      return random_text(random, static_cast<std::size_t>(uniform(random, 1, 4000)), true);
    case 2:
      for (char& c : bytes) c = c == '\n' ? '\r' : c;
      return bytes;
    case 3: {
      std::string lf_only;
      for (char c : bytes) {
        if (c != '\r') lf_only += c;
      }
      return lf_only;
    }
    case 4:
      return pick<std::string>(random, {"32767", "32768", "-5", "1E30", "10001"}) + "\r\n" +
             bytes.substr(bytes.find('\n') + 1);
    case 5:
      return bytes.substr(0, bytes.size() > 10 ? bytes.size() - static_cast<std::size_t>(uniform(random, 1, 10)) : 0);
    default:
      for (int i = uniform(random, 1, 20); i > 0 && !bytes.empty(); --i) {
        bytes[static_cast<std::size_t>(uniform(random, 0, static_cast<int>(bytes.size()) - 1))] =
            static_cast<char>(uniform(random, 0, 255));
      }
      return bytes;
  }
}

// A mono 8- or 16-bit PCM WAV file of noise, tone bursts or silence.
std::string random_wav(Random& random) {
  const int bits = chance(random, 0.5) ? 8 : 16;
  const std::uint32_t rate = static_cast<std::uint32_t>(pick<int>(random, {8000, 11025, 22050, 44100, 48000}));
  const int samples = uniform(random, 0, static_cast<int>(rate) * 3);
  const double hz = uniform_real(random, 100, 3000);
  const double level = uniform_real(random, 0, 1);
  std::string data;
  for (int i = 0; i < samples; ++i) {
    const bool on = (i / static_cast<int>(rate / 10 + 1)) % 2 == 0;
    double x = on ? level * std::sin(2 * std::numbers::pi * hz * i / rate) : 0;
    x += uniform_real(random, -0.1, 0.1);
    x = std::clamp(x, -1.0, 1.0);
    if (bits == 8) {
      data += static_cast<char>(static_cast<std::uint8_t>(std::lround(128 + 127 * x)));
    } else {
      const auto v = static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(32767 * x)));
      data += static_cast<char>(v & 0xFF);
      data += static_cast<char>(v >> 8);
    }
  }
  const auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v >> 16 & 0xFF),
                       static_cast<char>(v >> 24)};
  };
  const auto u16 = [](std::uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; };
  const std::uint32_t block = static_cast<std::uint32_t>(bits / 8);
  return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
         u32(rate) + u32(rate * block) + u16(block) + u16(static_cast<std::uint32_t>(bits)) + "data" +
         u32(static_cast<std::uint32_t>(data.size())) + data;
}

// Runs fistlab-run in `folder` with its output to the named files; the wait status.
int run_in(const fs::path& folder, const std::vector<std::string>& arguments, const fs::path& output) {
  std::cout.flush();
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot fork");
  if (child == 0) {
    if (chdir(folder.c_str()) != 0 || !freopen(output.c_str(), "w", stdout) || dup2(fileno(stdout), 2) < 0) _exit(125);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(126);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// What one_run gives for a program that fistlab-run does not have yet.
const std::string not_built = "not built yet";

// One run; what went wrong, empty when nothing did.
std::vector<std::string> one_run(const Options& options, const std::string& program, unsigned long long seed) {
  // The program's name mixed in by hand: std::hash differs between libraries.
  std::uint64_t name_hash = 1469598103934665603ULL;
  for (const char c : program) name_hash = (name_hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  Random random(seed * 0x9E3779B97F4A7C15ULL + name_hash);
  const fs::path run = options.work / (program + "-" + std::to_string(seed));
  fs::remove_all(run);
  const fs::path dir = run / "dir";
  fs::create_directories(dir / "SUB");
  const std::string stem = is_american(program) ? "AM-" : "IM-";
  // Every file of the kit, in name order so that a seed makes the same run anywhere.
  std::vector<fs::path> kit_files;
  for (const fs::directory_entry& entry : fs::directory_iterator(options.kit)) {
    if (entry.is_regular_file()) kit_files.push_back(entry.path());
  }
  std::sort(kit_files.begin(), kit_files.end());
  for (const fs::path& file : kit_files) {
    // The settings mostly as the kit has them: a damaged one ends a program at once.
    const double keep = file.extension() == ".DTA" ? 0.8 : 0.3;
    write_file(dir / file.filename(), random_data(random, read_file(file), keep));
  }
  write_file(dir / "SUB" / (stem + "12.DAT"), read_file(options.kit / (stem == "AM-" ? "AM-29.DAT" : "IM-12.DAT")));
  if (chance(random, 0.2)) write_file(dir / "FLSAVE.$$$", "the user's own");
  if (chance(random, 0.2)) {
    write_file(dir / (stem + "REC.DAT"), "a recording kept read-only");
    fs::permissions(dir / (stem + "REC.DAT"), fs::perms::owner_read);
  }
  // A scope samples without pause: its virtual seconds cost the most.
  const double seconds = uniform_real(random, 2, is_scope(program) ? 10 : 40);
  write_file(run / "replies.txt", random_replies(random, program));
  write_file(run / "events.txt", random_events(random, seconds));
  std::vector<std::string> arguments = {options.fistlab_run.string(),
                                        program,
                                        "--dir",
                                        "dir",
                                        "--replies",
                                        "replies.txt",
                                        "--events",
                                        "events.txt",
                                        "--transcript",
                                        "transcript.txt",
                                        "--max-seconds",
                                        std::to_string(seconds)};
  const int microphone = uniform(random, 0, 3);
  if (microphone == 3) {
    write_file(run / "mic.wav", random_wav(random));
    arguments.insert(arguments.end(), {"--microphone", "mic.wav"});
  } else {
    arguments.insert(arguments.end(), {"--microphone", pick<std::string>(random, {"none", "silence", "tone:900"})});
  }

  const run_checks::FolderSnapshot before = run_checks::snapshot(run);
  const int status = run_in(run, arguments, run / "output.txt");
  run_checks::FolderSnapshot after = run_checks::snapshot(run);
  const std::string output = read_file(run / "output.txt");

  std::vector<std::string> faults;
  if (output.find("is not built yet") != std::string::npos) {
    fs::remove_all(run);
    return {not_built};
  }
  if (WIFSIGNALED(status)) faults.push_back("ended by signal " + std::to_string(WTERMSIG(status)));
  const int exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // 1 only for an error the program ended with (a mutated kit file), said on stderr.
  const bool program_error = exit_status == 1 && output.find(" ended with error ") != std::string::npos;
  if (WIFEXITED(status) && exit_status != 0 && !program_error) {
    faults.push_back("exit status " + std::to_string(exit_status));
  }
  if (output.find("Sanitizer") != std::string::npos || output.find("runtime error") != std::string::npos) {
    faults.push_back("a sanitizer report");
  }
  if (run_checks::shows_infinity_or_nan(read_file(run / "transcript.txt"))) faults.push_back("INF or NAN shown");
  for (const std::string& change : run_checks::differences(before, after)) {
    const std::string name = change.substr(change.find(' ') + 1);
    if (name == "transcript.txt" || name == "output.txt") continue;
    if (!name.starts_with("dir/")) {
      faults.push_back(change + ", outside --dir");
    } else if (!is_recorder(program)) {
      faults.push_back(change + ", by a program that only reads");
    } else if (change.starts_with("removed")) {
      faults.push_back(change + ", by a recorder");
    } else if (!after.at(name).is_folder) {
      if (const auto why = run_checks::incomplete_recording(after.at(name).bytes)) {
        faults.push_back(change + ", not a complete recording: " + *why);
      }
    }
  }
  if (faults.empty() && !std::getenv("RANDOM_RUNS_KEEP")) fs::remove_all(run);
  return faults;
}

[[noreturn]] void usage() {
  std::cerr << "usage: random-runs --fistlab-run PATH --kit DIR --work DIR [--program NAME]... [--count N] "
               "[--first-seed S]\n";
  std::exit(2);
}

Options parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) usage();
    const std::string value = argv[++i];
    if (option == "--fistlab-run") {
      options.fistlab_run = fs::absolute(value);
    } else if (option == "--kit") {
      options.kit = fs::absolute(value);
    } else if (option == "--work") {
      options.work = fs::absolute(value);
    } else if (option == "--program") {
      options.programs.push_back(value);
    } else if (option == "--count") {
      options.count = std::stol(value);
    } else if (option == "--first-seed") {
      options.first_seed = std::stoull(value);
    } else {
      usage();
    }
  }
  if (options.fistlab_run.empty() || options.kit.empty() || options.work.empty() || options.count < 0) usage();
  if (options.programs.empty()) {
    for (const programs::ProgramEntry& entry : programs::all_programs()) options.programs.emplace_back(entry.name);
  }
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const Options options = parse(argc, argv);
  fs::create_directories(options.work);
  int failed = 0;
  for (const std::string& program : options.programs) {
    long runs = 0;
    for (; runs < options.count; ++runs) {
      const unsigned long long seed = options.first_seed + static_cast<unsigned long long>(runs);
      const std::vector<std::string> faults = one_run(options, program, seed);
      if (faults == std::vector{not_built}) break;
      for (const std::string& fault : faults) {
        std::cout << program << " seed " << seed << ": " << fault << " (kept in "
                  << (options.work / (program + "-" + std::to_string(seed))).string() << ")\n";
        ++failed;
      }
    }
    std::cout << program << ": " << runs << " runs from seed " << options.first_seed
              << (runs < options.count ? " (not built yet)" : "") << "\n";
  }
  return failed == 0 ? 0 : 1;
}
