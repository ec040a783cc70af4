// spritepack <description> <out-dir>: packs one container (named after the
// description file) and its pages. spritepack --pictures <description>
// <out-dir> writes each page as a picture of its own (PNG, or JPEG for a
// "jpeg" page). spritepack --dump <file.bsprite> lists a packed container's
// tables.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/bsprite_format.h"
#include "tools/spritepack/description.h"

static bool ReadAll(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--dump") {
    std::string bytes;
    bsprite::File file;
    if (!ReadAll(argv[2], &bytes) ||
        !bsprite::Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, argv[2])) {
      std::fprintf(stderr, "spritepack: cannot read %s\n", argv[2]);
      return 1;
    }
    std::fputs(spritepack::Describe(file).c_str(), stdout);
    return 0;
  }
  const bool pictures = argc == 4 && std::string(argv[1]) == "--pictures";
  if (argc != 3 && !pictures) {
    std::fprintf(stderr, "usage: spritepack <description> <out-dir>\n"
                         "       spritepack --pictures <description> <out-dir>\n"
                         "       spritepack --dump <file.bsprite>\n");
    return 2;
  }
  if (pictures) {
    ++argv;
    --argc;
  }
  const std::string input = argv[1];
  std::string text, why;
  if (!ReadAll(input, &text)) {
    std::fprintf(stderr, "spritepack: cannot read %s\n", input.c_str());
    return 1;
  }
  const size_t slash = input.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : input.substr(0, slash);
  std::string name = slash == std::string::npos ? input : input.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  spritepack::Sheet sheet;
  if (!spritepack::ParseDescription(text, dir, &sheet, &why) ||
      !(pictures ? spritepack::WritePictures(sheet, argv[2], &why) : spritepack::WriteSheet(sheet, argv[2], name, &why))) {
    std::fprintf(stderr, "spritepack: %s: %s\n", input.c_str(), why.c_str());
    return 1;
  }
  return 0;
}
