// Whether the tools meant for the game's makers are on screen: the ads debugger, the daily
// rewards' day skip and the pause menu's test buttons. Players never see them; the game shows
// them when it is started with --developer.
#pragma once

namespace iron {

class DeveloperTools {
 public:
  static bool Enabled();
  static void SetEnabled(bool enabled);
};

}  // namespace iron
