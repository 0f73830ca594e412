// The working memory the program takes at its start: the buffers an edit of
// a large data set makes and drops (the data set as written, its copy for
// the undo step, the tables of the plan) are written afterwards without a
// page fault, the first time too, however often they come and go.
#include <QTest>

#include <sys/resource.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/working_memory.h"

using namespace qxgui;

namespace {

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// Buffers of an edit's sizes, each written whole, then dropped; the faults
// that took.
long FaultsOfAnEdit() {
  const long before = PageFaults();
  std::vector<std::unique_ptr<char[]>> buffers;
  for (const std::size_t bytes : {std::size_t(600) << 10, std::size_t(600) << 10, std::size_t(2) << 20,
                                  std::size_t(4) << 20, std::size_t(200) << 10, std::size_t(1) << 20}) {
    buffers.emplace_back(new char[bytes]);
    std::memset(buffers.back().get(), 'x', bytes);
    asm volatile("" : : "r"(buffers.back().get()) : "memory");
  }
  buffers.clear();
  return PageFaults() - before;
}

}  // namespace

class TestWorkingMemory : public QObject {
  Q_OBJECT

 private slots:
  void buffersOfAnEditCostNoFault() {
    KeepWorkingMemory();
    // A second call takes nothing more.
    KeepWorkingMemory();
    // Some 8 MB a round: 2,100 pages, each a fault where the memory is new.
    constexpr long kFewFaults = 32;
    for (int round = 1; round <= 3; ++round) {
      const long faults = FaultsOfAnEdit();
      QVERIFY2(faults < kFewFaults, qPrintable(QStringLiteral("round %1: %2 faults").arg(round).arg(faults)));
    }
  }
};

QTEST_GUILESS_MAIN(TestWorkingMemory)
#include "test_working_memory.moc"
