// korrandel-editor: the stage editor. With a folder on its command line it
// opens the set there; else it begins from the game's own maps when it finds
// them beside it, or from an empty set. What an editor left unsaved when it
// ended without closing is offered first. Its texts are in the game's
// language (editor/editor_start.h).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "desktop/data_folder.h"
#include "desktop/window_watch.h"
#include "editor/editor_start.h"
#include "editor/editor_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("korrandel"));
  const korrandel::editor::EditorStart start =
      korrandel::editor::StartEditor(QApplication::arguments());
  if (start.exitCode) {
    return *start.exitCode;
  }
  QString folder = start.folder;
  if (folder.isEmpty() && QFileInfo::exists(QStringLiteral("men1.map"))) {
    folder = QDir::currentPath();
  }
  const QTemporaryDir scratch;
  if (!scratch.isValid()) {
    return 1;
  }
  korrandel::editor::EditorWindow window(scratch.path());
  window.EnableAutosave(QDir(korrandel::DataFolder()).filePath(QStringLiteral("autosave")));
  // A window destroyed by another program ends the editor, its drawing kept
  // in the autosave.
  korrandel::WindowWatch watch(window, [&window] { window.WindowGone(); });
  app.installNativeEventFilter(&watch);
  window.show();
  if (!window.OfferAutosave() && (folder.isEmpty() || !window.Open(folder)) && window.Loads()) {
    window.Verdict().Judge(window.Set());
  }
  return QApplication::exec();
}
