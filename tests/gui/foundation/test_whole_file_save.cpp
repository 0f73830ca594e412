// The program's whole-file save: beside the file and renamed over it, in
// place where the folder forbids a new file; on a full disk (writes past a
// few dozen bytes fail: a file size limit with SIGXFSZ ignored) the old file
// keeps its bytes either way and no temporary file is left.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/utilities.h"
#include "gui_test_support.h"

using qxgui::SaveWholeFile;

namespace {

constexpr qint64 kFileSizeLimit = 40;
constexpr uid_t kNobody = 65534;
const QByteArray kOldBytes = "OLD CONTENT\r\n";
const QByteArray kNewBytes = QByteArray(200, 'N');

QStringList Entries(const QString& folder) { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); }

// The save with writes failing past the limit.
bool SaveOnAFullDisk(const QString& path, const QByteArray& bytes) {
  qxtest::FullDisk full(kFileSizeLimit);
  return !full.set() || SaveWholeFile(path, bytes);  // no limit shows as a failure of the test
}

// Runs the check as an ordinary user: in a child that gave up root when the
// tests run as root (root may create a file in any folder). What went wrong,
// empty when nothing did; "skip" when root cannot give itself up here.
QString AsOrdinaryUser(const std::function<QString()>& check) {
  if (geteuid() != 0) return check();
  QByteArray said;
  const bool ran = qxtest::RunInChild(
      [&check] {
        if (setgroups(0, nullptr) == 0 && setresgid(kNobody, kNobody, kNobody) == 0 &&
            setresuid(kNobody, kNobody, kNobody) == 0)
          return check().toUtf8();
        return QByteArray("skip");
      },
      said);
  return ran ? QString::fromUtf8(said) : QStringLiteral("the child died");
}

}  // namespace

class TestWholeFileSave : public QObject {
  Q_OBJECT

 private slots:
  // Beside the file: a new file gets the usual permissions, a file replaced
  // keeps its own, a link stays a link with its file replaced; nothing else
  // is left in the folder, also when the disk is full.
  void besideTheFile() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString path = folder + QStringLiteral("/saved.txt");
    const mode_t kept = umask(022);
    QVERIFY(SaveWholeFile(path, kNewBytes));
    umask(kept);
    QCOMPARE(qxtest::fileBytes(path), kNewBytes);
    QCOMPARE(QFile::permissions(path),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup |
                 QFile::ReadOther);

    QVERIFY(qxtest::writeFile(path, kOldBytes));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
    QVERIFY(!SaveOnAFullDisk(path, kNewBytes));
    QCOMPARE(qxtest::fileBytes(path), kOldBytes);
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("saved.txt")});
    QVERIFY(SaveWholeFile(path, kNewBytes));
    QCOMPARE(QFile::permissions(path),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const QString link = folder + QStringLiteral("/link.txt");
    QVERIFY(QFile::link(path, link));
    QVERIFY(!SaveOnAFullDisk(link, QByteArray(300, 'L')));
    QCOMPARE(qxtest::fileBytes(path), kNewBytes);
    QVERIFY(SaveWholeFile(link, kOldBytes));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(qxtest::fileBytes(path), kOldBytes);
    QCOMPARE(Entries(folder), (QStringList{QStringLiteral("link.txt"), QStringLiteral("saved.txt")}));
  }

  // A folder that forbids a new file: the file is written over in place. On
  // a full disk the save fails before the first byte changes, whatever the
  // old and the new length: the file keeps its old bytes, also where they
  // reach past what the disk would take again.
  void inPlaceWhereTheFolderForbidsANewFile_data() {
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("a short file, a longer save") << kOldBytes << kNewBytes;
    QTest::newRow("a long file, a shorter save") << QByteArray(300, 'O') << kNewBytes;
    QTest::newRow("a long file, a save as long") << QByteArray(300, 'O') << QByteArray(300, 'N');
    QTest::newRow("a long file, a longer save") << QByteArray(300, 'O') << QByteArray(500, 'N');
  }
  void inPlaceWhereTheFolderForbidsANewFile() {
    QFETCH(QByteArray, old);
    QFETCH(QByteArray, saved);
    char pattern[] = "/tmp/wholesave-XXXXXX";
    QVERIFY(mkdtemp(pattern) != nullptr);
    const QString folder = QString::fromLocal8Bit(pattern);
    const QString path = folder + QStringLiteral("/saved.txt");
    QVERIFY(qxtest::writeFile(path, old));
    if (geteuid() == 0) QVERIFY(chown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0);
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0644) == 0);
    QVERIFY(chmod(pattern, 0555) == 0);
    const QString failure = AsOrdinaryUser([&]() -> QString {
      if (SaveOnAFullDisk(path, saved)) return QStringLiteral("a save on the full disk succeeded");
      if (qxtest::fileBytes(path) != old)
        return QStringLiteral("the old bytes are lost: %1 bytes left").arg(qxtest::fileBytes(path).size());
      if (!SaveWholeFile(path, saved)) return QStringLiteral("the save in place failed");
      if (qxtest::fileBytes(path) != saved) return QStringLiteral("the file is not as saved");
      return {};
    });
    chmod(pattern, 0755);
    const QStringList left = Entries(folder);
    QDir(folder).removeRecursively();
    if (failure == QStringLiteral("skip")) QSKIP("root cannot become the nobody user here");
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(left, QStringList{QStringLiteral("saved.txt")});
  }
};

QTEST_GUILESS_MAIN(TestWholeFileSave)
#include "test_whole_file_save.moc"
