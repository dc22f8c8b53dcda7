// The desktop tests run with no screen and no sound card: SDL's off-screen video and silent
// sound drivers, asked for by name, unless the environment already names others (the runs
// under Xvfb ask for x11). Set here because a test's list of environment variables reaches
// only its first entry through test discovery.
#include <cstdlib>

namespace {

const bool kDriversNamed = [] {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();

}  // namespace
