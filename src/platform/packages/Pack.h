// Pack: what a weapon's shot carries to whatever it hits: the damage and who fired it.
#pragma once

#include "platform/core/Ref.h"

namespace iron {

class GameObject;

struct Pack {
  int damage = 0;
  Ref<GameObject> owner;
};

}  // namespace iron
