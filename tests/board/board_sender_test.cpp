// The game's side of the score board: a game that entered the table is sent
// to a real board on loopback in the background and verified there; sent
// while the board is away, it waits in the queue on disk, and goes at the
// next start once the board is back; a game on the player's own set goes
// with the set's maps. Sending is off until the settings
// name a board and the player turns it on. The receipt of each game sent is
// kept beside the queue and asked after until the board's word is final,
// which names the game's replay; a refusal is one line in the menu, and so
// is the count of the games waiting.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "board/intake.h"
#include "desktop/settings_file.h"
#include "harness/board_process.h"
#include "records/replay.h"
#include "tests/support/case_names.h"
#include "tests/support/patience.h"
#include "window/board_sender.h"

namespace korrandel {
namespace {

using ::testing::HasSubstr;

QByteArray Golden() {
  std::ifstream in(std::string(KORRANDEL_FIXTURES) + "/replays/won-on-shipped-maps-format-2.replay",
                   std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

class BoardSenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    queue = QDir(data.path()).filePath(QStringLiteral("board-queue"));
  }
  void TearDown() override { SettingsFile().remove(QStringLiteral("board")); }
  void StartBoard(std::uint16_t port = 0) {
    board = std::make_unique<BoardProcess>(
        data.path().toStdString(),
        std::vector<std::string>{"--data", data.path().toStdString(), "--listen",
                                 "127.0.0.1:" + std::to_string(port)});
  }
  void NameBoard(bool send) {
    SettingsFile().setValue(QStringLiteral("board/url"),
                            QStringLiteral("http://127.0.0.1:%1/").arg(board->Port()));
    SettingsFile().setValue(QStringLiteral("board/send"), send);
  }

  QTemporaryDir data;
  QString queue;
  std::unique_ptr<BoardProcess> board;
};

TEST_F(BoardSenderTest, SendsAGameThatEnteredTheTableInTheBackground) {
  StartBoard();
  NameBoard(true);
  BoardSender sender(queue, nullptr);
  QSignalSpy sent(&sender, &BoardSender::sent);
  sender.Send(QStringLiteral("<b>&"), Golden());
  ASSERT_TRUE(sent.wait(kPatienceMs));
  EXPECT_TRUE(sent.front().front().toBool());
  EXPECT_EQ(sender.Queued(), 0);
  EXPECT_THAT(Settled(board->Port(), "/receipts/1").body, HasSubstr("\"verified\""));
  EXPECT_THAT(Http(board->Port(), "GET", "/tables").body,
              HasSubstr("\"name\":\"\\u003cb\\u003e\\u0026\",\"points\":1260"));
}

TEST_F(BoardSenderTest, KeepsAGameInTheQueueWhileTheBoardIsAway) {
  StartBoard();
  const std::uint16_t port = board->Port();
  NameBoard(true);
  board->Kill();
  {
    BoardSender sender(queue, nullptr);
    QSignalSpy waiting(&sender, &BoardSender::waiting);
    sender.Send(QStringLiteral("away"), Golden());
    ASSERT_TRUE(waiting.wait(kPatienceMs));
    EXPECT_EQ(sender.Queued(), 1);
  }
  StartBoard(port);
  BoardSender next(queue, nullptr);
  QSignalSpy sent(&next, &BoardSender::sent);
  ASSERT_TRUE(sent.wait(kPatienceMs));
  EXPECT_EQ(next.Queued(), 0);
  EXPECT_THAT(Settled(port, "/receipts/1").body, HasSubstr("\"verified\""));
}

TEST_F(BoardSenderTest, SendsTheMapsOfAPlayersOwnSetWithItsGame) {
  StartBoard();
  NameBoard(true);
  // The shipped maps, each with a blank line more at its end, which the
  // game reads past: the golden game plays the same on them.
  const QString mine = QDir(data.path()).filePath(QStringLiteral("mine"));
  ASSERT_TRUE(QDir().mkpath(mine));
  std::array<std::string, 3> maps;
  for (std::size_t stage = 0; stage < 3; ++stage) {
    const std::string name = "men" + std::to_string(stage + 1) + ".map";
    std::ifstream in(std::string(KORRANDEL_MAPS) + "/" + name, std::ios::binary);
    maps[stage] =
        std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()} + "\r\n";
    std::ofstream(QDir(mine).filePath(QString::fromStdString(name)).toStdString(), std::ios::binary)
        << maps[stage];
  }
  records::Replay replay = records::Decode(Golden().toStdString());
  replay.info.sets[0].set = {"mine", mine.toStdString()};
  replay.info.sets[0].maps = board::DigestOf({maps[0], maps[1], maps[2]});
  const std::string bytes = records::Encode(replay);

