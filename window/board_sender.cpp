#include "window/board_sender.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>
#include <algorithm>

#include "desktop/settings_file.h"
#include "desktop/whole_file.h"
#include "field/field.h"
#include "records/score_table.h"

namespace korrandel {

namespace {

constexpr const char* kUrlKey = "board/url";
constexpr const char* kSendKey = "board/send";
// A queued game's file: this first line, the name of the game's replay
// beside the table, the player's name, each with a line feed, then what goes
// to the board. A file of an earlier version has the player's name and the
// replay alone, and is sent all the same, with nothing to mark.
constexpr const char* kQueued = "*.send";
constexpr const char* kQueuedMagic = "KORRANDEL QUEUED 2";
// A receipt's file: this first line, the board it came from, its path there
// and the game's replay, each with a line feed.
constexpr const char* kReceipts = "*.receipt";
constexpr const char* kReceiptMagic = "KORRANDEL RECEIPT 1";
// Any one answer of the board larger than this is no answer of the board.
constexpr qint64 kLargestAnswer = 64 * 1024;

// A text from the board as the window shows it and the table keeps it: one
// line, cut at a character's edge.
QString OneLine(const QString& text) {
  QString line = text.simplified();
  QByteArray bytes = line.toUtf8();
  if (bytes.size() > static_cast<qsizetype>(kLongestBoardReason)) {
    qsizetype cut = static_cast<qsizetype>(kLongestBoardReason);
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
      --cut;
    }
    line = QString::fromUtf8(bytes.left(cut)).trimmed();
  }
  return line;
}

// The answer's JSON object, or an empty one.
QJsonObject AnswerOf(QNetworkReply& reply) {
  return QJsonDocument::fromJson(reply.read(kLargestAnswer)).object();
}

}  // namespace

BoardSender::BoardSender(QString folder, QObject* parent)
    : QObject(parent), queue(std::move(folder)) {
  url = SettingsFile().value(QString::fromLatin1(kUrlKey)).toString().trimmed();
  while (url.endsWith(QLatin1Char('/'))) {
    url.chop(1);
  }
  network.setTransferTimeout(kSendMs);
  retry.setSingleShot(true);
  connect(&retry, &QTimer::timeout, this, &BoardSender::SendNext);
  // Games queued by an earlier session go first; the receipts it kept are
  // asked after again.
  QTimer::singleShot(0, this, &BoardSender::SendNext);
  LookAtReceipts();
}

void BoardSender::LookAtReceipts() {
  for (const QString& receipt :
       QDir(queue).entryList({QString::fromLatin1(kReceipts)}, QDir::Files, QDir::Name)) {
    const QString file = QDir(queue).filePath(receipt);
    if (!looks.contains(file)) {
      LookLater(file, 0);
    }
  }
}

QAction* BoardSender::AddMenuItem(QMenu& menu) {
  QAction* item = menu.addAction(tr("Send games to the score board"));
  item->setObjectName(QStringLiteral("boardSend"));
  item->setCheckable(true);
  item->setChecked(Sending());
  item->setToolTip(url.isEmpty() ? tr("Name the board as [board] url= in the settings file") : url);
  connect(item, &QAction::toggled, this, [this](bool on) {
    SettingsFile().setValue(QString::fromLatin1(kSendKey), on);
    if (on) {
      retryMs = kFirstRetryMs;
      SendNext();
      LookAtReceipts();
    }
  });
  // Lines to read, not to choose.
  queueLine = menu.addAction(QString());
  queueLine->setObjectName(QStringLiteral("boardQueue"));
  queueLine->setEnabled(false);
  refusalLine = menu.addAction(QString());
  refusalLine->setObjectName(QStringLiteral("boardRefusal"));
  refusalLine->setEnabled(false);
  connect(&menu, &QMenu::aboutToShow, this, &BoardSender::UpdateLines);
  UpdateLines();
  return item;
}

bool BoardSender::Sending() const {
  return !url.isEmpty() && SettingsFile().value(QString::fromLatin1(kSendKey), false).toBool();
}

