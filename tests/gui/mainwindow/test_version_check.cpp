// The new-version check against a TLS server in the test process: the
// notes, the limits of size and time, the marker, the certificate, the
// addresses that count; and the notes of replies as a table.
#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

#include <functional>

#include "foundation/settings.h"
#include "gui_test_support.h"
#include "mainwindow/version_check.h"

using namespace qxgui;

namespace {

QByteArray readFile(const QString& path) {
  // A file that can't be opened gives an empty array, from which no valid certificate or key can
  // be built.
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QSslCertificate testCertificate() {
  return QSslCertificate(readFile(QStringLiteral(QX_TEST_DATA "/tls_test_cert.pem")), QSsl::Pem);
}

// Answers every GET with the body, or with silence.
class ReplyServer : public QObject {
 public:
  QByteArray body;
  // When set, a request is still counted and recorded, but the socket stays open without a reply,
  // so only the client's own timeout ends the exchange.
  bool silent = false;
  int requests = 0;
  QByteArray lastRequest;

  ReplyServer() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(testCertificate());
    configuration.setPrivateKey(
        QSslKey(readFile(QStringLiteral(QX_TEST_DATA "/tls_test_key.pem")), QSsl::Rsa, QSsl::Pem));
    server_.setSslConfiguration(configuration);
    // The inner loop empties the queue, as one signal may stand for several waiting connections.
    connect(&server_, &QTcpServer::pendingConnectionAvailable, this, [this] {
      while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        // Called once by hand because bytes that arrived before readyRead was connected would
        // raise no further signal; with nothing to read it returns at once.
        serve(socket);
      }
    });
    // No port is given, so the system picks a free one; url() reads it back and is useful only
    // after this call.
    QVERIFY(server_.listen(QHostAddress::LocalHost));
  }
  QString url() const { return QStringLiteral("https://127.0.0.1:%1/QUIMBLEX/version.txt").arg(server_.serverPort()); }

 private:
  // Gathers the bytes of one socket until the blank line that ends the headers, since a request
  // may come in several pieces. Clearing the buffer after counting keeps a later call without new
  // data from counting the same request twice.
  void serve(QTcpSocket* socket) {
    QByteArray& pending = received_[socket];
    pending += socket->readAll();
    if (!pending.contains("\r\n\r\n")) return;
    ++requests;
    lastRequest = pending;
    pending.clear();
    if (silent) return;
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
  }

  QSslServer server_;
  QHash<QTcpSocket*, QByteArray> received_;
};

// The check with the test server's certificate trusted.
struct Check {
  // Declared before the other members so that it is built before anything reads or writes settings
  // and is destroyed last.
  qxtest::SettingsSandbox settings;
  qxtest::MessageRecorder boxes;
  ReplyServer server;
  VersionCheck check;

  explicit Check(bool trusted = true) {
    if (trusted) {
      QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
      // Replaces the whole list of authorities, so this certificate is the only one the check
      // accepts.
      configuration.setCaCertificates({testCertificate()});
      check.setSslConfiguration(configuration);
    }
    check.setProgramVersion(ProgramVersion{4, 20, 4});
    setUrl(QStringLiteral("VersionUrl"), server.url());
  }
  // Writes any text key of the update section, not just addresses: the user, the password and the
  // site go through it too. It must run before run() for the value to count.
  static void setUrl(const QString& key, const QString& value) {
    AppSettings store;
    store.setText(kSectionUpdate, key, value);
    store.sync();
  }
  // Runs the check and waits for its answer; the boxes it showed.
  QStringList run() {
    // The spy is attached before Start, so an answer given early is not missed. A check that is
    // not running after Start gives back the boxes at once instead of waiting ten seconds for a
    // signal.
    QSignalSpy done(&check, &VersionCheck::finished);
    check.Start(nullptr);
    if (!check.running()) return boxes.texts();
    if (!done.wait(10000)) return {QStringLiteral("<no answer>")};
    return boxes.texts();
  }
};

// kFailed stands for no usable reply at all, kWrongMarker for a reply that arrived but does not
// begin with the marker.
const QString kFailed = QStringLiteral("最新のリビジョン情報を取得できません。");
const QString kWrongMarker = QStringLiteral("何らかの理由でバージョン情報を取得できませんでした。");
const QString kUpToDate = QStringLiteral("最新のバージョンをお使いです。更新の必要はありません。");

}  // namespace

class TestVersionCheck : public QObject {
  Q_OBJECT

