/*
 * Builds the update check's request address from a server string and sends one GET through a
 * network manager this object owns. It then hands the reply's status and body to
 * HandleVersionReply inside RunCommand. A reply longer than kMaxReplyBytes is aborted while
 * downloading or dropped when read, and failed requests skip the handler. finished is emitted once
 * the reply has been handled or dropped.
 */
#include "gui/shell/VersionCheck.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QOperatingSystemVersion>
#include <QTimer>

#include "core/shell/AppState.h"
#include "core/shell/UpdateCheck.h"
#include "gui/platform/Command.h"

namespace skein {

namespace {

// A version number needs a few bytes; a longer reply is no answer of ours.
constexpr qint64 kMaxReplyBytes = 4096;
constexpr int kTransferTimeoutMs = 30000;
// A reply that arrives while a command (and its modal dialogs) runs waits for it.
constexpr int kRetryMs = 250;

}  // namespace

VersionCheck::VersionCheck(AppState& app, QObject* parent)
    : QObject(parent), app_(app), manager_(new QNetworkAccessManager(this)) {
  manager_->setProxy(QNetworkProxy::NoProxy);
  manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

VersionCheck::~VersionCheck() = default;

QUrl VersionCheck::RequestUrlFor(const std::string& server, int64_t productNumber, int64_t lastUpdateCheckVersion) {
  if (server.empty()) return {};
  QString text = QString::fromStdString(server);
  if (!text.contains("://")) text.prepend("http://");
  QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != "http" || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment() ||
      (!url.path().isEmpty() && url.path() != "/")) {
    return {};
  }
  // QHostAddress parses only numeric addresses, so a host name is rejected here and never looked
  // up.
  if (QHostAddress(url.host()).isNull()) return {};
  const QOperatingSystemVersion os = QOperatingSystemVersion::current();
  const VersionQuery query = MakeVersionQuery(productNumber, os.majorVersion(), os.minorVersion(), lastUpdateCheckVersion);
  url.setPath(QString::fromLatin1(kVersionPath));
  url.setQuery(QString::fromLatin1(kVersionQueryKey) + "=" + QString::fromStdString(query.Value()));
  return url;
}

bool VersionCheck::CheckForLatestVersion(const std::string& server, int64_t productNumber) {
  url_ = RequestUrlFor(server, productNumber, app_.prefs.lastUpdateCheckVersion);
  // url_ is overwritten even when unusable, so RequestUrl is empty after a refused call.
  if (url_.isEmpty()) return false;
  QNetworkRequest request(url_);
  request.setTransferTimeout(kTransferTimeoutMs);
  QNetworkReply* reply = manager_->get(request);
  connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
    // Aborting ends the reply with an error, so Event_PageReceived still runs and emits finished.
    if (received > kMaxReplyBytes) reply->abort();
  });
  connect(reply, &QNetworkReply::finished, this, [this, reply] { Event_PageReceived(reply); });
  return true;
}

void VersionCheck::Event_PageReceived(QNetworkReply* reply) {
  // Scheduled first, so the reply is freed on every path below.
  reply->deleteLater();
  if (reply->error() != QNetworkReply::NoError) {
    emit finished();
    return;
  }
  const int64_t status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // Reading one byte past the limit tells a body of exactly kMaxReplyBytes from a longer one.
  const QByteArray body = reply->read(kMaxReplyBytes + 1);
  if (body.size() > kMaxReplyBytes) {
    emit finished();
    return;
  }
  Deliver(status, body.toStdString());
}

void VersionCheck::Deliver(int64_t status, const std::string& body) {
  if (CommandRunning()) {
    // The retry keeps its own copies of status and body and repeats every kRetryMs until no
    // command is running.
    QTimer::singleShot(kRetryMs, this, [this, status, body] { Deliver(status, body); });
    return;
  }
  RunCommand([this, status, &body] { HandleVersionReply(app_, status, body); });
  emit finished();
}

}  // namespace skein
