// BoardSender: the games the player sends to a score board that players
// share (korrandel-board). Off until both the settings file names the board
// (`[board] url=http://host:port`) and the player turns sending on from the
// スコア menu (`[board] send=true`). Each game that enters the local table
// is put in a queue on disk (the data folder's board-queue/, each game a
// file written whole) and sent from there in the background: the game never
// waits for the board. A game the board took (202) or will never take (any
// other 4xx) leaves the queue; one the board could not be reached for waits
// there for the next try, a minute later or at the next start. Form1 owns
// it.
#pragma once

#include <QByteArray>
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

  // The menu item that turns sending on and off, added to `menu`; its tip
  // names the board, or says that the settings name none (and nothing is
  // sent then, whatever the item says).
  QAction* AddMenuItem(QMenu& menu);
  bool Sending() const;
  // The game of `replay` entered the table as `name`'s: queued, then sent.
  // A game on a set of the player's own goes with the maps of its folder
  // `maps` (empty for a shipped set, which the board knows), as the board
  // takes them (board/intake.h, kSentMagic).
  void Send(const QString& name, const QByteArray& replay, const QString& maps = {});
  // The games queued.
  int Queued() const;

  // How long a game that could not be sent waits for its next try.
  static constexpr int kRetryMs = 60000;
  // How long a send may take before it counts as not reaching the board.
  static constexpr int kSendMs = 30000;

 signals:
  // A queued game has left the queue: the board took it (`taken`), or
  // refused it for good.
  void sent(bool taken);
  // A game could not reach the board: it waits in the queue.
  void waiting();

 private:
  void SendNext();
  void Answered(QNetworkReply* reply, const QString& file);

  QString queue;
  QString url;
  QNetworkAccessManager network;
  QTimer retry;
  bool busy = false;
};

}  // namespace korrandel
