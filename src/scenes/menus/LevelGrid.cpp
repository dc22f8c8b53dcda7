/*
 * Places child rectangles in centred rows hanging from the parent's top edge, redoing the layout
 * when the number of children changes.
 */
#include "scenes/menus/LevelGrid.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace iron {

void LevelGrid::LateUpdate() {
  const auto& children = transform()->Children();
  // New sizes or spacing alone trigger no layout.
  if (children.size() == laidOut || columns <= 0) return;
  laidOut = children.size();
  const int count = static_cast<int>(children.size());
  const int cols = std::min(columns, std::max(count, 1));
  const float width = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  for (int i = 0; i < count; ++i) {
    auto* rect = children[static_cast<std::size_t>(i)]->gameObject()->GetComponent<RectTransform>();
    if (rect == nullptr) continue;
    const int col = i % cols;
    const int row = i / cols;
    // Three 340-wide cells with 60 between them span 1140, putting the centres at -400, 0 and 400.
    const Vector2 at{-width / 2 + cellSize.x / 2 + static_cast<float>(col) * (cellSize.x + spacing.x),
                     -cellSize.y / 2 - static_cast<float>(row) * (cellSize.y + spacing.y)};
    rect->Set({0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, at, cellSize);
  }
}

}  // namespace iron
