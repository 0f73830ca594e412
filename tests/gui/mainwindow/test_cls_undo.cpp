// The undo store: snapshots in a ring of 1024-byte records, undo and redo
// through the pop file, the ring's reuse and the refusals.
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "gui_test_support.h"
#include "mainwindow/cls_undo.h"

using namespace qxgui;

namespace {

QByteArray pattern(qsizetype size, char seed) {
  QByteArray bytes(size, '\0');
  for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7);
  return bytes;
}

struct Store {
  qxtest::TempSandbox temp;
  clsUndo undo;
  QString push = temp.path() + QStringLiteral("/push.tmp");
  QString pop = temp.path() + QStringLiteral("/pop.tmp");

  Store() {
    undo.setPushFileName(push);
    undo.setPopFileName(pop);
  }
  void save(const QByteArray& bytes) {
    QFile file(push);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    undo.Save();
    QFile::remove(push);
  }
  QByteArray popped() const {
    QFile file(pop);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
  }
};

int32_t le32(const QByteArray& bytes, int at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return static_cast<int32_t>(v);
}

}  // namespace

class TestUndoStore : public QObject {
  Q_OBJECT

 private slots:
  void firstSnapshotsAndTheFile() {
    Store s;
    QVERIFY(!s.undo.UndoEnabled());
    QVERIFY(!s.undo.RedoEnabled());
    const QString storeFile = s.undo.StoreFileName();
    QVERIFY(QFileInfo(storeFile).fileName().startsWith(QStringLiteral("qxa")));
    QCOMPARE(QFileInfo(storeFile).size(), 0);
    s.save(pattern(100, 'a'));
    QCOMPARE(s.undo.CurFileNo(), 1);
    QCOMPARE(s.undo.NumFile(), 1);
    QVERIFY(!s.undo.UndoEnabled());
    QCOMPARE(QFileInfo(storeFile).size(), 40 * 1024 * 1024);
    QFile file(storeFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(1024);
    QCOMPARE(le32(header, 0), 40960);
    QCOMPARE(le32(header, 4), 1024);
    QCOMPARE(le32(header, 8), 1);   // newest link record at counter 1
    QCOMPARE(le32(header, 12), 1);  // one data record
    const QByteArray link = file.read(1024);
    QCOMPARE(le32(link, 8), 1);    // number
    QCOMPARE(le32(link, 12), 100);  // length
    // The name cannot change while the file is open.
    qxtest::MessageRecorder boxes;
    s.undo.setStoreFileName(QStringLiteral("/tmp/other"));
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("蓄積ファイルは既にオープンされています。ファイル名の設定は出来ません。")});
    QCOMPARE(s.undo.StoreFileName(), storeFile);
  }

  void undoRedoAndANewBranch() {
    Store s;
    const QByteArray a = pattern(2048, 'a'), b = pattern(2049, 'b'), c = pattern(0, 'c');
    s.save(a);
    s.save(b);
    QCOMPARE(s.undo.SnapCount(1), 2);
    QCOMPARE(s.undo.SnapCount(2), 3);
    s.save(c);
    QCOMPARE(s.undo.SnapCount(3), 0);
    QVERIFY(s.undo.Undo());
    QCOMPARE(s.popped(), b);
    QVERIFY(s.undo.Undo());
    QCOMPARE(s.popped(), a);
    QVERIFY(!s.undo.UndoEnabled());
    QVERIFY(s.undo.RedoEnabled());
    QVERIFY(s.undo.Redo());
    QCOMPARE(s.popped(), b);
    QVERIFY(s.undo.Redo());
    QCOMPARE(s.popped(), QByteArray());  // the empty snapshot gives an empty pop file
    QVERIFY(!s.undo.RedoEnabled());
    // Two undos, then a change: the new snapshot is number 2 and redo is off.
    s.undo.Undo();
    s.undo.Undo();
    s.save(pattern(10, 'd'));
    QCOMPARE(s.undo.CurFileNo(), 2);
    QCOMPARE(s.undo.NumFile(), 2);
    QVERIFY(!s.undo.RedoEnabled());
    QVERIFY(s.undo.UndoEnabled());
  }

  // A snapshot stored over the newest one takes its place: undo goes back
  // to the one before it, redo has nothing. Over the first one, or over
  // one that redo could still reach, it is refused and nothing changes.
  void aSnapshotStoredOverTheNewest() {
    Store s;
    const QByteArray a = pattern(1500, 'a'), b = pattern(700, 'b'), c = pattern(3000, 'c');
    const auto over = [&s](const QByteArray& bytes) {
      QFile file(s.push);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
      file.write(bytes);
      file.close();
      const bool stored = s.undo.SaveOver();
      QFile::remove(s.push);
      return stored;
    };
    s.save(a);
    QVERIFY(!over(b));  // the first one stays
    QCOMPARE(s.undo.NumFile(), 1);
    s.save(b);
    QVERIFY(over(c));
    QCOMPARE(s.undo.CurFileNo(), 2);
    QCOMPARE(s.undo.NumFile(), 2);
    QVERIFY(!s.undo.RedoEnabled());
    QVERIFY(s.undo.Undo());
    QCOMPARE(s.popped(), a);
    QVERIFY(s.undo.RedoEnabled());
    QVERIFY(!over(b));  // not the newest: refused
    QCOMPARE(s.undo.CurFileNo(), 1);
    QVERIFY(s.undo.Redo());
    QCOMPARE(s.popped(), c);
    QVERIFY(!s.undo.RedoEnabled());
  }

  void missingSnapshotsChangeNothing() {
    Store s;
    QFile marker(s.pop);
    QVERIFY(marker.open(QIODevice::WriteOnly));
    marker.write("keep");
    marker.close();
    QVERIFY(!s.undo.Undo());
    QVERIFY(!s.undo.Redo());
    s.save(pattern(5, 'x'));
    QVERIFY(!s.undo.Redo());
    QCOMPARE(s.undo.CurFileNo(), 1);
    QCOMPARE(s.popped(), QByteArray("keep"));
  }

  void theRingGivesUpTheOldestSnapshots() {
    Store s;
    s.undo.setFileSize(1);  // 1024 records, a ring of 1022
    for (int i = 0; i < 10; ++i) s.save(pattern(100 * 1024, char('a' + i)));
    QCOMPARE(s.undo.RingSize(), 1022);
    QCOMPARE(s.undo.NextRecord(), 1011);
    s.undo.Undo();
    for (int i = 0; i < 8; ++i) QVERIFY(s.undo.Undo());
    QCOMPARE(s.undo.CurFileNo(), 1);
    QCOMPARE(s.popped(), pattern(100 * 1024, 'a'));  // after ten appends every snapshot is whole
    for (int i = 0; i < 9; ++i) s.undo.Redo();
    s.save(pattern(100 * 1024, 'k'));  // the eleventh: counters 1 to 89 are reused
    QCOMPARE(s.undo.NumFile(), 11);
    while (s.undo.CurFileNo() > 3) QVERIFY(s.undo.Undo());
    QVERIFY(s.undo.UndoEnabled());  // snapshot 2 starts at counter 102: whole
    QVERIFY(s.undo.Undo());
    QCOMPARE(s.popped(), pattern(100 * 1024, 'b'));
    QVERIFY(!s.undo.UndoEnabled());  // snapshot 1 is broken
    QVERIFY(!s.undo.Undo());
    QCOMPARE(s.undo.CurFileNo(), 2);
    QCOMPARE(s.popped(), pattern(100 * 1024, 'b'));
  }

  void aSnapshotLargerThanTheRingIsRefused() {
    Store s;
    s.undo.setFileSize(1);
    qxtest::MessageRecorder boxes;
    s.save(pattern(1045504, 'a'));  // 1021 data records and the link: the whole ring
    s.save(pattern(10, 'b'));
    QCOMPARE(s.undo.NumFile(), 2);
    QVERIFY(boxes.shown.empty());
    s.save(pattern(1045505, 'c'));
    s.save(pattern(1045505, 'c'));
    QCOMPARE(boxes.texts(), QStringList{clsUndo::OversizedText()});
    QCOMPARE(s.undo.NumFile(), 2);
    QVERIFY(!s.undo.UndoEnabled());
    QVERIFY(!s.undo.RedoEnabled());
    s.save(pattern(10, 'd'));
    QCOMPARE(s.undo.NumFile(), 3);
    QVERIFY(s.undo.UndoEnabled());
    QVERIFY(s.undo.Undo());
    QCOMPARE(s.popped(), pattern(10, 'b'));
  }

  void theTablesGrowPastOneThousand() {
    Store s;
    for (int i = 0; i < 1000; ++i) s.save(QByteArray());
    QCOMPARE(s.undo.TableSize(), size_t(1001));
    s.save(QByteArray());
    QCOMPARE(s.undo.TableSize(), size_t(2002));
    s.save(QByteArray());
    QCOMPARE(s.undo.TableSize(), size_t(2003));
    QCOMPARE(s.undo.SnapStart(1000), 1000);
    QCOMPARE(s.undo.SnapStart(1002), 1002);
  }

  void theStoreFileGoesWithTheObject() {
    qxtest::TempSandbox temp;
    QString name;
    {
      clsUndo undo;
      name = undo.StoreFileName();
      QVERIFY(QFileInfo::exists(name));
    }
    QVERIFY(!QFileInfo::exists(name));
  }
};

QTEST_MAIN(TestUndoStore)
#include "test_cls_undo.moc"
