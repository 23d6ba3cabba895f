// Which game window a box or a key belongs to. A replay watched from the
// score table plays in a Form1 of its own, modal over the table and the
// window under it (window/replay_viewer.h): each window's keys, boxes and
// pauses stay its own. Used by Form1 and the features that watch the
// application's events.
#pragma once

class QObject;
class QWidget;

namespace korrandel {

// The modal window up over `window`, or nullptr: the application's active
// modal widget, unless that is `window` itself (a replay watched from the
// table is modal, and no box of its own).
QWidget* ModalOver(const QWidget& window);

// True when `object` (a widget, or the window system's window of one) lies in
// a game window other than `window`: a replay watched over `window`'s score
// table, or the window under a replay watched, for the replay's keys.
bool OfAnotherGameWindow(const QObject* object, const QWidget& window);

}  // namespace korrandel
