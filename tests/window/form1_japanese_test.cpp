// A Japanese window shows no English: every text a player can see in it, of
// the window and its menus, the settings panel, every message box with Qt's
// own buttons, the name question, the score table (its headline, notes,
// choosers, headers, rows and buttons, empty or not), the band that says the
// zoom is at its largest, and the help and pause bands drawn over the field,
// holds no run of Latin letters but the few that
// a Japanese player reads as they are: the game's name, the game's own texts
// that were always written so, and the names of keys and pad buttons as
// they are printed on them. What the player or the file system gave (a name,
// a folder's path, a set's folder name, a speed typed) is taken out first.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTextItem>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <string_view>

#include "desktop/settings_file.h"
#include "game/game.h"
#include "game/game_error.h"
#include "tests/window/form1_fixture.h"
#include "window/help.h"
#include "window/language.h"
#include "window/pause.h"
#include "window/score_dialog.h"

namespace korrandel {
namespace {

// The runs of Latin letters a Japanese window may show, each for its reason.
// Kept short: a word is here only when a Japanese player reads it as it is.
const QStringList kAllowedWords{
    // The game's name.
    QStringLiteral("Korrandel"),
    // The game's own texts, which its Japanese window always showed so: the
    // menu's items and the message of a lost ball (as a whole, below).
    QStringLiteral("start"), QStringLiteral("option"), QStringLiteral("exit"),
    // Keys, as their caps are printed.
    QStringLiteral("Enter"), QStringLiteral("Return"), QStringLiteral("Escape"),
    QStringLiteral("Alt"), QStringLiteral("Ctrl"), QStringLiteral("Pause"), QStringLiteral("F1"),
    QStringLiteral("F10"), QStringLiteral("F11"), QStringLiteral("P"), QStringLiteral("M"),
    QStringLiteral("F"),
    // A gamepad's buttons, as they are printed on the pad.
    QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X"), QStringLiteral("Y"),
    QStringLiteral("Start"), QStringLiteral("Back"), QStringLiteral("Guide"),
    // Qt's own button, which Japanese desktops show so.
    QStringLiteral("OK")};
// The game's own texts of more than one word, allowed as a whole only.
const QStringList kAllowedPhrases{QStringLiteral("Game Over")};

// A run of Latin letters (ASCII or full width) with the digits that follow
// it, as "F10" is one key.
const QRegularExpression kLatinRun(QStringLiteral("[A-Za-zＡ-Ｚａ-ｚ][A-Za-zＡ-Ｚａ-ｚ0-9]*"));

// One text the player can see, and where.
struct Seen {
  QString where;
  QString text;
};

// The texts painted through it: a paint device that draws nothing and notes
// each run of text painted on it.
class TextRecorder : public QPaintDevice {
 public:
  TextRecorder() : engine(texts) {}
  QPaintEngine* paintEngine() const override { return &engine; }
  QStringList texts;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
        return 512;
      case PdmWidthMM:
      case PdmHeightMM:
        return 135;
      case PdmNumColors:
        return INT_MAX;
      case PdmDepth:
        return 32;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        return 96;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
      default:
        return 0;
    }
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(QStringList& noted) : QPaintEngine(AllFeatures), texts(noted) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
    Type type() const override { return User; }

   private:
    QStringList& texts;
  };
  mutable Engine engine;
};

// What `draw` paints as text.
QStringList PaintedTexts(const std::function<void(QPainter&)>& draw) {
  TextRecorder recorder;
  {
    QPainter painter(&recorder);
    draw(painter);
  }
  return recorder.texts;
}

