// The calls of the exports target: one export (or a few that belong
// together) per call number, its arguments taken from the input. Calls 0 to
// 56 pass large buffers; from 57 on every buffer has exactly the size the
// interface gives for it, so that a read or write beyond it is a finding.
// Whatever takes bytes of the input is read into a local of its own, in the
// order of the arguments, never as two arguments of one call: the order in
// which a compiler evaluates the arguments is its own choice (clang's is left
// to right, GCC's mostly right to left), and an input must make the same
// calls in the fuzzer and in the regression replay of the test build.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "qx420.h"

namespace qxfuzz {
namespace {

// Bytes 0 to 199 choose calls 0 to 99 (twice over), bytes 200 to 255 the
// calls from 100 on: the calls added later take bytes that no earlier call
// needed, so that the regression inputs keep their meaning.
constexpr int kFirstCallCount = 100;
// The value is twice kFirstCallCount, which gives each of the first hundred numbers two bytes,
// while every number from 100 on has a single byte. Changing either constant alone would make
// stored inputs choose other calls.
constexpr uint8_t kLaterCallsByte = 200;
// Bytes 42 and 142 both give call 42, byte 200 gives 100, 211 gives 111 and 255 gives 155. Number
// 99 and the numbers 112 to 155 have no case of their own in oneCall and end in its default. A new
// case for one of them takes its bytes away from the default, so inputs with that byte change
// their meaning.
int callNumber(uint8_t b) { return b < kLaterCallsByte ? b % kFirstCallCount : kFirstCallCount + (b - kLaterCallsByte); }

// A small change of one of the values a GET returned, before they are put
// back: a name, a count or a real, chosen by the input.
void changeName(Bytes& in, char* slots, std::size_t count) {
  // Name slots lie five bytes apart without a terminator, so with four slots an input byte of 6
  // chooses slot 2 at offset 10. A count of 0 must be caught first: the remainder would divide by
  // zero. In that case no input is used either, so the bytes that follow shift to the next reader.
  if (count > 0) in.name(slots + 5 * (in.byte() % count));
}
// Overwrites one entry of an int32_t table with a count from the input. The caller passes the
// number of entries that may be touched, which has to lie within the buffer, since nothing is
// checked here beyond zero.
void changeCount(Bytes& in, int32_t* values, std::size_t count) {
  // The right side of an assignment is evaluated before its left side, so the new value comes from
  // the input first and the byte for the index after it. Splitting the line into two statements
  // with the index first would change what stored inputs do.
  if (count > 0) values[in.byte() % count] = in.count();
}
// The counterpart of changeCount for doubles, with the same rules: a count of 0 does nothing and
// takes no input, and the caller answers for the count fitting the table.
void changeReal(Bytes& in, double* values, std::size_t count) {
  // As in changeCount, the real is taken from the input before the byte that chooses its place.
  if (count > 0) values[in.byte() % count] = in.real();
}

// The station-break and range tables of PUTSTALALL and PUTFUKUSUSTAL1, taken
// from the input in the order of the arguments (members are made in the order
// they are declared).
struct StationTables {
  // Both users, calls 5 and 6, build this after their scalar arguments have been read, so the
  // tables take the input that follows those. The amounts are in bytes: 16 for an int32_t table
  // and 32 for a double table are four entries each, which keeps the five break tables equally
  // long.
  StationTables(Arrays& a, Bytes& in)
      : breakKinds(a.array<int32_t>(in, 16)),
        breakStartNumbers(a.array<int32_t>(in, 16)),
        breakStartRemainders(a.array<double>(in, 32)),
        breakEndNumbers(a.array<int32_t>(in, 16)),
        breakEndRemainders(a.array<double>(in, 32)),
        rangeLeft(a.array<char>(in, 10)),
        rangeRight(a.array<char>(in, 10)),
        rangeStartNumbers(a.array<int32_t>(in, 8)),
        rangeStartRemainders(a.array<double>(in, 16)),
        rangeEndNumbers(a.array<int32_t>(in, 8)),
        rangeEndRemainders(a.array<double>(in, 16)) {}
  // The order of these declarations decides which input bytes fill which table, whatever order the
  // constructor's list has. Moving one member changes the meaning of every stored input that
  // reaches call 5 or 6.
  int32_t* breakKinds;
  int32_t* breakStartNumbers;
  double* breakStartRemainders;
  int32_t* breakEndNumbers;
  double* breakEndRemainders;
  // The six range tables get two entries each: 10 bytes are two names of five bytes, 8 bytes two
  // int32_t and 16 bytes two doubles. The count of ranges is passed on its own and need not agree
  // with that.
  char* rangeLeft;
  char* rangeRight;
  int32_t* rangeStartNumbers;
  double* rangeStartRemainders;
  int32_t* rangeEndNumbers;
  double* rangeEndRemainders;
};

// Where call 111 has a writer write: what a user meets on a full disk, in a
// folder that is gone, or on a name made on another system. The writers'
// failures (the old file kept, the box) are the tests' to hold; here they
// are reached.
enum class Place {
  // Call 111 casts an input byte modulo kPlaces to this type, so the enumerators must stay
  // numbered 0 to 5 without a gap. A new place belongs at the end; one put in between would
  // renumber those after it.
  MissingFolder,   // in a folder that does not exist, under a name of Japanese, undecodable or control bytes
  OntoAFolder,     // the target is a folder
  ThroughALink,    // the target is a symbolic link to a file
  InPlace,         // no file can be made beside the target (its name leaves no room for one): written in place
  SizeLimit,       // the process's file size limit reached part way
  InPlaceAndLimit  // both of the last two
};
// Must equal the number of enumerators of Place. A larger value would let the cast in call 111
// produce a place that the switch in writeWhereItCannot does not handle, which would leave the
// target empty.
constexpr int kPlaces = 6;
// Ten numbered cases in runWriter, 0 to 9, and its default for number 10. A writer added there has
// to be counted here too, or the input can never choose it.
constexpr int kWriters = 11;

// Names in a folder that does not exist: Japanese in UTF-8, the same in CP932
// bytes (no UTF-8), characters CP932 lacks, control bytes, broken UTF-8.
constexpr const char* kMissingFolderNames[] = {
    "\xe7\xb5\x90\xe6\x9e\x9c/\xe4\xb8\x80\xe8\xa6\xa7.txt", "\x8c\x8b\x89\xca/\x88\xea\x97\x97.txt",
    "\xf0\x9f\x8c\x89/\xe2\x82\xac\xc3\xa9.txt", "no folder/tab\there\x7f.txt",
    "\xc3/\xe0\x80\xed\xa0\x80\xf4\x90.txt"};

// A file name of 250 bytes: the temporary file beside it (a dot before and
// seven bytes after) exceeds the 255 bytes a name may have, so the file is
// written in place. Relative, in the working folder, so that the path stays
// within the 255 bytes of a path argument.
constexpr std::size_t kInPlaceNameLength = 250;

// Removes the name before it creates the file, so that a link left under that name is replaced and
// not written through, and the new content starts in a file of its own. An unlink that fails
// because there is nothing to remove does no harm.
void replaceFile(const std::string& file, const std::string& bytes) {
  ::unlink(file.c_str());
  // Binary mode keeps the bytes as given. If the file cannot be opened, nothing is written and the
  // caller gets no word of it; the writer then simply meets a target without an old file.
  if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

// One writer on `target` (all six KALDOR files), every other argument fixed.
void runWriter(const CallContext& context, int writer, const std::string& target) {
  // Calls one of eleven writers with arguments that do not depend on the input, so that what
  // differs between two runs is the place, the target and the data loaded. The return values are
  // dropped: reaching the failure is enough here. Number 10 and anything above it go to the
  // default.
  const char* file = target.c_str();
  // These are variables and not literals because the writers take their arguments by address. They
  // are made anew for every run, so a value that a writer stores in one of them does not reach the
  // next run.
  int32_t rows = 0, lists = 0, sign = 0, switches = 0x20, separator = 0, keep = 1, status = 0, bramos = 7;
  double x0 = 0, y0 = 0, angle = 0, xmin = 0, ymin = 0, xmax = 0, ymax = 0, twip = 0.17639, v[6] = {};
  const std::string plan = context.dxfTemplates + "/plan_template.dxf";
  const std::string section = context.dxfTemplates + "/section_template.dxf";
  // The section writer of case 9 reads this drawing from the context's folder. It is not made
  // here, so whether it exists depends on the calls made before.
  const std::string drawing = context.folder + "/section.lip";
  switch (writer) {
    case 0: WRITEFILELIST(file, &rows, &lists); break;
    case 1: WRITEFILELIP(file, &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches); break;
    case 2: WRITEFILEDXF(file, plan.c_str(), nullptr); break;
    case 3: WRITEFILETABLETXT(file, &separator); break;
    case 4: WRITEFILELINE(file); break;
    case 5: WRITEFILEBRAMOSBRIDGE(file, &bramos); break;
    case 6: WRITEFILEQXA(file); break;
    case 7: WRITEFILEEX(file, &keep); break;
    case 8: WRITEFILECSVIEWLIP(file, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &status); break;
    case 9: WRITEFILECSVIEWDXF(file, section.c_str(), drawing.c_str(), nullptr); break;
    default: {
      // This writer takes one block of six path fields of 255 bytes each, padded with blanks and
      // without terminators, unlike the others, which get a C string.
      std::vector<char> paths(6 * 255, ' ');
      // The same target goes into all six fields, so each of them names the same obstacle. A
      // target longer than 255 bytes is cut, since copying more would run into the next field and,
      // in the last one, past the end of the block.
      for (std::size_t k = 0; k < 6; ++k)
        std::memcpy(paths.data() + 255 * k, target.data(), std::min<std::size_t>(target.size(), 255));
      WRITEFILEKALDOR(paths.data(), nullptr);
      break;
    }
  }
}

// Prepares the target for the place asked for, lowers the file size limit if the place needs it,
// runs the writer and then puts everything back. The limit, the signal disposition and the working
// folder belong to the whole process, and the fuzzer makes its next calls in the same process, so
// each path out of here must leave them as they were.
void writeWhereItCannot(const CallContext& context, Place place, int writer, uint8_t variant, rlim_t limit) {
  // The content a target has before the writer runs, in the places that start from an existing
  // file.
  const std::string old = "old\r\n";
  std::string target;
  // A value of -1 means that the working folder was not changed. Only the two in-place cases set
  // it, and the end of the function uses it to decide whether there is a folder to go back to.
  int back = -1;  // the working folder to return to
  switch (place) {
    case Place::MissingFolder:
      // The variant picks one of the five names, so 7 gives index 2, the one with characters that
      // CP932 lacks. Each name has a slash in it, and the folder before that slash is not created,
      // which is what makes opening the file fail.
      target = context.folder + "/" + kMissingFolderNames[variant % std::size(kMissingFolderNames)];
      break;
    case Place::OntoAFolder:
      // The folder is not removed afterwards. On a later run mkdir fails because the name exists,
      // and its result can be ignored: the target is a folder either way.
      target = context.folder + "/a folder";
      ::mkdir(target.c_str(), 0700);
      break;
    case Place::ThroughALink:
      target = context.folder + "/link";
      // The file behind the link is written anew with the old text on every run, so that a writer
      // that followed the link last time does not leave its output as the starting point of this
      // one.
      replaceFile(context.folder + "/linked", old);
      ::unlink(target.c_str());
      // The link text is relative and is resolved from the folder that holds the link, so it
      // points to the file written above. An old link has to be removed first, since symlink fails
      // on a name that exists. Returning here is allowed because neither the limit nor the working
      // folder has been touched yet.
      if (::symlink("linked", target.c_str()) != 0) return;
      break;
    case Place::InPlace:
    case Place::InPlaceAndLimit:
      // Keeps a descriptor of the present working folder, so that the way back does not depend on
      // its path. O_CLOEXEC keeps the descriptor from being inherited by a program started
      // meanwhile.
      back = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      // If the folder cannot be opened or entered, the writer is not run: the relative name below
      // would otherwise be created in whatever folder the process stands in. The descriptor, if
      // there is one, is closed before leaving.
      if (back < 0 || ::chdir(context.folder.c_str()) != 0) {
        if (back >= 0) ::close(back);
        return;
      }
      // With the dot and the seven bytes the temporary name would have 250 + 8 = 258 bytes, over
      // the 255 allowed. A length of 247 would just fit and the file would no longer be written in
      // place, so the constant must stay at 248 or more.
      target = std::string(kInPlaceNameLength, 'q');
      // An even variant overwrites an existing file, an odd one makes the file new; the unlink
      // clears away what an earlier run left under the same name.
      if (variant % 2 == 0) replaceFile(target, old);
      else ::unlink(target.c_str());
      break;
    case Place::SizeLimit:
      // A short name beside which a temporary file can be made, in contrast to InPlaceAndLimit,
      // where the limit strikes while the target itself is being written.
      target = context.folder + "/limited";
      replaceFile(target, old);
      break;
  }
  // Past the limit a write fails with EFBIG instead of ending the process.
  const bool limited = place == Place::SizeLimit || place == Place::InPlaceAndLimit;
  // Holds the limits as they were found, so that the same values can be set again after the run.
  rlimit was{};
  // The word struct is needed because sigaction is also the name of the function, which hides the
  // type. The braces zero both objects, which leaves the flags of the new disposition empty.
  struct sigaction ignore {}, kept {};
  ignore.sa_handler = SIG_IGN;
  // The signal is ignored before the limit goes down, because its default action ends the process.
  // If either call fails the writer is not run at all: the branch below is for the places without
  // a limit, not for a limit that could not be set up.
  if (limited && ::getrlimit(RLIMIT_FSIZE, &was) == 0 && ::sigaction(SIGXFSZ, &ignore, &kept) == 0) {
    rlimit lowered = was;
    // Only the soft limit is lowered. The hard limit stays, and a process may raise its soft limit
    // again up to the hard one, which the restore relies on. A soft limit that is already smaller
    // is kept: with 4096 in force, a request of 16320 leaves 4096.
    lowered.rlim_cur = was.rlim_cur == RLIM_INFINITY ? limit : std::min(limit, was.rlim_cur);
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    // Between here and the restore the limit holds for every file the process writes, not just the
    // target, so nothing else should be written in these lines.
    runWriter(context, writer, target);
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::sigaction(SIGXFSZ, &kept, nullptr);
  } else if (!limited) {
    // The four places without a limit run the writer as the process stands, with no change to
    // limits or signals.
    runWriter(context, writer, target);
  }
  if (back >= 0) {
    // Staying in the other folder would make later relative paths resolve there and the results
    // depend on the order of the inputs. No later call could be relied on, so the process ends
    // here.
    if (::fchdir(back) != 0) std::abort();
    ::close(back);
  }
}

}  // namespace

// The units that call 95 opened with success, in one list for the whole process. Entries are only
// added in these functions: closing a unit through IW_CLOSE does not take it out, so the list can
// name units that are closed already, or one unit twice. It is returned by reference so that a
// caller can walk it and empty it.
std::vector<int32_t>& openedUnits() {
  static std::vector<int32_t> units;
  return units;
}

// Makes one call, or a few that belong together, from the next bytes of the input. The two names
// come first and then the byte that chooses the call, for every call alike, even for those that
// use no name; the rest is read by the chosen case. Return values mostly go unused. Nothing
// follows the switch, so a return within a case ends the call just as a break does.
void oneCall(Bytes& in) {
  // A name fills at most five of the eight bytes, so zeros follow it in both buffers. The exact
  // buffers further down have no such room behind the name.
  char name[8] = {}, other[8] = {};
  in.name(name);
  in.name(other);
  // Made anew for each call. Every case takes its buffers from here and none releases one itself.
  // It is declared before the switch, so the buffers last through all the calls a case makes.
  Arrays a;
  const int call = callNumber(in.byte());
  switch (call) {
    case 0: {
      auto* record = a.array<char>(in, sizeof(LiniTpRecord));
      int32_t n = in.count();
      // The record is first filled with raw input and its count then replaced, because four raw
      // bytes would nearly always give a count far out of range. The copy goes through memcpy
      // since the buffer is an array of char and not a LiniTpRecord.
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
      // The count is read apart from the columns and does not say how many of their entries were
      // filled from the input. This holds for most of the calls below 57, whose buffers are large
      // for that reason.
      const int32_t n = in.count();
      double* columns[6];
      for (double*& c : columns) c = a.array<double>(in, 64);
      PUTLINI(name, columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], &n);
      break;
    }
    case 3: DELLINITP(name); break;
    case 4: {
      // Several reads in one declaration are allowed where several in one argument list are not:
      // each variable is complete, with its bytes taken, before the next one starts.
      int32_t element = in.value<int32_t>(), number = in.value<int32_t>(), interval = in.value<int32_t>();
      double remainder = in.value<double>();
      PUTSTAL(name, &element, &number, &interval, &remainder);
      break;
    }
    case 5: {
      int32_t element = in.count(), number = in.value<int32_t>(), interval = in.value<int32_t>();
      double remainder = in.value<double>();
      int32_t display = in.count(), breaks = in.count(), ranges = in.count(), mode = in.byte() % 3;
      // Built after the scalars have been read and before the call, so the table bytes follow the
      // scalar bytes in the input.
      const StationTables t(a, in);
      PUTSTALALL(name, &element, &number, &interval, &remainder, &display, t.breakKinds, t.breakStartNumbers,
                 t.breakStartRemainders, t.breakEndNumbers, t.breakEndRemainders, &breaks, t.rangeLeft, t.rangeRight,
                 t.rangeStartNumbers, t.rangeStartRemainders, t.rangeEndNumbers, t.rangeEndRemainders, &ranges, &mode);
      break;
    }
    case 6: {
      int32_t display = in.count(), breaks = in.count(), ranges = in.count();
      const StationTables t(a, in);
      PUTFUKUSUSTAL1(name, &display, t.breakKinds, t.breakStartNumbers, t.breakStartRemainders,
                     t.breakEndNumbers, t.breakEndRemainders, &breaks, t.rangeLeft, t.rangeRight,
                     t.rangeStartNumbers, t.rangeStartRemainders, t.rangeEndNumbers, t.rangeEndRemainders, &ranges);
      break;
    }
    case 7: DELSTAL(name); break;
    case 8: {
      int32_t system = in.value<int32_t>();
      int32_t* options = a.array<int32_t>(in, 64);
      char* title = a.array<char>(in, 55);
      char* program = a.array<char>(in, 8);
      PUTCONT(options, &system, title, program);
      break;
    }
    case 9: {
      int32_t system = 0;
      // Three buffers may be made within one argument list here because an amount of 0 takes no
      // bytes from the input. Their order is then left to the compiler without changing what an
      // input does.
      GETCONT(a.array<int32_t>(in, 0), &system, a.array<char>(in, 0), a.array<char>(in, 0));
      break;
    }
    case 10: {
      int32_t kind = in.byte() % 4;
      double number = in.value<double>();
      char* key = a.array<char>(in, 5);
      char* text = a.array<char>(in, 15);
      PUTGENERALINFORMATION(key, &kind, &number, text);
      break;
    }
    case 11: DELGENERALINFORMATION(a.array<char>(in, 5)); break;
    case 12: {
      const int32_t n = in.count();
      // One argument that reads the input may stand in the call itself; a second one beside it
      // would have to become a local.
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
      // Gives kinds from -16 (byte 0) to 15 (byte 31), negative ones included. Call 103 draws its
      // changed kind from the same range.
      const int32_t kind = int32_t(in.byte() % 32) - 16, n = in.count();
      // Every name argument is an array of name slots.
      char* names[6];
      for (char*& slots : names) slots = a.names(in);
      PUTGSET(names[0], &kind, names[1], names[2], names[3], names[4], names[5], a.array<double>(in, 64), &n);
      break;
    }
    case 18: {
      // The same 32 values shifted to -4 to 27, as call 104 uses for the cross lines.
      const int32_t kind = int32_t(in.byte() % 32) - 4, n = in.count();
      char* names[6];
      for (char*& slots : names) slots = a.names(in);
      PUTCSET(names[0], &kind, names[1], names[2], names[3], names[4], names[5], a.array<double>(in, 64), &n);
      break;
    }
    case 19: {
      const int32_t n = in.count();
      char* bases = a.names(in);
      int32_t* steps = a.array<int32_t>(in, 16);
      int32_t* elements = a.array<int32_t>(in, 16);
      double* shifts = a.array<double>(in, 32);
      double* widenings = a.array<double>(in, 32);
      int32_t* kinds = a.array<int32_t>(in, 16);
      PUTLIND1(name, bases, steps, elements, shifts, widenings, kinds, &n);
      break;
    }
    case 20: {
      const int32_t n = in.count();
      char* ipNames = a.names(in);
      double* x = a.array<double>(in, 32);
      double* y = a.array<double>(in, 32);
      int32_t* codes = a.array<int32_t>(in, 16);
      double* curve[4];  // radius, the two parameters, angles
      for (double*& column : curve) column = a.array<double>(in, 32);
      PUTLIIP(name, ipNames, x, y, codes, curve[0], curve[1], curve[2], curve[3], &n);
      break;
    }
    case 21: DELLIIP(name); break;
    case 22: {
      const int32_t n = in.count();
      double* startGrade = a.array<double>(in, 8);
      double* endGrade = a.array<double>(in, 8);
      int32_t* stations = a.array<int32_t>(in, 16);
      double* distances = a.array<double>(in, 32);
      double* heights = a.array<double>(in, 32);
      double* curveLengths = a.array<double>(in, 32);
      PUTVGRD(name, startGrade, endGrade, stations, distances, heights, curveLengths, &n);
      break;
    }
    case 23: {
      int32_t* numbers = a.array<int32_t>(in, 8);
      char* baseNames = a.names(in);
      char* dependentNames = a.names(in);
      int32_t* stations = a.array<int32_t>(in, 16);
      double* distances = a.array<double>(in, 32);
      double* slopes = a.array<double>(in, 32);
      double* curveLengths = a.array<double>(in, 32);
      int32_t* rowCounts = a.array<int32_t>(in, 8);
      int32_t* present = a.array<int32_t>(in, 8);
      PUTVGRD3(numbers, baseNames, dependentNames, stations, distances, slopes, curveLengths, rowCounts, present);
      break;
    }
    case 24: {
      // The key is a local of its own because the record in the next line reads the input too; as
      // two arguments of one call their order would be open.
      auto* key = a.array<VgrdNoTpEntry>(in, sizeof(VgrdNoTpEntry));
      PUTVGRDTP(key, a.array<VgrdTpRecord>(in, sizeof(VgrdTpRecord)));
      break;
    }
    case 25: {
      const int32_t group = in.count(), segments = in.count(), left = in.count(), right = in.count();
      char* lineNames = a.names(in);
      char* referenceLine = a.names(in);
      int32_t* referenceVerticalLine = a.array<int32_t>(in, 8);
      int32_t* referenceSegment = a.array<int32_t>(in, 8);
      int32_t* rangeStations = a.array<int32_t>(in, 16);
      double* rangeDistances = a.array<double>(in, 32);
      int32_t* stations = a.array<int32_t>(in, 16);
      double* distances = a.array<double>(in, 32);
      double* slopes = a.array<double>(in, 32);
      double* lengths = a.array<double>(in, 32);
      int32_t* transitions = a.array<int32_t>(in, 16);
      int32_t* rowCounts = a.array<int32_t>(in, 8);
      char* curbNames = a.names(in);
      double* curbRises = a.array<double>(in, 32);
      double* curbGradients = a.array<double>(in, 32);
      PUTCGRD(&group, &segments, lineNames, referenceLine, referenceVerticalLine, referenceSegment, rangeStations,
              rangeDistances, stations, distances, slopes, lengths, transitions, rowCounts, curbNames, curbRises,
              curbGradients, &left, &right);
      break;
    }
    case 26: {
      auto* entry = a.array<CgrdNoTpEntry>(in, sizeof(CgrdNoTpEntry));
      PUTCGRDTP(entry, a.array<CgrdTpRecord>(in, 512));
      break;
    }
    case 27: {
      const int32_t n = in.count();
      // Four whole entries come from the input, while n is read on its own and may claim more or
      // fewer.
      PUTCGRDNOTP(a.array<CgrdNoTpEntry>(in, 4 * sizeof(CgrdNoTpEntry)), &n);
      break;
    }
    case 28: PUTALLVGCG(); break;
    case 29: {
      const int32_t n = in.count();
      char* names = a.names(in);
      char* titles = a.array<char>(in, 64);
      PUTLPRT(names, titles, a.array<int32_t>(in, 16), &n);
      break;
    }
    case 30: PUTLPRTW(name); break;
    case 31: {
      const int32_t n = in.count();
      char* names = a.names(in);
      PUTCPRT(names, a.array<char>(in, 64), &n);
      break;
    }
    case 32: {
      const int32_t n = in.count();
      char* names = a.names(in);
      char* titles = a.array<char>(in, 64);
      PUTXPRT(names, titles, a.array<int32_t>(in, 16), &n);
      break;
    }
    case 33: PUTXPRTW(name); break;
    case 34: PUTBRIG(name, a.array<BlockRecord>(in, sizeof(BlockRecord))); break;
    case 35: {
      const int32_t n = in.count();
      char* names = a.names(in);
      PUTALLBRIG(&n, names, a.array<BlockRecord>(in, 4 * sizeof(BlockRecord)));
      break;
    }
    case 36: DELBRIG(name); break;
    case 37: {
      const int32_t method = in.count();
      int32_t* switches = a.array<int32_t>(in, 16);
      char* namesA = a.names(in);
      char* namesB = a.names(in);
      double* x = a.array<double>(in, 32);
      PUTCHAN(switches, &method, namesA, namesB, x, a.array<double>(in, 32));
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
      int32_t* stations = a.array<int32_t>(in, 8);
      double* remainders = a.array<double>(in, 16);
      double* pitch = a.array<double>(in, 8);
      char* names = a.names(in);
      PUTPITCH(name, &form, &kinds, stations, remainders, pitch, &count, names);
      // The mode is 1 or 2, and its byte is read only after PUTPITCH has run. The list is then
      // written from the pitch just stored, under the second name as its argument.
      int32_t mode = 1 + in.byte() % 2;
      WRITEFILELST2(other, &mode);
      break;
    }
    case 44: {
      const int32_t n = in.count();
      char* lines = a.names(in);
      char* crosses = a.names(in);
      double* haunches = a.array<double>(in, 64);
      PUTHANC2(lines, crosses, haunches, &n, a.array<int32_t>(in, 16));
      break;
    }
    case 45: {
      // Read before the byte that chooses the function, and also for the choices that do not use
      // it, so each of the eight takes the same first bytes.
      double slab = in.value<double>();
      // Numbers 0 to 6 have their cases and 7 falls to the default. A break in here leaves the
      // inner switch only; the one after it ends call 45.
      switch (in.byte() % 8) {
        case 0: PUTHANC(&slab); break;
        case 1: DELHANC(); break;
        case 2: GETHANC(&slab); break;
        case 3: {
          char* firstLines = a.names(in);
          char* lastLines = a.names(in);
          double* columns[4];  // rise, gradient, offset, sidewalk slab
          for (double*& column : columns) column = a.array<double>(in, 16);
          PUTHANC1(firstLines, lastLines, columns[0], columns[1], columns[2], columns[3]);
          break;
        }
        case 4: {
          char* firstLines = a.names(in);
          char* lastLines = a.names(in);
          GETHANC1(firstLines, lastLines, a.array<double>(in, 0), a.array<double>(in, 0), a.array<double>(in, 0),
                   a.array<double>(in, 0));
          break;
        }
        case 5: DELHANC1(); break;
        case 6: {
          int32_t n = 0;
          char* lines = a.names(in);
          char* crosses = a.names(in);
          GETHANC2(lines, crosses, a.array<double>(in, 0), &n, a.array<int32_t>(in, 0));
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
      // One buffer serves several arguments. Offset 0 holds the two axis names and offset 10 the
      // ten range names, so the three camber crosses start at 10 + 50 = 60. Call 84 passes the
      // same arguments as separate buffers of these sizes, and a change in the layout has to be
      // made in both.
      char* lines = a.names(in);
      char* crosses = a.names(in);
      int32_t* kinds = a.array<int32_t>(in, 12);
      int32_t* switches = a.array<int32_t>(in, 24);
      // The reals are divided in the same way: five at 0, five at 5, three at 10, three at 13 and
      // the camber values from 16 on. The names below hold four groups of three, each 15 bytes
      // long.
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
      const std::size_t entries = std::size_t(kMaxln) * std::size_t(kMaxcr);
      // One block for the six tables, which follow each other at multiples of entries. It is
      // zeroed by the vector and takes nothing from the input, as all six are results.
      std::vector<int32_t> tables(6 * entries);
      int32_t lines = 0, crosses = 0;
      CALCPLANE(a.array<double>(in, 0), &lines, &crosses, a.array<char>(in, 0), a.array<char>(in, 0),
                tables.data(), tables.data() + entries, tables.data() + 2 * entries, tables.data() + 3 * entries,
                tables.data() + 4 * entries, tables.data() + 5 * entries);
      break;
    }
    case 51: {
      auto* record = a.array<PeluxRecord>(in, sizeof(PeluxRecord));
      // Raw bytes would rarely form the name of a line, so the 23 names are written over the raw
      // input with names chosen by it; the other fields stay as they came.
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
      // The entries of a braced list are evaluated from left to right by rule, so several reads
      // may stand in one, unlike in an argument list.
      int32_t v[5] = {in.count(), in.count(), in.count(), in.count(), in.count()};
      double scale = in.value<double>();
      if (in.byte() % 2 == 0) PUTCSVIEWPARAM(&v[0], &v[1], &scale, &v[2], &v[3], &v[4]);
      else GETCSVIEWPARAM(&v[0], &v[1], &scale, &v[2], &v[3], &v[4]);
      break;
    }
    case 56: {
      const int32_t n = in.count();
      int32_t* elements = a.array<int32_t>(in, 16);
      int32_t* directions = a.array<int32_t>(in, 16);
      double* distances = a.array<double>(in, 32);
      double* widenings = a.array<double>(in, 32);
      int32_t* kinds = a.array<int32_t>(in, 16);
      PUTLIND(name, other, elements, directions, distances, widenings, kinds, &n);
      break;
    }
    // ---- From here on every buffer has the size the interface gives. ----
    case 57: {
      // Exactly five bytes without a terminator, so that USEBRIG reading a sixth would be found.
      char block[5];
      in.block(block);
      USEBRIG(block);
      break;
    }
    case 58: {
      int32_t n = in.count();
      WRITEFILELST(&n);
      break;
    }
    case 59: CALCCOORDINATE(); break;
    case 60: {
      // The first byte decides: below 128 the next one times eight gives 0 to 2040 rows, otherwise
      // four bytes give a number of any size or sign. The value is then stored and read back into
      // the same variable.
      int32_t rows = in.byte() < 128 ? int32_t(in.byte()) * 8 : in.value<int32_t>();
      PUTWRITEFILELSTROWS(&rows);
      GETWRITEFILELSTROWS(&rows);
      break;
    }
    case 61: {
      int32_t rows = in.count(20, 0), n = in.count();
      WRITEFILELIST(a.path(in, "list.txt"), &rows, &n);
      break;
    }
    case 62: {
      char* line = a.exactNames(in, 1);
      int32_t form = 0, kinds = 0, count = 0;
      GETPITCH(line, &form, &kinds, a.exact<int32_t>(in, 2), a.exact<double>(in, 2), a.exact<double>(in, 1), &count,
               a.exact<char>(in, 10));
      break;
    }
    case 63: {
      int32_t lines = 0, crosses = 0;
      // The buffers have room for the largest bridge the limits allow, whatever the loaded data
      // need, because CALCHANC is not told a size and reports the counts only afterwards.
      CALCHANC(a.exact<char>(in, 5 * kMaxln), a.exact<char>(in, 5 * kMaxcr), a.exact<float>(in, kMaxln * kMaxcr),
               a.exact<float>(in, kMaxln * kMaxcr), &lines, &crosses);
      break;
    }
    case 64: {
      int32_t sign = in.count(), switches = in.byte();
      double x0 = in.real(), y0 = in.real(), angle = in.real() / 64.0, xmin = 0, ymin = 0, xmax = 0, ymax = 0,
             twip = in.real();
      WRITEFILELIP(a.path(in, "plan.lip"), &sign, &x0, &y0, &angle, &xmin, &ymin, &xmax, &ymax, &twip, &switches);
      break;
    }
    case 65: {
      // Four values come from the input and the other five are zero. The first two functions use
      // v[0] to v[3]; POINT2LIP goes on to v[7].
      double v[9] = {in.real(), in.real(), in.real(), in.real()};
      switch (in.byte() % 3) {
        case 0: POINTLIP(name, other, &v[0], &v[1], &v[2], &v[3]); break;
        case 1: POINTLLIP(name, &v[0], &v[1], &v[2], &v[3]); break;
        default: POINT2LIP(name, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]); break;
      }
      break;
    }
    case 66: {
      // Both numbers become buffer sizes below, so they are clamped first: a negative one
      // converted to size_t would ask for an enormous buffer. Zero remains possible and gives
      // empty buffers.
      int32_t count = std::clamp(in.count(), 0, 8), corners = std::clamp(in.count(), 0, 6), selector = in.byte() % 4;
      char* names = a.exactNames(in, std::size_t(count));
      int32_t* kinds = a.exact<int32_t>(in, std::size_t(count), 4 * std::size_t(count));
      double* xs = a.exact<double>(in, std::size_t(corners));
      double* ys = a.exact<double>(in, std::size_t(corners));
      // The comma orders the two reads, so each corner takes its x and then its y. The four real
      // results and the last table of the call below take nothing from the input.
      for (int32_t k = 0; k < corners; ++k) xs[k] = in.real(), ys[k] = in.real();
      POINT3LIP(&count, names, kinds, &corners, xs, ys, &selector, a.exact<double>(in, std::size_t(count)),
                a.exact<double>(in, std::size_t(count)), a.exact<double>(in, std::size_t(count)),
                a.exact<double>(in, std::size_t(count)), a.exact<int32_t>(in, std::size_t(count)));
      break;
    }
    case 67: {
      int32_t mode = in.count(), lineMode = in.count(), crossMode = in.count();
      CALCLINECATEGORY(&mode);
      if (in.byte() % 2 == 0) PUTLINEDRAWMODE(&lineMode, &crossMode);
      else GETLINEDRAWMODE(&lineMode, &crossMode);
      break;
    }
    case 68: {
      int32_t flags = in.value<int32_t>();
      double sizes[3] = {in.real(), in.real(), in.real()};
      // The third argument is how many bytes come from the input, here all 20 for a quarter of the
      // byte values and none for the others. Without it an exact buffer takes no input at all.
      char* prefixes = a.exact<char>(in, 20, in.byte() < 64 ? 20 : 0);
      // A buffer whose first byte is zero, as it is when nothing was read into it, is turned into
      // blanks, so that GET and PUT get blank-padded names.
      if (prefixes[0] == '\0') std::memset(prefixes, ' ', 20);
      if (in.byte() % 2 == 0) PUTIMAGEVIEWFLAGS(&flags, prefixes, sizes);
      else GETIMAGEVIEWFLAGS(&flags, prefixes, sizes);
      break;
    }
    case 69: {
      // The drawing entries: room for the capacity (lines and crosses) on GET.
      constexpr std::size_t kRoom = kMaxln + kMaxcr;
      int32_t count = in.count();
      // Half of the byte values give buffers for just the entries counted, at most eight, and the
      // other half the room of the full capacity.
      const std::size_t n = in.byte() < 128 ? std::size_t(std::clamp(count, 0, 8)) : kRoom;
      char* names = a.exactNames(in, n);
      char* starts = a.exactNames(in, n);
      char* ends = a.exactNames(in, n);
      int32_t* kinds = a.exact<int32_t>(in, n, 16);
      int32_t* modes = a.exact<int32_t>(in, n, 16);
      int32_t* colours = a.exact<int32_t>(in, n, 16);
      int32_t* styles = a.exact<int32_t>(in, n, 16);
      double* labelX = a.exact<double>(in, n);
      double* labelY = a.exact<double>(in, n);
      int32_t* groups = a.exact<int32_t>(in, n, 16);
      int32_t* orders = a.exact<int32_t>(in, n, 16);
      for (std::size_t k = 0; k < std::min<std::size_t>(n, 4); ++k) labelX[k] = in.real(), labelY[k] = in.real();
      // The count is not clamped to n from below, only from above: it cannot claim more entries
      // than the buffers have, but a negative count is passed on as it is.
      count = std::min<int32_t>(count, int32_t(n));
      switch (in.byte() % 4) {
        case 0: PUTDXFINFO250(&count, names, kinds, starts, ends, modes, colours, styles, labelX, labelY, groups, orders); break;
        case 1: PUTDXFINFO(&count, names, kinds, starts, ends, colours, styles, labelX, labelY, groups, orders); break;
        default: {
          // GET needs the room of the capacity.
          Arrays r;
          // A second set of buffers, because the arrays above may have been made for fewer entries
          // than a GET can write. With n = 0, for example, the first stored entry would already
          // lie outside them.
          char* gn = r.exact<char>(in, 5 * kRoom);
          char* gs = r.exact<char>(in, 5 * kRoom);
          char* ge = r.exact<char>(in, 5 * kRoom);
          int32_t* gi[6] = {r.exact<int32_t>(in, kRoom), r.exact<int32_t>(in, kRoom), r.exact<int32_t>(in, kRoom),
                            r.exact<int32_t>(in, kRoom), r.exact<int32_t>(in, kRoom), r.exact<int32_t>(in, kRoom)};
          double* gx = r.exact<double>(in, kRoom);
          double* gy = r.exact<double>(in, kRoom);
          GETDXFINFO250(&count, gn, gi[0], gs, ge, gi[1], gi[2], gi[3], gx, gy, gi[4], gi[5]);
          // This form has no argument for the table that the call before received as gi[1], so
          // that one is left out and the others keep their places.
          GETDXFINFO(&count, gn, gi[0], gs, ge, gi[2], gi[3], gx, gy, gi[4], gi[5]);
          break;
        }
      }
      break;
    }
    case 70: {
      int32_t count = std::clamp(in.count(), 0, 8);
      char* names = a.exactNames(in, std::size_t(count));
      int32_t* tableGroups = a.exact<int32_t>(in, std::size_t(count), 32);
      int32_t* tableOrders = a.exact<int32_t>(in, std::size_t(count), 32);
      PUTDXFINFO330(&count, names, tableGroups, tableOrders);
      break;
    }
    case 71: {
      // Four names in one buffer of 20 bytes, passed as the offsets 0, 5, 10 and 15. A read past
      // the fourth leaves the buffer; one past the first three would only meet the next name.
      char* names = a.exactNames(in, 4);
      double scale = in.real();
      int32_t heightSwitch = in.count(), planSwitch = in.count();
      if (in.byte() % 2 == 0) PUTDXFFIGINFO(names, names + 5, names + 10, names + 15, &scale, &heightSwitch, &planSwitch);
      else GETDXFFIGINFO(names, names + 5, names + 10, names + 15, &scale, &heightSwitch, &planSwitch);
      break;
    }
    case 72: {
      // The decimals come out as 3, 4 or 5, while the other numbers of this call are passed as the
      // input gives them.
      int32_t groups = in.count(), form = in.count(), after = in.count(), decimals = 3 + in.byte() % 3,
              tableSwitch = in.count();
      int32_t* counts = a.exact<int32_t>(in, 5);
      int32_t* items = a.exact<int32_t>(in, 55);
      for (int k = 0; k < 5; ++k) counts[k] = in.count();
      for (int k = 0; k < 55; ++k) items[k] = in.count(1, 1);
      char* heads = a.exactNames(in, 11);
      double* cells = a.exact<double>(in, 5);
      double* texts = a.exact<double>(in, 5);
      for (int k = 0; k < 5; ++k) cells[k] = in.real(), texts[k] = in.real();
      if (in.byte() % 2 == 0)
        PUTDXFTBLINFO(&groups, counts, items, heads, cells, texts, &form, &after, &decimals, &tableSwitch);
      else
        GETDXFTBLINFO(&groups, counts, items, heads, cells, texts, &form, &after, &decimals, &tableSwitch);
      break;
    }
    case 73: {
      double v[7] = {in.real(), in.real(), in.real(), in.real(), in.real() / 64.0, in.real() + 840, in.real() + 594};
      double* tableX = a.exact<double>(in, kMaxbg + 1);
      double* tableY = a.exact<double>(in, kMaxbg + 1);
      // Only the first three entries are set from the input; the buffers themselves have kMaxbg +
      // 1, the number the interface asks for.
      for (int k = 0; k < 3; ++k) tableX[k] = in.real(), tableY[k] = in.real();
      if (in.byte() % 2 == 0) PUTDXFLAYOUT(&v[0], &v[1], &v[2], &v[3], &v[4], tableX, tableY, &v[5], &v[6]);
      else GETDXFLAYOUT(&v[0], &v[1], &v[2], &v[3], &v[4], tableX, tableY, &v[5], &v[6]);
      break;
    }
    case 74: {
      double* reals = a.exact<double>(in, 10);
      for (int k = 0; k < 10; ++k) reals[k] = in.real();
      PUTINITDATA(reals, a.exact<int32_t>(in, 2, 8));
      break;
    }
    case 75: {
      double v[6] = {};
      int32_t status = 0;
      WRITEFILECSVIEWLIP(a.path(in, "section.lip"), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &status);
      break;
    }
    case 76: {
      const std::string from = in.context().dxfTemplates + "/section_template.dxf";
      // Two paths are needed, so each is a local of its own. Call 75 writes a drawing under the
      // same name, and an input that makes that call first can give this one something to read.
      const char* output = a.path(in, "section.dxf");
      const char* drawing = a.path(in, "section.lip");
      WRITEFILECSVIEWDXF(output, from.c_str(), drawing, nullptr);
      break;
    }
    case 77: {
      const std::string from = in.context().dxfTemplates + "/plan_template.dxf";
      WRITEFILEDXF(a.path(in, "plan.dxf"), from.c_str(), nullptr);
      break;
    }
    case 78: {
      double angle = 0.0;
      GETDXFGEOINFO(a.exact<double>(in, kMaxbg + 1), a.exact<double>(in, kMaxbg + 1), &angle);
      break;
    }
    case 79: {
      int32_t separator = in.count();
      WRITEFILETABLETXT(a.path(in, "table.txt"), &separator);
      break;
    }
    case 80: WRITEFILELINE(a.path(in, "girders.lin")); break;
    case 81: {
      // Six path fields of 255 bytes.
      char* paths = a.exact<char>(in, 6 * 255);
      std::memset(paths, ' ', 6 * 255);
      // Six of the 256 byte values lengthen every path by 300 characters, which is more than a
      // field holds. The copy then fills all 255 bytes and leaves no blank at the end, so the
      // field's length is all that marks its end.
      const bool tooLong = in.byte() >= 250;
      for (int k = 0; k < 6; ++k) {
        const std::string file = in.context().folder + "/kaldor" + std::to_string(k) + (tooLong ? std::string(300, 'x') : "");
        std::memcpy(paths + 255 * k, file.data(), std::min<std::size_t>(file.size(), 255));
      }
      WRITEFILEKALDOR(paths, nullptr);
      break;
    }
    case 82: {
      int32_t switches = in.byte() % 8;
      WRITEFILEBRAMOSBRIDGE(a.path(in, "bramos.txt"), &switches);
      break;
    }
    case 83: {
      // Skeleton and box items of the current block, read and put back.
      const int which = in.byte() % 4;
      // The room follows from what is asked for: lines for 0, crosses for 1 and 3, and kMaxorl for
      // 2. It is both the size of the buffer and the upper bound for the count.
      const int32_t room = which == 0 ? kMaxln : which == 2 ? kMaxorl : kMaxcr;
      int32_t count = 0;
      if (which < 2) {
        auto* entries = a.exact<SkeletonEntry>(in, std::size_t(room));
        if (which == 0) GETSKLTLTP(entries, &count);
        else GETSKLTCTP(entries, &count);
        // The count that was returned is brought into the buffer's range before it is used as a
        // bound for the loop. At most two entries are changed, so the rest of the data stays as
        // loaded.
        count = std::clamp(count, 0, room);
        for (int32_t k = 0; k < std::min(count, 2); ++k) {
          in.name(entries[k].name);
          entries[k].kind = in.count(1, 1);
        }
        // For one byte value in four the count is replaced, here without a clamp, so PUTSKLTLTP or
        // PUTSKLTCTP gets it just as the input gave it. The box names below are put back with a
        // count held between 0 and room.
        if (in.byte() % 4 == 0) count = in.count();
        if (which == 0) PUTSKLTLTP(entries, &count);
        else PUTSKLTCTP(entries, &count);
      } else {
        char* names = a.exact<char>(in, 5 * std::size_t(room));
        if (which == 2) GETBOXL(names, &count);
        else GETBOXC(names, &count);
        count = std::clamp(count, 0, room);
        if (count > 0) in.name(names);
        if (in.byte() % 4 == 0) count = std::clamp(in.count(), 0, room);
        if (which == 2) PUTBOXL(names, &count);
        else PUTBOXC(names, &count);
      }
      break;
    }
    case 84: {
      // The leveling concrete of the current block: its fields read, changed a little and put back, or its heights.
      if (in.byte() % 3 == 0) {
        double gradients[2] = {};
        int32_t lines = 0, crosses = 0;
        const std::size_t table = std::size_t(kMaxln) * kMaxcr;
        CALCPLANE(gradients, &lines, &crosses, a.exact<char>(in, 5 * kMaxln), a.exact<char>(in, 5 * kMaxcr),
                  a.exact<int32_t>(in, table), a.exact<int32_t>(in, table), a.exact<int32_t>(in, table),
                  a.exact<int32_t>(in, table), a.exact<int32_t>(in, table), a.exact<int32_t>(in, table));
        break;
      }
      char* axisLines = a.exactNames(in, 2);
      char* axisCrosses = a.exactNames(in, 2);
      char* rangeLines = a.exactNames(in, 10);
      char* rangeCrosses = a.exactNames(in, 10);
      double* pavement = a.exact<double>(in, 5);
      double* minimum = a.exact<double>(in, 5);
      int32_t* kinds = a.exact<int32_t>(in, 3);
      char* names[4] = {a.exactNames(in, 3), a.exactNames(in, 3), a.exactNames(in, 3), a.exactNames(in, 3)};
      double* values1 = a.exact<double>(in, 3);
      double* values2 = a.exact<double>(in, 3);
      int32_t* switches = a.exact<int32_t>(in, 6);
      char* camberCrosses = a.exactNames(in, 3);
      double* camberValues = a.exact<double>(in, 3);
      int32_t ranges = 0, conditions = 0, camberSwitch = 0, formula = 0, camberCount = 0;
      // Fills all the fields from the loaded data first. With a single change afterwards the set
      // stays mostly consistent and gets further into PUTPLANE than raw bytes would.
      GETPLANE(axisLines, axisCrosses, &ranges, rangeLines, rangeCrosses, pavement, minimum, &conditions, kinds,
               names[0], names[1], names[2], names[3], values1, values2, switches, &camberSwitch, &formula,
               &camberCount, camberCrosses, camberValues);
      switch (in.byte() % 6) {
        case 0: ranges = in.count(); break;
        case 1: conditions = in.count(); break;
        case 2: kinds[0] = in.count(); break;
        case 3: values1[0] = in.real(), values2[0] = in.real(); break;
        case 4: formula = in.count(), camberCount = in.count(), camberValues[0] = in.real(); break;
        default: in.name(axisLines + 5 * (in.byte() % 2)); break;
      }
      // One byte value in eight passes just the six switches on, through the export that takes
      // nothing else. The changes made above are then dropped, as the other fields are not put
      // back.
      if (in.byte() % 8 == 0) PUTPLANEPRINTCON(switches);
      else PUTPLANE(axisLines, axisCrosses, &ranges, rangeLines, rangeCrosses, pavement, minimum, &conditions, kinds,
                    names[0], names[1], names[2], names[3], values1, values2, switches, &camberSwitch, &formula,
                    &camberCount, camberCrosses, camberValues);
      break;
    }
    case 85: {
      // The bridge-length input of the current block, read and put back changed, and the result.
      auto* record = a.exact<PeluxRecord>(in, 1);
      // The byte is read only when GETPELUXTP succeeded, so how much input this line uses depends
      // on the data loaded. After a failure the record is cleared, and so the changes below start
      // from defined content in either case.
      if (GETPELUXTP(record) != 0 || in.byte() % 4 == 0) CLEARPELUXDATA(record);
      // Makes none to three changes, each chosen by a field byte of its own and a value after it.
      // The same field may be hit twice.
      for (int k = in.byte() % 4; k > 0; --k) {
        const uint8_t field = in.byte();
        // Values 0 to 91 change a name, four of them for each of the 23 slots. From 92 to 159 one
        // of eight int32_t from byte 120 on is set, so 100 gives index 4 at byte 136. The rest set
        // one of 24 doubles from byte 160 on, so 200 gives index 8 at byte 224. The two offsets
        // are written out and must follow any change of PeluxRecord.
        if (field < 23 * 4) in.name(record->lineNames[field % 23]);
        else if (field < 160) reinterpret_cast<int32_t*>(reinterpret_cast<char*>(record) + 120)[field % 8] = in.count();
        else reinterpret_cast<double*>(reinterpret_cast<char*>(record) + 160)[field % 24] = in.real();
      }
      switch (in.byte() % 4) {
        case 0: PUTPELUXTP(record); break;
        case 1: DELPELUXTP(); break;
        default: break;
      }
      // The result is asked for after storing, after deleting and also when neither was done, so
      // it is reached with changed input, without input and with the input as loaded.
      GETPELUXRESULT(a.exact<PeluxResult>(in, 1));
      break;
    }
    case 86: WRITEFILEQXA(a.path(in, "bridge.qxa")); break;
    case 87: {
      // Names and kinds.
      int32_t count = 0, kind = 0, sub = 0, item = 0;
      switch (in.byte() % 7) {
        case 0: GETALLLINE(a.exact<char>(in, 5 * kMaxln), &count); break;
        case 1: GETALLCROSS(a.exact<char>(in, 5 * kMaxcr), &count); break;
        case 2: LNCHK(name, &kind); GETKIND(name, &kind, &item, &sub); break;
        case 3: {
          // The capacity lies between 0 and 80, and every table is made for just that many
          // entries. An entry written beyond the capacity passed in is therefore outside a buffer,
          // even if the bridge has more lines than that.
          int32_t mask = in.value<int32_t>(), capacity = std::clamp(in.count(8, 0), 0, 80);
          const std::size_t n = std::size_t(capacity);
          GETALLKIND(&mask, a.exact<char>(in, 5 * n), a.exact<int32_t>(in, n), a.exact<int32_t>(in, n),
                     a.exact<int32_t>(in, n), a.exact<int32_t>(in, n), &capacity, &count);
          break;
        }
        case 4: {
          float x = float(in.real()), y = float(in.real());
          GETLN(&x, &y, a.exact<char>(in, 5 * (kMaxln + kMaxcr)));
          break;
        }
        case 5: {
          float x = float(in.real()), y = float(in.real());
          GETLN2(&x, &y, a.exact<char>(in, 5 * (kMaxln + kMaxcr)), a.exact<char>(in, 5 * (kMaxln + kMaxcr)));
          break;
        }
        default: {
          double x = in.real(), y = in.real();
          CALCKOTEN(&x, &y, name, other, a.exact<double>(in, 3), a.exact<double>(in, 5), a.exact<double>(in, 5),
                    a.exact<char>(in, 192), a.exact<char>(in, 192));
          break;
        }
      }
      break;
    }
    case 88: {
      // Blocks.
      char block[5], second[5];
      in.block(block);
      in.block(second);
      auto* record = a.exact<BlockRecord>(in, 1, sizeof(BlockRecord));
      switch (in.byte() % 6) {
        case 0: {
          int32_t count = 0;
          GETALLBRIG(&count, a.exact<char>(in, 5 * (kMaxbg + 1)), a.exact<BlockRecord>(in, kMaxbg + 1));
          break;
        }
        case 1: GETBRIG(block, record); break;
        case 2: PUTBRIG(block, record); break;
        case 3: DELBRIG(block); break;
        case 4: COPYBRIGDATA(block, second); break;
        default: {
          // The blocks as they are, one left out or two exchanged.
          int32_t count = 0;
          char* names = a.exact<char>(in, 5 * (kMaxbg + 1));
          auto* records = a.exact<BlockRecord>(in, kMaxbg + 1);
          GETALLBRIG(&count, names, records);
          // Entry 0 is left where it is: the buffers have one entry more than kMaxbg, and the
          // blocks exchanged are number 1 and number count. With a count of 3, bytes 5 to 9 change
          // places with bytes 15 to 19 and record 1 with record 3, so that names and records still
          // match. With a single block the byte is not read.
          if (count > 1 && in.byte() % 2 == 0) {
            std::swap_ranges(names + 5, names + 10, names + 5 * count);
            std::swap(records[1], records[count]);
          } else if (count > 0) {
            // Lowering the count leaves out the last block; its name and record stay in the
            // buffers but are no longer covered by the count.
            --count;
          }
          PUTALLBRIG(&count, names, records);
          break;
        }
      }
      break;
    }
    case 89: {
      // The coordinate transformation of the current block.
      int32_t switches = in.count(), method = in.count();
      char* namesA = a.exactNames(in, 2);
      char* namesB = a.exactNames(in, 2);
      double* x = a.exact<double>(in, 4);
      double* y = a.exact<double>(in, 4);
      for (int k = 0; k < 4; ++k) x[k] = in.real(), y[k] = in.real();
      if (in.byte() % 2 == 0) PUTCHAN(&switches, &method, namesA, namesB, x, y);
      else GETCHAN(&switches, &method, namesA, namesB, x, y);
      break;
    }
    case 90: {
      // The haunch of the current block as the GUI reads it.
      double slab = 0.0;
      GETHANC(&slab);
      GETHANC1(a.exact<char>(in, 10), a.exact<char>(in, 10), a.exact<double>(in, 2), a.exact<double>(in, 2),
               a.exact<double>(in, 2), a.exact<double>(in, 4));
      int32_t n = 0;
      // Each line has room for kMaxh2 + 1 entries, and both the names of the crosses and the
      // haunches are tables of that size. The switches in the last argument have one entry for
      // each line.
      const std::size_t entries = std::size_t(kMaxln) * (kMaxh2 + 1);
      GETHANC2(a.exact<char>(in, 5 * kMaxln), a.exact<char>(in, 5 * entries), a.exact<double>(in, entries), &n,
               a.exact<int32_t>(in, kMaxln));
      break;
    }
    case 91: {
      // Station lines as the GUI reads them.
      int32_t element = 0, number = 0, interval = 0, display = 0, breaks = 0, ranges = 0;
      double remainder = 0.0;
      const std::size_t b = kMaxst, r = 4;
      if (in.byte() % 2 == 0)
        GETSTALALL(name, &element, &number, &interval, &remainder, &display, a.exact<int32_t>(in, b),
                   a.exact<int32_t>(in, b), a.exact<double>(in, b), a.exact<int32_t>(in, b), a.exact<double>(in, b),
                   &breaks, a.exact<char>(in, 5 * r), a.exact<char>(in, 5 * r), a.exact<int32_t>(in, r),
                   a.exact<double>(in, r), a.exact<int32_t>(in, r), a.exact<double>(in, r), &ranges);
      else
        GETSTAL(name, &element, &number, &interval, &remainder);
      ISSTAL(name);
      break;
    }
    case 92: {
      // The heights working set as the heights editor reads it.
      LOCKVGCG();
      GETALLVGCG();
      int32_t count = 0, highest = 0;
      GETVGRDNO(a.exact<char>(in, 5 * kMaxvg), a.exact<int32_t>(in, kMaxvg), &count);
      GETCGRDNO(a.exact<int32_t>(in, kMaxgr), &highest);
      GETVGRDNOTP(a.exact<VgrdNoTpEntry>(in, kMaxvg), &count);
      auto* groups = a.exact<CgrdNoTpEntry>(in, kMaxgr);
      GETCGRDNOTP(groups, &count);
      // The count guards the remainder against a division by zero. The byte may be read within the
      // call because the other buffer takes no input.
      if (count > 0) GETCGRDTP(groups + in.byte() % count, a.exact<CgrdTpRecord>(in, 1));
      double grades[2] = {};
      const std::size_t rows = kMaxv1;
      GETVGRD(name, &grades[0], &grades[1], a.exact<int32_t>(in, rows), a.exact<double>(in, rows),
              a.exact<double>(in, rows), a.exact<double>(in, rows), &count);
      if (in.byte() % 2 == 0) PUTALLVGCG();
      GETVGCGCHANGEFLAG();
      UNLOCKVGCG();
      break;
    }
    case 93: {
      // A line's own records as the line forms read them.
      int32_t count = 0;
      switch (in.byte() % 6) {
        case 0: GETLINITP(name, a.exact<char>(in, sizeof(LiniTpRecord))); break;
        case 1:
          GETRESOLVEDIP(name, a.exact<double>(in, kMaxen + 1), a.exact<double>(in, kMaxen + 1),
                        a.exact<double>(in, kMaxen + 1), a.exact<double>(in, kMaxen + 1),
                        a.exact<double>(in, kMaxen + 1), a.exact<double>(in, kMaxen + 1),
                        a.exact<int32_t>(in, kMaxen + 1), &count);
          break;
        case 2: GETRELLINE(name, a.exact<char>(in, 5 * (kMaxln + kMaxcr))); break;
        case 3: GETRESOLVEDLINE1(name, a.exact<double>(in, kMaxen), &count); break;
        case 4:
          GETLIND(name, a.exact<char>(in, 5), a.exact<int32_t>(in, kMaxen), a.exact<int32_t>(in, kMaxen),
                  a.exact<double>(in, kMaxen), a.exact<double>(in, kMaxen), a.exact<int32_t>(in, kMaxen), &count);
          break;
        default:
          // Twice as many rows as for GETLIND above, since this form has two rows for each
          // section. Call 108 relies on the same when it works out the rows in use.
          GETLIND1(name, a.exact<char>(in, 5 * 2 * kMaxen), a.exact<int32_t>(in, 2 * kMaxen),
                   a.exact<int32_t>(in, 2 * kMaxen), a.exact<double>(in, 2 * kMaxen), a.exact<double>(in, 2 * kMaxen),
                   a.exact<int32_t>(in, 2 * kMaxen), &count);
          break;
      }
      break;
    }
    case 94: {
      // Pattern instances.
      // The room the caller says its arrays have (the arrays have it).
      int32_t kind = 1 + in.byte() % 2, maxParameters = in.byte() % 16, maxLines = in.byte() % 16;
      int32_t count = std::clamp(in.count(), 0, 6), lineCount = std::clamp(in.count(), 0, 4), change = in.byte() % 3;
      if (in.byte() % 2 == 0) {
        const std::size_t p = std::size_t(maxParameters), l = std::size_t(maxLines);
        GETPATTERN(name, &kind, &maxParameters, &maxLines, a.exact<char>(in, 1024), &count, a.exact<int32_t>(in, p),
                   a.exact<int32_t>(in, p), a.exact<char>(in, 5 * p), a.exact<double>(in, p), &lineCount,
                   a.exact<char>(in, 80 * l));
      } else {
        const std::size_t p = std::size_t(count), l = std::size_t(lineCount);
        char* lines = a.exact<char>(in, 80 * l, 80 * l);
        int32_t* types = a.exact<int32_t>(in, p);
        // Types from -2 to 2, so that negative values are tried as well as zero and the positive
        // ones.
        for (std::size_t k = 0; k < p; ++k) types[k] = int32_t(in.byte() % 5) - 2;
        int32_t* flags = a.exact<int32_t>(in, p, 4 * p);
        char* names = a.exactNames(in, p);
        // The literal has a zero of its own besides the one the language adds, so the name is
        // followed by two zero bytes.
        PUTPATTERN(&change, "template.qpt\0", &count, types, flags, names, a.exact<double>(in, p), &lineCount, lines);
      }
      break;
    }
    case 95: {
      // The unit exports, on the library's units too.
      int32_t unit = in.byte() % 2 == 0 ? int32_t(in.byte() % 50) : in.value<int32_t>();
      // The two lowest bits of the flags are cleared, so a byte of 7 gives 4. The byte for the
      // removal is read here for all five functions, also for those that do not use it.
      int32_t flags = in.byte() & ~0x03, recordLength = 80, remove = in.byte() % 2;
      switch (in.byte() % 5) {
        case 0: {
          const char* file = a.path(in, "unit.txt");
          int32_t length = int32_t(strnlen(file, 255));
          // Only a unit that was opened is noted. The unit is passed by address, so it is the
          // value after the call that enters the list.
          if (IWF_OPEN(&unit, file, &length, &flags, &recordLength) == 0) openedUnits().push_back(unit);
          break;
        }
        case 1: IW_CLOSE(&unit, &remove); break;
        case 2: IWF_WRITE(&unit, "RECORD"); break;
        case 3: IWF_READ(&unit, a.exact<char>(in, 260)); break;
        default: IW_REWIND(&unit); break;
      }
      break;
    }
    case 96: {
      // The data file itself, saved and read back in the middle of the calls.
      int32_t keep = in.byte() % 2;
      const char* file = a.path(in, "middle.qxa");
      // Reads back what was just written, with the same keep value. If the writing failed, the
      // read is left out, as the file could be one from an earlier call. From then on the calls
      // work on the data as they came back from the file.
      if (WRITEFILEEX(file, &keep) == 0) READFILEEX(file, &keep);
      break;
    }
    case 97: {
      double v[4] = {in.real(), in.real(), in.real(), in.real()};
      int32_t sign = in.count(), degrees = in.count(), minutes = in.count();
      ANGTOQXANG(&sign, &degrees, &minutes, &v[0]);
      QXANGTOANG(&v[1], &sign, &degrees, &minutes, &v[2]);
      dmspack(&v[0], &v[1], &v[3]);
      break;
    }
    case 98: {
      int32_t* options = a.exact<int32_t>(in, 64);
      int32_t system = 0;
      char* title = a.exact<char>(in, 55);
      char* program = a.exact<char>(in, 64);
      GETCONT(options, &system, title, program);
      // Puts the options back just as they were read, without a change, into the same exact
      // buffers that received them.
      PUTCONT(options, &system, title, program);
      break;
    }
    case 100: {
      // A cross-section group as loose arrays, read and put back changed, or deleted.
      const int32_t group = in.byte() % 4 == 0 ? in.count() : 1 + in.byte() % kMaxgr;
      const std::size_t segments = kMaxcg, table = std::size_t(kMaxcg) * kMaxc1;
      int32_t segmentCount = 0, referenceVerticalLine = 0, referenceSegment = 0, left = 0, right = 0;
      // One name more than there are segments: a group of n segments is bounded by n + 1 lines.
      // Case 1 below counts the names in the same way.
      char* lineNames = a.exactNames(in, segments + 1);
      char* referenceLine = a.exactNames(in, 1);
      int32_t* rangeStations = a.exact<int32_t>(in, 2 * segments);
      double* rangeDistances = a.exact<double>(in, 2 * segments);
      int32_t* stations = a.exact<int32_t>(in, table);
      double* distances = a.exact<double>(in, table);
      double* slopes = a.exact<double>(in, table);
      double* lengths = a.exact<double>(in, table);
      int32_t* transitions = a.exact<int32_t>(in, table);
      int32_t* rowCounts = a.exact<int32_t>(in, segments);
      char* curbNames = a.exactNames(in, kMaxcl);
      double* curbRises = a.exact<double>(in, kMaxcl);
      double* curbGradients = a.exact<double>(in, kMaxcl);
      GETCGRD(&group, &segmentCount, lineNames, referenceLine, &referenceVerticalLine, &referenceSegment,
              rangeStations, rangeDistances, stations, distances, slopes, lengths, transitions, rowCounts, curbNames,
              curbRises, curbGradients, &left, &right);
      switch (in.byte() % 8) {
        case 0: segmentCount = in.count(); break;
        // The count that was returned is clamped after the one is added, so that the slot chosen
        // stays within the buffer. If the result is 0, changeName does nothing.
        case 1: changeName(in, lineNames, std::size_t(std::clamp(segmentCount + 1, 0, int32_t(kMaxcg) + 1))); break;
        case 2: changeCount(in, rowCounts, segments); break;
        case 3: changeReal(in, slopes, table), changeReal(in, distances, table); break;
        case 4: changeCount(in, stations, table), changeCount(in, transitions, table); break;
        // Left and right curbs share the three curb tables of kMaxcl entries, so the right count
        // may take only what the left one leaves. If the left takes them all, the right count
        // becomes 0.
        case 5: left = std::clamp(in.count(), 0, int32_t(kMaxcl)), right = std::clamp(in.count(), 0, int32_t(kMaxcl) - left); break;
        case 6: in.name(referenceLine), referenceVerticalLine = in.count(), referenceSegment = in.count(); break;
        default: changeReal(in, rangeDistances, 2 * segments), changeReal(in, curbRises, kMaxcl); break;
      }
      if (in.byte() % 4 == 0) DELCGRD(&group);
      else PUTCGRD(&group, &segmentCount, lineNames, referenceLine, &referenceVerticalLine, &referenceSegment,
                   rangeStations, rangeDistances, stations, distances, slopes, lengths, transitions, rowCounts,
                   curbNames, curbRises, curbGradients, &left, &right);
      break;
    }
    case 101: {
      // The correction data of the vertical lines, read and put back changed, or one slot deleted.
      const std::size_t slots = kMaxvg, table = std::size_t(kMaxvg) * 10;
      int32_t* numbers = a.exact<int32_t>(in, slots);
      char* baseNames = a.exactNames(in, slots);
      char* dependentNames = a.exactNames(in, slots);
      int32_t* stations = a.exact<int32_t>(in, table);
      double* distances = a.exact<double>(in, table);
      double* slopes = a.exact<double>(in, table);
      double* curveLengths = a.exact<double>(in, table);
      int32_t* rowCounts = a.exact<int32_t>(in, slots);
      int32_t* present = a.exact<int32_t>(in, slots);
      GETVGRD3(numbers, baseNames, dependentNames, stations, distances, slopes, curveLengths, rowCounts, present);
      switch (in.byte() % 6) {
        case 0: changeCount(in, present, slots), changeCount(in, numbers, slots); break;
        case 1: changeName(in, baseNames, slots), changeName(in, dependentNames, slots); break;
        case 2: changeCount(in, rowCounts, slots); break;
        case 3: changeCount(in, stations, table), changeReal(in, distances, table); break;
        case 4: changeReal(in, slopes, table), changeReal(in, curveLengths, table); break;
        default: {
          const int32_t number = in.count();
          // Returning here skips the PUTVGRD3 below. Putting the tables back would store the slot
          // again that was just deleted.
          DELVGRD3(&number);
          return;
        }
      }
      PUTVGRD3(numbers, baseNames, dependentNames, stations, distances, slopes, curveLengths, rowCounts, present);
      break;
    }
    case 102: {
      // The heights working set's whole records: a vertical line and a group read and put back changed.
      GETALLVGCG();
      int32_t count = 0;
      auto* keys = a.exact<VgrdNoTpEntry>(in, kMaxvg);
      GETVGRDNOTP(keys, &count);
      auto* key = a.exact<VgrdNoTpEntry>(in, 1);
      // The clamp keeps the divisor above zero and the index within the buffer. If there is no
      // key, or for one byte value in four, the key gets a name from the input instead, which may
      // belong to no vertical line.
      if (count > 0 && in.byte() % 4 != 0) *key = keys[in.byte() % std::clamp(count, 1, int32_t(kMaxvg))];
      else in.name(key->line);
      auto* record = a.exact<VgrdTpRecord>(in, 1);
      GETVGRDTP(key, record);
      switch (in.byte() % 5) {
        case 0: record->rowCount = in.count(); break;
        case 1: record->gradeStart = in.real(), record->gradeEnd = in.real(); break;
        case 2: changeCount(in, record->station, QX_VGRD_ROWS), changeReal(in, record->distance, QX_VGRD_ROWS); break;
        case 3: changeReal(in, record->height, QX_VGRD_ROWS), changeReal(in, record->curveLength, QX_VGRD_ROWS); break;
        // Changes the key and not the record, so the data of one line are stored or deleted under
        // the name of another.
        default: in.name(key->line); break;
      }
      if (in.byte() % 4 == 0) DELVGRDTP(key);
      else PUTVGRDTP(key, record);
      auto* groups = a.exact<CgrdNoTpEntry>(in, kMaxgr);
      GETCGRDNOTP(groups, &count);
      if (count > 0) {
        auto* group = a.exact<CgrdTpRecord>(in, 1);
        // Points into the list and is not a copy: GETCGRDTP and PUTCGRDTP get the entry that
        // PUTCGRDNOTP may put back with the whole list further down.
        CgrdNoTpEntry* entry = groups + in.byte() % std::clamp(count, 1, int32_t(kMaxgr));
        GETCGRDTP(entry, group);
        CgrdSection& section = group->sections[in.byte() % QX_CGRD_SECTIONS];
        switch (in.byte() % 5) {
          case 0: group->lineCount = in.count(); break;
          case 1: section.rowCount = in.count(), section.type = in.count(); break;
          case 2: changeReal(in, section.slope, QX_CGRD_ROWS), changeReal(in, section.distance, QX_CGRD_ROWS); break;
          case 3: changeCount(in, group->sectionKind, QX_CGRD_SECTIONS); break;
          default: in.name(group->lineSlots[in.byte() % QX_CGRD_SLOTS].line); break;
        }
        PUTCGRDTP(entry, group);
      }
      if (in.byte() % 2 == 0) {
        // The remainder less one moves the count by -1, 0 or +1, so 2 becomes 1, 2 or 3. The clamp
        // stops it at both ends of the list, at 0 and at kMaxgr.
        count = std::clamp(count + int32_t(in.byte() % 3) - 1, 0, int32_t(kMaxgr));
        PUTCGRDNOTP(groups, &count);
      }
      if (in.byte() % 2 == 0) PUTALLVGCG();
      break;
    }
    case 103:
    case 104: {
      // A girder line (GSET) or cross line (CSET) definition, read and put back changed, or deleted.
      const bool girder = call == 103;
      // The count is set to 0 or 1 before the GET and not just left for it to fill, so both
      // starting values are tried.
      int32_t kind = 0, count = in.byte() % 2;
      if (girder) {
        char* names = a.exactNames(in, QX_GSET_NAME_SLOTS);
        char* l1 = a.exactNames(in, 1);
        char* l2 = a.exactNames(in, QX_GSET_NAME_SLOTS);
        char* l3 = a.exactNames(in, 1);
        char* c1 = a.exactNames(in, QX_GSET_CROSS_SLOTS);
        char* c2 = a.exactNames(in, 1);
        double* values = a.exact<double>(in, QX_GSET_VALUES);
        GETGSET(name, names, &kind, l1, l2, l3, c1, c2, values, &count);
        switch (in.byte() % 6) {
          case 0: kind = int32_t(in.byte() % 32) - 16; break;
          case 1: count = in.count(); break;
          case 2: changeName(in, names, 4), changeName(in, l2, 4); break;
          case 3: changeName(in, c1, 8), in.name(l1); break;
          case 4: changeReal(in, values, 8); break;
          // Leaves the whole call, so the definition just deleted is not stored again by the
          // PUTGSET below.
          default: DELGSET(name); return;
        }
        // The name to store under comes from the slots that GETGSET filled, not from the name
        // asked for. When case 2 changes a slot, the definition can thus go under another name.
        PUTGSET(names, &kind, l1, l2, l3, c1, c2, values, &count);
      } else {
        char* names = a.exactNames(in, QX_CSET_NAME_SLOTS);
        char* c1 = a.exactNames(in, 1);
        char* c2 = a.exactNames(in, 1);
        char* c3 = a.exactNames(in, 1);
        char* l1 = a.exactNames(in, 1);
        char* l2 = a.exactNames(in, 1);
        double* values = a.exact<double>(in, QX_CSET_VALUES);
        GETCSET(name, names, &kind, c1, c2, c3, l1, l2, values, &count);
        switch (in.byte() % 6) {
          case 0: kind = int32_t(in.byte() % 32) - 4; break;
          case 1: count = in.count(); break;
          case 2: changeName(in, names, 4); break;
          case 3: in.name(c1), in.name(l1); break;
          case 4: changeReal(in, values, QX_CSET_VALUES); break;
          default: DELCSET(name); return;
        }
        PUTCSET(names, &kind, c1, c2, c3, l1, l2, values, &count);
      }
      break;
    }
    case 105: {
      // A line of coordinates (LINI), read and put back changed, or deleted.
      const std::size_t rows = kMaxen + 1;
      int32_t count = 0;
      double* columns[6];
      for (double*& column : columns) column = a.exact<double>(in, rows);
      GETLINI(name, columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], &count);
      switch (in.byte() % 4) {
        case 0: count = in.count(); break;
        // The lower bound of 1 keeps a row to change even when nothing was read, and the upper
        // bound is the buffer's size. The column byte is read before changeReal starts and takes
        // its value and its row.
        case 1: changeReal(in, columns[in.byte() % 6], std::size_t(std::clamp(count, 1, int32_t(rows)))); break;
        case 2: DELLINI(name); return;
        default: break;
      }
      // Stored under the second name, so the line that was read stays as it is unless both names
      // are the same. Calls 107 and 109 do likewise.
      PUTLINI(other, columns[0], columns[1], columns[2], columns[3], columns[4], columns[5], &count);
      break;
    }
    case 106: {
      // A line by its IP points, read and put back changed.
      const std::size_t rows = kMaxen;
      int32_t count = 0;
      char* ipNames = a.exactNames(in, rows);
      double* x = a.exact<double>(in, rows);
      double* y = a.exact<double>(in, rows);
      int32_t* codes = a.exact<int32_t>(in, rows);
      double* curve[4];  // radius, the two parameters, angles
      for (double*& column : curve) column = a.exact<double>(in, rows);
      GETLIIP(name, ipNames, x, y, codes, curve[0], curve[1], curve[2], curve[3], &count);
      // The rows that hold data, at least one and at most the whole buffer. Changes are kept to
      // these, since one behind the last row would have no effect on what is put back.
      const std::size_t used = std::size_t(std::clamp(count, 1, int32_t(rows)));
      switch (in.byte() % 5) {
        case 0: count = in.count(); break;
        case 1: changeReal(in, x, used), changeReal(in, y, used); break;
        case 2: changeCount(in, codes, used); break;
        case 3: changeReal(in, curve[in.byte() % 4], used); break;
        default: changeName(in, ipNames, used); break;
      }
      PUTLIIP(in.byte() % 2 == 0 ? name : other, ipNames, x, y, codes, curve[0], curve[1], curve[2], curve[3],
              &count);
      break;
    }
    case 107: {
      // A composition, read and put back changed, or deleted.
      int32_t count = 0;
      char* names = a.exactNames(in, kMaxen);
      GETCMPS(name, names, &count);
      switch (in.byte() % 4) {
        case 0: count = in.count(); break;
        // One slot more than the count may be changed, so that the name behind the last one is
        // tried too; the upper bound keeps it within the buffer.
        case 1: changeName(in, names, std::size_t(std::clamp(count + 1, 1, int32_t(kMaxen)))); break;
        case 2: DELCMPS(name); return;
        default: break;
      }
      PUTCMPS(other, names, &count);
      break;
    }
    case 108: {
      // A widening line by change points or change sections, read and put back changed, or deleted.
      int32_t count = 0;
      if (in.byte() % 2 == 0) {
        const std::size_t rows = kMaxen;
        char* base = a.exactNames(in, 1);
        int32_t* elements = a.exact<int32_t>(in, rows);
        int32_t* directions = a.exact<int32_t>(in, rows);
        double* distances = a.exact<double>(in, rows);
        double* widenings = a.exact<double>(in, rows);
        int32_t* kinds = a.exact<int32_t>(in, rows);
        GETLIND(name, base, elements, directions, distances, widenings, kinds, &count);
        const std::size_t used = std::size_t(std::clamp(count, 1, int32_t(rows)));
        switch (in.byte() % 5) {
          case 0: count = in.count(); break;
          case 1: changeCount(in, elements, used), changeCount(in, directions, used); break;
          case 2: changeReal(in, distances, used), changeReal(in, widenings, used); break;
          case 3: changeCount(in, kinds, used), in.name(base); break;
          default: DELLIND(name); return;
        }
        PUTLIND(name, base, elements, directions, distances, widenings, kinds, &count);
      } else {
        const std::size_t rows = 2 * std::size_t(kMaxen);
        char* bases = a.exactNames(in, rows);
        int32_t* steps = a.exact<int32_t>(in, rows);
        int32_t* elements = a.exact<int32_t>(in, rows);
        double* shifts = a.exact<double>(in, rows);
        double* widenings = a.exact<double>(in, rows);
        int32_t* kinds = a.exact<int32_t>(in, rows);
        GETLIND1(name, bases, steps, elements, shifts, widenings, kinds, &count);
        // Two rows for each section: a count of 3 means six rows in use. The clamp comes after the
        // doubling, so the result stays within the 2 * kMaxen rows of the buffers.
        const std::size_t used = std::size_t(std::clamp(2 * count, 1, int32_t(rows)));
        switch (in.byte() % 5) {
          case 0: count = in.count(); break;
          case 1: changeCount(in, steps, used), changeCount(in, elements, used); break;
          case 2: changeReal(in, shifts, used), changeReal(in, widenings, used); break;
          case 3: changeCount(in, kinds, used), changeName(in, bases, used); break;
          default: DELLIND1(name); return;
        }
        PUTLIND1(name, bases, steps, elements, shifts, widenings, kinds, &count);
      }
      break;
    }
    case 109: {
      // A station line's breaks and ranges, read and put back changed, or the ranges deleted.
      const std::size_t b = kMaxst, r = 4;
      int32_t display = 0, breaks = 0, ranges = 0;
      int32_t* breakKinds = a.exact<int32_t>(in, b);
      int32_t* breakStartNumbers = a.exact<int32_t>(in, b);
      double* breakStartRemainders = a.exact<double>(in, b);
      int32_t* breakEndNumbers = a.exact<int32_t>(in, b);
      double* breakEndRemainders = a.exact<double>(in, b);
      char* rangeLeft = a.exactNames(in, r);
      char* rangeRight = a.exactNames(in, r);
      int32_t* rangeStartNumbers = a.exact<int32_t>(in, r);
      double* rangeStartRemainders = a.exact<double>(in, r);
      int32_t* rangeEndNumbers = a.exact<int32_t>(in, r);
      double* rangeEndRemainders = a.exact<double>(in, r);
      GETFUKUSUSTAL1(name, &display, breakKinds, breakStartNumbers, breakStartRemainders, breakEndNumbers,
                     breakEndRemainders, &breaks, rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders,
                     rangeEndNumbers, rangeEndRemainders, &ranges);
      switch (in.byte() % 6) {
        case 0: display = in.count(); break;
        // Moves the number of breaks by one at most and stops it at 0 and at the size of the
        // tables, because PUTFUKUSUSTAL1 reads as many entries as the count says. Case 3 treats
        // the ranges in the same way with their four entries.
        case 1: breaks = std::clamp(breaks + int32_t(in.byte() % 3) - 1, 0, int32_t(b)), changeCount(in, breakKinds, b); break;
        case 2: changeCount(in, breakStartNumbers, b), changeReal(in, breakEndRemainders, b); break;
        case 3: ranges = std::clamp(ranges + int32_t(in.byte() % 3) - 1, 0, int32_t(r)), changeName(in, rangeLeft, r); break;
        case 4: changeCount(in, rangeEndNumbers, r), changeReal(in, rangeStartRemainders, r); break;
        default: DELFUKUSUSTAL1(name); return;
      }
      PUTFUKUSUSTAL1(other, &display, breakKinds, breakStartNumbers, breakStartRemainders, breakEndNumbers,
                     breakEndRemainders, &breaks, rangeLeft, rangeRight, rangeStartNumbers, rangeStartRemainders,
                     rangeEndNumbers, rangeEndRemainders, &ranges);
      break;
    }
    case 110: {
      // What is left: general information read back, the print lines, the status word, the version and
      // a message of a caller.
      switch (in.byte() % 5) {
        case 0: {
          char* key = a.exact<char>(in, 5, 5);
          int32_t kind = 0;
          double number = 0.0;
          GETGENERALINFORMATION(key, &kind, &number, a.exact<char>(in, 15));
          break;
        }
        case 1: {
          char* line = a.exact<char>(in, 5);
          if (in.byte() % 2 == 0) GETLPRTW(line);
          else GETXPRTW(line);
          break;
        }
        case 2: {
          int32_t status = in.count();
          PUTSTATUS(&status);
          GETSTATUS();
          break;
        }
        case 3: GETDLLVERSION(a.exact<char>(in, 255)); break;
        default: {
          int32_t length = std::clamp(in.count(), 0, 40);
          // The buffer is exactly as long as the length passed, has no terminator, and can be
          // empty. Only the length tells ERR_MESSAGE where the text ends.
          ERR_MESSAGE(a.exact<char>(in, std::size_t(length), std::size_t(length)), &length);
          break;
        }
      }
      break;
    }
    case 111: {
      // A writer whose file cannot be written as asked.
      const Place place = Place(in.byte() % kPlaces);
      const int writer = in.byte() % kWriters;
      const uint8_t variant = in.byte();
      // Limits from 0 to 255 * 64 = 16320 bytes in steps of 64. With 0 not a single byte can be
      // written; larger ones let the writer get part of the way.
      const rlim_t limit = rlim_t(in.byte()) * 64;
      writeWhereItCannot(in.context(), place, writer, variant, limit);
      break;
    }
    default: {
      // The output ranges of the current block, read and put back with a change.
      const int which = in.byte() % 3;
      // The crosses have their own limit and the two other lists go by the lines. All the buffers
      // below are made for this room, with 32 bytes for each title.
      const std::size_t room = which == 1 ? kMaxcr : kMaxln;
      char* names = a.exact<char>(in, 5 * room);
      char* titles = a.exact<char>(in, 32 * room);
      int32_t* switches = a.exact<int32_t>(in, room);
      int32_t count = 0;
      if (which == 0) GETLPRT(names, titles, switches, &count);
      else if (which == 1) GETCPRT(names, titles, &count);
      else GETXPRT(names, titles, switches, &count);
      // Brings the count into the buffer's range before it serves as a divisor and as a bound for
      // the slot in the next line.
      count = std::clamp(count, 0, int32_t(room));
      if (count > 0) in.name(names + 5 * (in.byte() % count));
      if (in.byte() % 4 == 0) count = std::clamp(in.count(1, count), 0, int32_t(room));
      if (which == 0) PUTLPRT(names, titles, switches, &count);
      else if (which == 1) PUTCPRT(names, titles, &count);
      else PUTXPRT(names, titles, switches, &count);
      char line[5];
      in.name(line);
      // The line name is taken from the input in either case, but it is passed on for half of the
      // byte values only. Both the line and the cross list go on to PUTLPRTW; PUTXPRTW belongs to
      // the third.
      if (in.byte() % 2 == 0) which == 2 ? PUTXPRTW(line) : PUTLPRTW(line);
      break;
    }
  }
}

}  // namespace qxfuzz
