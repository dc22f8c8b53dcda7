#include "scenes/drive/DriveHud.h"

#include <cmath>
#include <string>

#include "platform/packages/CarController.h"
#include "platform/ui/Text.h"

namespace iron {

void DriveHud::Update() {
  const CarController* c = car.get();
  Text* text = readout.get();
  if (c == nullptr || text == nullptr) return;
  const int kmh = static_cast<int>(std::lround(c->SpeedKmh()));
  const int gear = c->Gear();
  // The text is rebuilt only when what it shows changes.
  if (kmh == shownKmh_ && gear == shownGear_) return;
  shownKmh_ = kmh;
  shownGear_ = gear;
  text->text = std::to_string(kmh) + " km/h   " + (gear < 0 ? std::string("R") : std::to_string(gear));
}

}  // namespace iron
