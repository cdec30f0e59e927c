#pragma once
// The update check's one HTTP request and its reply. The request goes only to the
// server address built into the program, which must be a plain http address with a
// numeric host (no name lookup); redirects are not followed and no proxy is used. The
// reply is read on the event loop and handed to HandleVersionReply.

#include <QObject>
#include <QUrl>
#include <cstdint>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace skein {

struct AppState;

class VersionCheck : public QObject {
  Q_OBJECT
 public:
  explicit VersionCheck(AppState& app, QObject* parent = nullptr);
  ~VersionCheck() override;

  // Sends the request for this product to `server` ("127.0.0.1:8080" or
  // "http://127.0.0.1:8080"). False, and nothing sent, for an empty or unusable address.
  bool CheckForLatestVersion(const std::string& server, int64_t productNumber);

  // The address asked, once sent.
  const QUrl& RequestUrl() const { return url_; }

  // The address of the request for this product to `server`; empty when unusable.
  static QUrl RequestUrlFor(const std::string& server, int64_t productNumber, int64_t lastUpdateCheckVersion);

 signals:
  // The reply was handled (whatever it said) or the request failed.
  void finished();

 private:
  void Event_PageReceived(QNetworkReply* reply);
  void Deliver(int64_t status, const std::string& body);

  AppState& app_;
  QNetworkAccessManager* manager_;
  QUrl url_;
};

}  // namespace skein
