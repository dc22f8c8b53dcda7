/*
 * Makes HideBanner callable by name, through a static table chained to Script's own.
 */
#include "ads/EnableDisableEventHandler.h"

namespace iron {

const MethodTable& EnableDisableEventHandler::Methods() const {
  static const MethodTable table{{Method<&EnableDisableEventHandler::HideBanner>("HideBanner")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