QString Plain(const QString& text) {
  return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString Describe(const QObject& object) {
  return QString::fromUtf8(object.metaObject()->className()) + QLatin1Char(' ') +
         object.objectName();
}

// The texts of a menu's items, its own title and those of its submenus.
void MenuTexts(const QList<QAction*>& actions, const QString& where, QList<Seen>& seen) {
  for (const QAction* action : actions) {
    if (!action->isVisible() || action->isSeparator()) {
      continue;
    }
    seen.append({where + QStringLiteral(" item ") + action->objectName(), action->text()});
    seen.append({where + QStringLiteral(" tip ") + action->objectName(), action->toolTip()});
    if (action->menu() != nullptr) {
      MenuTexts(action->menu()->actions(), where + QStringLiteral(" > ") + action->text(), seen);
    }
  }
}

// Every text of `root` and its children that shows, or shows once chosen (a
// chooser's items, a menu's items).
QList<Seen> VisibleTexts(QWidget& root) {
  QList<Seen> seen;
  seen.append({Describe(root) + QStringLiteral(" title"), root.windowTitle()});
  QList<QWidget*> widgets = root.findChildren<QWidget*>();
  widgets.prepend(&root);
  for (QWidget* widget : widgets) {
    if (widget != &root && !widget->isVisibleTo(&root)) {
      continue;
    }
    const QString where = Describe(*widget);
    seen.append({where + QStringLiteral(" tip"), widget->toolTip()});
    if (const auto* label = qobject_cast<QLabel*>(widget)) {
      seen.append({where, Plain(label->text())});
    } else if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
      seen.append({where, button->text()});
    } else if (const auto* group = qobject_cast<QGroupBox*>(widget)) {
      seen.append({where, group->title()});
    } else if (const auto* line = qobject_cast<QLineEdit*>(widget)) {
      seen.append({where + QStringLiteral(" placeholder"), line->placeholderText()});
    } else if (const auto* chooser = qobject_cast<QComboBox*>(widget)) {
      for (int item = 0; item < chooser->count(); ++item) {
        seen.append({where + QStringLiteral(" item"), chooser->itemText(item)});
      }
    } else if (const auto* table = qobject_cast<QTableWidget*>(widget)) {
      for (int column = 0; column < table->columnCount(); ++column) {
        if (const QTableWidgetItem* header = table->horizontalHeaderItem(column);
            header != nullptr && !table->horizontalHeader()->isSectionHidden(column)) {
          seen.append({where + QStringLiteral(" header"), header->text()});
          seen.append({where + QStringLiteral(" header tip"), header->toolTip()});
        }
        for (int row = 0; row < table->rowCount(); ++row) {
          if (const QTableWidgetItem* item = table->item(row, column)) {
            seen.append({where + QStringLiteral(" cell"), item->text()});
            seen.append({where + QStringLiteral(" cell tip"), item->toolTip()});
          }
        }
      }
    } else if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
      MenuTexts(bar->actions(), where, seen);
    }
  }
  return seen;
}

// Qt's own translation of its buttons, where the package
// qt6-translations-l10n installed it: without it they say Cancel and Close.
bool QtSpeaksJapanese() {
  return QFile::exists(QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                           .filePath(QStringLiteral("qtbase_ja.qm")));
}

#define SKIP_WITHOUT_QTS_JAPANESE()                                                    \
  if (!QtSpeaksJapanese()) {                                                           \
    GTEST_SKIP() << "Qt's own Japanese (qtbase_ja.qm, the package "                    \
                    "qt6-translations-l10n, which scripts/setup installs) is missing"; \
  }

