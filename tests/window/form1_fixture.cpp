/*
 * Builds the world a window test runs in: synthetic pictures and maps, a scratch working folder,
 * and timers that act from within the event loop. SetUp must come first, since OpenWindow builds
 * the form in that folder, and the waits and lookups need the form OpenWindow stores. Two timers
 * share state with the test: one records and answers modal boxes while their nested loops block
 * the caller, the other closes a stuck window and leaves a flag for WaitUntilClosed. TearDown
 * undoes this in reverse, stopping the timers before the form they reach goes away.
 */
#include "tests/window/form1_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <array>
#include <fstream>
#include <iterator>
#include <utility>

#include "tests/support/patience.h"

namespace korrandel {

namespace {

// No test needs more than a few seconds; the watchdog stands guard only, for
// a window that would never close.
constexpr int kWatchdogMs = kPatienceMs;
// Also the slice of event handling WaitUntilClosed takes between two looks at the window.
constexpr int kBoxCheckMs = 10;  // how often a message box is looked for

// The far edges are exclusive: x 7 with w 2 fills columns 7 and 8.
void FillRect(QImage& image, int x, int y, int w, int h, Pixel pixel) {
  for (int row = y; row < y + h; ++row) {
    for (int col = x; col < x + w; ++col) {
      image.setPixel(col, row, pixel);
    }
  }
}

}  // namespace

Pixel BrickFace(int code) {
  static constexpr std::array<Pixel, 6> kFaces{PixelFromRgb(0, 0, 203),   PixelFromRgb(203, 0, 0),
                                               PixelFromRgb(0, 136, 203), PixelFromRgb(0, 203, 136),
                                               PixelFromRgb(136, 0, 203), PixelFromRgb(51, 51, 51)};
  // Code 1 is index 0. A code of 0 wraps to a huge index, so at() throws for it as it does for 7.
  return kFaces.at(static_cast<std::size_t>(code - 1));
}

Pictures TestPictures() {
  Pictures pictures;
  pictures.sprites = QImage(448, 90, QImage::Format_RGB32);
  pictures.sprites.fill(kSheetGrey);
  for (int code = 1; code <= 6; ++code) {
    // Code 6 starts at x 320 and ends at 383; the rest of the row stays sheet grey.
    FillRect(pictures.sprites, 64 * (code - 1), 0, 64, 16, BrickFace(code));
  }
  for (int digit = 0; digit <= 9; ++digit) {
    FillRect(pictures.sprites, 16 * digit + 7, 16 + 3, 2, 10, kDigitCyan);
  }
  FillRect(pictures.sprites, 5 + 3, 32 + 1, 64, 15, kBarRed);
  FillRect(pictures.sprites, 78 + 7, 32 + 5, 7, 7, kBallPurple);
  pictures.title = QImage(512, 512, QImage::Format_RGB32);
  pictures.title.fill(kTitleMagenta);
  pictures.score = QImage(62, 20, QImage::Format_RGB32);
  pictures.score.fill(kScoreYellow);
  pictures.icon = QImage(32, 32, QImage::Format_RGB32);
  pictures.icon.fill(PixelFromRgb(128, 128, 0));
  return pictures;
}

std::string StageMap() {
  std::string map;
  for (int row = 0; row < 33; ++row) {
    // Row 3 becomes "1000000" and row 8 "6000000", so every line is seven digits wide.
    map += row >= 3 && row <= 8 ? std::to_string(row - 2) + "000000" : "0000000";
    map += "\r\n";
  }
  return map;
}

void Form1Test::SetUp() {
  ASSERT_TRUE(folder.isValid());
  // Read before the folder changes, as TearDown returns to it.
  previousFolder = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    WriteFile(QString::fromUtf8(name), StageMap());
  }

  // Message boxes are modal: this timer ticks inside their own event loop,
  // notes what the box says and presses its OK button.
  boxCloser.setInterval(kBoxCheckMs);
  QObject::connect(&boxCloser, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) {
      return;
    }
    messages.push_back({box->windowTitle(), box->text()});
    EXPECT_EQ(box->buttons().size(), 1) << "a message box has one button";
    // A custom answer has to close the box itself: one still visible at the next tick would be
    // noted a second time.
    if (answer) {
      answer(*box);
    } else {
      box->button(QMessageBox::Ok)->click();
    }
  });
  boxCloser.start();

  // Only set up here; OpenWindow starts it, so preparation before the window shows doesn't use up
  // its time.
  watchdog.setSingleShot(true);
  watchdog.setInterval(kWatchdogMs);
  QObject::connect(&watchdog, &QTimer::timeout, [this] {
    watchdogFired = true;
    if (form) {
      form->close();
    }
  });
}

