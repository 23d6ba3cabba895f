// How the editor asks the author: a box with the buttons given, the answer
// chosen. The window asks in a box of its own; tests answer for the author.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace korrandel::editor {

using Asking = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons)>;

}  // namespace korrandel::editor