class Form1JapaneseTest : public Form1Test {
 public:
  void SetUp() override {
    Form1Test::SetUp();
    ShowLanguage(QLocale(QLocale::Japanese));
    ASSERT_TRUE(data.isValid());
    previousData = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    // What the player, the system and the file system give, not the game.
    given = {QString::fromUtf8(kPlayer)};
    answer = [this](QMessageBox& box) {
      Note(box);
      box.button(QMessageBox::Ok)->click();
    };
    // The name question and the score table are modal too: noted and closed
    // from inside their own event loops.
    dialogs.setInterval(10);
    QObject::connect(&dialogs, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) {
        return;
      }
      if (auto* ask = qobject_cast<QInputDialog*>(modal)) {
        given.append(ask->textValue());  // the account's name, offered
        Note(*ask);
        ask->setTextValue(QString::fromUtf8(kPlayer));
        ask->accept();
      } else if (auto* table = qobject_cast<ScoreDialog*>(modal)) {
        Note(*table);
        ++tables;
        table->accept();
        // A game's loop runs on behind the title until the window closes.
        if (closeAfterTable) {
          form->close();
        }
      }
    });
    dialogs.start();
  }
  void TearDown() override {
    dialogs.stop();
    Form1Test::TearDown();
    qputenv("XDG_DATA_HOME", previousData);
  }

  // Notes every text `widget` shows.
  void Note(QWidget& widget) { seen.append(VisibleTexts(widget)); }
  void Note(const QString& where, const QStringList& texts) {
    for (const QString& text : texts) {
      seen.append({where, text});
    }
  }

  // Each text noted that holds Latin letters not allowed, with where it is.
  void ExpectNoEnglish() const {
    EXPECT_FALSE(seen.isEmpty());
    for (const Seen& each : seen) {
      // A file's or a folder's whole path, as the file system spells it.
      static const QRegularExpression path(QStringLiteral("(?:^|(?<=\\s))/[^\\s、。「」（）]+"));
      QString text = each.text;
      text.replace(path, QStringLiteral(" "));
      for (const QString& part : given) {
        if (!part.isEmpty()) {
          text.replace(part, QStringLiteral(" "));
        }
      }
      for (const QString& name : setNames) {
        text.replace(QRegularExpression(QStringLiteral("\\b%1\\b").arg(name)), QStringLiteral(" "));
      }
      for (const QString& phrase : kAllowedPhrases) {
        text.replace(phrase, QStringLiteral(" "));
      }
      QStringList english;
      for (const QRegularExpressionMatch& run : kLatinRun.globalMatch(text)) {
        if (!kAllowedWords.contains(run.captured())) {
          english.append(run.captured());
        }
      }
      EXPECT_TRUE(english.isEmpty())
          << each.where.toStdString() << " shows \"" << each.text.toStdString()
          << "\": " << english.join(QStringLiteral(", ")).toStdString();
    }
  }

  static constexpr const char* kPlayer = "花子";
  QTemporaryDir data;
  QByteArray previousData;
  QTimer dialogs;
  QStringList given;
  // The shipped sets' names: the names of their folders, as the player sees
  // them in the folder too.
  QStringList setNames{QStringLiteral("heart"), QStringLiteral("sea")};
  QList<Seen> seen;
  int tables = 0;
  bool closeAfterTable = false;
};

TEST_F(Form1JapaneseTest, TheWindowItsMenusAndTheSettingsPanel) {
  OpenWindow();
  MenuItem("設定変更")->trigger();
  ASSERT_TRUE(Control("Frame1")->isVisible());
  Note(*form);
  ExpectNoEnglish();
}

// The band that says Ctrl+Plus is at the largest zoom.
TEST_F(Form1JapaneseTest, TheZoomNotice) {
  OpenWindow(Form1::Options{.sound = false, .pad = false});
  form->SetZoom(4);
  QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
  ASSERT_TRUE(Control<QLabel>("ZoomNotice")->isVisible());
  Note(*form);
  ExpectNoEnglish();
}

TEST_F(Form1JapaneseTest, EveryMessageOfTheGameAndARefusedStart) {
  OpenWindow();
  for (const std::string_view text : {"Game Over", "２面", "３面", "クリア"}) {
    form->ShowMessage(text, kMessageTitle);
  }
  const QString typed = QStringLiteral("はやい");
  Control<QLineEdit>("Text1")->setText(typed);
  try {
    form->ReadSpeedBox(SpeedBox::Text1);
    ADD_FAILURE() << "read " << typed.toStdString();
  } catch (const GameError& error) {
    form->ShowMessage(error.what(), kRefusalTitle);
  }
  ASSERT_EQ(messages.size(), 5u);
  ExpectNoEnglish();
}

TEST_F(Form1JapaneseTest, TheNameQuestionAndTheScoreTableAfterAGame) {
  SKIP_WITHOUT_QTS_JAPANESE();
  closeAfterTable = true;
  OpenWindow();
  MenuItem("ゲーム開始")->trigger();
  AfterFrame(2, [this] {
    State().scoreTens = 6;
    State().ballX = 200;
    State().ballY = 500;
  });
  ASSERT_TRUE(WaitUntilClosed());
  ASSERT_EQ(tables, 1);
  ASSERT_FALSE(messages.empty());
  ExpectNoEnglish();
}