 private slots:
  // An absent result means the marker is missing, an empty text that nothing newer was found. With
  // program 4.20.4, 4.21.0000 is newer by its minor number, while the EXE entry 4.10.0005 counts
  // because the majors are equal and 5 is above 4, its lower minor being ignored; 5.00.0009 gives
  // no note as its major differs.
  void notesOfReplies() {
    const ProgramVersion program{4, 20, 4};
    const QString versionNote = QStringLiteral("バージョンアップがあります。\r\n　最新のバージョンは4.21.0000です。");
    const QString revisionNote = QStringLiteral("EXEファイルのリビジョンアップがあります。\r\n　最新のリビジョンは4.10.0005です。");
    const struct {
      const char* reply;
      QString notes;
    } cases[] = {
        {"QXV\r\nLatestViewerVersion:4.21.0000\r\n", versionNote},
        {"QXV\nLatestViewerVersion:4.20.9999", QString()},  // the revision is not compared there
        {"QXV\nQX420V.EXE:4.10.0005\n", revisionNote},      // only the majors are compared
        {"QXV\nQX420V.EXE:5.00.0009\n", QString()},
        {"QXV\nLatestViewerVersion:4.21.0000\nQX420V.EXE:4.10.0005\n", versionNote + "\r\n\r\n" + revisionNote},
        {"QXV\nlatestviewerversion:9.99.0000\n", QString()},  // another case is another key
        {"QXV\nLatestViewerVersion:<b>9</b>\n", QString()},   // not a version: absent
        {"QXV only the marker", QString()},
    };
    for (const auto& c : cases) {
      const std::optional<QString> notes = VersionNotes(QByteArray(c.reply), program);
      QVERIFY2(notes.has_value(), c.reply);
      QCOMPARE(*notes, c.notes);
    }
    QVERIFY(!VersionNotes("qxv\nLatestViewerVersion:9.0.0", program).has_value());
  }

  void aNewerVersionIsOffered() {
    Check c;
    Check::setUrl(QStringLiteral("SiteUrl"), QStringLiteral("https://example.invalid/download"));
    c.server.body = "QXV\r\nLatestViewerVersion:4.21.0000\r\n";
    const QStringList shown = c.run();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown[0].startsWith(QStringLiteral("バージョンアップがあります。\r\n　最新のバージョンは4.21.0000です。\r\n\r\n")));
    QVERIFY(shown[0].endsWith(QStringLiteral("\r\n　   https://example.invalid/download\r\nを開きますか？")));
    QCOMPARE(c.boxes.shown[0].buttons, MsgButtons::YesNo);
    // The second button is No, so a plain Enter does not open the site.
    QCOMPARE(c.boxes.shown[0].defaultButton, 2);
  }

  void replies() {
    // The filler leaves room for the 5 bytes before it and the 24 after it. The entry at the very
    // end is found only if the whole body is read, and 70003 bytes must be refused, so the size
    // limit lies between the two.
    const QByteArray large40000 = "QXV\r\n" + QByteArray(40000 - 5 - 24, 'x') + "\r\nQX420V.EXE:4.10.0005\r\n";
    QCOMPARE(large40000.size(), 40000);
    const struct {
      QByteArray body;
      bool silent;
      QString expected;
    } cases[] = {
        {"QXV\nLatestViewerVersion:4.20.9999\n", false, kUpToDate},
        {large40000, false, QStringLiteral("EXEファイルのリビジョンアップがあります。\r\n　最新のリビジョンは4.10.0005です。")},
        {"QXV" + QByteArray(70000, 'y'), false, kFailed},
        {QByteArray(), true, kFailed},
        {QByteArray(), false, kFailed},
        {"XYZ\nLatestViewerVersion:4.21.0000\n", false, kWrongMarker},
    };
    for (const auto& entry : cases) {
      Check c;
      // Well below the ten seconds run() waits, so the silent server yields the failure box and
      // not "<no answer>".
      c.check.setTimeout(500);
      c.server.body = entry.body;
      c.server.silent = entry.silent;
      QCOMPARE(c.run(), QStringList{entry.expected});
      // One request for each case, failures included, shows that the check does not retry.
      QCOMPARE(c.server.requests, 1);
    }
  }

  void theCertificateIsVerified() {
    Check c(false);
    // The body would pass as up to date, so the failure can only come from the certificate, which
    // the default authorities don't know.
    c.server.body = "QXV\n";
    QCOMPARE(c.run(), QStringList{kFailed});
  }

  void credentialsGoInAHeader() {
    Check c;
    Check::setUrl(QStringLiteral("User"), QStringLiteral("engineer"));
    Check::setUrl(QStringLiteral("Password"), QStringLiteral("secret"));
    c.server.body = "QXV\n";
    QCOMPARE(c.run(), QStringList{kUpToDate});
    // Basic authentication sends the user and password joined by a colon in Base64.
    QVERIFY(c.server.lastRequest.contains("Authorization: Basic " + QByteArray("engineer:secret").toBase64()));
  }

  void addressesThatDoNotCount() {
    // Each turns the test server's address into one that must not be asked.
    const std::function<QString(QString)> forms[] = {
        [](QString) { return QString(); },
        [](QString url) { return url.replace(QStringLiteral("https://"), QStringLiteral("http://")); },
        [](QString url) { return url.replace(QStringLiteral("https://"), QStringLiteral("https://user:pass@")); },
        [](QString) { return QStringLiteral("QUIMBLEX/version.txt"); },
    };
    for (const auto& form : forms) {
      Check c;
      c.server.body = "QXV\n";
      Check::setUrl(QStringLiteral("VersionUrl"), form(c.server.url()));
      // The refusal shows before anything is started; run() then returns without waiting and
      // without a box.
      QVERIFY(!c.check.RequestSet());
      QVERIFY(c.run().isEmpty());
      // The server lives in this thread, so a stray connection would be seen only while the event
      // loop runs; without this wait the zero count would prove little.
      QTest::qWait(50);
      QCOMPARE(c.server.requests, 0);
    }
  }
};

QTEST_MAIN(TestVersionCheck)
#include "test_version_check.moc"
