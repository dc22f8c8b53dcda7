/*
 * Start schedules LoadScene by its name, kDelay seconds ahead, so the Methods table has to list
 * that name.
 */
#include "menus/Splash.h"

#include "platform/core/SceneManager.h"

namespace iron {

const MethodTable& Splash::Methods() const {
  static const MethodTable table{{Method<&Splash::LoadScene>("LoadScene")}, &Script::Methods()};
  return table;
}

void Splash::Start() { Invoke("LoadScene", kDelay); }

void Splash::LoadScene() { SceneManager::LoadScene(kMainMenuBuildIndex); }

}  // namespace iron
