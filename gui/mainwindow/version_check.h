#pragma once
// The Help menu's documents and the check for a newer version of the
// program. The addresses come from the settings section "Update": the
// version reply ("VersionUrl"), the maker's site ("SiteUrl") and customer
// page ("CustomerUrl"), empty by default, so that no request is made until
// they are set. Only https addresses without user information count; an
// optional "User" and "Password" go in an authorization header. The request
// runs asynchronously with a time limit and a size limit, follows only
// redirects to the same origin and verifies the server's certificate.
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QNetworkReply>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <optional>

class QNetworkAccessManager;

namespace qxgui {

inline const QString kSectionUpdate = QStringLiteral("Update");
// The three letters that begin every valid version reply.
inline constexpr char kVersionReplyMarker[] = "QXV";
inline constexpr qint64 kVersionReplyLimit = 64 * 1024;
inline constexpr int kVersionTimeoutMs = 15000;

// A version "major.minor.revision"; a missing part is -1.
struct ProgramVersion {
  int32_t major = -1, minor = -1, revision = -1;
};
ProgramVersion VersionOf(const QString& text);

// The notes of a reply for the program's version; nullopt when the reply
// does not begin with the marker.
std::optional<QString> VersionNotes(const QByteArray& reply, const ProgramVersion& program);

class VersionCheck : public QObject {
  Q_OBJECT

 public:
  explicit VersionCheck(QObject* parent = nullptr);

  // An address from the settings, or an empty one when it is not an https
  // address without user information.
  static QUrl SettingUrl(const QString& key);
  bool RequestSet() const { return SettingUrl(QStringLiteral("VersionUrl")).isValid(); }
  bool CustomerPageSet() const { return SettingUrl(QStringLiteral("CustomerUrl")).isValid(); }

  // "索引...": the help document QX420.pdf of the program folder.
  void OpenHelp(QWidget* owner);
  // "お客様の広場".
  void OpenCustomerPage(QWidget* owner);
  // "最新ﾊﾞｰｼﾞｮﾝの確認": asks first when there are unsaved changes, then
  // sends the request; the answer is shown when it has come (finished).
  void Start(QWidget* owner);
  bool running() const { return reply_ != nullptr; }

  // The TLS settings of the request (the certificates trusted); the
  // system's defaults when none is set.
  void setSslConfiguration(const QSslConfiguration& configuration) { ssl_ = configuration; }
  void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }
  void setProgramVersion(const ProgramVersion& version) { program_ = version; }

  // Opens a document or address with the system's handler; a failure is
  // shown with the reason.
  static void ShellOpen(QWidget* owner, const QUrl& target);

 signals:
  void finished();

 private:
  void Finish();
  void ShowAnswer(const QByteArray& bytes);

  QNetworkAccessManager* network_ = nullptr;
  QPointer<QNetworkReply> reply_;
  QPointer<QWidget> owner_;
  std::optional<QSslConfiguration> ssl_;
  int timeoutMs_ = kVersionTimeoutMs;
  ProgramVersion program_;
  QByteArray received_;
  bool tooLarge_ = false;
};

}  // namespace qxgui
