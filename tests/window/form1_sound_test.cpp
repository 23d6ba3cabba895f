// The window's sound, recorded through SDL's disk output, which writes every
// buffer the device plays to a file: a game in play is heard; muted with M,
// paused with P or played with the sound off (--no-sound) it is silent, and
// the mute is remembered for the next start. Behind a box the output rests
// once its sounds have played, and plays again after it.
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "desktop/settings_file.h"
#include "game/game.h"
#include "sound/audio_out.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "tests/window/form1_fixture.h"
#include "window/game_sound.h"

namespace korrandel {
namespace {

// Long enough for the ball to meet a wall or the bar.
constexpr int kPlayMs = 2500;

struct SoundCase {
  const char* name;
  bool soundOn;                             // without --no-sound
  std::function<void(Form1Test&)> atTitle;  // before the start
  // In play, before the first frame: its first bounce comes at once.
  std::function<void(Form1Test&)> inPlay;
  bool heard;
  bool mutedNextTime;
};

class Form1SoundTest : public Form1Test, public ::testing::WithParamInterface<SoundCase> {};

// The loudest sample in the recording; 0 when there is none.
float Loudest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return 0.0F;
  }
  const QByteArray bytes = file.readAll();
  std::vector<float> samples(static_cast<std::size_t>(bytes.size()) / sizeof(float));
  std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
  float loudest = 0.0F;
  for (const float sample : samples) {
    loudest = std::max(loudest, std::fabs(sample));
  }
  return loudest;
}

// The disk output for one test only; the other tests play through SDL's
// silent one.
struct DiskOutput {
  explicit DiskOutput(const QString& file) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(file));
  }
  ~DiskOutput() { qputenv("SDL_AUDIODRIVER", "dummy"); }
  DiskOutput(const DiskOutput&) = delete;
  DiskOutput& operator=(const DiskOutput&) = delete;
};

TEST_P(Form1SoundTest, IsHeardOnlyInPlayAndUnmuted) {
  const SoundCase& c = GetParam();
  const QString recording = QDir::current().filePath(QStringLiteral("sound.raw"));
  const DiskOutput disk(recording);
  SettingsFile().remove(QStringLiteral("sound"));

  OpenWindow(Form1::Options{.sound = c.soundOn});
  EXPECT_EQ(form->Sound().Output() != nullptr, c.soundOn);
  if (c.atTitle) {
    c.atTitle(*this);
  }
  QTimer::singleShot(kPlayMs, form.get(), [this] { form->close(); });
  MenuItem("ゲーム開始")->trigger();
  if (c.inPlay) {
    c.inPlay(*this);
  }
  ASSERT_TRUE(WaitUntilClosed());
  form.reset();  // the output closes, and the recording is whole

  const float loudest = Loudest(recording);
  if (c.heard) {
    EXPECT_GT(loudest, 0.01F);
  } else {
    EXPECT_EQ(loudest, 0.0F);
  }
  OpenWindow();
  EXPECT_EQ(form->Sound().Muted(), c.mutedNextTime);
}

void PressM(Form1Test& test) {
  QTest::keyClick(test.form.get(), Qt::Key_M);
}

// M's key on a Russian layout: Ь, at M's place (the kernel's 50, and 8).
void PressRussianM(Form1Test& test) {
  constexpr int kSoftSign = 0x042C;
  constexpr quint32 kPlaceOfM = 58;
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, kSoftSign, Qt::NoModifier, kPlaceOfM, 0, 0, QStringLiteral("ь"));
    QCoreApplication::sendEvent(test.form.get(), &event);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Form1SoundTest,
    ::testing::Values(
        SoundCase{"a game in play", true, nullptr, nullptr, true, false},
        SoundCase{"muted with M", true, PressM, nullptr, false, true},
        SoundCase{"M twice", true, [](Form1Test& test) { PressM(test), PressM(test); }, nullptr,
                  true, false},
        SoundCase{"muted with M in play", true, nullptr, PressM, false, true},
        SoundCase{"muted by M's place on a Russian layout", true, nullptr, PressRussianM, false,
                  true},
        SoundCase{"paused with P", true, nullptr,
                  [](Form1Test& test) { QTest::keyClick(test.form.get(), Qt::Key_P); }, false,
                  false},
        SoundCase{"with the sound off", false, PressM, nullptr, false, false}),
    CaseName());

// Quiet at once: the mixer fades out with its next block, and the output
// rests a moment later, its device closed, until there is sound to hear
// again.
struct QuietCase {
  const char* name;
  std::function<void(Form1Test&)> quiet;
  std::function<void(Form1Test&)> again;  // nothing: stays quiet
};

