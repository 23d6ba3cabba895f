// A replay watched in the window says so: a band over the field names it
// without touching the field's pictures, the game's stage messages show and
// close by themselves, and a box at its end says what it scored before the
// window ends. A row of the score table is watched again from the table, in
// a window of its own over it, and the table is back at its end or when the
// one who watches leaves; a row without a replay says so.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop/stage_sets.h"
#include "judge/recorded_game.h"
#include "records/replay.h"
#include "records/score_table.h"
#include "tests/support/case_names.h"
#include "tests/window/form1_fixture.h"
#include "tests/window/virtual_pad.h"
#include "window/field_view.h"
#include "window/language.h"
#include "window/replay_band.h"
#include "window/replay_viewer.h"
#include "window/score_dialog.h"
#include "window/score_file.h"

namespace korrandel {
namespace {

constexpr int kCheckMs = 10;
constexpr Pixel kBlack = PixelFromRgb(0, 0, 0);
// When the table's row was played: 2026-05-17 12:00 UTC.
constexpr qint64 kRowDate = 1779019200;
// The game's message box title.
const QString kGameBoxTitle = QStringLiteral("確認");

// A text of the replays' in the language the window shows.
QString Tape(const char* text) {
  return QCoreApplication::translate("korrandel::GameTape", text);
}

// The replay's message at its end, as the box says it for a miss.
QString MissEnd(int points, int stage) {
  return Tape("The replay has ended: game over with %1 points in stage %2.")
      .arg(QLocale().toString(points))
      .arg(stage);
}

class Form1ReplayViewTest : public Form1Test {
 public:
  void SetUp() override {
    Form1Test::SetUp();
    // A score table of the test's own.
    previousData = qgetenv("XDG_DATA_HOME");
    ASSERT_TRUE(data.isValid());
    ASSERT_TRUE(replays.isValid());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
  }
  void TearDown() override {
    steps.stop();
    Form1Test::TearDown();
    qputenv("XDG_DATA_HOME", previousData);
  }

 protected:
  // The judge's player, a second late, loses the first game on the shipped
  // maps after a few bricks: a replay of a few seconds.
  std::shared_ptr<const records::Replay> LostGame() {
    UseShippedMaps();
    judge::RecordedGameOptions late;
    late.reactionFrames = 60;
    return std::make_shared<const records::Replay>(judge::RecordGame(late));
  }

  // On maps whose bricks lie just above the bar, the judge's player clears
  // stages 1 and 2 and loses the ball in stage 3.
  std::shared_ptr<const records::Replay> ThreeStages() {
    std::string map;
    for (int row = 0; row < 33; ++row) {
      map += row >= 14 && row <= 26 ? "2222222\r\n" : "0000000\r\n";
    }
    for (const char* name : {"men1.map", "men2.map", "men3.map"}) {
      WriteFile(QString::fromUtf8(name), map);
    }
    return std::make_shared<const records::Replay>(judge::RecordGame({}));
  }

  // Watches `replay` as --replay does, with the row's player and date.
  void Watch(std::shared_ptr<const records::Replay> replay) {
    Form1::Options playing;
    playing.runAhead = false;
    playing.tape = Playing(std::move(replay));
    playing.tape.player = QStringLiteral("Bo");
    playing.tape.date = kRowDate;
    OpenWindow(std::move(playing));
  }

