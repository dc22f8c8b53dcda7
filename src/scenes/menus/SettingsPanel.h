// The settings panel, the same from the main menu and from the pause menu: sound, window and
// look on the left, every action's key and pad button on the right.
#pragma once

namespace iron {

class GameObject;
class Transform;

// A hidden panel over the whole canvas; shown, it comes to the front and takes the pointer.
GameObject* BuildSettingsPanel(Transform* canvas);

}  // namespace iron
