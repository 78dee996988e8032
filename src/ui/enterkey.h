#pragma once

class QWidget;

namespace EnterKey {

// Has Enter (either key) press the focused push button of `window`, as Space does, the way
// buttons work on the desktop the drill screens come from; Qt presses a button on Enter only
// in dialogs. A HoldButton stays out of it: it acts only while a mouse button holds it. An
// Enter held down presses once, not once per repeat.
void pressesFocusedButton(QWidget *window);

} // namespace EnterKey
