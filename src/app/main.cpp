// ironshift: the desktop game, or with --headless the same game without devices.
#include <cstdio>
#include <string>
#include <vector>

#include "app/DesktopRunner.h"
#include "app/HeadlessRunner.h"
#include "app/RunOptions.h"

// Returns 2 when the options don't parse, 0 after printing the usage, and otherwise whatever the
// chosen runner returns. The error is tested before help, so a command line that yields both
// prints only the error.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const iron::ParseResult parsed = iron::ParseRunOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "ironshift: %s\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(iron::RunUsage().c_str(), stdout);
    return 0;
  }
  for (const std::string& warning : parsed.warnings) std::fprintf(stderr, "ironshift: %s\n", warning.c_str());
  if (parsed.options.headless) return iron::RunHeadless(parsed.options);
  return iron::RunDesktop(parsed.options);
}
