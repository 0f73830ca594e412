/*
 * Fetches a small text over https, compares the versions in it with the program's own and tells
 * the user the result; it also opens the help document and web pages with the system's handler.
 * Start sends the request and returns at once, the bytes gather in received_, and Finish either
 * reports a failure or passes them through ShowAnswer to VersionNotes. The member reply_ marks a
 * running request: Start sets it and Finish clears it. Each address from the settings goes through
 * SettingUrl before use.
 */
#include "mainwindow/version_check.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

#include "foundation/library_binding.h"
#include "foundation/message_box.h"
#include "foundation/product.h"
#include "foundation/settings.h"
#include "foundation/startup.h"

namespace qxgui {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The value after "key:" up to the line's end, when it is a version text.
QString VersionValue(const QString& text, const QString& key) {
  // The first "key:" found anywhere in the text counts. From "LatestViewerVersion:4.21.0\r\n" the
  // value runs up to the line feed and trimmed() takes off the "\r", which leaves "4.21.0"; a last
  // line without a line feed is read to the end.
  const qsizetype at = text.indexOf(key + QLatin1Char(':'));
  if (at < 0) return {};
  const qsizetype from = at + key.size() + 1;
  const qsizetype end = text.indexOf(QLatin1Char('\n'), from);
  const QString value = text.mid(from, end < 0 ? -1 : end - from).trimmed();
  static const QRegularExpression versionText(QStringLiteral("^[0-9.]+$"));
  // Only digits and dots pass, so the messages built from the value cannot carry other text of the
  // reply.
  return versionText.match(value).hasMatch() ? value : QString();
}

}  // namespace

ProgramVersion VersionOf(const QString& text) {
  ProgramVersion version;
  SplitVersion(text, version.major, version.minor, version.revision);
  return version;
}

std::optional<QString> VersionNotes(const QByteArray& reply, const ProgramVersion& program) {
  QStringDecoder decoder("windows-31j");
  // Where Qt has no decoder for this encoding, Latin-1 still keeps the marker, keys and digits
  // readable, as they are plain ASCII.
  const QString text = decoder.isValid() ? QString(decoder(reply)) : QString::fromLatin1(reply);
  if (!text.startsWith(QLatin1String(kVersionReplyMarker))) return std::nullopt;
  QString notes;
  const auto add = [&notes](const QString& note) {
    if (!notes.isEmpty()) notes += kCrLf + kCrLf;
    notes += note;
  };
  const QString latest = VersionValue(text, QStringLiteral("LatestViewerVersion"));
  if (!latest.isEmpty()) {
    const ProgramVersion v = VersionOf(latest);
    // For program 4.20.3, a latest version 4.21.0 gives a note since 21 > 20, while 4.20.9 gives
    // none here: the revision is judged from the EXE entry below.
    if (v.major > program.major || (v.major == program.major && v.minor > program.minor))
      add(QStringLiteral("バージョンアップがあります。") + kCrLf + QStringLiteral("　最新のバージョンは") + latest +
          QStringLiteral("です。"));
  }
  const QString exe = VersionValue(text, QStringLiteral("QX420V.EXE"));
  if (!exe.isEmpty()) {
    const ProgramVersion v = VersionOf(exe);
    if (v.major == program.major && v.revision > program.revision)
      add(QStringLiteral("EXEファイルのリビジョンアップがあります。") + kCrLf + QStringLiteral("　最新のリビジョンは") +
          exe + QStringLiteral("です。"));
  }
  return notes;
}

VersionCheck::VersionCheck(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), program_(VersionOf(ExeVersion())) {}

QUrl VersionCheck::SettingUrl(const QString& key) {
  const QUrl url(AppSettings().text(kSectionUpdate, key).trimmed(), QUrl::StrictMode);
  // A refused address comes back as an empty QUrl, whose isValid() is false; the callers test just
  // that and then do without the address.
  if (!url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty() || !url.userInfo().isEmpty())
    return {};
  return url;
}

void VersionCheck::ShellOpen(QWidget*, const QUrl& target) {
  // A missing file is told apart here, so that a later failure of openUrl on a local file can be
  // put down to the viewer program.
  if (target.isLocalFile() && !QFileInfo::exists(target.toLocalFile())) {
    ShowMessage(QString(), QDir::toNativeSeparators(target.toLocalFile()) + kCrLf + QStringLiteral("ファイルが見つかりません。"),
                MsgIcon::Critical);
    return;
  }
  if (!QDesktopServices::openUrl(target))
    ShowMessage(QString(),
                target.isLocalFile() ? QStringLiteral("Acrobat Readerがインストールされていない可能性があります。")
                                     : QStringLiteral("予期せぬエラー"),
                MsgIcon::Critical);
}

