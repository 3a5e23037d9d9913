// Lumidot's entry point: the window without arguments, the command line with
// a subcommand.
#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage =
    "usage: lumidot [SUBCOMMAND] [OPTIONS]\n"
    "  (no subcommand)                         open the main window\n"
    "  layout --text TEXT [parameters] [--add TEXT]... -o OUT\n"
    "  open FILE.lmd [FILE.lmd]... -o OUT\n"
    "  relayout FILE.lmd -o OUT\n"
    "  count FILE.lmd [FILE.lmd]...\n"
    "  xlsx FILE.lmd [FILE.lmd]... -o OUT\n"
    "  render FILE.lmd [FILE.lmd]... -o PICTURE [--scale PX]\n"
    "options: --settings FILE, --quiet\n"
    "parameters: --font FAMILY, --bold/--no-bold, --width MM, --height MM,\n"
    "            --diameter MM, --gap-h MM, --gap-v MM, --border 0|1\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("lumidot 0.1.0\n");
    return 0;
  }
  std::fputs(kUsage, stderr);
  return argc > 1 ? 2 : 0;
}
