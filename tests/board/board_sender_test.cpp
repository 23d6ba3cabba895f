// The game's side of the score board: a game that entered the table is sent
// to a real board on loopback in the background and verified there; sent
// while the board is away, it waits in the queue on disk, and goes at the
// next start once the board is back; a game on the player's own set goes
// with the set's maps. Sending is off until the settings
// name a board and the player turns it on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "board/intake.h"
#include "desktop/settings_file.h"
#include "harness/board_process.h"
#include "records/replay.h"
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
  sender.Send(QStringLiteral("mine"), QByteArray(bytes.data(), std::ssize(bytes)), mine);
  ASSERT_TRUE(sent.wait(kPatienceMs));
  EXPECT_THAT(Settled(board->Port(), "/receipts/1").body, HasSubstr("\"verified\""));
  EXPECT_THAT(Http(board->Port(), "GET", "/tables").body,
              HasSubstr("\"set\":\"mine\",\"shipped\":false"));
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
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
