// Form1Test: a real Form1 on test pictures of known colours, in a scratch
// working folder with its own maps. It clicks away and notes every message
// box, and runs actions between given frames of the game loop.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "records/replay.h"
#include "screen/raster.h"
#include "window/form1.h"

namespace korrandel {

// A tick of a timer this often stands for a frame of the game loop, which
// draws sixty a second when nothing holds it.
constexpr int kFrameTickMs = 17;

// Colours of the test pictures.
constexpr Pixel kSheetGrey = PixelFromRgb(193, 193, 193);  // sheet background
constexpr Pixel kDigitCyan = PixelFromRgb(0, 255, 255);
constexpr Pixel kBarRed = PixelFromRgb(255, 0, 0);
constexpr Pixel kBallPurple = PixelFromRgb(151, 0, 151);
constexpr Pixel kTitleMagenta = PixelFromRgb(203, 0, 136);
constexpr Pixel kScoreYellow = PixelFromRgb(255, 255, 0);
constexpr Pixel kWhite = PixelFromRgb(255, 255, 255);
// The face colour of the cell of map code 1 to 6.
Pixel BrickFace(int code);

// The four pictures, flat colours where the game copies from: each brick cell
// its face colour, each digit a cyan stroke at x 7 to 8 and y 3 to 12 of its
// cell, the bar's body red, the ball's disc purple.
Pictures TestPictures();

// A stage map of 33 lines, each ending in CR LF: columns 0 of rows 3 to 8 hold
// the codes 1 to 6, out of the ball's reach; everything else is empty.
std::string StageMap();

struct Message {
  QString title;
  QString text;
};

class Form1Test : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Writes `bytes` as the file `name` in the working folder.
  void WriteFile(const QString& name, const std::string& bytes);
  // The shipped maps in the working folder, in place of the test maps.
  void UseShippedMaps();
  // A game won on the shipped maps (tests/fixtures/replays), which it puts
  // in the working folder: a replay of several minutes to watch.
  std::shared_ptr<const records::Replay> WonOnShippedMaps();
  // What the window is given to play `replay`: it and its sets, found as the
  // command line finds them for a game given no maps.
  static GameTape::Options Playing(std::shared_ptr<const records::Replay> replay);
  // Builds the window (Form_Load runs) on `pictures` and shows it.
  Form1& OpenWindow(Form1::Options options = {}, const Pictures& pictures = TestPictures());
  // Runs `action` between two frames, once frame `frame` (counted from 1) is
  // on screen: in the PumpEvents that follows it.
  void AfterFrame(int frame, std::function<void()> action);
  // Handles events until the window has closed. A game loop started
  // meanwhile runs inside this wait; a watchdog closes the window if it
  // stays open for too long. False when the watchdog had to.
  bool WaitUntilClosed();
  // Runs `action` once a timer of the frames' period (kFrameTickMs) has
  // ticked `ticks` times: as many turns of the event loop as the game loop
  // would draw frames in, had nothing held it, and at least as long on the
  // clock, so that any timer of the window's due sooner has run first. On a
  // loaded machine the ticks come late, as the frames would.
  void AfterFrameTicks(int ticks, std::function<void()> action);
  // The same, waited for here: handles events until then.
  bool WaitFrameTicks(int ticks);
  // Handles events until the title has looked for Enter `ticks` more times
  // (Timer2's ticks, counted, however slow the machine) or has stopped
  // looking. False when neither came within the tests' patience.
  bool WaitForTitleTicks(int ticks);

  QWidget* Control(const char* name) const;
  template <typename Widget>
  Widget* Control(const char* name) const {
    return form->findChild<Widget*>(QString::fromUtf8(name));
  }
  QAction* MenuItem(const char* name) const;
  QTimer* Timer(const char* name) const;
  GameState& State() { return form->TheGame().state; }

  std::unique_ptr<Form1> form;
  std::vector<Message> messages;  // every message box shown, in order
  // How the player answers a message box, once it is noted: OK clicked.
  std::function<void(QMessageBox&)> answer;
  std::optional<int> programEnded;  // the exit code Form1 asked to end with

 private:
  QTemporaryDir folder;
  QString previousFolder;
  QTimer boxCloser;
  QTimer watchdog;
  bool watchdogFired = false;
};

}  // namespace korrandel