void BoardSender::Send(const QString& name, const QByteArray& replay, const QString& game,
                       const QString& maps) {
  if (!Sending()) {
    return;
  }
  QByteArray sent;
  if (!maps.isEmpty()) {
    sent = QByteArrayLiteral("KORRANDEL SENT 1\n");
    for (int stage = 1; stage <= 3; ++stage) {
      QFile map(QDir(maps).filePath(
          QString::fromLatin1(StageMapFileName(static_cast<std::int16_t>(stage)))));
      if (!map.open(QIODevice::ReadOnly)) {
        return;  // a set the board could not play either
      }
      const QByteArray bytes = map.readAll();
      sent += QByteArray::number(bytes.size()) + '\n' + bytes;
    }
  }
  sent += replay;
  // Named so that the names sort by age.
  const QString file = QDir(queue).filePath(
      QStringLiteral("%1-%2.send")
          .arg(QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")))
          .arg(QRandomGenerator::global()->bounded(1000000), 6, 10, QLatin1Char('0')));
  QDir().mkpath(queue);
  // Neither name holds a line feed: a row's name is cleaned, a replay's is
  // the game's own file name.
  const QByteArray head = QByteArray(kQueuedMagic) + '\n' + game.simplified().toUtf8() + '\n' +
                          name.simplified().toUtf8() + '\n';
  if (WriteWholeFile(file, head + sent)) {
    UpdateLines();
    SendNext();
  }
}

int BoardSender::Queued() const {
  return static_cast<int>(
      QDir(queue).entryList({QString::fromLatin1(kQueued)}, QDir::Files).size());
}

int BoardSender::Receipts() const {
  return static_cast<int>(
      QDir(queue).entryList({QString::fromLatin1(kReceipts)}, QDir::Files).size());
}

QString BoardSender::QueueLine() const {
  const int queued = Queued();
  if (queued == 0) {
    return {};
  }
  return queued == 1 ? tr("1 game waiting to be sent")
                     : tr("%1 games waiting to be sent").arg(queued);
}

QString BoardSender::RefusalLine() const {
  return refusal.isEmpty() ? QString() : tr("The board refused a game: %1").arg(refusal);
}

void BoardSender::UpdateLines() {
  if (queueLine != nullptr) {
    const QString waiting = QueueLine();
    queueLine->setText(waiting);
    queueLine->setVisible(!waiting.isEmpty());
  }
  if (refusalLine != nullptr) {
    const QString refused = RefusalLine();
    refusalLine->setText(refused);
    refusalLine->setVisible(!refused.isEmpty());
  }
}

void BoardSender::SendNext() {
  if (busy || !Sending()) {
    return;
  }
  const QStringList files =
      QDir(queue).entryList({QString::fromLatin1(kQueued)}, QDir::Files, QDir::Name);
  if (files.isEmpty()) {
    return;
  }
  const QString file = QDir(queue).filePath(files.front());
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) {
    return;
  }
  QByteArray bytes = in.readAll();
  QString game;
  const QByteArray magic = QByteArray(kQueuedMagic) + '\n';
  if (bytes.startsWith(magic)) {
    bytes.remove(0, magic.size());
    const qsizetype line = bytes.indexOf('\n');
    game = QString::fromUtf8(bytes.left(std::max<qsizetype>(line, 0)));
    bytes.remove(0, line < 0 ? bytes.size() : line + 1);
  }
  const qsizetype line = bytes.indexOf('\n');
  if (line < 0) {
    QFile::remove(file);  // not one of the queue's: no game in it
    UpdateLines();
    QTimer::singleShot(0, this, &BoardSender::SendNext);
    return;
  }
  const QUrl target(
      url + QStringLiteral("/replays?name=") +
      QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(bytes.left(line)))));
  QNetworkRequest request(target);
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
  busy = true;
  QNetworkReply* reply = network.post(request, bytes.mid(line + 1));
  connect(reply, &QNetworkReply::finished, this,
          [this, reply, file, game] { Answered(reply, file, game); });
}

