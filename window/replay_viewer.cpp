#include "window/replay_viewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QMessageBox>
#include <QObject>
#include <memory>
#include <utility>

#include "records/replay.h"
#include "window/form1.h"
#include "window/game_tape.h"

namespace korrandel {

namespace {

// Ends the wait once the window it watches closes: at the end of the
// replay, or left.
class UntilClosed : public QObject {
 public:
  UntilClosed(QWidget& window, QEventLoop& waiting) : loop(waiting) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      loop.quit();
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QEventLoop& loop;
};

}  // namespace

void NameReplay(const QString& file, const ScoreTable& table, const QString& replays,
                GameTape::Options& tape) {
  const QFileInfo played(file);
  const QString path = played.canonicalFilePath();
  for (const ScoreRow& row : table.rows) {
    if (!row.replay.empty() && !path.isEmpty() &&
        QFileInfo(QDir(replays).filePath(QString::fromStdString(row.replay))).canonicalFilePath() ==
            path) {
      tape.player = QString::fromStdString(row.name);
      tape.date = row.date;
      return;
    }
  }
  tape.player.clear();
  tape.date = played.exists() ? played.lastModified().toSecsSinceEpoch() : 0;
}

void ReplayViewer::Watch(const ScoreRow& row, QWidget& over, int zoom) const {
  const QString title = QCoreApplication::translate("korrandel::ReplayViewer", "Best games");
  if (row.replay.empty()) {
    QMessageBox::information(
        &over, title,
        QCoreApplication::translate("korrandel::ReplayViewer",
                                    "This game has no replay to watch: it was played before the "
                                    "game kept the replays of the games in the table."));
    return;
  }
  Form1::Options options;
  // The frames the replay plays, each as it was drawn.
  options.runAhead = false;
  options.sound = settings.sound;
  options.pad = settings.pad;
  // The pointer plays no part in a replay.
  options.pointer = false;
  options.maps = settings.maps;
  try {
    auto replay = std::make_shared<records::Replay>(records::ReadReplayFile(
        QDir(settings.replays).filePath(QString::fromStdString(row.replay)).toStdString()));
    options.tape.sets = records::CheckPlayable(replay->info, ReplaySetFolders(settings.maps));
    options.tape.replay = std::move(replay);
  } catch (const records::ReplayError& error) {
    QMessageBox::warning(&over, title, TranslatedText(error));
    return;
  }
  options.tape.player = QString::fromStdString(row.name);
  options.tape.date = row.date;

  // The application's font is the window's at its zoom; the replay's window
  // enlarges the font at ×1 by its own zoom, and gives that back as it goes.
  const QFont zoomed = QApplication::font();
  QFont atOne = zoomed;
  if (zoomed.pixelSize() > 0) {
    atOne.setPixelSize(zoomed.pixelSize() / zoom);
  } else {
    atOne.setPointSizeF(zoomed.pointSizeF() / zoom);
  }
  QApplication::setFont(atOne);
  {
    // A window of its own over the table, which it blocks as the table
    // blocks the window under it.
    Form1 form(settings.pictures, std::move(options), &over);
    if (!form.Ending()) {
      form.setWindowModality(Qt::ApplicationModal);
      form.SetZoom(zoom);
      QEventLoop waiting;
      const UntilClosed until(form, waiting);
      form.show();
      form.activateWindow();
      waiting.exec();
    }
  }
  QApplication::setFont(zoomed);
}

}  // namespace korrandel
