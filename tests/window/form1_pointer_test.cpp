// The bar played with the pointer, under Qt's offscreen platform: the
// pointer leads the bar once it moves over the field in play, at any zoom;
// a resting pointer, a pressed key and the setting off leave the keys' play;
// a click on the title starts a game; the pointer is hidden in play only;
// the run-ahead shows the frame the pointer's play brings next.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "desktop/settings_file.h"
#include "play/play.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"
#include "window/field_view.h"
#include "window/run_korrandel.h"

namespace korrandel {
namespace {

// A row of the field well below the bricks and above the bar.
constexpr int kFieldRow = 300;

FieldView& Field(Form1& form) {
  return *static_cast<FieldView*>(form.centralWidget());
}

// The pointer moved onto the field's pixel (fieldX, kFieldRow), through the
// field's zoom and origin, as the window system moves it.
void MoveTo(Form1& form, int fieldX, int fieldY = kFieldRow) {
  FieldView& field = Field(form);
  const QPoint onView = field.Origin() + QPoint(fieldX, fieldY) * field.Zoom();
  QTest::mouseMove(&field, onView);
}

// A move to where the pointer already is, as Qt's widgets may send one when
// what lies under a resting pointer changes.
void SayThePlaceAgain(Form1& form) {
  FieldView& field = Field(form);
  const QPointF global = QCursor::pos();
  QMouseEvent again(QEvent::MouseMove, field.mapFromGlobal(global), global, Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&field, &again);
}

bool Hidden(Form1& form) {
  return Field(form).cursor().shape() == Qt::BlankCursor;
}

class Form1PointerTest : public Form1Test {
 protected:
  // The bar's left edge as each frame left it, by frame.
  void RecordBar() {
    QObject::connect(form.get(), &Form1::framePresented, form.get(),
                     [this] { bar[form->FramesPresented()] = State().barX; });
  }
  void StartAndCloseAfter(int lastFrame) {
    MenuItem("ゲーム開始")->trigger();
    AfterFrame(lastFrame, [this] { form->close(); });
  }
  std::map<int, std::int16_t> bar;
};

// The pointer moved, after frame 2, onto the field's pixel (fieldX, fieldY)
// at the zoom, or fullscreen; `rest`: where the bar comes to rest, its middle
// under the pointer or as near as it goes.
struct LeadCase {
  const char* name;
  int zoom;
  bool fullScreen;
  int fieldX;
  int fieldY;
  std::int16_t rest;
};

class Form1PointerLeadTest : public Form1PointerTest,
                             public ::testing::WithParamInterface<LeadCase> {};

TEST_P(Form1PointerLeadTest, TheBarGoesUnderThePointerAndStopsThere) {
  const LeadCase& c = GetParam();
  OpenWindow();
  form->SetZoom(c.zoom);
  form->SetFullScreen(c.fullScreen);
  ASSERT_TRUE(
      QTest::qWaitFor([this, &c] { return form->isFullScreen() == c.fullScreen; }, kPatienceMs));
  QApplication::processEvents();
  RecordBar();
  constexpr int kFrames = 75;
  StartAndCloseAfter(kFrames);
  AfterFrame(2, [this, &c] { MoveTo(*form, c.fieldX, c.fieldY); });
  ASSERT_TRUE(WaitUntilClosed());

  ASSERT_EQ(bar.size(), std::size_t{kFrames});
  EXPECT_EQ(bar[2], kBarStartX) << "the bar moved before the pointer did";
  EXPECT_EQ(bar[kFrames], c.rest);
  // One way, one step of 4 a frame (or onto the left stop), then still.
  for (int frame = 3; frame <= kFrames; ++frame) {
    const int step = bar[frame] - bar[frame - 1];
    const bool towards = (c.rest - bar[frame - 1]) * step > 0;
    const bool oneStep = towards && (std::abs(step) == 4 || bar[frame] == kBarLeftStop);
    if ((step != 0 && !oneStep) || (step == 0 && bar[frame] != c.rest)) {
      ADD_FAILURE() << "frame " << frame << ": " << bar[frame - 1] << " to " << bar[frame];
      break;
    }
  }
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Places, Form1PointerLeadTest,
    ::testing::Values(
        LeadCase{"left of the bar", 1, false, 200, kFieldRow, 168},
        LeadCase{"right of the bar", 1, false, 374, kFieldRow, 340},
        LeadCase{"past the right wall, clear of the jump back", 1, false, 500, kFieldRow, 376},
        LeadCase{"left of the left wall", 1, false, 20, kFieldRow, 60},
        LeadCase{"over the score picture", 1, false, 40, 10, 60},
        LeadCase{"at twice the size", 2, false, 200, kFieldRow, 168},
        LeadCase{"fullscreen, on the black left of the field", 1, true, -30, kFieldRow, 60},
        LeadCase{"fullscreen, right of the bar", 1, true, 374, kFieldRow, 340}),
    CaseName());

// A pointer that moves nothing: the bar stands at its start place through
// the frames, the pointer hidden in play or not.
struct StillCase {
  const char* name;
  Form1::Options options;
  // What the pointer does: before the start (at the title), and after frame 3.
  std::function<void(Form1&)> beforeStart;
  std::function<void(Form1&)> inPlay;
  bool hidden;
};

class Form1PointerStillTest : public Form1PointerTest,
                              public ::testing::WithParamInterface<StillCase> {};

TEST_P(Form1PointerStillTest, TheBarStaysWhereTheKeysLeaveIt) {
  const StillCase& c = GetParam();
  OpenWindow(c.options);
  c.beforeStart(*form);
  RecordBar();
  constexpr int kFrames = 20;
  StartAndCloseAfter(kFrames);
  bool hidden = !c.hidden;
  AfterFrame(3, [this, &c] { c.inPlay(*form); });
  AfterFrame(10, [this, &hidden] { hidden = Hidden(*form); });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_EQ(bar.size(), std::size_t{kFrames});
  for (const auto& [frame, x] : bar) {
    EXPECT_EQ(x, kBarStartX) << "frame " << frame;
  }
  EXPECT_EQ(hidden, c.hidden);
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, Form1PointerStillTest,
    ::testing::Values(StillCase{"resting where it was when the game began, its place said again",
                                {},
                                [](Form1& form) { MoveTo(form, 100); },
                                SayThePlaceAgain,
                                true},
                      StillCase{"moved with the pointer's play off",
                                {.pointer = false},
                                [](Form1& form) { MoveTo(form, 400); },
                                [](Form1& form) { MoveTo(form, 100); },
                                false}),
    CaseName());

TEST_F(Form1PointerTest, AKeyWinsAndThePointerLeadsAgainWhenItMoves) {
  OpenWindow();
  RecordBar();
  StartAndCloseAfter(35);
  AfterFrame(2, [this] { MoveTo(*form, 100); });
  AfterFrame(10, [this] { QTest::keyPress(form.get(), Qt::Key_Right); });
  AfterFrame(20, [this] { QTest::keyRelease(form.get(), Qt::Key_Right); });
  AfterFrame(30, [this] { MoveTo(*form, 101); });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_EQ(bar.size(), 35u);
  EXPECT_EQ(bar[3], 296) << "led left by the pointer";
  EXPECT_EQ(bar[10], 268);
  EXPECT_EQ(bar[11], 272) << "Right held, against the pointer";
  EXPECT_EQ(bar[20], 308);
  EXPECT_EQ(bar[21], 308) << "the pointer led again without moving";
  EXPECT_EQ(bar[30], 308);
  EXPECT_EQ(bar[31], 304) << "the pointer moved and leads again";
  EXPECT_EQ(bar[35], 288);
}

// A click at the title: `where` it lands, with the pointer's play on or off.
struct ClickCase {
  const char* name;
  bool pointer;
  bool panelOpen;
  const char* where;  // the control clicked, at its middle
  bool starts;
};

class Form1PointerClickTest : public Form1PointerTest,
                              public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Form1PointerClickTest, AClickOnTheTitleIsAnEnter) {
  const ClickCase& c = GetParam();
  OpenWindow(Form1::Options{.pointer = c.pointer});
  if (c.panelOpen) {
    MenuItem("設定変更")->trigger();
  }
  AfterFrame(1, [this] { form->close(); });
  QTest::mouseClick(Control(c.where), Qt::LeftButton, Qt::NoModifier,
                    std::string(c.where) == "Picture2" ? QPoint(400, 400) : QPoint(140, 140));
  if (c.starts) {
    // The game's first frame closes the window.
    ASSERT_TRUE(WaitUntilClosed());
  } else {
    // Several of the title's polls.
    ASSERT_TRUE(WaitForTitleTicks(3));
  }
  EXPECT_EQ(State().stage, c.starts ? 1 : 0);
  EXPECT_EQ(Control("Picture2")->isVisible(), !c.starts);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, Form1PointerClickTest,
    ::testing::Values(ClickCase{"on the title picture", true, false, "Picture2", true},
                      ClickCase{"beside the open settings panel", true, true, "Picture2", true},
                      ClickCase{"on the settings panel", true, true, "Frame1", false},
                      ClickCase{"with the pointer's play off", false, false, "Picture2", false}),
    CaseName());

TEST_F(Form1PointerTest, HiddenOverTheFieldInPlayOnly) {
  OpenWindow();
  MoveTo(*form, 200);
  EXPECT_FALSE(Hidden(*form)) << "at the title";
  MenuItem("ゲーム開始")->trigger();
  bool checked = false;
  AfterFrame(3, [this, &checked] {
    EXPECT_TRUE(Hidden(*form)) << "in play";
    QTest::keyClick(form.get(), Qt::Key_P);
    AfterFrameTicks(6, [this, &checked] {
      ASSERT_TRUE(form->Paused());
      EXPECT_FALSE(Hidden(*form)) << "paused";
      QTest::keyClick(form.get(), Qt::Key_P);
      EXPECT_TRUE(Hidden(*form)) << "played on";
      MenuItem("設定変更")->trigger();
      const int optionAt = form->FramesPresented();
      AfterFrame(optionAt + 2, [this, &checked] {
        EXPECT_FALSE(Hidden(*form)) << "at the title again, the game going on behind it";
        checked = true;
        form->close();
      });
    });
  });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(checked);
}

TEST_F(Form1PointerTest, TheRunAheadShowsTheFrameThePointerBringsNext) {
  OpenWindow(Form1::Options{.runAhead = true});
  constexpr int kFirst = 3;
  constexpr int kLast = 30;  // the bar arrives at frame 23 and stands
  std::map<int, Raster> shown, backing;
  QObject::connect(form.get(), &Form1::framePresented, form.get(), [&] {
    shown.insert_or_assign(form->FramesPresented(), form->ScreenPicture());
    backing.insert_or_assign(form->FramesPresented(), form->BackingImage());
  });
  StartAndCloseAfter(kLast + 1);
  AfterFrame(2, [this] { MoveTo(*form, 250); });
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_EQ(State().barX, 216);
  for (int frame = kFirst; frame <= kLast; ++frame) {
    const Raster& ahead = shown.at(frame);
    const Raster& next = backing.at(frame + 1);
    int differing = 0;
    for (int y = 0; y < next.Height(); ++y) {
      for (int x = 0; x < next.Width(); ++x) {
        differing += ahead.At(x, y) != next.At(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0) << "frame " << frame << " showed other than the next frame";
  }
}

// The settings file's [input] pointer and the command line's --no-pointer.
struct SettingCase {
  const char* name;
  std::optional<bool> setting;
  bool noPointerOption;
  bool plays;
};

class PointerSettingTest : public ::testing::TestWithParam<SettingCase> {};

TEST_P(PointerSettingTest, TurnsThePointersPlayOff) {
  const SettingCase& c = GetParam();
  {
    QSettings settings = SettingsFile();
    settings.remove(QStringLiteral("input/pointer"));
    if (c.setting) {
      settings.setValue(QStringLiteral("input/pointer"), *c.setting);
    }
  }
  StartOptions start;
  start.pointer = !c.noPointerOption;
  EXPECT_EQ(WindowOptions(start).pointer, c.plays);
  SettingsFile().remove(QStringLiteral("input/pointer"));
}

INSTANTIATE_TEST_SUITE_P(Settings, PointerSettingTest,
                         ::testing::Values(SettingCase{"none", std::nullopt, false, true},
                                           SettingCase{"on", true, false, true},
                                           SettingCase{"off", false, false, false},
                                           SettingCase{"on, but --no-pointer", true, true, false}),
                         CaseName());

}  // namespace
}  // namespace korrandel
