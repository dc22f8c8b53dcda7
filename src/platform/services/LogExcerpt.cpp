/*
 * Cuts the text before masking bytes, so a huge input costs little; the note on what was cut comes
 * on top of maxLength.
 */
#include "platform/services/LogExcerpt.h"

namespace iron {

std::string LogExcerpt(std::string_view text, std::size_t maxLength) {
  std::string out(text.substr(0, maxLength));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
  }
  if (text.size() > maxLength) {
    out += "... (" + std::to_string(text.size() - maxLength) + " more bytes)";
  }
  return out;
}

}  // namespace iron
