// desktop_layout: where the desktop's window has its controls at ×1, for the
// page's layout test (layout_test.py). It opens the real Form1 on the
// built-in pictures under Qt's offscreen platform, in Japanese, with scratch
// settings and data folders, and does what the player does: "option" on
// メニュー shows the settings panel; メニュー opened shows its items; a bar
// speed that is no number refused at "start" shows the game's message box.
// It prints one JSON object, every rectangle [x, y, width, height] in pixels
// from the field's top-left corner:
//   "field"     the client area under the menu bar
//   "controls"  Frame1, Label1, Text1, Label2, Text2, Command1
//   "menubar"   the menu bar
//   "menus"     each title of the bar, in order: {"title", "rect"}
//   "items"     the items of the open メニュー, by name: ゲーム開始, 設定変更, 終了
//   "message"   the message box of the refused start, as it sits on the screen
//
// Usage: desktop_layout MAPS
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "desktop/pictures.h"
#include "game/stage_set.h"
#include "window/form1.h"
#include "window/language.h"

namespace {

using korrandel::Form1;

QString Rect(const QRect& rect) {
  return QStringLiteral("[%1, %2, %3, %4]")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height());
}

QString Quoted(const QString& text) {
  QString quoted = text;
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), "\\\"");
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// `rect`, in the coordinates of `of`, from the field's top-left corner.
QRect FromField(const QWidget& field, const QWidget& of, const QRect& rect) {
  return rect.translated(of.mapToGlobal(QPoint(0, 0)) - field.mapToGlobal(QPoint(0, 0)));
}

// A menu title as the bar shows it: without the mark of its access key.
QString ShownTitle(const QString& text) {
  QString shown = text;
  return shown.remove(QLatin1Char('&'));
}

// Handles events until `done` holds, for at most `turns` turns of the loop
// (each waiting up to its own limit for an event): a safety net only.
template <typename Done>
bool Settle(const Done& done, int turns = 2000) {
  for (int turn = 0; turn < turns && !done(); ++turn) {
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  }
  return done();
}

int Run(const QString& maps) {
  QString missing;
  const korrandel::Pictures pictures = korrandel::BuiltInPictures(&missing);
  if (!missing.isEmpty()) {
    std::fprintf(stderr, "desktop_layout: missing %s\n", missing.toStdString().c_str());
    return 1;
  }
  Form1::Options options;
  options.sound = false;
  options.pad = false;
  options.pointer = false;
  options.maps = korrandel::StageSet{{}, maps.toStdString()};
  Form1 form(pictures, options);
  form.SetZoom(1);
  form.show();
  QWidget* field = form.findChild<QWidget*>(QStringLiteral("Form1Client"));
  QMenuBar* bar = form.menuBar();
  Settle([&] { return form.isVisible() && field->isVisible(); }, 100);

  QStringList parts;
  parts << QStringLiteral("\"field\": %1").arg(Rect(FromField(*field, *field, field->rect())));
  // The panel, as "option" shows it.
  form.findChild<QAction*>(QStringLiteral("設定変更"))->trigger();
  QWidget* frame = form.findChild<QWidget*>(QStringLiteral("Frame1"));
  if (!Settle([&] { return frame->isVisible(); })) {
    std::fprintf(stderr, "desktop_layout: the settings panel did not show\n");
    return 1;
  }
  QStringList controls;
  for (const char* name : {"Frame1", "Label1", "Text1", "Label2", "Text2", "Command1"}) {
    const QWidget* control = form.findChild<QWidget*>(QString::fromUtf8(name));
    controls << QStringLiteral("%1: %2").arg(
        Quoted(QString::fromUtf8(name)),
        Rect(FromField(*field, *control->parentWidget(), control->geometry())));
  }
  parts << QStringLiteral("\"controls\": {%1}").arg(controls.join(QStringLiteral(", ")));

  parts << QStringLiteral("\"menubar\": %1").arg(Rect(FromField(*field, *bar, bar->rect())));
  QStringList titles;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator() || !action->isVisible()) {
      continue;
    }
    titles << QStringLiteral("{\"title\": %1, \"rect\": %2}")
                  .arg(Quoted(ShownTitle(action->text())),
                       Rect(FromField(*field, *bar, bar->actionGeometry(action))));
  }
  parts << QStringLiteral("\"menus\": [%1]").arg(titles.join(QStringLiteral(", ")));

  // メニュー open, as a click on its title opens it.
  auto* menu = form.findChild<QMenu*>(QStringLiteral("メニュー"));
  bar->setActiveAction(menu->menuAction());
  if (!Settle([&] { return menu->isVisible(); })) {
    std::fprintf(stderr, "desktop_layout: メニュー did not open\n");
    return 1;
  }
  QStringList items;
  for (QAction* item : menu->actions()) {
    if (!item->objectName().isEmpty()) {
      items << QStringLiteral("%1: %2").arg(
          Quoted(item->objectName()), Rect(FromField(*field, *menu, menu->actionGeometry(item))));
    }
  }
  parts << QStringLiteral("\"items\": {%1}").arg(items.join(QStringLiteral(", ")));
  menu->hide();
  Settle([&] { return !menu->isVisible(); }, 100);

  // A start refused for a bar speed that is no number: the game's own box,
  // noted as it shows and closed.
  form.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("abc"));
  std::optional<QRect> message;
  QTimer looking;
  looking.setInterval(10);
  QObject::connect(&looking, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box != nullptr && box->isVisible()) {
      message = FromField(*field, *box, QRect(QPoint(0, 0), box->frameGeometry().size()));
      looking.stop();
      box->accept();
    }
  });
  looking.start();
  form.findChild<QAction*>(QStringLiteral("ゲーム開始"))->trigger();
  if (!Settle([&] { return message.has_value(); })) {
    std::fprintf(stderr, "desktop_layout: no message box refused the start\n");
    return 1;
  }
  parts << QStringLiteral("\"message\": %1").arg(Rect(*message));

  std::printf("{%s}\n", parts.join(QStringLiteral(", ")).toStdString().c_str());
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: desktop_layout MAPS\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  qputenv("SDL_AUDIODRIVER", "dummy");
  // The zoom the window keeps and the score table go to scratch folders,
  // never the player's own.
  const QTemporaryDir settings;
  const QTemporaryDir data;
  if (!settings.isValid() || !data.isValid()) {
    return 1;
  }
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  qputenv("XDG_DATA_HOME", data.path().toUtf8());
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  korrandel::ShowLanguage(QLocale(QLocale::Japanese));
  return Run(QString::fromLocal8Bit(argv[1]));
}
