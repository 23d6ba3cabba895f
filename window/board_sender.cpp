#include "window/board_sender.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QSettings>
#include <QUrl>

#include "desktop/settings_file.h"
#include "desktop/whole_file.h"
#include "field/field.h"

namespace korrandel {

namespace {

constexpr const char* kUrlKey = "board/url";
constexpr const char* kSendKey = "board/send";
// A queued game's file: the player's name, a line feed, then the replay.
constexpr const char* kQueued = "*.send";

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
  // Games queued by an earlier session go first.
  QTimer::singleShot(0, this, &BoardSender::SendNext);
}

QAction* BoardSender::AddMenuItem(QMenu& menu) {
  QAction* item = menu.addAction(tr("Send games to the score board"));
  item->setCheckable(true);
  item->setChecked(Sending());
  item->setToolTip(url.isEmpty() ? tr("Name the board as [board] url= in the settings file") : url);
  connect(item, &QAction::toggled, this, [this](bool on) {
    SettingsFile().setValue(QString::fromLatin1(kSendKey), on);
    if (on) {
      SendNext();
    }
  });
  return item;
}

bool BoardSender::Sending() const {
  return !url.isEmpty() && SettingsFile().value(QString::fromLatin1(kSendKey), false).toBool();
}

void BoardSender::Send(const QString& name, const QByteArray& replay, const QString& maps) {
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
  if (WriteWholeFile(file, name.toUtf8() + '\n' + sent)) {
    SendNext();
  }
}

int BoardSender::Queued() const {
  return static_cast<int>(
      QDir(queue).entryList({QString::fromLatin1(kQueued)}, QDir::Files).size());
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
  const QByteArray bytes = in.readAll();
  const qsizetype line = bytes.indexOf('\n');
  if (line < 0) {
    QFile::remove(file);  // not one of the queue's: no game in it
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
  connect(reply, &QNetworkReply::finished, this, [this, reply, file] { Answered(reply, file); });
}

void BoardSender::Answered(QNetworkReply* reply, const QString& file) {
  reply->deleteLater();
  busy = false;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Taken, or never to be taken: a 4xx but the board's "wait" (429).
  if (status == 202 || (status >= 400 && status < 500 && status != 429)) {
    QFile::remove(file);
    emit sent(status == 202);
    SendNext();
    return;
  }
  retry.start(kRetryMs);
  emit waiting();
}

}  // namespace korrandel