  BoardSender sender(queue, nullptr);
  QSignalSpy sent(&sender, &BoardSender::sent);
  sender.Send(QStringLiteral("mine"), QByteArray(bytes.data(), std::ssize(bytes)), {}, mine);
  ASSERT_TRUE(sent.wait(kPatienceMs));
  EXPECT_THAT(Settled(board->Port(), "/receipts/1").body, HasSubstr("\"verified\""));
  EXPECT_THAT(Http(board->Port(), "GET", "/tables").body,
              HasSubstr("\"set\":\"mine\",\"shipped\":false"));
}

// Waits for the sender's verdict; its game, whether verified, and reason.
struct Verdict {
  QString game;
  bool verified = false;
  QString reason;
};
std::optional<Verdict> AwaitVerdict(QSignalSpy& judged) {
  if (judged.isEmpty() && !judged.wait(kPatienceMs)) {
    return std::nullopt;
  }
  const QList<QVariant> heard = judged.takeFirst();
  return Verdict{heard[0].toString(), heard[1].toBool(), heard[2].toString()};
}

TEST_F(BoardSenderTest, KeepsTheReceiptUntilTheBoardVerifiedTheGame) {
  StartBoard();
  NameBoard(true);
  BoardSender sender(queue, nullptr);
  QSignalSpy judged(&sender, &BoardSender::judged);
  sender.Send(QStringLiteral("me"), Golden(), QStringLiteral("s-001.replay"));
  const std::optional<Verdict> verdict = AwaitVerdict(judged);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->game, QStringLiteral("s-001.replay"));
  EXPECT_TRUE(verdict->verified);
  EXPECT_TRUE(verdict->reason.isEmpty());
  // Final: the receipt is asked after no more.
  EXPECT_EQ(sender.Receipts(), 0);
  EXPECT_EQ(sender.Queued(), 0);
  EXPECT_TRUE(sender.RefusalLine().isEmpty());
}

// A game the board refuses, after taking it or at once: its verdict names
// its replay and why, and the menu's line says why.
struct RefusalCase {
  const char* name;
  const char* player;
  const char* says;  // words of the reason
};

class BoardRefusalTest : public BoardSenderTest,
                         public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(BoardRefusalTest, SaysWhyInOneLine) {
  const RefusalCase& c = GetParam();
  StartBoard();
  NameBoard(true);
  BoardSender sender(queue, nullptr);
  QMenu menu;
  sender.AddMenuItem(menu);
  QSignalSpy judged(&sender, &BoardSender::judged);
  // The same game twice: the board plays the first, and refuses the second.
  sender.Send(QStringLiteral("first"), Golden(), QStringLiteral("s-001.replay"));
  const std::optional<Verdict> first = AwaitVerdict(judged);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->verified);
  sender.Send(QString::fromUtf8(c.player), Golden(), QStringLiteral("s-002.replay"));
  const std::optional<Verdict> second = AwaitVerdict(judged);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->game, QStringLiteral("s-002.replay"));
  EXPECT_FALSE(second->verified);
  EXPECT_THAT(second->reason.toStdString(), HasSubstr(c.says));
  EXPECT_FALSE(second->reason.contains(QLatin1Char('\n')));
  EXPECT_EQ(sender.Receipts(), 0);
  EXPECT_EQ(sender.Queued(), 0);
  const QAction* line = menu.findChild<QAction*>(QStringLiteral("boardRefusal"));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  EXPECT_FALSE(line->isEnabled()) << "a line to read, not to choose";
  EXPECT_EQ(line->text(), sender.RefusalLine());
  EXPECT_THAT(line->text().toStdString(), HasSubstr(c.says));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BoardRefusalTest,
    ::testing::Values(RefusalCase{"after playing it", "second", "the same game was sent before"},
                      RefusalCase{"at once", " ", "the player's name is empty"}),
    CaseName());

