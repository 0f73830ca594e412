#include "fuzz_targets.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "qx420.h"

namespace qxfuzz {
namespace {

// The GUI's standard limits, caller kind 1 (as the library tests start it).
int32_t gLimits[] = {4200000, 100, 100, 300, 10, 30, 10, 8, 10, 15, 10, 4, 6, 2000, 3, 1, 30, 4, 0, 0, 10, 0};

struct Process {
  bool started = false;
  std::string folder;      // private folder of this process's files
  std::string startData;   // the valid data set of the exports target
};

Process& process() {
  static Process p;
  return p;
}

void quiet(const char*, const char*, int) {}

[[noreturn]] void broken(const char* promise) {
  std::fprintf(stderr, "qxfuzz: broken promise: %s\n", promise);
  std::fflush(stderr);
  abort();
}

std::string path(const char* name) { return process().folder + "/" + name; }

void writeBytes(const std::string& file, const void* data, std::size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f == nullptr) broken("the fuzzer's own input file can be written");
  if (size != 0 && std::fwrite(data, 1, size, f) != size) broken("the fuzzer's own input file can be written");
  std::fclose(f);
}

std::string readBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every input starts from a fresh library, so that an input found by the
// fuzzer fails the same way when replayed alone.
void restart() {
  TERMDLL();
  if (INITDLL250(gLimits) != 0) broken("the library starts");
  QxMessageHandler handler = quiet;
  QXSETMESSAGEHANDLER(&handler);
}

// The data set now current must save, read back and save to the same bytes.
void checkSaveReadBack() {
  const std::string first = path("first.qxa"), second = path("second.qxa");
  if (WRITEFILE(first.c_str()) != 0) broken("an accepted data set can be saved");
  if (READFILE(first.c_str()) != 0) broken("a saved data file can be read again");
  if (WRITEFILE(second.c_str()) != 0) broken("a data set read from a saved file can be saved");
  if (readBytes(first) != readBytes(second)) broken("a saved data file reads back as the same data set");
}

void roundTrip(const std::string& fileBytes) {
  restart();
  const std::string input = path("input.qxa");
  writeBytes(input, fileBytes.data(), fileBytes.size());
  if (READFILE(input.c_str()) != 0) return;  // refused: nothing more is promised
  checkSaveReadBack();
}

// Consumes the fuzz bytes; past their end every byte is 0.
class Bytes {
 public:
  Bytes(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return next_ >= size_; }
  uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }
  void fill(void* to, std::size_t count) {
    auto* out = static_cast<uint8_t*>(to);
    for (std::size_t k = 0; k < count; ++k) out[k] = byte();
  }
  template <class T>
  T value() {
    T v{};
    fill(&v, sizeof v);
    return v;
  }
  // A small count, mostly within the tables.
  int32_t count() {
    const uint8_t b = byte();
    return b < 250 ? int32_t(b % 12) - 1 : value<int32_t>();
  }
  // A 5-byte name: mostly one of the names the starting data set holds.
  void name(char* out) {
    static const char* const kNames[] = {"L1   ", "L2   ", "L3   ", "C1   ", "K1   ", "X9   ", "     "};
    const uint8_t b = byte();
    if (b < 200) std::memcpy(out, kNames[b % std::size(kNames)], 5);
    else fill(out, 5);
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

// Large enough for any array an export reads or writes with the standard limits.
constexpr std::size_t kArrayBytes = 1 << 16;

struct Arrays {
  std::vector<std::vector<uint8_t>> buffers;
  template <class T>
  T* array(Bytes& in, std::size_t filled) {
    buffers.emplace_back(kArrayBytes, 0);
    std::vector<uint8_t>& b = buffers.back();
    in.fill(b.data(), std::min(filled, b.size()));
    return reinterpret_cast<T*>(b.data());
  }
  // Name slots of 5 bytes, the first few taken from the input.
  char* names(Bytes& in) {
    char* slots = array<char>(in, 0);
    std::memset(slots, ' ', kArrayBytes);
    for (int k = 0; k < 4; ++k) in.name(slots + 5 * k);
    return slots;
  }
};

void oneCall(Bytes& in) {
  char name[8] = {}, other[8] = {};
  in.name(name);
  in.name(other);
  Arrays a;
  switch (in.byte() % 57) {
    case 0: {
      auto* record = a.array<char>(in, sizeof(LiniTpRecord));
      int32_t n = in.count();
      std::memcpy(record + offsetof(LiniTpRecord, count), &n, 4);
      PUTLINITP(name, record);
      break;
    }
    case 1: {
      auto* record = a.array<char>(in, 0);
      GETLINITP(name, record);
      break;
    }
    case 2: {
      const int32_t n = in.count();
      PUTLINI(name, a.array<double>(in, 64), a.array<double>(in, 64), a.array<double>(in, 64),
              a.array<double>(in, 64), a.array<double>(in, 64), a.array<double>(in, 64), &n);
      break;
    }
    case 3: DELLINITP(name); break;
    case 4: {
      int32_t element = in.value<int32_t>(), number = in.value<int32_t>(), interval = in.value<int32_t>();
      double remainder = in.value<double>();
      PUTSTAL(name, &element, &number, &interval, &remainder);
      break;
    }
    case 5: {
      int32_t element = in.count(), number = in.value<int32_t>(), interval = in.value<int32_t>();
      double remainder = in.value<double>();
      int32_t display = in.count(), breaks = in.count(), ranges = in.count(), mode = in.byte() % 3;
      PUTSTALALL(name, &element, &number, &interval, &remainder, &display, a.array<int32_t>(in, 16),
                 a.array<int32_t>(in, 16), a.array<double>(in, 32), a.array<int32_t>(in, 16), a.array<double>(in, 32),
                 &breaks, a.array<char>(in, 10), a.array<char>(in, 10), a.array<int32_t>(in, 8),
                 a.array<double>(in, 16), a.array<int32_t>(in, 8), a.array<double>(in, 16), &ranges, &mode);
      break;
    }
    case 6: {
      int32_t display = in.count(), breaks = in.count(), ranges = in.count();
      PUTFUKUSUSTAL1(name, &display, a.array<int32_t>(in, 16), a.array<int32_t>(in, 16), a.array<double>(in, 32),
                     a.array<int32_t>(in, 16), a.array<double>(in, 32), &breaks, a.array<char>(in, 10),
                     a.array<char>(in, 10), a.array<int32_t>(in, 8), a.array<double>(in, 16),
                     a.array<int32_t>(in, 8), a.array<double>(in, 16), &ranges);
      break;
    }
    case 7: DELSTAL(name); break;
    case 8: {
      int32_t system = in.value<int32_t>();
      PUTCONT(a.array<int32_t>(in, 64), &system, a.array<char>(in, 55), a.array<char>(in, 8));
      break;
    }
    case 9: {
      int32_t system = 0;
      GETCONT(a.array<int32_t>(in, 0), &system, a.array<char>(in, 0), a.array<char>(in, 0));
      break;
    }
    case 10: {
      int32_t kind = in.byte() % 4;
      double number = in.value<double>();
      PUTGENERALINFORMATION(a.array<char>(in, 5), &kind, &number, a.array<char>(in, 15));
      break;
    }
    case 11: DELGENERALINFORMATION(a.array<char>(in, 5)); break;
    case 12: {
      const int32_t n = in.count();
      PUTCMPS(name, a.names(in), &n);
      break;
    }
    case 13: {
      const int32_t kind = in.byte() % 3;
      RENAMELINECROS(&kind, name, other);
      break;
    }
    case 14: {
      double distance = in.value<double>();
      char text[32] = {};
      LENGTH2STATION(&distance, name, text);
      break;
    }
    case 15: {
      double distance = in.value<double>(), number = 0, remainder = 0;
      LENGTH2STATION2(&distance, name, &number, &remainder);
      break;
    }
    case 16: {
      double value = in.value<double>();
      char text[32] = {};
      if (in.byte() & 1) FORM10D(&value, text);
      else FORM15D(&value, text);
      break;
    }
    case 17: {
      const int32_t kind = int32_t(in.byte() % 32) - 16, n = in.count();
      // Every name argument is an array of name slots.
      PUTGSET(a.names(in), &kind, a.names(in), a.names(in), a.names(in), a.names(in), a.names(in),
              a.array<double>(in, 64), &n);
      break;
    }
    case 18: {
      const int32_t kind = int32_t(in.byte() % 32) - 4, n = in.count();
      PUTCSET(a.names(in), &kind, a.names(in), a.names(in), a.names(in), a.names(in), a.names(in),
              a.array<double>(in, 64), &n);
      break;
    }
    case 19: {
      const int32_t n = in.count();
      PUTLIND1(name, a.names(in), a.array<int32_t>(in, 16), a.array<int32_t>(in, 16), a.array<double>(in, 32),
               a.array<double>(in, 32), a.array<int32_t>(in, 16), &n);
      break;
    }
    case 20: {
      const int32_t n = in.count();
      PUTLIIP(name, a.names(in), a.array<double>(in, 32), a.array<double>(in, 32), a.array<int32_t>(in, 16),
              a.array<double>(in, 32), a.array<double>(in, 32), a.array<double>(in, 32), a.array<double>(in, 32), &n);
      break;
    }
    case 21: DELLIIP(name); break;
    case 22: {
      const int32_t n = in.count();
      PUTVGRD(name, a.array<double>(in, 8), a.array<double>(in, 8), a.array<int32_t>(in, 16), a.array<double>(in, 32),
              a.array<double>(in, 32), a.array<double>(in, 32), &n);
      break;
    }
    case 23: {
      PUTVGRD3(a.array<int32_t>(in, 8), a.names(in), a.names(in), a.array<int32_t>(in, 16), a.array<double>(in, 32),
               a.array<double>(in, 32), a.array<double>(in, 32), a.array<int32_t>(in, 8), a.array<int32_t>(in, 8));
      break;
    }
    case 24:
      PUTVGRDTP(a.array<VgrdNoTpEntry>(in, sizeof(VgrdNoTpEntry)), a.array<VgrdTpRecord>(in, sizeof(VgrdTpRecord)));
      break;
    case 25: {
      const int32_t group = in.count(), segments = in.count(), left = in.count(), right = in.count();
      PUTCGRD(&group, &segments, a.names(in), a.names(in), a.array<int32_t>(in, 8), a.array<int32_t>(in, 8),
              a.array<int32_t>(in, 16), a.array<double>(in, 32), a.array<int32_t>(in, 16), a.array<double>(in, 32),
              a.array<double>(in, 32), a.array<double>(in, 32), a.array<int32_t>(in, 16), a.array<int32_t>(in, 8),
              a.names(in), a.array<double>(in, 32), a.array<double>(in, 32), &left, &right);
      break;
    }
    case 26:
      PUTCGRDTP(a.array<CgrdNoTpEntry>(in, sizeof(CgrdNoTpEntry)), a.array<CgrdTpRecord>(in, 512));
      break;
    case 27: {
      const int32_t n = in.count();
      PUTCGRDNOTP(a.array<CgrdNoTpEntry>(in, 4 * sizeof(CgrdNoTpEntry)), &n);
      break;
    }
    case 28: PUTALLVGCG(); break;
    case 29: {
      const int32_t n = in.count();
      PUTLPRT(a.names(in), a.array<char>(in, 64), a.array<int32_t>(in, 16), &n);
      break;
    }
    case 30: PUTLPRTW(name); break;
    case 31: {
      const int32_t n = in.count();
      PUTCPRT(a.names(in), a.array<char>(in, 64), &n);
      break;
    }
    case 32: {
      const int32_t n = in.count();
      PUTXPRT(a.names(in), a.array<char>(in, 64), a.array<int32_t>(in, 16), &n);
      break;
    }
    case 33: PUTXPRTW(name); break;
    case 34: PUTBRIG(name, a.array<BlockRecord>(in, sizeof(BlockRecord))); break;
    case 35: {
      const int32_t n = in.count();
      PUTALLBRIG(&n, a.names(in), a.array<BlockRecord>(in, 4 * sizeof(BlockRecord)));
      break;
    }
    case 36: DELBRIG(name); break;
    case 37: {
      const int32_t method = in.count();
      PUTCHAN(a.array<int32_t>(in, 16), &method, a.names(in), a.names(in), a.array<double>(in, 32),
              a.array<double>(in, 32));
      break;
    }
    case 38: DELCHAN(); break;
    case 39: {
      const int32_t group = in.count();
      DELCGRD(&group);
      break;
    }
    case 40: DELVGRD(name); break;
    case 41: {
      const int32_t number = in.count();
      DELVGRD3(&number);
      break;
    }
    case 42: DELVGRDTP(a.array<VgrdNoTpEntry>(in, sizeof(VgrdNoTpEntry))); break;
    case 43: {
      const int32_t form = in.count(), kinds = in.count(), count = in.count();
      PUTPITCH(name, &form, &kinds, a.array<int32_t>(in, 8), a.array<double>(in, 16), a.array<double>(in, 8), &count,
               a.names(in));
      int32_t mode = 1 + in.byte() % 2;
      WRITEFILELST2(other, &mode);
      break;
    }
    case 44: {
      const int32_t n = in.count();
      PUTHANC2(a.names(in), a.names(in), a.array<double>(in, 64), &n, a.array<int32_t>(in, 16));
      break;
    }
    case 45: {
      double slab = in.value<double>();
      switch (in.byte() % 8) {
        case 0: PUTHANC(&slab); break;
        case 1: DELHANC(); break;
        case 2: GETHANC(&slab); break;
        case 3:
          PUTHANC1(a.names(in), a.names(in), a.array<double>(in, 16), a.array<double>(in, 16),
                   a.array<double>(in, 16), a.array<double>(in, 16));
          break;
        case 4:
          GETHANC1(a.names(in), a.names(in), a.array<double>(in, 0), a.array<double>(in, 0), a.array<double>(in, 0),
                   a.array<double>(in, 0));
          break;
        case 5: DELHANC1(); break;
        case 6: {
          int32_t n = 0;
          GETHANC2(a.names(in), a.names(in), a.array<double>(in, 0), &n, a.array<int32_t>(in, 0));
          break;
        }
        default: DELHANC2(); break;
      }
      break;
    }
    case 46:
    case 47: {
      // The 21 fields of the leveling-concrete conditions.
      int32_t ranges = in.count(), conditions = in.count(), camberSwitch = in.count(), formula = in.count(),
              camberCount = in.count();
      char* lines = a.names(in);
      char* crosses = a.names(in);
      int32_t* kinds = a.array<int32_t>(in, 12);
      int32_t* switches = a.array<int32_t>(in, 24);
      double* reals = a.array<double>(in, 64);
      char* names = a.names(in);
      if (in.byte() % 2 == 0)
        PUTPLANE(lines, crosses, &ranges, lines + 10, crosses + 10, reals, reals + 5, &conditions, kinds, names,
                 names + 15, names + 30, names + 45, reals + 10, reals + 13, switches, &camberSwitch, &formula,
                 &camberCount, crosses + 60, reals + 16);
      else
        GETPLANE(lines, crosses, &ranges, lines + 10, crosses + 10, reals, reals + 5, &conditions, kinds, names,
                 names + 15, names + 30, names + 45, reals + 10, reals + 13, switches, &camberSwitch, &formula,
                 &camberCount, crosses + 60, reals + 16);
      break;
    }
    case 48: DELPLANE(); break;
    case 49: PUTPLANEPRINTCON(a.array<int32_t>(in, 24)); break;
    case 50: {
      // Six tables of maxln rows for each of maxcr crosses (limits 1 and 3).
      const std::size_t entries = std::size_t(gLimits[1]) * std::size_t(gLimits[3]);
      std::vector<int32_t> tables(6 * entries);
      int32_t lines = 0, crosses = 0;
      CALCPLANE(a.array<double>(in, 0), &lines, &crosses, a.array<char>(in, 0), a.array<char>(in, 0),
                tables.data(), tables.data() + entries, tables.data() + 2 * entries, tables.data() + 3 * entries,
                tables.data() + 4 * entries, tables.data() + 5 * entries);
      break;
    }
    case 51: {
      auto* record = a.array<PeluxRecord>(in, sizeof(PeluxRecord));
      for (int slot = 0; slot < 23; ++slot) in.name(record->lineNames[slot]);
      PUTPELUXTP(record);
      break;
    }
    case 52: GETPELUXTP(a.array<PeluxRecord>(in, 0)); break;
    case 53: DELPELUXTP(); break;
    case 54: {
      CLEARPELUXDATA(a.array<PeluxRecord>(in, 0));
      GETPELUXRESULT(a.array<PeluxResult>(in, 0));
      break;
    }
    case 55: {
      int32_t v[5] = {in.count(), in.count(), in.count(), in.count(), in.count()};
      double scale = in.value<double>();
      if (in.byte() % 2 == 0) PUTCSVIEWPARAM(&v[0], &v[1], &scale, &v[2], &v[3], &v[4]);
      else GETCSVIEWPARAM(&v[0], &v[1], &scale, &v[2], &v[3], &v[4]);
      break;
    }
    default: {
      const int32_t n = in.count();
      PUTLIND(name, other, a.array<int32_t>(in, 16), a.array<int32_t>(in, 16), a.array<double>(in, 32),
              a.array<double>(in, 32), a.array<int32_t>(in, 16), &n);
      break;
    }
  }
}

}  // namespace

void startOnce(const std::string& dataFolder) {
  Process& p = process();
  if (p.started) return;
  p.started = true;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qxfuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) broken("the fuzzer's own folder can be made");
  p.folder = pattern;
  p.startData = readBytes(dataFolder + "/../fuzz/exports_start.qxa");
  if (p.startData.empty()) broken("the starting data set of the exports target exists");
  if (INITDLL250(gLimits) != 0) broken("the library starts");
}

void dataFile(const uint8_t* data, std::size_t size) {
  roundTrip(std::string(reinterpret_cast<const char*>(data), size));
}

void cards(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string file;
  std::size_t begin = 0;
  while (begin <= bytes.size()) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string_view::npos) end = bytes.size();
    std::string card(bytes.substr(begin, end - begin));
    card.resize(80, ' ');
    file += card + "\r\n";
    begin = end + 1;
  }
  file += "END\r\n";
  roundTrip(file);
}

void exportCalls(const uint8_t* data, std::size_t size) {
  restart();
  const std::string start = path("start.qxa");
  writeBytes(start, process().startData.data(), process().startData.size());
  if (READFILE(start.c_str()) != 0) broken("the starting data set reads");
  Bytes in(data, size);
  for (int call = 0; call < 64 && !in.empty(); ++call) oneCall(in);
  checkSaveReadBack();
}

}  // namespace qxfuzz