void Form1Test::TearDown() {
  boxCloser.stop();
  watchdog.stop();
  form.reset();
  // Leaves the scratch folder before the QTemporaryDir member, destroyed after TearDown, removes
  // it.
  QDir::setCurrent(previousFolder);
}

void Form1Test::WriteFile(const QString& name, const std::string& bytes) {
  // A relative name lands in the current folder. Without the Text flag, CR LF is written
  // unchanged.
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
            static_cast<qint64>(bytes.size()));
}

void Form1Test::UseShippedMaps() {
  for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
    std::ifstream in(std::string(KORRANDEL_MAPS) + "/" + name, std::ios::binary);
    WriteFile(QString::fromUtf8(name),
              {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  }
}

std::shared_ptr<const records::Replay> Form1Test::WonOnShippedMaps() {
  UseShippedMaps();
  return std::make_shared<const records::Replay>(records::ReadReplayFile(
      std::string(KORRANDEL_SOURCE_DIR) + "/tests/fixtures/replays/won-on-shipped-maps.replay"));
}

GameTape::Options Form1Test::Playing(std::shared_ptr<const records::Replay> replay) {
  GameTape::Options playing;
  // Reads replay->info before the next line moves the pointer away and leaves it null.
  playing.sets = records::CheckPlayable(replay->info, ReplaySetFolders(StageSet{}));
  playing.replay = std::move(replay);
  return playing;
}

Form1& Form1Test::OpenWindow(Form1::Options options, const Pictures& pictures) {
  form = std::make_unique<Form1>(pictures, std::move(options));
  // Connected before show(), so an end asked for while the window opens is caught too.
  QObject::connect(form.get(), &Form1::programEnded,
                   [this](int exitCode) { programEnded = exitCode; });
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get(), kPatienceMs));
  watchdog.start();
  return *form;
}

void Form1Test::AfterFrame(int frame, std::function<void()> action) {
  QObject::connect(form.get(), &Form1::framePresented, form.get(),
                   [this, frame, action = std::move(action)] {
                     // The connection outlives the frame, so this test is what keeps other frames
                     // from posting the action.
                     if (form->FramesPresented() == frame) {
                       // Posted, so that it runs in the PumpEvents right after
                       // this frame and not inside it.
                       QMetaObject::invokeMethod(form.get(), action, Qt::QueuedConnection);
                     }
                   });
}

bool Form1Test::WaitUntilClosed() {
  while (form->isVisible()) {
    QTest::qWait(kBoxCheckMs);
  }
  return !watchdogFired;
}

void Form1Test::AfterFrameTicks(int ticks, std::function<void()> action) {
  auto* timer = new QTimer(form.get());
  timer->setInterval(kFrameTickMs);
  QObject::connect(timer, &QTimer::timeout, form.get(),
                   [timer, left = ticks, action = std::move(action)]() mutable {
                     // With ticks 3, left goes 2, 1, 0 and the third timeout acts; 0 and 1 both
                     // act on the first.
                     if (--left > 0) {
                       return;
                     }
                     // Stopped before the action, which may run an event loop where further ticks
                     // would repeat it. Deletion is deferred because this lambda belongs to the
                     // timer's own connection.
                     timer->stop();
                     timer->deleteLater();
                     action();
                   });
  timer->start();
}

bool Form1Test::WaitFrameTicks(int ticks) {
  bool done = false;
  AfterFrameTicks(ticks, [&done] { done = true; });
  return QTest::qWaitFor([&done] { return done; }, kPatienceMs);
}

bool Form1Test::WaitForTitleTicks(int ticks) {
  int seen = 0;
  QTimer* title = Timer("Timer2");
  const QMetaObject::Connection counting =
      QObject::connect(title, &QTimer::timeout, [&seen] { ++seen; });
  // An inactive timer ends the wait early and counts as success, since no more ticks would come.
  const bool ticked =
      QTest::qWaitFor([&] { return seen >= ticks || !title->isActive(); }, kPatienceMs);
  // The counting lambda refers to the local seen, so it must not outlive this call.
  QObject::disconnect(counting);
  return ticked;
}

QWidget* Form1Test::Control(const char* name) const {
  return Control<QWidget>(name);
}

QAction* Form1Test::MenuItem(const char* name) const {
  // Names go through UTF-8 because some are Japanese, such as 設定変更. The result is null when no
  // child of that type has the name.
  return form->findChild<QAction*>(QString::fromUtf8(name));
}

QTimer* Form1Test::Timer(const char* name) const {
  return form->findChild<QTimer*>(QString::fromUtf8(name));
}

}  // namespace korrandel