class Form1QuietTest : public Form1Test, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(Form1QuietTest, FadesAtOnceAndRestsSoonAfter) {
  const QuietCase& c = GetParam();
  SettingsFile().remove(QStringLiteral("sound"));
  OpenWindow();
  const AudioOut* out = form->Sound().Output();
  ASSERT_NE(out, nullptr);
  bool heard = false;
  bool quietAtOnce = false;
  bool rested = false;
  bool again = false;
  AfterFrame(3, [&] {
    heard = out->Running() && !out->Sounds().Muted();
    c.quiet(*this);
    quietAtOnce = out->Sounds().Muted();
    // The output rests once the fade has played out, a few blocks later.
    rested = QTest::qWaitFor([out] { return out->Resting(); }, kPatienceMs);
    if (c.again) {
      c.again(*this);
      again = out->Running() && !out->Sounds().Muted();
    }
    form->close();
  });
  MenuItem("ゲーム開始")->trigger();
  ASSERT_TRUE(WaitUntilClosed());
  EXPECT_TRUE(heard);
  EXPECT_TRUE(quietAtOnce);
  EXPECT_TRUE(rested);
  EXPECT_EQ(again, c.again != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Form1QuietTest,
    ::testing::Values(
        QuietCase{"M", PressM, PressM},
        QuietCase{"P", [](Form1Test& test) { QTest::keyClick(test.form.get(), Qt::Key_P); },
                  [](Form1Test& test) { QTest::keyClick(test.form.get(), Qt::Key_P); }},
        QuietCase{"minimised", [](Form1Test& test) { test.form->showMinimized(); }, nullptr},
        QuietCase{"option, back to the title",
                  [](Form1Test& test) { test.MenuItem("設定変更")->trigger(); }, nullptr}),
    CaseName());

// Behind a box of the game the sound plays out and then the output rests,
// its device closed, for as long as the box is up; once the box has gone and
// play goes on, the output runs again and the game is heard. The boxes: the
// message of stage 1 cleared, its jingle playing under it, and a dialog of
// the window's own as the name asked and the score table are, over a game in
// play.
struct BoxCase {
  const char* name;
  bool messageBox;
};

class Form1BoxSoundTest : public Form1Test, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(Form1BoxSoundTest, RestsBehindTheBoxOnceQuietAndPlaysAfterIt) {
  const QString recording = QDir::current().filePath(QStringLiteral("sound.raw"));
  const DiskOutput disk(recording);
  SettingsFile().remove(QStringLiteral("sound"));
  OpenWindow();
  const AudioOut* out = form->Sound().Output();
  ASSERT_NE(out, nullptr);

  bool runningAsShown = false;
  bool restedBehind = false;
  int boxes = 0;
  const auto behindTheBox = [&] {
    ++boxes;
    runningAsShown = out->Running() && !out->Sounds().Muted();
    restedBehind = QTest::qWaitFor([&] { return out->Resting(); }, kPatienceMs);
  };
  if (GetParam().messageBox) {
    answer = [&](QMessageBox& box) {
      behindTheBox();
      box.button(QMessageBox::Ok)->click();
    };
    AfterFrame(3, [this] { State().bricksBroken = StageClearCount(1); });
  } else {
    AfterFrame(3, [&] {
      QDialog box(form.get());
      QTimer::singleShot(0, &box, [&] {
        behindTheBox();
        box.accept();
      });
      box.exec();
    });
  }
  // Well after the box, in play again.
  bool runningAfter = false;
  AfterFrame(30, [&] {
    runningAfter = out->Running() && !out->Sounds().Muted();
    QTimer::singleShot(kPlayMs, form.get(), [this] { form->close(); });
  });
  MenuItem("ゲーム開始")->trigger();
  ASSERT_TRUE(WaitUntilClosed());
  form.reset();

  EXPECT_EQ(boxes, 1);
  EXPECT_TRUE(runningAsShown) << "the sound behind the box is heard";
  EXPECT_TRUE(restedBehind);
  EXPECT_TRUE(runningAfter);
  // The disk output began its file anew when it opened again after the box:
  // the file holds what was played since.
  EXPECT_GT(Loudest(recording), 0.01F);
}

INSTANTIATE_TEST_SUITE_P(Cases, Form1BoxSoundTest,
                         ::testing::Values(BoxCase{"a message box", true},
                                           BoxCase{"a dialog of the window", false}),
                         CaseName());

}  // namespace
}  // namespace korrandel
