// korrandel_stage_pictures: the README's pictures of stages 2 and 3, taken
// from the real window as it plays a replay (--replay), under Qt's
// offscreen platform: no display is needed, and the pictures are the same
// on every run.
//
// Usage: korrandel_stage_pictures <replay> <maps folder> <output folder>
// Writes stage2.png and stage3.png, each some seconds into its stage; exit
// code 1 when the replay cannot be played or never reaches stage 3.
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLocale>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "desktop/pictures.h"
#include "records/replay.h"
#include "window/form1.h"
#include "window/game_tape.h"
#include "window/language.h"
#include "window/run_korrandel.h"

namespace {

constexpr int kFramesIntoStage = 300;  // five seconds of play
constexpr int kStages = 2;             // stages 2 and 3

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: korrandel_stage_pictures <replay> <maps folder> <output>\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  korrandel::ChooseQtSettings();
  QApplication app(argc, argv);
  // The window in Japanese, as the README's other pictures show it.
  korrandel::ShowLanguage(QLocale(QLocale::Japanese));
  const QString output = QDir(QString::fromLocal8Bit(argv[3])).absolutePath();
  korrandel::Form1::Options options;
  options.runAhead = false;
  options.sound = false;
  options.pad = false;
  options.pointer = false;
  try {
    auto replay =
        std::make_shared<korrandel::records::Replay>(korrandel::records::ReadReplayFile(argv[1]));
    // Every set of the replay from the maps folder given.
    options.tape.sets =
        korrandel::records::CheckPlayable(replay->info, std::filesystem::path(argv[2]));
    options.tape.replay = std::move(replay);
  } catch (const korrandel::records::ReplayError& error) {
    std::fprintf(stderr, "korrandel_stage_pictures: %s\n", error.what());
    return 1;
  }
  QString missing;
  korrandel::Form1 form(korrandel::BuiltInPictures(&missing), std::move(options));
  form.show();
  int stage = 1;
  int stageBegan = 0;
  int taken = 0;
  QObject::connect(&form, &korrandel::Form1::framePresented, [&] {
    const int frame = form.FramesPresented();
    if (form.TheGame().state.stage != stage) {
      stage = form.TheGame().state.stage;
      stageBegan = frame;
    }
    if (stage >= 2 && frame == stageBegan + kFramesIntoStage) {
      // The stage as a game shows it: without the band that names the replay.
      if (auto* band = form.findChild<QWidget*>(QStringLiteral("replayBand"))) {
        band->hide();
      }
      const QString file = QDir(output).filePath(QStringLiteral("stage%1.png").arg(stage));
      if (!form.grab().save(file, "PNG")) {
        std::fprintf(stderr, "korrandel_stage_pictures: cannot write %s\n", qPrintable(file));
        QApplication::exit(1);
      }
      if (++taken == kStages) {
        form.close();
      }
    }
  });
  // Four times faster, as F does.
  QTimer::singleShot(0, &form, [&form] {
    QKeyEvent fast(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier);
    QApplication::sendEvent(&form, &fast);
  });
  QObject::connect(&form.Replays(), &korrandel::GameTape::playedOut, &form, &QWidget::close);
  QObject::connect(&form, &korrandel::Form1::programEnded, &app,
                   [](int code) { QApplication::exit(code); });
  const int code = QApplication::exec();
  if (taken != kStages) {
    std::fprintf(stderr,
                 "korrandel_stage_pictures: the replay never played %d frames into stage 3\n",
                 kFramesIntoStage);
    return 1;
  }
  return code;
}
