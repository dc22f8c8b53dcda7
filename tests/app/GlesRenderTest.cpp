// The renderer on OpenGL ES 3.0, the phones' API: the same shaders under the ES version line
// draw the known picture exactly as on desktop OpenGL, and the gameplay scene's city with its
// sky, shadows and interface.
#include <dlfcn.h>
#include <glob.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>

#include "PictureSupport.h"
#include "ShotScene.h"
#include "app/DesktopRunner.h"
#include "platform/core/SceneManager.h"
#include "scenes/GameScenes.h"

namespace iron {
namespace {

class GlesRenderTest : public ::testing::Test {
 protected:
  GlesRenderTest() {
    // The leak checker walks the thread-local storage of every library ever loaded; the ES
    // libraries and the software driver that SDL loads and unloads again would leave it a
    // dangling range, so they stay loaded for the life of the test program.
    for (const char* library : {"libEGL.so.1", "libGLESv2.so.2"}) {
      dlopen(library, RTLD_LAZY | RTLD_NODELETE);
    }
    glob_t drivers{};
    if (glob("/usr/lib/*/dri/swrast_dri.so", 0, nullptr, &drivers) == 0) {
      for (std::size_t i = 0; i < drivers.gl_pathc; ++i) {
        dlopen(drivers.gl_pathv[i], RTLD_LAZY | RTLD_NODELETE);
      }
    }
    globfree(&drivers);
    std::string pattern = (std::filesystem::temp_directory_path() / "ironshift-gles-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    options.dataDir = (dir_ / "data").string();
    options.width = 640;
    options.height = 360;
    options.gles = true;
    options.screenshot = (dir_ / "picture.png").string();
  }
  ~GlesRenderTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  PixelImage Shoot(void (*scenes)(SceneManager&)) {
    ::testing::internal::CaptureStdout();
    const int status = RunDesktop(options, scenes);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0) << out;
    PixelImage image;
    int channels = 0;
    stbi_uc* pixels = stbi_load(options.screenshot.c_str(), &image.width, &image.height, &channels, 4);
    if (pixels == nullptr) return image;
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
  }

  RunOptions options;
  std::filesystem::path dir_;
};

void RegisterShotScene(SceneManager& scenes) { scenes.Register(shot::kSceneName, 0, shot::Build); }

TEST_F(GlesRenderTest, TheKnownPictureComesOutAsOnDesktop) {
  options.atFrame = 3;
  const PixelImage image = Shoot(RegisterShotScene);
  ASSERT_EQ(image.width, 640);
  testing::ExpectShotScene(image);
}

TEST_F(GlesRenderTest, TheGameplayCityDrawsWithItsSkyAndStreets) {
  options.scene = "GamePlay";
  options.level = 1;
  // Screenshots step game time by a fixed sixtieth: past the level's one-second fade-in.
  options.atFrame = 75;
  const PixelImage image = Shoot(RegisterGameScenes);
  ASSERT_EQ(image.width, 640);
  // Sky along the top middle (between the buildings and the marker's beacon): a haze bluer
  // than it is red and well above the asphalt the camera looks down at. Compared with each
  // other rather than with fixed levels, so the test holds through changes of light and haze.
  int skyR = 0, skyB = 0;
  for (int x = 160; x < 480; ++x) {
    if (image.At(x, 4, 2) > skyB) skyB = image.At(x, 4, 2), skyR = image.At(x, 4, 0);
  }
  const int road = image.At(320, 330, 0);
  EXPECT_GT(skyB, skyR + 10) << "sky " << skyR << "," << skyB;
  EXPECT_GT(skyB, road + 40) << "sky " << skyB << ", road " << road;
  EXPECT_LT(std::abs(image.At(320, 330, 2) - road), 25) << "the road is grey";
}

}  // namespace
}  // namespace iron
