// One promoted game, as read from its developer's list.
#pragma once

#include <memory>
#include <string>

#include "platform/services/Sprite.h"

namespace iron {

struct Games {
  std::string Name;
  std::shared_ptr<const Sprite> Icon;
  std::string BundleID;
  std::string AppID;

  Games() = default;
  Games(std::string name_c, std::shared_ptr<const Sprite> icon_c, std::string bundleid_c,
        std::string appid_c)
      : Name(std::move(name_c)),
        Icon(std::move(icon_c)),
        BundleID(std::move(bundleid_c)),
        AppID(std::move(appid_c)) {}
};

}  // namespace iron