TEST_F(Form1JapaneseTest, TheScoreTableEmptyFromItsMenu) {
  SKIP_WITHOUT_QTS_JAPANESE();
  OpenWindow();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_EQ(tables, 1);
  ExpectNoEnglish();
}

// The line that says where a damaged file went, its path aside.
TEST_F(Form1JapaneseTest, TheScoreTableOfADamagedFile) {
  SKIP_WITHOUT_QTS_JAPANESE();
  const QString scores = data.path() + QStringLiteral("/korrandel");
  ASSERT_TRUE(QDir().mkpath(scores));
  QFile file(scores + QStringLiteral("/scores.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a score table\n\x01\x02\n");
  file.close();
  OpenWindow();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_EQ(tables, 1);
  const auto note = std::find_if(seen.begin(), seen.end(), [](const Seen& each) {
    return each.where.endsWith(QStringLiteral("scoreNote"));
  });
  ASSERT_NE(note, seen.end()) << "the table says nothing of the damaged file";
  EXPECT_FALSE(note->text.isEmpty());
  ExpectNoEnglish();
}

// The score board's marks in the table, with their tips, and the スコア
// menu's line of the games waiting to be sent. The board's reason for a
// refusal is the board's own words, as the address is the player's.
TEST_F(Form1JapaneseTest, TheScoreBoardsMarksAndTheGamesWaiting) {
  SKIP_WITHOUT_QTS_JAPANESE();
  const QString board = QStringLiteral("http://127.0.0.1:1");
  const QString reason = QStringLiteral("the same game was sent before");
  given << board << reason;
  SettingsFile().setValue(QStringLiteral("board/url"), board);
  SettingsFile().setValue(QStringLiteral("board/send"), true);
  const QString scores = data.path() + QStringLiteral("/korrandel");
  ASSERT_TRUE(QDir().mkpath(scores + QStringLiteral("/board-queue")));
  QFile queued(scores + QStringLiteral("/board-queue/20270101-000000-000-000001.send"));
  ASSERT_TRUE(queued.open(QIODevice::WriteOnly));
  queued.write("KORRANDEL QUEUED 2\ns-003.replay\n花子\nnot a replay");
  queued.close();
  QFile file(scores + QStringLiteral("/scores.txt"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Rows of the set the window plays: the maps of its working folder.
  const QByteArray here = QFileInfo(QDir::currentPath()).canonicalFilePath().toUtf8();
  file.write(
      "korrandel scores 4\nplayer\t花子\n"
      "row\ta\t300\t4\t4\t1\t3600\t1700000000\ts-001.replay\t" +
      here + "\tverified\t\t花子\n" + "row\tb\t200\t4\t4\t1\t3600\t1700000000\ts-002.replay\t" +
      here + "\trefused\t" + reason.toUtf8() + "\t花子\nend\t2\n");
  file.close();
  OpenWindow();
  form->findChild<QAction*>(QStringLiteral("scoreTable"))->trigger();
  ASSERT_EQ(tables, 1);
  auto* menu = form->findChild<QMenu*>(QStringLiteral("scoreMenu"));
  ASSERT_NE(menu, nullptr);
  emit menu->aboutToShow();
  const auto* waiting = menu->findChild<QAction*>(QStringLiteral("boardQueue"));
  ASSERT_NE(waiting, nullptr);
  EXPECT_TRUE(waiting->isVisible());
  EXPECT_FALSE(waiting->text().isEmpty());
  Note(*form);
  emit menu->aboutToHide();
  SettingsFile().remove(QStringLiteral("board"));
  const auto mark = std::find_if(seen.begin(), seen.end(), [](const Seen& each) {
    return each.text == QString::fromUtf16(ScoreDialog::kVerifiedMark);
  });
  EXPECT_NE(mark, seen.end()) << "the verified row shows no tick";
  ExpectNoEnglish();
}

TEST_F(Form1JapaneseTest, TheHelpAndThePauseBands) {
  Note(QStringLiteral("help band"), PaintedTexts(DrawHelpBand));
  Note(QStringLiteral("pause band"), PaintedTexts(DrawPauseBand));
  ASSERT_GT(seen.size(), 10);
  ExpectNoEnglish();
}

}  // namespace
}  // namespace korrandel