void VersionCheck::OpenHelp(QWidget* owner) {
  const QString folder = QCoreApplication::applicationDirPath();
  QDir::setCurrent(folder);
  ShellOpen(owner, QUrl::fromLocalFile(folder + QStringLiteral("/QX420.pdf")));
}

void VersionCheck::OpenCustomerPage(QWidget* owner) {
  const QUrl page = SettingUrl(QStringLiteral("CustomerUrl"));
  if (page.isValid()) ShellOpen(owner, page);
}

void VersionCheck::Start(QWidget* owner) {
  // One request at a time: a second call while one runs does nothing, as both would share
  // received_ and tooLarge_.
  if (reply_) return;
  const QUrl url = SettingUrl(QStringLiteral("VersionUrl"));
  if (!url.isValid()) return;
  if (LibraryBound() && qx().GETSTATUS() != 0) {
    const MsgAnswer answer = ShowMessage(
        QString(),
        QStringLiteral("サーバに接続し最新バージョンを確認する前に、"
                       "編集中のデータを保存してからこのメニューを選択することを強くお奨めします。") +
            kCrLf + QStringLiteral("データを保存せず継続しますか？"),
        MsgIcon::Exclamation, MsgButtons::YesNo, 2);
    if (answer != MsgAnswer::Yes) return;
  }
  owner_ = owner;
  received_.clear();
  tooLarge_ = false;
  QNetworkRequest request(url);
  // A redirect to another scheme, host or port is not followed, so the authorization header set
  // below stays with the server it is meant for.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setTransferTimeout(timeoutMs_);
  if (ssl_) request.setSslConfiguration(*ssl_);
  AppSettings settings;
  const QString user = settings.text(kSectionUpdate, QStringLiteral("User"));
  if (!user.isEmpty()) {
    const QByteArray credentials = (user + QLatin1Char(':') + settings.text(kSectionUpdate, QStringLiteral("Password"))).toUtf8();
    request.setRawHeader("Authorization", "Basic " + credentials.toBase64());
  }
  reply_ = network_->get(request);
  connect(reply_, &QNetworkReply::readyRead, this, [this] {
    if (!reply_) return;
    received_ += reply_->readAll();
    if (received_.size() > kVersionReplyLimit) {
      // Set before abort(), because abort() emits finished and so runs Finish at once, which needs
      // the flag to tell the cause.
      tooLarge_ = true;
      reply_->abort();
    }
  });
  connect(reply_, &QNetworkReply::finished, this, &VersionCheck::Finish);
}

void VersionCheck::Finish() {
  QNetworkReply* reply = reply_;
  if (!reply) return;
  // Cleared first, so that a repeated call returns at the check above and running() is already
  // false when finished() is emitted. The reply is deleted later because this may run inside one
  // of its own signals.
  reply_ = nullptr;
  reply->deleteLater();
  if (!tooLarge_ && reply->error() == QNetworkReply::NoError) {
    received_ += reply->readAll();
    if (received_.size() > kVersionReplyLimit) tooLarge_ = true;
  }
  // A reply of exactly 65536 bytes is accepted and one of 65537 is not; an empty body counts as a
  // failure too.
  const bool failed = tooLarge_ || reply->error() != QNetworkReply::NoError || received_.isEmpty();
  if (failed)
    ShowMessage(QString(), QStringLiteral("最新のリビジョン情報を取得できません。"), MsgIcon::None);
  else
    ShowAnswer(received_);
  received_.clear();
  emit finished();
}

void VersionCheck::ShowAnswer(const QByteArray& bytes) {
  const std::optional<QString> notes = VersionNotes(bytes, program_);
  if (!notes) {
    ShowMessage(QString(), QStringLiteral("何らかの理由でバージョン情報を取得できませんでした。"), MsgIcon::Critical);
    return;
  }
  if (notes->isEmpty()) {
    ShowMessage(QString(), QStringLiteral("最新のバージョンをお使いです。更新の必要はありません。"), MsgIcon::None);
    return;
  }
  // Without a usable site address the notes are shown alone, with no question to answer.
  const QUrl site = SettingUrl(QStringLiteral("SiteUrl"));
  if (!site.isValid()) {
    ShowMessage(QString(), *notes, MsgIcon::None);
    return;
  }
  const MsgAnswer answer =
      ShowMessage(QString(),
                  *notes + kCrLf + kCrLf + QStringLiteral("最新のプログラムをダウンロードするため") + kCrLf +
                      QStringLiteral("　   ") + site.toString() + kCrLf + QStringLiteral("を開きますか？"),
                  MsgIcon::None, MsgButtons::YesNo, 2);
  if (answer == MsgAnswer::Yes) ShellOpen(owner_, site);
}

}  // namespace qxgui