// A receipt an earlier session kept, of a game the board took while the
// program was away, asked after at the next start or, with sending off
// then, once the player turns it on from the menu.
class EarlierReceiptTest : public BoardSenderTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EarlierReceiptTest, IsAskedAfter) {
  const bool sendingAtStart = GetParam();
  StartBoard();
  NameBoard(sendingAtStart);
  const HttpAnswer taken = Http(board->Port(), "POST", "/replays?name=me", Golden().toStdString());
  ASSERT_EQ(taken.status, 202) << taken.body;
  ASSERT_TRUE(QDir().mkpath(queue));
  QFile receipt(QDir(queue).filePath(QStringLiteral("20270101-000000-000-000001.receipt")));
  ASSERT_TRUE(receipt.open(QIODevice::WriteOnly));
  receipt.write("KORRANDEL RECEIPT 1\nhttp://127.0.0.1:" + QByteArray::number(board->Port()) +
                "\n" + QByteArray::fromStdString(ReceiptIn(taken.body)) + "\nold-001.replay\n");
  receipt.close();
  BoardSender sender(queue, nullptr);
  QMenu menu;
  QAction* item = sender.AddMenuItem(menu);
  QSignalSpy judged(&sender, &BoardSender::judged);
  if (!sendingAtStart) {
    // Once its first look has come and gone, asking nothing.
    QEventLoop started;
    QTimer::singleShot(0, &started, &QEventLoop::quit);
    started.exec();
    item->setChecked(true);
  }
  const std::optional<Verdict> verdict = AwaitVerdict(judged);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->game, QStringLiteral("old-001.replay"));
  EXPECT_TRUE(verdict->verified);
  EXPECT_EQ(sender.Receipts(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sending, EarlierReceiptTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& sending) {
                           return sending.param ? "AtStart" : "TurnedOnLater";
                         });

TEST_F(BoardSenderTest, SendsAGameAnEarlierVersionQueued) {
  StartBoard();
  NameBoard(true);
  ASSERT_TRUE(QDir().mkpath(queue));
  QFile old(QDir(queue).filePath(QStringLiteral("20270101-000000-000-000001.send")));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("older\n" + Golden());
  old.close();
  BoardSender sender(queue, nullptr);
  QSignalSpy judged(&sender, &BoardSender::judged);
  const std::optional<Verdict> verdict = AwaitVerdict(judged);
  ASSERT_TRUE(verdict);
  // Verified, with no replay to mark.
  EXPECT_TRUE(verdict->verified);
  EXPECT_TRUE(verdict->game.isEmpty());
  EXPECT_THAT(Http(board->Port(), "GET", "/tables").body, HasSubstr("\"name\":\"older\""));
}

TEST_F(BoardSenderTest, TheMenuSaysHowManyGamesWaitWhileTheBoardIsAway) {
  StartBoard();
  NameBoard(true);
  board->Kill();
  BoardSender sender(queue, nullptr);
  QMenu menu;
  sender.AddMenuItem(menu);
  const QAction* line = menu.findChild<QAction*>(QStringLiteral("boardQueue"));
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->isVisible());
  QSignalSpy waiting(&sender, &BoardSender::waiting);
  sender.Send(QStringLiteral("away"), Golden(), QStringLiteral("s-001.replay"));
  ASSERT_TRUE(waiting.wait(kPatienceMs));
  EXPECT_TRUE(line->isVisible());
  EXPECT_FALSE(line->isEnabled()) << "a line to read, not to choose";
  EXPECT_EQ(line->text(), QStringLiteral("1 game waiting to be sent"));
  // The line says the new count as the game is queued.
  sender.Send(QStringLiteral("away"), Golden(), QStringLiteral("s-002.replay"));
  EXPECT_EQ(sender.Queued(), 2);
  EXPECT_EQ(line->text(), QStringLiteral("2 games waiting to be sent"));
  EXPECT_EQ(sender.QueueLine(), line->text());
}

TEST_F(BoardSenderTest, SendsNothingUntilThePlayerTurnsItOn) {
  StartBoard();
  NameBoard(false);
  BoardSender sender(queue, nullptr);
  EXPECT_FALSE(sender.Sending());
  sender.Send(QStringLiteral("unasked"), Golden());
  EXPECT_EQ(sender.Queued(), 0);
  EXPECT_EQ(Http(board->Port(), "GET", "/receipts/1").status, 404);
}

}  // namespace
}  // namespace korrandel

// A Qt application for the sender's network, with the settings in a
// scratch folder of their own, never the user's.
int main(int argc, char* argv[]) {
  const QTemporaryDir settings;
  if (!settings.isValid()) {
    return 1;
  }
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  // The menu's lines are widgets' actions: a QApplication, on no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
