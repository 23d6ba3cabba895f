// The window's own letter keys (P to pause, M to mute) on every keyboard
// layout: a key is its Latin letter by that letter, and on a layout without
// Latin letters (Cyrillic, Greek) by its place on the keyboard, where such a
// layout puts a letter of its own. A Latin layout's other letter at that
// place (Dvorak's L where QWERTY has P) stays that letter.
#pragma once

#include <QKeyEvent>

namespace korrandel {

// `key` is `letter` (Qt::Key_P or Qt::Key_M), typed without Ctrl, Alt or
// Meta.
bool IsLetterKey(const QKeyEvent& key, Qt::Key letter);

}  // namespace korrandel