  // Keeps `replay` in the replays folder as `name` (none: a row of before
  // the replays) and the table's one row naming it.
  ScoreRow KeepRow(const records::Replay* replay, const std::string& name) {
    ScoreRow row;
    row.id = "row";
    row.points = replay != nullptr ? replay->info.points : 40;
    row.barSpeed = 4;
    row.ballSpeed = 4;
    row.frames = 300;
    row.date = kRowDate;
    row.name = "Bo";
    row.set = StageSetOfGame({}, DigestMaps({}));  // the maps played here
    if (replay != nullptr) {
      row.replay = name;
      QFile file(QDir(replays.path()).filePath(QString::fromStdString(name)));
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      const std::string bytes = records::Encode(*replay);
      file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    EXPECT_TRUE(ScoreFile().Update([&](ScoreTable& table) {
      table.player = "Bo";
      table.rows = {row};
    }));
    return row;
  }

  // The window keeping its games in the replays folder.
  void OpenRecording() {
    Form1::Options recording;
    recording.tape.recordTo = replays.path();
    OpenWindow(recording);
  }

  // Runs `step` every few milliseconds, in every event loop, until it says
  // it is done.
  void Every(std::function<bool()> step) {
    steps.setInterval(kCheckMs);
    QObject::connect(&steps, &QTimer::timeout, [this, step = std::move(step)] {
      // The watchdog closed the window: the replay and the table over it go
      // too, so that the test ends.
      if (!form->isVisible()) {
        if (Form1* viewer = Viewer()) {
          viewer->close();
        } else if (ScoreDialog* table = Table()) {
          table->reject();
        }
        return;
      }
      if (step()) {
        steps.stop();
      }
    });
    steps.start();
  }

  static ScoreDialog* Table() {
    return qobject_cast<ScoreDialog*>(QApplication::activeModalWidget());
  }
  // The replay's own window, once it is up over the table.
  Form1* Viewer() const {
    auto* viewer = qobject_cast<Form1*>(QApplication::activeModalWidget());
    return viewer != form.get() ? viewer : nullptr;
  }

  QTemporaryDir replays;
  QTimer steps;

 private:
  QTemporaryDir data;
  QByteArray previousData;
};

// The band names the replay on screen, over the title and the field alike,
// and is never in the field's pictures.
TEST_F(Form1ReplayViewTest, TheBandNamesTheReplayAndLeavesTheFieldsPicturesAlone) {
  const auto replay = LostGame();
  Watch(replay);
  const auto* band = form->findChild<ReplayBand*>(QStringLiteral("replayBand"));
  ASSERT_NE(band, nullptr);
  EXPECT_TRUE(band->isVisible());
  // The date and the points as the window's language writes them, whatever
  // the system's locale is.
  const QLocale shown = LocaleShown();
  const QString date =
      shown.toString(QDateTime::fromSecsSinceEpoch(kRowDate), QLocale::ShortFormat);
  for (const QString& part : {Tape("REPLAY"), QStringLiteral("Bo"),
                              Tape("%1 points").arg(shown.toString(replay->info.points)), date}) {
    EXPECT_TRUE(band->Text().contains(part)) << band->Text().toStdString();
  }
  // Below the bar, across the field: black on screen over the title...
  auto* field = form->findChild<QWidget*>(QStringLiteral("Form1Client"));
  ASSERT_NE(field, nullptr);
  const int y = ReplayBand::kTop + ReplayBand::kHeight / 2;
  EXPECT_EQ(field->grab().toImage().pixel(2, y), kBlack);
  // ...and in play, while the game's own picture there is as it drew it.
  bool checked = false;
  AfterFrame(30, [&] {
    checked = true;
    EXPECT_EQ(form->TheGame().Phase(), GamePhase::InPlay);
    EXPECT_EQ(field->grab().toImage().pixel(2, y), kBlack);
    for (const Raster* picture : {&form->BackingImage(), &form->ScreenPicture()}) {
      EXPECT_EQ(picture->At(2, y), kSheetGrey);
    }
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
}

// Fullscreen, the field is centred on black: the band stays on the field's
// own bottom rows, enlarged with it, over the game's picture there.
TEST_F(Form1ReplayViewTest, TheBandLiesOnTheFieldCentredInFullscreen) {
  Watch(LostGame());
  form->SetFullScreen(true);
  auto* view = form->findChild<FieldView*>(QStringLiteral("Form1Client"));
  ASSERT_NE(view, nullptr);
  bool checked = false;
  AfterFrame(30, [&] {
    checked = true;
    EXPECT_NE(view->Origin(), QPoint(0, 0)) << "the field fills the screen: nothing to centre";
    const QImage shown = view->grab().toImage();
    const double scale = view->Scale();
    const auto at = [&](int x, int y) {
      return shown.pixel(view->Origin() +
                         QPoint(static_cast<int>(x * scale), static_cast<int>(y * scale)));
    };
    // Its right end too, which a band drawn from the screen's corner would
    // leave short of the field's.
    const int y = ReplayBand::kTop + ReplayBand::kHeight / 2;
    for (const int x : {2, kFieldWidth - 2}) {
      EXPECT_EQ(at(x, y), kBlack) << "at x " << x;
    }
    // Above the band, the game's own picture.
    EXPECT_EQ(at(2, ReplayBand::kTop - 8), kSheetGrey);
    form->close();
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
}

// The stage messages show as in the game and go by themselves: no one
// clicks them, and the replay plays on to its own end, frame for frame.
TEST_F(Form1ReplayViewTest, TheStageMessagesShowAndCloseByThemselves) {
  const auto replay = ThreeStages();
  answer = [](QMessageBox& box) {
    if (box.windowTitle() != kGameBoxTitle) {
      box.button(QMessageBox::Ok)->click();
    }
  };
  Watch(replay);
  std::optional<int> playedOut;
  QObject::connect(&form->Replays(), &GameTape::playedOut, [&](int points) { playedOut = points; });
  QTest::keyClick(form.get(), Qt::Key_F);
  ASSERT_TRUE(WaitUntilClosed());
  // The fixture notes a box each time it looks and finds it still up.
  std::vector<QString> shown;
  for (const Message& message : messages) {
    if (shown.empty() || shown.back() != message.text) {
      shown.push_back(message.text);
    }
  }
  EXPECT_EQ(shown,
            (std::vector<QString>{QStringLiteral("２面"), QStringLiteral("３面"),
                                  QStringLiteral("Game Over"), MissEnd(replay->info.points, 3)}));
  EXPECT_EQ(playedOut, replay->info.points);
  EXPECT_EQ(programEnded, 0);
}

// The box at the end says what the replay scored; once it is closed, by OK
// or by Escape, the window ends, as the program does after --replay.
// Columns: the case, how the box is closed.
struct EndBoxCase {
  const char* name;
  std::function<void(QMessageBox&)> close;
};

class Form1ReplayEndBoxTest : public Form1ReplayViewTest,
                              public ::testing::WithParamInterface<EndBoxCase> {};

TEST_P(Form1ReplayEndBoxTest, SaysWhatItScoredAndTheWindowEnds) {
  const auto replay = LostGame();
  std::optional<bool> openAtTheBox;
  answer = [&](QMessageBox& box) {
    if (box.windowTitle() == kGameBoxTitle) {
      box.button(QMessageBox::Ok)->click();
    } else if (box.isVisible() && !openAtTheBox) {
      openAtTheBox = form->isVisible();
      GetParam().close(box);
    }
  };
  Watch(replay);
  QTest::keyClick(form.get(), Qt::Key_F);
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().title, Tape("Replay"));
  EXPECT_EQ(messages.back().text, MissEnd(replay->info.points, 1));
  EXPECT_EQ(openAtTheBox, true);
  EXPECT_EQ(programEnded, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Closing, Form1ReplayEndBoxTest,
    ::testing::Values(
        EndBoxCase{"OK", [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }},
        EndBoxCase{"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }}),
    CaseName{});

// How the replay is left: played out to its box, or at its frame 30.
enum class Leave { PlayedOut, Escape, PadB };

// How the row is asked for and how its replay is left. Columns: the case,
// what the player does at the table's row, how the replay ends.
struct WatchCase {
  const char* name;
  std::function<void(ScoreDialog&)> ask;
  Leave leave;
};

void ReturnOnTheRow(ScoreDialog& dialog) {
  auto* rows = dialog.findChild<QTableWidget*>(QStringLiteral("scoreRows"));
  rows->setFocus();
  rows->setCurrentCell(0, ScoreDialog::kPoints);
  QTest::keyClick(rows, Qt::Key_Return);
}

void DoubleClickThePoints(ScoreDialog& dialog) {
  auto* rows = dialog.findChild<QTableWidget*>(QStringLiteral("scoreRows"));
  const QRect cell = rows->visualItemRect(rows->item(0, ScoreDialog::kPoints));
  // As the window system has it: a click, then the double click.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, cell.center());
}

class Form1WatchFromTheTableTest : public Form1ReplayViewTest,
                                   public ::testing::WithParamInterface<WatchCase> {
 public:
  void SetUp() override {
    // A pad plugged in before the window opens, as in the window's pad
    // tests: the replay's own window finds it too.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    pad = std::make_unique<VirtualPad>();
    Form1ReplayViewTest::SetUp();
  }
  void TearDown() override {
    Form1ReplayViewTest::TearDown();
    pad.reset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  }

 protected:
  std::unique_ptr<VirtualPad> pad;
};

// The row's replay plays in a window of its own over the table, naming the
// row's player; its keys are its own (Return and P reach neither the game
// nor the pause under it), and the table is back at its end.
TEST_P(Form1WatchFromTheTableTest, PlaysTheRowsReplayAndComesBackToTheTable) {
  const WatchCase& c = GetParam();
  const auto replay = LostGame();
  const ScoreRow row = KeepRow(replay.get(), "kept.replay");
  OpenRecording();
  enum class Step { Table, Watching, Back, Done } step = Step::Table;
  QString bandText;
  bool leftByPad = false;
  bool fromTheRow = false;
  bool tableBack = false;
  Form1* viewer = nullptr;
  Every([&] {
    switch (step) {
      case Step::Table:
        if (ScoreDialog* table = Table()) {
          step = Step::Watching;
          // Posted: the replay plays inside the ask, and these steps go on
          // meanwhile.
          QTimer::singleShot(0, table, [&c, table] { c.ask(*table); });
        }
        return false;
      case Step::Watching:
        if (viewer == nullptr && (viewer = Viewer()) != nullptr) {
          const auto* band = viewer->findChild<ReplayBand*>(QStringLiteral("replayBand"));
          bandText = band != nullptr ? band->Text() : QString();
          fromTheRow = viewer->Replays().Replaying();
          QTest::keyClick(viewer, Qt::Key_Return);
          QTest::keyClick(viewer, Qt::Key_P);
          QTest::keyClick(viewer, Qt::Key_P);
          if (c.leave == Leave::PlayedOut) {
            QTest::keyClick(viewer, Qt::Key_F);
          } else {
            QObject::connect(
                viewer, &Form1::framePresented, viewer, [this, viewer, &c, &leftByPad] {
                  if (viewer->FramesPresented() == 30) {
                    QMetaObject::invokeMethod(
                        viewer,
                        [this, viewer, &c, &leftByPad] {
                          if (c.leave == Leave::Escape) {
                            QTest::keyClick(viewer, Qt::Key_Escape);
                          } else {
                            leftByPad = PressUntil(*pad, SDL_CONTROLLER_BUTTON_B,
                                                   [viewer] { return !viewer->isVisible(); });
                          }
                        },
                        Qt::QueuedConnection);
                  }
                });
          }
        }
        if (viewer != nullptr && Table() != nullptr) {
          step = Step::Back;
        }
        return false;
      case Step::Back:
        tableBack = Table() != nullptr;
        step = Step::Done;
        Table()->reject();
        form->close();
        return true;
      case Step::Done:
        return true;
    }
    return true;
  });
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(fromTheRow);
  EXPECT_TRUE(tableBack);
  EXPECT_TRUE(bandText.contains(QStringLiteral("Bo"))) << bandText.toStdString();
  // The window under the replay stayed on its title.
  EXPECT_EQ(form->TheGame().Phase(), GamePhase::Title);
  EXPECT_EQ(State().stage, 0);
  const bool endBox = !messages.empty() && messages.back().title == Tape("Replay");
  EXPECT_EQ(endBox, c.leave == Leave::PlayedOut);
  EXPECT_EQ(leftByPad, c.leave == Leave::PadB);
  if (endBox) {
    EXPECT_EQ(messages.back().text, MissEnd(replay->info.points, 1));
  }
  // Watching enters nothing, nor keeps another replay.
  EXPECT_EQ(ScoreFile().Read().rows, std::vector<ScoreRow>{row});
  EXPECT_EQ(QDir(replays.path()).entryList(QDir::Files),
            QStringList{QStringLiteral("kept.replay")});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Form1WatchFromTheTableTest,
    ::testing::Values(WatchCase{"Return, played out", ReturnOnTheRow, Leave::PlayedOut},
                      WatchCase{"double click, played out", DoubleClickThePoints, Leave::PlayedOut},
                      WatchCase{"Return, left with Escape", ReturnOnTheRow, Leave::Escape},
                      WatchCase{"Return, left with B", ReturnOnTheRow, Leave::PadB}),
    CaseName{});

// A row of before the replays says it has none, and the table stays.
TEST_F(Form1ReplayViewTest, ARowWithoutAReplaySaysSo) {
  KeepRow(nullptr, {});
  OpenRecording();
  bool asked = false;
  bool tableStayed = false;
  Every([&] {
    ScoreDialog* table = Table();
    if (table != nullptr && !asked) {
      asked = true;
      QTimer::singleShot(0, table, [table] { ReturnOnTheRow(*table); });
      return false;
    }
    if (table != nullptr && asked && !messages.empty()) {
      tableStayed = true;
      table->reject();
      form->close();
      return true;
    }
    return false;
  });
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(tableStayed);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text,
            QCoreApplication::translate("korrandel::ReplayViewer",
                                        "This game has no replay to watch: it was played before "
                                        "the game kept the replays of the games in the table."));
}

// At the window's zoom, the replay's window takes the same zoom and the
// same font, and the window under it has its own back after.
TEST_F(Form1ReplayViewTest, TheReplaysWindowTakesTheWindowsZoom) {
  const auto replay = LostGame();
  KeepRow(replay.get(), "kept.replay");
  OpenRecording();
  form->SetZoom(2);
  ASSERT_EQ(form->Zoom(), 2) << "the screen has no room for the window at ×2";
  const QFont zoomed = QApplication::font();
  std::optional<int> viewerZoom;
  std::optional<QFont> viewerFont;
  bool asked = false;
  Every([&] {
    ScoreDialog* table = Table();
    if (table != nullptr && !asked) {
      asked = true;
      QTimer::singleShot(0, table, [table] { ReturnOnTheRow(*table); });
    } else if (Form1* viewer = Viewer(); viewer != nullptr && !viewerZoom) {
      viewerZoom = viewer->Zoom();
      viewerFont = QApplication::font();
      viewer->close();
    } else if (table != nullptr && viewerZoom) {
      table->reject();
      form->close();
      return true;
    }
    return false;
  });
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(viewerZoom, 2);
  EXPECT_EQ(viewerFont, zoomed);
  EXPECT_EQ(QApplication::font(), zoomed);
}

// The band of a replay played from its file names it as the table's row
// that keeps it does; any other file by no one, at the time it was written.
TEST_F(Form1ReplayViewTest, AReplaysFileIsNamedByTheRowThatKeepsIt) {
  const auto replay = LostGame();
  KeepRow(replay.get(), "kept.replay");
  const QString kept = QDir(replays.path()).filePath(QStringLiteral("kept.replay"));
  const QString elsewhere = QDir::current().filePath(QStringLiteral("copied.replay"));
  ASSERT_TRUE(QFile::copy(kept, elsewhere));
  GameTape::Options tape;
  NameReplay(kept, ScoreFile().Read(), replays.path(), tape);
  EXPECT_EQ(tape.player, QStringLiteral("Bo"));
  EXPECT_EQ(tape.date, kRowDate);
  NameReplay(elsewhere, ScoreFile().Read(), replays.path(), tape);
  EXPECT_TRUE(tape.player.isEmpty());
  EXPECT_EQ(tape.date, QFileInfo(elsewhere).lastModified().toSecsSinceEpoch());
}

}  // namespace
}  // namespace korrandel
