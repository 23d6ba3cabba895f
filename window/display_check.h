// DisplayCheck: whether the window has anywhere to open, looked at before
// Qt's application object exists. Without an X server and without a Wayland
// desktop that Qt's Wayland plugin can reach, Qt ends the program with an
// abort and a message about its plugins; the start-up says instead, in one
// line, what is missing, and ends with exit code 1.
#pragma once

#include <QString>
#include <optional>

namespace korrandel {

// The line to print when neither platform that the program picks by itself
// (Wayland, then X11) can open a window, given the command line; nothing
// when one can, or when another platform was asked for by name (-platform
// or QT_QPA_PLATFORM, as offscreen or vnc): that one is left to Qt.
std::optional<QString> NoDisplayMessage(int argc, char* argv[]);

}  // namespace korrandel