void BoardSender::Answered(QNetworkReply* reply, const QString& file, const QString& game) {
  reply->deleteLater();
  busy = false;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Taken, or never to be taken: a 4xx but the board's "wait" (429).
  if (status == 202 || (status >= 400 && status < 500 && status != 429)) {
    const QJsonObject answer = AnswerOf(*reply);
    if (status == 202) {
      // The receipt is kept before the game leaves the queue: a crash
      // between the two sends the game again, which the board knows.
      KeepReceipt(answer.value(QStringLiteral("receipt")).toString(), file, game);
    }
    QFile::remove(file);
    retryMs = kFirstRetryMs;
    UpdateLines();
    emit sent(status == 202);
    if (status != 202) {
      const QString why = answer.value(QStringLiteral("reason"))
                              .toString(answer.value(QStringLiteral("error")).toString());
      Refused(game, why.isEmpty() ? tr("the board answered %1").arg(status) : why);
    }
    SendNext();
    return;
  }
  retry.start(retryMs);
  retryMs = std::min(retryMs * 2, kRetryMs);
  emit waiting();
}

void BoardSender::KeepReceipt(const QString& path, const QString& queued, const QString& game) {
  // A receipt is a path of the board's own, and nothing else.
  constexpr qsizetype kLongestPath = 64;
  if (!path.startsWith(QLatin1String("/receipts/")) || path.contains(QLatin1Char('\n')) ||
      path.size() > kLongestPath) {
    return;
  }
  // Named as the game was in the queue.
  const QString file =
      QDir(queue).filePath(QFileInfo(queued).completeBaseName() + QStringLiteral(".receipt"));
  const QByteArray text = QByteArray(kReceiptMagic) + '\n' + url.toUtf8() + '\n' + path.toUtf8() +
                          '\n' + game.toUtf8() + '\n';
  if (WriteWholeFile(file, text)) {
    LookLater(file, kFirstLookMs);
  }
}

void BoardSender::LookLater(const QString& file, int delayMs) {
  // The wait after this look, if its answer is not final either.
  looks[file] = std::clamp(delayMs * 2, kFirstLookMs, kLongestLookMs);
  QTimer::singleShot(delayMs, this, [this, file] { Look(file); });
}

void BoardSender::Look(const QString& file) {
  QFile in(file);
  // Sending turned off asks the board nothing either, until it is on again.
  if (!Sending() || in.size() > kLargestAnswer || !in.open(QIODevice::ReadOnly)) {
    looks.remove(file);
    return;
  }
  const QList<QByteArray> lines = in.readAll().split('\n');
  // The magic, the board, the path, the game and the end of the last line.
  if (lines.size() != 5 || lines[0] != kReceiptMagic) {
    QFile::remove(file);  // not one of the receipts: nothing to ask after
    looks.remove(file);
    return;
  }
  QNetworkRequest request(QUrl(QString::fromUtf8(lines[1]) + QString::fromUtf8(lines[2])));
  QNetworkReply* reply = network.get(request);
  connect(reply, &QNetworkReply::finished, this, [this, reply, file] { Looked(reply, file); });
}

void BoardSender::Looked(QNetworkReply* reply, const QString& file) {
  reply->deleteLater();
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  const QJsonObject answer = AnswerOf(*reply);
  const QString state = answer.value(QStringLiteral("state")).toString();
  QFile in(file);
  QString game;
  if (in.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> lines = in.readAll().split('\n');
    game = lines.size() > 3 ? QString::fromUtf8(lines[3]) : QString();
  }
  // Final: verified, refused, or a receipt the board no longer knows (its
  // database begun anew), of which nothing more will ever be heard.
  if (status == 404 || (status == 200 && (state == QLatin1String("verified") ||
                                          state == QLatin1String("refused")))) {
    QFile::remove(file);
    looks.remove(file);
    if (status == 200 && state == QLatin1String("verified")) {
      emit judged(game, true, {});
    } else if (status == 200) {
      Refused(game, answer.value(QStringLiteral("reason")).toString());
    }
    return;
  }
  // Waiting, or no answer: asked again later, and less often.
  LookLater(file, looks.value(file, kFirstLookMs));
}

void BoardSender::Refused(const QString& game, const QString& reason) {
  refusal = OneLine(reason);
  UpdateLines();
  emit judged(game, false, refusal);
}

}  // namespace korrandel
