// BoardSender: the games the player sends to a score board that players
// share (korrandel-board). Off until both the settings file names the board
// (`[board] url=http://host:port`) and the player turns sending on from the
// スコア menu (`[board] send=true`). Each game that enters the local table
// is put in a queue on disk (the data folder's board-queue/, each game a
// file written whole) and sent from there in the background: the game never
// waits for the board. A game the board took (202) leaves the queue for its
// receipt, kept beside the queue until the board says it verified or
// refused the game; one the board will never take (any other 4xx) leaves it
// refused; one the board could not be reached for waits there for the next
// try, a few seconds later and then longer, up to a minute, or at the next
// start. Each receipt is asked after now and then, less often the longer it
// waits, until the board's answer is final; with sending turned off, the
// board is asked nothing. Form1 owns it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QTimer>

class QAction;
class QMenu;
class QNetworkReply;

namespace korrandel {

class BoardSender : public QObject {
  Q_OBJECT

 public:
  // Sends to the board the settings file names, from the queue in `queue`.
  BoardSender(QString queue, QObject* parent);

  // The menu item that turns sending on and off, added to `menu`, with the
  // lines below it that say how many games wait to be sent and why the
  // board last refused one, each while there is something to say; its tip
  // names the board, or says that the settings name none (and nothing is
  // sent then, whatever the item says). The lines are brought up to date as
  // the menu opens and as the queue changes.
  QAction* AddMenuItem(QMenu& menu);
  bool Sending() const;
  // The game of `replay` entered the table as `name`'s: queued, then sent.
  // `game` names its replay beside the table (the row's replay, which the
  // board's verdict marks; empty for none). A game on a set of the player's
  // own goes with the maps of its folder `maps` (empty for a shipped set,
  // which the board knows), as the board takes them (board/intake.h,
  // kSentMagic).
  void Send(const QString& name, const QByteArray& replay, const QString& game = {},
            const QString& maps = {});
  // The games queued.
  int Queued() const;
  // The receipts of games sent whose verdict has not come yet.
  int Receipts() const;
  // One line on the games waiting to be sent, or "" for none.
  QString QueueLine() const;
  // One line on the last game the board refused in this session, or "".
  QString RefusalLine() const;

  // How long the first game that could not be sent waits for its next try;
  // each next failure waits twice as long, up to kRetryMs.
  static constexpr int kFirstRetryMs = 2000;
  static constexpr int kRetryMs = 60000;
  // How long a send or a look at a receipt may take before it counts as not
  // reaching the board.
  static constexpr int kSendMs = 30000;
  // How long after a game was sent its receipt is first asked after; each
  // answer "waiting" (or none) waits twice as long, up to kLongestLookMs.
  static constexpr int kFirstLookMs = 1000;
  static constexpr int kLongestLookMs = 600000;

 signals:
  // A queued game has left the queue: the board took it (`taken`), or
  // refused it for good.
  void sent(bool taken);
  // A game could not reach the board: it waits in the queue.
  void waiting();
  // The board's final word on the game of the replay `game` (as Send was
  // given it; empty for an unnamed one): verified, or refused for `reason`,
  // one line.
  void judged(const QString& game, bool verified, const QString& reason);

 private:
  void SendNext();
  void Answered(QNetworkReply* reply, const QString& file, const QString& game);
  // Keeps the receipt `path` the board gave for the game `game`, sent from
  // the queue's file `queued`.
  void KeepReceipt(const QString& path, const QString& queued, const QString& game);
  // Asks at once after each receipt kept that is not asked after yet.
  void LookAtReceipts();
  // Asks after the receipt kept in `file` in `delayMs`.
  void LookLater(const QString& file, int delayMs);
  void Look(const QString& file);
  void Looked(QNetworkReply* reply, const QString& file);
  void Refused(const QString& game, const QString& reason);
  void UpdateLines();

  QString queue;
  QString url;
  QNetworkAccessManager network;
  QTimer retry;
  int retryMs = kFirstRetryMs;
  bool busy = false;
  // The receipts asked after, with the wait before their next look.
  QHash<QString, int> looks;
  QString refusal;  // why the board last refused a game
  QAction* queueLine = nullptr;
  QAction* refusalLine = nullptr;
};

}  // namespace korrandel
