// Turns the text form of a level into a level file and back:
//   level_text encode LEVEL.txt LEVEL.bytes
//   level_text decode LEVEL.bytes [LEVEL.txt]     (standard output without a second name)
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/storage/atomic_file.h"
#include "game/level/level_file.h"
#include "level_text/level_text_format.h"

namespace {

// The result is the exit code for a bad command line; failures while converting give 1.
int Usage() {
  std::cerr << "usage: level_text encode LEVEL.txt LEVEL.bytes\n"
               "       level_text decode LEVEL.bytes [LEVEL.txt]\n";
  return 2;
}

// Any size a level file can hold, so the tool can show oversized files too.
constexpr game::LevelLimits kAnySize{32767, 32767};
// 256 << 20 is 268,435,456 bytes, or 256 MiB: the limit Decode passes when it reads a level file.
constexpr std::size_t kMaxInput = 256u << 20;

// Nothing is written until the text has been parsed and encoded in full, so faulty text leaves an
// existing output file alone.
int Encode(const std::string& in, const std::string& out) {
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::cerr << in << ": cannot be read\n";
    return 1;
  }
  // The extra parentheses around the first iterator keep this from being read as a function
  // declaration. The file is read in binary, so line ends arrive unchanged and Parse deals with
  // them.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string error;
  auto level = tools::LevelTextFormat::Parse(text, &error);
  if (!level) {
    std::cerr << in << ": " << error << "\n";
    return 1;
  }
  game::LevelHeader header;
  header.music = level->music;
  header.color = level->color;
  header.finalPointX = level->finalPointX;
  header.finalPointY = level->finalPointY;
  auto bytes = game::LevelFile::Write(header, level->atlas);
  // Empty bytes mean that the level could not be encoded. They are tested first, so no empty file
  // replaces the output.
  if (bytes.empty() || !engine::AtomicFile::Write(out, bytes)) {
    std::cerr << out << ": cannot be written\n";
    return 1;
  }
  return 0;
}

// `out` may be null, which sends the text to standard output.
int Decode(const std::string& in, const std::string* out) {
  auto bytes = engine::AtomicFile::Read(in, kMaxInput);
  if (!bytes) {
    std::cerr << in << ": cannot be read\n";
    return 1;
  }
  auto data = game::LevelFile::Read(*bytes, kAnySize, in);
  if (!data) return 1;  // the reader said why
  // The values go in the order in which LevelText declares its fields. The atlas is moved, so
  // `data->atlas` must not be used below.
  tools::LevelText level{data->header.music, data->header.color, data->header.finalPointX, data->header.finalPointY,
                         std::move(data->atlas)};
  std::string error;
  auto text = tools::LevelTextFormat::Write(level, &error);
  if (!text) {
    std::cerr << in << ": " << error << "\n";
    return 1;
  }
  // The text is complete by now, so a level that cannot be shown prints no half picture.
  if (!out) {
    std::cout << *text;
    return 0;
  }
  if (!engine::AtomicFile::Write(*out, std::vector<std::uint8_t>(text->begin(), text->end()))) {
    std::cerr << *out << ": cannot be written\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "encode") return Encode(args[1], args[2]);
  if ((args.size() == 2 || args.size() == 3) && args[0] == "decode") {
    // The pointer leads into `args`, which lives until Decode returns.
    return Decode(args[1], args.size() == 3 ? &args[2] : nullptr);
  }
  return Usage();
}
