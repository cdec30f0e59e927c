/*
 * These tests cover the update check end to end. `MakeVersionQuery` builds the query value from
 * the product number, the system version and the last skipped version.
 * `VersionCheck::RequestUrlFor` turns a server address into a request URL or an empty one.
 * `OfferedVersion` and `VersionNumberOf` read a reply, and `HandleVersionReply` asks the user
 * through scripted dialogs. The network tests answer from a local `ReplyServer` and run an event
 * loop until the check finishes or ten seconds pass. `app.prefs.lastUpdateCheckVersion` is the
 * shared state: a skipped offer stored there is named by every later query.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QOperatingSystemVersion>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/shell/AppState.h"
#include "core/shell/ScriptedDialogs.h"
#include "core/shell/UpdateCheck.h"
#include "gui/app/App.h"
#include "gui/platform/QtTestApp.h"
#include "gui/shell/VersionCheck.h"

using namespace skein;

// ---- the query ----

TEST(UpdateQuery, NamesProductVersionPlatformAndSystem) {
  // One case per row: the system's major and minor numbers, the stored skipped number, and the
  // expected query value. Each value here begins with 1520 then a three-character version field,
  // "M", and four system digits; e.g. major 100, minor 3 gives "100"+"03", cut to "1000".
  struct Case {
    int64_t osMajor, osMinor, skipped;
    const char* value;
  } cases[] = {
      {10, 15, 0, "1520018M1015"},   // the running version
      {11, 2, 0, "1520018M1102"},    // "00" pads the minor number
      {10, 15, 18, "1520018M1015"},  // a skipped version no newer than this one is not named
      {10, 15, 19, "152019M1015"},   // a newer skipped version is, in as many digits as it has
      {10, 15, 1210, "1520121M1015"},  // cut to three characters
      {-1, -1, 0, "1520018M0000"},   // a system that gives no version
      {100, 3, 0, "1520018M1000"},   // cut to four characters
  };
  for (const Case& c : cases) {
    // The skipped number is streamed so a failure shows which row broke.
    EXPECT_EQ(MakeVersionQuery(kProductNumber, c.osMajor, c.osMinor, c.skipped).Value(), c.value) << c.skipped;
  }
  EXPECT_EQ(VersionRequestTarget(MakeVersionQuery(1520, 10, 15, 0)), "/version/versionb.html?p=1520018M1015");
}

TEST(UpdateQuery, GoesOnlyToAPlainHttpAddressWithANumericHost) {
  // An empty URL means the check sends nothing; each rejected form below returns one.
  EXPECT_TRUE(VersionCheck::RequestUrlFor("", 1520, 0).isEmpty());
  EXPECT_TRUE(VersionCheck::RequestUrlFor("localhost:8080", 1520, 0).isEmpty());  // no name lookup
  EXPECT_TRUE(VersionCheck::RequestUrlFor("https://127.0.0.1", 1520, 0).isEmpty());
  EXPECT_TRUE(VersionCheck::RequestUrlFor("http://127.0.0.1/other", 1520, 0).isEmpty());
  EXPECT_TRUE(VersionCheck::RequestUrlFor("http://user@127.0.0.1", 1520, 0).isEmpty());
  // A bare "host:port" gets the http scheme and the fixed path added.
  const QUrl url = VersionCheck::RequestUrlFor("127.0.0.1:8080", 1520, 0);
  EXPECT_EQ(url.scheme(), "http");
  EXPECT_EQ(url.host(), "127.0.0.1");
  EXPECT_EQ(url.port(), 8080);
  EXPECT_EQ(url.path(), "/version/versionb.html");
  EXPECT_TRUE(url.query().startsWith("p=1520018M"));
}

// ---- the reply ----

TEST(UpdateReply, OnlyStatus200AndAVersionLikeWordAreOffered) {
  // Status, body, and the version expected to be offered, or nullopt when the reply offers
  // nothing.
  struct Case {
    int64_t status;
    const char* body;
    std::optional<std::string> offered;
  } cases[] = {
      {200, "LATEST", std::nullopt},
      {200, "LATEST and more", std::nullopt},
      {200, "LATEST\n", std::nullopt},
      {200, "0.1.9", "0.1.9"},
      {200, "0.1.9 is out", "0.1.9"},
      {200, "0.1.9\r\n", "0.1.9"},
      {200, "0.2.0b1", "0.2.0b1"},
      {200, "1.2.10", "1.2.10"},
      {200, "", std::nullopt},
      {200, "<html>", std::nullopt},
      {200, "0.2.0b", std::nullopt},
      {200, "0.2.0b1x", std::nullopt},
      {200, ".1.9", std::nullopt},
      {200, "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15", std::nullopt},
      {200, "0.1.9\nhttp://elsewhere", std::nullopt},
      {404, "0.1.9", std::nullopt},
      {302, "0.1.9", std::nullopt},
      {500, "LATEST", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(OfferedVersion(c.status, c.body), c.offered) << c.status << " " << c.body;
}

// Digits are joined with dots dropped and anything after the last number ignored, so "0.2.0b1"
// gives 20; a number too long for int64 clamps to INT64_MAX.
TEST(UpdateReply, TheSkippedNumberIsTheDigitsWithoutDots) {
  EXPECT_EQ(VersionNumberOf("0.1.9"), 19);
  EXPECT_EQ(VersionNumberOf("0.2.0b1"), 20);
  EXPECT_EQ(VersionNumberOf("1.2.10"), 1210);
  EXPECT_EQ(VersionNumberOf("99999999999999999999999"), INT64_MAX);
}

TEST(UpdateReply, TheAnswerOpensTheFixedPageSkipsOrWaits) {
  const std::string question =
      "A new version of this program, 0.1.9, is now available. Would you like your web browser to open the download "
      "page so you can get a copy?";
  AppState app;
  auto dialogs = std::make_shared<ScriptedDialogs>();
  app.dialogs = dialogs;
  dialogs->ExpectPrompt(question, PromptButton::Cancel);
  // Cancel ("Not Now") neither stores a skipped number nor opens a page.
  HandleVersionReply(app, 200, "0.1.9");
  EXPECT_EQ(app.prefs.lastUpdateCheckVersion, 0);
  EXPECT_TRUE(dialogs->webPagesOpened.empty());

  dialogs->ExpectPrompt(question, PromptButton::Action);
  HandleVersionReply(app, 200, "0.1.9");
  EXPECT_EQ(dialogs->webPagesOpened, std::vector<std::string>{kDownloadPage});

  // Alternate ("Skip This Version") stores 19, and the next query names "19" in place of the
  // running version.
  dialogs->ExpectPrompt(question, PromptButton::Alternate);
  HandleVersionReply(app, 200, "0.1.9");
  EXPECT_EQ(app.prefs.lastUpdateCheckVersion, 19);
  EXPECT_EQ(MakeVersionQuery(kProductNumber, 10, 15, app.prefs.lastUpdateCheckVersion).Value(), "152019M1015");

  // Only the last prompt's captions are checked; all three prompts asked the same question.
  const Prompt& asked = dialogs->promptsAsked.back();
  EXPECT_EQ(asked.actionCaption, "Yes");
  EXPECT_EQ(asked.cancelCaption, "Not Now");
  EXPECT_EQ(asked.alternateCaption, "Skip This Version");
  // An empty string from Verify means every scripted answer was used.
  EXPECT_EQ(dialogs->Verify(), "");
}

// ---- over the network, against a server on 127.0.0.1 ----

namespace {

// Answers every request with one fixed reply and keeps the request lines.
class ReplyServer {
 public:
  ReplyServer(int status, QByteArray body, QByteArray extraHeaders = {}) {
    // Status and reason are written into the reply once; Content-Length and "Connection: close"
    // let the client end its read when the server hangs up.
    const QByteArray reason = status == 200 ? "OK" : "Other";
    reply_ = "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    // Port 0 lets the system pick a free port; Address reads it back through serverPort.
    server_.listen(QHostAddress::LocalHost, 0);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(server_.serverPort()); }
  std::vector<std::string> requestLines;

 private:
  void Accept() {
    // Drains every pending connection, since one newConnection signal may stand for several.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      auto buffer = std::make_shared<QByteArray>();
      // The buffer is shared by the socket's readyRead calls because a request can arrive in
      // pieces; using the socket as context ends the connection when the socket is deleted.
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
        buffer->append(socket->readAll());
        // Waits for the blank line that ends the headers before answering.
        if (!buffer->contains("\r\n\r\n")) return;
        // Keeps only the request line, e.g. "GET /version/versionb.html?p=... HTTP/1.1".
        requestLines.push_back(buffer->left(buffer->indexOf("\r\n")).toStdString());
        socket->write(reply_);
        socket->disconnectFromHost();
      });
      // Each socket deletes itself after the client disconnects.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }
  QTcpServer server_;
  QByteArray reply_;
};

class VersionCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QtTestApp();
    app.dialogs = dialogs;
  }
  // Any scripted prompt left unused fails the test here.
  void TearDown() override { EXPECT_EQ(dialogs->Verify(), ""); }

  // Runs one check against the server and waits for its end.
  void Check(ReplyServer& server) {
    VersionCheck check(app);
    QEventLoop loop;
    // Connected before the check starts, so its finished signal is not missed.
    QObject::connect(&check, &VersionCheck::finished, &loop, &QEventLoop::quit);
    // The timer ends the loop if the check never finishes, so a stalled check fails instead of
    // hanging.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // If the check refuses to start, the ASSERT returns before the loop runs.
    ASSERT_TRUE(check.CheckForLatestVersion(server.Address(), kProductNumber));
    loop.exec();
  }

  std::string ExpectedRequestLine() const {
    // Uses the running system's version, as the check under test does, with no skipped version.
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    return "GET " + VersionRequestTarget(MakeVersionQuery(1520, os.majorVersion(), os.minorVersion(), 0)) +
           " HTTP/1.1";
  }

  AppState app;
  std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
};

}  // namespace

TEST_F(VersionCheckTest, LatestShowsNothingAndTheQueryNamesThisVersion) {
  ReplyServer server(200, "LATEST");
  Check(server);
  ASSERT_EQ(server.requestLines.size(), 1u);
  EXPECT_EQ(server.requestLines[0], ExpectedRequestLine());
  // `rfind` at position 0 tests a prefix: the query names the running version, not a skipped one.
  EXPECT_EQ(server.requestLines[0].rfind("GET /version/versionb.html?p=1520018M", 0), 0u);
  EXPECT_TRUE(dialogs->promptsAsked.empty());
}

TEST_F(VersionCheckTest, ANewerVersionIsOfferedAndCanBeSkipped) {
  ReplyServer server(200, "0.1.9");
  dialogs->ExpectPrompt(NewVersionPrompt("0.1.9").message, PromptButton::Alternate);
  Check(server);
  EXPECT_EQ(app.prefs.lastUpdateCheckVersion, 19);
  EXPECT_TRUE(dialogs->webPagesOpened.empty());
}

TEST_F(VersionCheckTest, RepliesThatAreNoAnswerAreIgnored) {
  struct Case {
    int status;
    QByteArray body;
    QByteArray headers;
  } cases[] = {
      {404, "0.1.9", {}},
      {200, "", {}},
      {302, "0.1.9", "Location: http://127.0.0.1:1/elsewhere\r\n"},  // not followed
      {200, QByteArray(100000, '1'), {}},                               // too long for a version
  };
  // Each case uses a fresh server; exactly one request line shows that the 302's Location was not
  // followed.
  for (const Case& c : cases) {
    ReplyServer server(c.status, c.body, c.headers);
    Check(server);
    EXPECT_EQ(server.requestLines.size(), 1u) << c.status;
  }
  EXPECT_TRUE(dialogs->promptsAsked.empty());
  EXPECT_EQ(app.prefs.lastUpdateCheckVersion, 0);
}

TEST_F(VersionCheckTest, NoServerAddressSendsNothing) {
  App shell(app, (std::string(SKEINMAP_BUILD_DIR) + "/update-check-test").c_str());
  app.dialogs = dialogs;
  // An empty address leaves no check pending.
  shell.CheckForTheLatestVersion("");
  EXPECT_EQ(shell.PendingVersionCheck(), nullptr);
  ReplyServer server(200, "0.1.9");
  app.prefs.lastUpdateCheckVersion = 19;  // the offer was skipped before: the query names it
  dialogs->ExpectPrompt(NewVersionPrompt("0.1.9").message, PromptButton::Cancel);
  shell.CheckForTheLatestVersion(server.Address());
  ASSERT_NE(shell.PendingVersionCheck(), nullptr);
  QEventLoop loop;
  // Waits on the pending check that the shell owns, in the same way as `Check`.
  QObject::connect(shell.PendingVersionCheck(), &VersionCheck::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  ASSERT_EQ(server.requestLines.size(), 1u);
  // The stored 19 replaces the running version in the query, as in the offline query test.
  EXPECT_EQ(server.requestLines[0].rfind("GET /version/versionb.html?p=152019M", 0), 0u);
}
