#include "window/letter_keys.h"

namespace korrandel {

namespace {

// The letter's place on the keyboard, as X11 and Wayland number the keys:
// the kernel's code of the key and 8. 0 for a letter without one here.
quint32 PlaceOf(Qt::Key letter) {
  switch (letter) {
    case Qt::Key_P:
      return 25 + 8;
    case Qt::Key_M:
      return 50 + 8;
    default:
      return 0;
  }
}

}  // namespace

bool IsLetterKey(const QKeyEvent& key, Qt::Key letter) {
  if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
    return false;
  }
  if (key.key() == letter) {
    return true;
  }
  constexpr int kLastAscii = 0x7F;
  const quint32 place = PlaceOf(letter);
  return place != 0 && key.nativeScanCode() == place && key.key() > kLastAscii;
}

}  // namespace korrandel
