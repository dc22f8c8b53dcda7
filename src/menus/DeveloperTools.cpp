/*
 * Keeps one switch for the whole program, off until SetEnabled changes it.
 */
#include "menus/DeveloperTools.h"

namespace iron {

namespace {
bool enabled = false;
}  // namespace

bool DeveloperTools::Enabled() { return enabled; }
void DeveloperTools::SetEnabled(bool on) { enabled = on; }

}  // namespace iron
