/*
 * qx420.h: the interface of the calculation library libQX420.so, for C (C99)
 * and C++ callers. Every function the library exports is declared here and
 * nowhere else.
 *
 * Calling rules, the same for every export:
 * - Every argument is passed by pointer; a null pointer makes the export
 *   return its failure value without touching anything.
 * - Names of lines, crosses and other items are 5 bytes, blank-padded, not
 *   NUL-terminated (a NUL byte counts as a blank). Name lists are consecutive
 *   5-byte slots.
 * - Texts are CP932 bytes in fixed-length buffers of the length each export
 *   names, blank-padded, not NUL-terminated unless said otherwise.
 * - Records cross as little-endian byte layouts: the structs below give their
 *   fields at fixed offsets, checked at compile time.
 * - Return codes: 0 success, -1 failure or refusal; other values are given
 *   with the family that uses them.
 * - While the library is not started (before INITDLL250 has returned 0,
 *   after TERMDLL, after a start that was refused) an export on the data set
 *   returns its failure value, the one it returns for a null pointer,
 *   without touching anything. The start and end, version, status word,
 *   message handler, unit files, number and angle conversions and
 *   CLEARPELUXDATA need no start.
 *
 * Adding a family of exports: write its functions in a new file
 * library/exports/<family>.cpp (thin: check and convert the arguments, call
 * the library's internal routine, convert back) and add one block below: a
 * comment line saying what the family is for, its records with their size
 * checks, and one declaration per export, each starting with QX420_API. The
 * interface tests read this file and need nothing else.
 */
#ifndef QX420_H
#define QX420_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define QX420_API __attribute__((visibility("default")))
#else
#define QX420_API
#endif

/* A compile-time check of a record layout in C99 and C++. */
#if defined(__cplusplus)
#define QX420_CHECK(condition, tag) static_assert(condition, #tag)
#else
#define QX420_CHECK(condition, tag) typedef char qx420_check_##tag[(condition) ? 1 : -1]
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Start, end, version and status of the library. ---- */

/* The caller's size limits, 22 fields; the library reads fields 1 to 19. */
typedef struct LimitRecord {
  int32_t callerVersion; /* field 1: gates fields 16 to 19 */
  int32_t maxln, maxen, maxcr, maxvg, maxv1, maxgr, maxcg, maxc1, maxcl, maxst, maxst1, maxh2, maxnp,
      maxorl;          /* fields 2 to 15 */
  int32_t callerKind;  /* field 16: 1 the interactive program */
  int32_t maxbg;       /* field 17 */
  int32_t maxst0;      /* field 18 */
  int32_t roadOrRail;  /* field 19 */
  int32_t spare1, hilightSection, spare2; /* fields 20 to 22: the caller's own */
} LimitRecord;
QX420_CHECK(sizeof(LimitRecord) == 88, limit_record_size);
QX420_CHECK(offsetof(LimitRecord, maxorl) == 56 && offsetof(LimitRecord, roadOrRail) == 72, limit_record_fields);

/* limits: a LimitRecord. 0 started; -1 refused (a second running copy, or the
   first calculation failed); -2 a unit of the library was still open; -3 no
   memory for the data areas. */
QX420_API int32_t INITDLL250(int32_t* limits);
/* limits: the 13 fields of the oldest callers (maxln to maxst1, maxnp, maxorl). */
QX420_API int32_t INITDLL(int32_t* limits);
QX420_API void TERMDLL(void);
/* text: 255 bytes. */
QX420_API void GETDLLVERSION(char* text);
QX420_API int32_t GETSTATUS(void);
QX420_API int32_t PUTSTATUS(int32_t* value);

/* The caller's message box: NUL-terminated CP932 title and text; icon 1
   information, 2 warning, 3 exclamation, 4 error. A null handler sends the
   messages to stderr. */
typedef void (*QxMessageHandler)(const char* title, const char* text, int icon);
QX420_API void QXSETMESSAGEHANDLER(QxMessageHandler* handler);

/* ---- Unit files: numbered record files of the library and its callers. ---- */

QX420_API int32_t IWF_OPEN(int32_t* unit, const char* name, int32_t* nameLength, int32_t* flags,
                           int32_t* recordLength);
QX420_API int32_t IW_CLOSE(int32_t* unit, int32_t* deleteFile);
QX420_API int32_t IWF_WRITE(int32_t* unit, const char* buffer);
QX420_API int32_t IWF_READ(int32_t* unit, char* buffer);
QX420_API int32_t IW_REWIND(int32_t* unit);
QX420_API int32_t ERR_MESSAGE(const char* text, int32_t* length);

/* ---- Data file: reading and writing the whole data set. ---- */

/* path: NUL-terminated. keepStatus 0 sets the status word to 0. */
QX420_API int32_t READFILEEX(const char* path, int32_t* keepStatus);
QX420_API int32_t READFILE(const char* path);
QX420_API int32_t WRITEFILEEX(const char* path, int32_t* keepStatus);
QX420_API int32_t WRITEFILE(const char* path);

/* ---- Number and angle texts as the forms show them. ---- */

/* text: 10 (15) bytes. */
QX420_API int32_t FORM10D(double* value, char* text);
QX420_API int32_t FORM15D(double* value, char* text);
/* The packed angle dd.mmss from sign, degrees, minutes and seconds, and back. */
QX420_API double ANGTOQXANG(int32_t* sign, int32_t* degrees, int32_t* minutes, double* seconds);
QX420_API void QXANGTOANG(double* packed, int32_t* sign, int32_t* degrees, int32_t* minutes, double* seconds);

/* ---- Control data: the options, coordinate system, title and program. ---- */

/* title: 55 bytes; program: 64 bytes on GET, 8 on PUT. */
QX420_API int32_t GETCONT(int32_t* options, int32_t* coordinateSystem, char* title, char* program);
QX420_API int32_t PUTCONT(const int32_t* options, const int32_t* coordinateSystem, const char* title,
                          const char* program);

/* ---- Independent lines: the points and elements of a line. ---- */

/* The record of GETLINITP and PUTLINITP, 11,328 bytes. Row 1 of the point
   columns is the start point, row i > 1 the end of element i - 1. */
typedef struct LiniTpRecord {
  char name[8];             /* 5 bytes of name */
  int32_t count;            /* points; negative on PUT deletes */
  int32_t method;           /* base-point method 0 to 3 */
  double x[201], y[201];
  double radiusStart[201], radiusEnd[201];
  double parameter[201];
  double length[201];
  int32_t given[201];       /* 0 coordinates blank, non-zero given */
  int32_t transition[201];  /* transition code 0 to 5 */
  char baseName[8];         /* 5 bytes of base line name */
  double distance;
  int32_t element;
  int32_t number;
  double value1, value2;
  int32_t degrees, minutes; /* the angle, every part with its sign */
  double seconds;
} LiniTpRecord;
QX420_CHECK(sizeof(LiniTpRecord) == 11328, lini_record_size);
QX420_CHECK(offsetof(LiniTpRecord, x) == 16 && offsetof(LiniTpRecord, given) == 9664, lini_record_columns);
QX420_CHECK(offsetof(LiniTpRecord, baseName) == 11272 && offsetof(LiniTpRecord, seconds) == 11320, lini_record_base);

/* record: a LiniTpRecord. */
QX420_API int32_t GETLINITP(const char* name, char* record);
QX420_API int32_t PUTLINITP(const char* name, const char* record);
QX420_API int32_t DELLINITP(const char* name);
QX420_API int32_t GETLINI(const char* name, double* x, double* y, double* radiusStart, double* radiusEnd,
                          double* parameter, double* length, int32_t* count);
QX420_API int32_t PUTLINI(const char* name, const double* x, const double* y, const double* radiusStart,
                          const double* radiusEnd, const double* parameter, const double* length,
                          const int32_t* count);
QX420_API int32_t DELLINI(const char* name);
QX420_API int32_t GETRESOLVEDIP(const char* name, double* x, double* y, double* radiusStart, double* radiusEnd,
                                double* parameter, double* length, int32_t* codes, int32_t* count);
/* names: maxln + maxcr slots. */
QX420_API int32_t GETRELLINE(const char* name, char* names);

/* ---- Lines by the IP method: intersection points with their curves, and element lengths. ---- */

/* Parallel rows, one per IP (maxen rows; names 5-byte slots, 1000 bytes);
   codes: a family (0, 100 "CLT", 200 "CUB", 250 "CUBTL", 300 "SIN", 350
   "SINTL") plus a unit 0 to 7; angles packed degrees. A negative count on
   PUT deletes the line. */
QX420_API int32_t GETLIIP(const char* name, char* ipNames, double* x, double* y, int32_t* codes, double* radius,
                          double* parameter1, double* parameter2, double* angles, int32_t* count);
QX420_API int32_t PUTLIIP(const char* name, const char* ipNames, const double* x, const double* y,
                          const int32_t* codes, const double* radius, const double* parameter1,
                          const double* parameter2, const double* angles, const int32_t* count);
QX420_API int32_t DELLIIP(const char* name);
/* lengths: maxen entries, the element lengths of the last calculation. */
QX420_API int32_t GETRESOLVEDLINE1(const char* name, double* lengths, int32_t* count);

/* ---- Widening lines: a line beside a base line, by change points or by change sections. ---- */

/* Change points ("LIND2"): base 5 bytes; one entry per point (maxen entries);
   directions 0 from the element's start point, 1 from its end; kinds 1, 4,
   -4, 7. A negative count on PUT deletes the line. */
QX420_API int32_t GETLIND(const char* name, char* base, int32_t* elements, int32_t* directions, double* distances,
                          double* widenings, int32_t* kinds, int32_t* count);
QX420_API int32_t PUTLIND(const char* name, const char* base, const int32_t* elements, const int32_t* directions,
                          const double* distances, const double* widenings, const int32_t* kinds,
                          const int32_t* count);
QX420_API int32_t DELLIND(const char* name);
/* Change sections ("LIND1"), at most 2 x maxen: bases 5-byte slots; elements
   (first, last), shifts (start side, end side) and widenings (start, end) are
   pairs of two consecutive entries; steps 0 to 2. */
QX420_API int32_t GETLIND1(const char* name, char* bases, int32_t* steps, int32_t* elements, double* shifts,
                           double* widenings, int32_t* kinds, int32_t* count);
QX420_API int32_t PUTLIND1(const char* name, const char* bases, const int32_t* steps, const int32_t* elements,
                           const double* shifts, const double* widenings, const int32_t* kinds,
                           const int32_t* count);
QX420_API int32_t DELLIND1(const char* name);

/* ---- Stations: station lines, chainage breaks and valid ranges. ---- */

QX420_API int32_t GETSTALALL(const char* line, int32_t* element, int32_t* number, int32_t* interval,
                             double* remainder, int32_t* displayMode, int32_t* breakKinds, int32_t* breakStartNumbers,
                             double* breakStartRemainders, int32_t* breakEndNumbers, double* breakEndRemainders,
                             int32_t* breakCount, char* rangeLeft, char* rangeRight, int32_t* rangeStartNumbers,
                             double* rangeStartRemainders, int32_t* rangeEndNumbers, double* rangeEndRemainders,
                             int32_t* rangeCount);
QX420_API int32_t PUTSTALALL(const char* line, int32_t* element, int32_t* number, int32_t* interval,
                             double* remainder, int32_t* displayMode, int32_t* breakKinds, int32_t* breakStartNumbers,
                             double* breakStartRemainders, int32_t* breakEndNumbers, double* breakEndRemainders,
                             int32_t* breakCount, char* rangeLeft, char* rangeRight, int32_t* rangeStartNumbers,
                             double* rangeStartRemainders, int32_t* rangeEndNumbers, double* rangeEndRemainders,
                             int32_t* rangeCount, int32_t* mode);
QX420_API int32_t PUTSTAL(const char* line, int32_t* element, int32_t* number, int32_t* interval, double* remainder);
QX420_API int32_t DELSTAL(const char* line);
QX420_API int32_t PUTFUKUSUSTAL1(const char* line, int32_t* displayMode, int32_t* breakKinds,
                                 int32_t* breakStartNumbers, double* breakStartRemainders, int32_t* breakEndNumbers,
                                 double* breakEndRemainders, int32_t* breakCount, char* rangeLeft, char* rangeRight,
                                 int32_t* rangeStartNumbers, double* rangeStartRemainders, int32_t* rangeEndNumbers,
                                 double* rangeEndRemainders, int32_t* rangeCount);
QX420_API int32_t DELFUKUSUSTAL1(const char* line);
QX420_API int32_t GETSTAL(const char* line, int32_t* element, int32_t* number, int32_t* interval, double* remainder);
QX420_API int32_t GETFUKUSUSTAL1(const char* line, int32_t* displayMode, int32_t* breakKinds,
                                 int32_t* breakStartNumbers, double* breakStartRemainders, int32_t* breakEndNumbers,
                                 double* breakEndRemainders, int32_t* breakCount, char* rangeLeft, char* rangeRight,
                                 int32_t* rangeStartNumbers, double* rangeStartRemainders, int32_t* rangeEndNumbers,
                                 double* rangeEndRemainders, int32_t* rangeCount);
/* -1 when the line carries a station line, 0 otherwise. */
QX420_API int32_t ISSTAL(const char* line);
/* text: 16 bytes. */
QX420_API int32_t LENGTH2STATION(double* distance, const char* line, char* text);
QX420_API int32_t LENGTH2STATION2(double* distance, const char* line, double* number, double* remainder);

/* ---- Names and queries: known names, kinds, picking and crossing lines, the block in use. ---- */

QX420_API int32_t LNCHK(const char* name, int32_t* kind);
QX420_API int32_t GETALLLINE(char* names, int32_t* count);
QX420_API int32_t GETALLCROSS(char* names, int32_t* count);
QX420_API int32_t GETKIND(const char* name, int32_t* lineOrCross, int32_t* itemKind, int32_t* subKind);
QX420_API int32_t GETALLKIND(int32_t* mask, char* names, int32_t* positions, int32_t* nameKinds, int32_t* itemKinds,
                             int32_t* subKinds, int32_t* capacity, int32_t* count);
/* names: maxln + maxcr slots; the number of names found. */
QX420_API int32_t GETLN(float* x, float* y, char* names);
QX420_API int32_t GETLN2(float* x, float* y, char* names1, char* names2);
/* result: 3 values; item1, item2: 5 values; text1, text2: 192 bytes. */
QX420_API int32_t CALCKOTEN(double* x, double* y, const char* name1, const char* name2, double* result,
                            double* item1, double* item2, char* text1, char* text2);
QX420_API int32_t USEBRIG(const char* name);

/* ---- General information: keyed numbers and texts kept with the data set. ---- */

/* key: 5 bytes; text: 15 bytes. */
QX420_API int32_t PUTGENERALINFORMATION(const char* key, int32_t* kind, double* number, const char* text);
QX420_API int32_t GETGENERALINFORMATION(const char* key, int32_t* kind, double* number, char* text);
QX420_API int32_t DELGENERALINFORMATION(const char* key);

/* ---- Girder lines, cross lines and compositions: definitions and renaming. ---- */

/* Room of the records' buffers. A GSET record: names and L2 of
   QX_GSET_NAME_SLOTS 5-byte slots, C1 of QX_GSET_CROSS_SLOTS slots, values of
   QX_GSET_VALUES reals, L1, L3 and C2 of one slot. A CSET record: names of
   QX_CSET_NAME_SLOTS slots, C1, C2, C3, L1, L2 of one slot, 4 values. A PUT
   reads only the slots and values that its kind and count use; a count that
   needs more than the room returns -1. A GET writes only what the stored item
   holds and returns -1 for an item that holds more than the room. */
#define QX_GSET_NAME_SLOTS 320
#define QX_GSET_CROSS_SLOTS 3000
#define QX_GSET_VALUES (2 + 2 * QX_GSET_CROSS_SLOTS)
#define QX_CSET_NAME_SLOTS 3000
#define QX_CSET_VALUES 4

/* kind: 1 to 15, negative deletes the names. A non-zero count on entry to
   GETGSET asks for the rows of kinds 11, 12, 13 and 15. */
QX420_API int32_t PUTGSET(const char* names, const int32_t* kind, const char* l1, const char* l2, const char* l3,
                          const char* c1, const char* c2, const double* values, const int32_t* count);
QX420_API int32_t GETGSET(const char* name, char* names, int32_t* kind, char* l1, char* l2, char* l3, char* c1,
                          char* c2, double* values, int32_t* count);
QX420_API int32_t DELGSET(const char* name);
/* A bent girder line is several GSET items of one name, each with its GSET1
   card: one element each, counted from 1 in the order of the data set (a
   line of one item has element 1 alone and is put as by PUTGSET). On such a line GETGSET gives element 1
   and PUTGSET replaces element 1 alone.
   GETGSETELEMENTS: count is set to the number of elements; for element i up
   to *room, numbers[i-1] is the k of its GSET1 card (0 without one) and
   kinds[i-1] its kind. -1 when the name is no girder line.
   GETGSETELEMENT and PUTGSETELEMENT: GETGSET and PUTGSET of the element
   (the line is names slot 1 on PUT). A PUT replaces that element's item
   alone and keeps every other element as stored; it refuses (with a box,
   -1) an element that is not there, a delete, names other than those the
   element defines, and a change that would move the element behind the next
   element of its line.
   GETGSETELEMENTCROSSES: the crosses the element runs between, 5 bytes each:
   columns 66-70 and 71-75 of its GSET card, or its C1 and C2 where those
   are blank. -1 when the line has no such element. */
QX420_API int32_t GETGSETELEMENTS(const char* name, const int32_t* room, int32_t* count, int32_t* numbers,
                                  int32_t* kinds);
QX420_API int32_t GETGSETELEMENT(const int32_t* element, const char* name, char* names, int32_t* kind, char* l1,
                                 char* l2, char* l3, char* c1, char* c2, double* values, int32_t* count);
QX420_API int32_t GETGSETELEMENTCROSSES(const int32_t* element, const char* name, char* start, char* end);
QX420_API int32_t PUTGSETELEMENT(const int32_t* element, const char* names, const int32_t* kind, const char* l1,
                                 const char* l2, const char* l3, const char* c1, const char* c2,
                                 const double* values, const int32_t* count);
/* kind: 1 to 11 or 21 to 27, negative deletes the names. */
QX420_API int32_t PUTCSET(const char* names, const int32_t* kind, const char* c1, const char* c2, const char* c3,
                          const char* l1, const char* l2, const double* values, const int32_t* count);
QX420_API int32_t GETCSET(const char* name, char* names, int32_t* kind, char* c1, char* c2, char* c3, char* l1,
                          char* l2, double* values, int32_t* count);
QX420_API int32_t DELCSET(const char* name);
/* names: count slots on PUT (negative count deletes, at most maxen), maxen
   slots on GET. */
QX420_API int32_t PUTCMPS(const char* name, const char* names, const int32_t* count);
QX420_API int32_t GETCMPS(const char* name, char* names, int32_t* count);
QX420_API int32_t DELCMPS(const char* name);
/* kind: 1 line, 2 cross. 0 renamed; -1 the old name unknown or the
   recalculation failed; -2 the new name exists; -3 a card of unknown format;
   -4 no END within 10000 items. */
QX420_API int32_t RENAMELINECROS(const int32_t* kind, const char* oldName, const char* newName);

/* ---- Records of blocks, the heights working set and the skeleton: the byte
   layouts the GUI converts its records into (their exports come with their
   families). Bytes marked unused are never written by a conversion. ---- */

/* A data block: title, flag word (0x400 lines and crosses, 0x800 lines and
   lines, 0x80 bridge length) and second word. 40 bytes. */
typedef struct BlockRecord {
  char title[32];
  int32_t flag;
  int32_t flag2;
} BlockRecord;
QX420_CHECK(sizeof(BlockRecord) == 40, block_record_size);

/* A skeleton line or cross: name, skeleton kind and two further names. 24 bytes. */
typedef struct SkeletonEntry {
  char name[5];
  char unused1[3];
  int32_t kind;
  char startName[5];
  char endName[5];
  char unused2[2];
} SkeletonEntry;
QX420_CHECK(sizeof(SkeletonEntry) == 24, skeleton_entry_size);
QX420_CHECK(offsetof(SkeletonEntry, kind) == 8 && offsetof(SkeletonEntry, startName) == 12 &&
                offsetof(SkeletonEntry, endName) == 17,
            skeleton_entry_fields);

/* A cross-section group in the list: number and name. 40 bytes. */
typedef struct CgrdNoTpEntry {
  int32_t number;
  char name[32];
  char unused[4];
} CgrdNoTpEntry;
QX420_CHECK(sizeof(CgrdNoTpEntry) == 40, cgrd_entry_size);

/* A vertical reference in the list: line name and number. 16 bytes. */
typedef struct VgrdNoTpEntry {
  char line[5];
  char unused[7];
  int32_t number;
} VgrdNoTpEntry;
QX420_CHECK(sizeof(VgrdNoTpEntry) == 16 && offsetof(VgrdNoTpEntry, number) == 12, vgrd_entry_size);

#define QX_VGRD_ROWS 60
#define QX_CGRD_ROWS 60
#define QX_CGRD_SLOTS 31
#define QX_CGRD_SECTIONS 32

/* One vertical reference: grades in percent, rows of station number,
   distance, height and vertical-curve length. 1,720 bytes. */
typedef struct VgrdTpRecord {
  VgrdNoTpEntry key;
  int32_t rowCount;
  char unused[4];
  double gradeStart, gradeEnd;
  int32_t station[QX_VGRD_ROWS];
  double distance[QX_VGRD_ROWS];
  double height[QX_VGRD_ROWS];
  double curveLength[QX_VGRD_ROWS];
} VgrdTpRecord;
QX420_CHECK(sizeof(VgrdTpRecord) == 1720, vgrd_record_size);
QX420_CHECK(offsetof(VgrdTpRecord, gradeStart) == 24 && offsetof(VgrdTpRecord, distance) == 280 &&
                offsetof(VgrdTpRecord, curveLength) == 1240,
            vgrd_record_fields);

/* A line slot of a cross-section group: line and vertical-reference name. 16 bytes. */
typedef struct CgrdLineSlot {
  char line[5];
  char vertical[5];
  char unused[6];
} CgrdLineSlot;
QX420_CHECK(sizeof(CgrdLineSlot) == 16, cgrd_slot_size);

/* The cross slope of one section: rows of station number, single distance,
   slope in percent, a 32-bit real and a 16-bit code, and the range in which
   the slope is valid (both numbers, then both distances). 1,616 bytes. */
typedef struct CgrdSection {
  int32_t type;
  int32_t rowCount;
  int32_t station[QX_CGRD_ROWS];
  double distance[QX_CGRD_ROWS];
  double slope[QX_CGRD_ROWS];
  float value[QX_CGRD_ROWS];
  int16_t code[QX_CGRD_ROWS];
  int32_t word1, word2;
  char name1[5];
  char unused1[3];
  int32_t rangeStartNumber, rangeEndNumber;
  double rangeStartDistance, rangeEndDistance;
  char name2[5];
  char unused2[3];
} CgrdSection;
QX420_CHECK(sizeof(CgrdSection) == 1616, cgrd_section_size);
QX420_CHECK(offsetof(CgrdSection, distance) == 248 && offsetof(CgrdSection, value) == 1208 &&
                offsetof(CgrdSection, code) == 1448 && offsetof(CgrdSection, name1) == 1576 &&
                offsetof(CgrdSection, rangeStartNumber) == 1584 && offsetof(CgrdSection, rangeStartDistance) == 1592 &&
                offsetof(CgrdSection, name2) == 1608,
            cgrd_section_fields);

/* One cross-section group of the heights working set. 52,508 bytes: a
   multiple of 4, not of 8, hence packed to 4 (no field moves). */
#pragma pack(push, 4)
typedef struct CgrdTpRecord {
  CgrdNoTpEntry head;
  CgrdLineSlot lineSlots[QX_CGRD_SLOTS];
  CgrdSection sections[QX_CGRD_SECTIONS];
  int32_t slotWord[QX_CGRD_SLOTS];
  int32_t sectionKind[QX_CGRD_SECTIONS];
  int32_t lineCount;
  int32_t boundary;
} CgrdTpRecord;
#pragma pack(pop)
QX420_CHECK(sizeof(CgrdTpRecord) == 52508, cgrd_record_size);
QX420_CHECK(offsetof(CgrdTpRecord, sections) == 536 && offsetof(CgrdTpRecord, slotWord) == 52248 &&
                offsetof(CgrdTpRecord, sectionKind) == 52372 && offsetof(CgrdTpRecord, lineCount) == 52500,
            cgrd_record_fields);

/* ---- Heights: the working set of vertical lines and cross-section groups. ---- */

/* The single-item exports (GETVGRDNO ... DELVGRD3, GETCGRDNO ... DELCGRD)
   load the working set and store their change at once; while the heights
   editor holds the lock they return -1 and leave their arguments. The
   whole-record exports (...TP) work on the loaded set only.

   How the library fills the records above:
   - VgrdTpRecord: key.line and key.number the vertical line's name and
     number; row k in element k - 1 of the row arrays.
   - CgrdTpRecord: head a copy of the entry passed to GETCGRDTP; lineSlots
     1 to 31 left to right (vertical: the vertical line the line carries,
     blank for none); slotWord[k - 1] = k for the slots in use; the section
     at position k (from 1) is sections[sectionKind[k]] and lies between
     slots k and k + 1 (sections[0] and sectionKind[0] are not used);
     lineCount the number of positions (sections); boundary the group's
     trailing number.
   - CgrdSection: type 1 left curb, 2 right curb, 3 carriageway, 4
     separator; rows of station, distance, slope (percent, rising to the
     right), value (section length) and code (slope transition); a curb
     keeps its gradient in slope[0] and its rise, a 64-bit real, in the
     eight bytes of word1 and word2; name1 the vertical line of a
     carriageway; name2 the slope direction line. */
QX420_API int32_t LOCKVGCG(void);
QX420_API int32_t UNLOCKVGCG(void);
QX420_API int32_t GETALLVGCG(void);
/* Stores the working set and recalculates; 0 sets the status word to 1. */
QX420_API int32_t PUTALLVGCG(void);
/* 1 when the working set was changed since it was loaded or stored. */
QX420_API int32_t GETVGCGCHANGEFLAG(void);

/* names: maxvg 5-byte slots; numbers: maxvg. */
QX420_API int32_t GETVGRDNO(char* names, int32_t* numbers, int32_t* count);
/* Rows: maxv1 elements each. */
QX420_API int32_t GETVGRD(const char* name, double* startGrade, double* endGrade, int32_t* stations,
                          double* distances, double* heights, double* curveLengths, int32_t* count);
QX420_API int32_t PUTVGRD(const char* name, const double* startGrade, const double* endGrade,
                          const int32_t* stations, const double* distances, const double* heights,
                          const double* curveLengths, const int32_t* count);
QX420_API int32_t DELVGRD(const char* name);
/* Correction data per vertical line slot 1 to maxvg: lists of maxvg
   elements (names: 5-byte slots), tables of maxvg x 10 with the slot index
   varying fastest. */
QX420_API int32_t GETVGRD3(int32_t* numbers, char* baseNames, char* dependentNames, int32_t* stations,
                           double* distances, double* slopes, double* curveLengths, int32_t* rowCounts,
                           int32_t* present);
QX420_API int32_t PUTVGRD3(const int32_t* numbers, const char* baseNames, const char* dependentNames,
                           const int32_t* stations, const double* distances, const double* slopes,
                           const double* curveLengths, const int32_t* rowCounts, const int32_t* present);
QX420_API int32_t DELVGRD3(const int32_t* number);
/* entries: maxvg. Always 0. */
QX420_API int32_t GETVGRDNOTP(VgrdNoTpEntry* entries, int32_t* count);
/* The key's name selects the vertical line. */
QX420_API int32_t GETVGRDTP(const VgrdNoTpEntry* key, VgrdTpRecord* record);
QX420_API int32_t PUTVGRDTP(const VgrdNoTpEntry* key, const VgrdTpRecord* record);
QX420_API int32_t DELVGRDTP(const VgrdNoTpEntry* key);

/* numbers: maxgr. */
QX420_API int32_t GETCGRDNO(int32_t* numbers, int32_t* highest);
/* One group as loose arrays: line names segmentCount + 1 slots (room for
   maxcg + 1); range tables maxcg x 2 and row tables maxcg x maxc1, the
   segment index varying fastest; rowCounts maxcg; curbs left rows first
   (room for maxcl on GET). */
QX420_API int32_t GETCGRD(const int32_t* group, int32_t* segmentCount, char* lineNames, char* referenceLine,
                          int32_t* referenceVerticalLine, int32_t* referenceSegment, int32_t* rangeStations,
                          double* rangeDistances, int32_t* stations, double* distances, double* slopes,
                          double* lengths, int32_t* transitions, int32_t* rowCounts, char* curbNames,
                          double* curbRises, double* curbGradients, int32_t* leftCurbCount, int32_t* rightCurbCount);
QX420_API int32_t PUTCGRD(const int32_t* group, const int32_t* segmentCount, const char* lineNames,
                          const char* referenceLine, const int32_t* referenceVerticalLine,
                          const int32_t* referenceSegment, const int32_t* rangeStations, const double* rangeDistances,
                          const int32_t* stations, const double* distances, const double* slopes,
                          const double* lengths, const int32_t* transitions, const int32_t* rowCounts,
                          const char* curbNames, const double* curbRises, const double* curbGradients,
                          const int32_t* leftCurbCount, const int32_t* rightCurbCount);
QX420_API int32_t DELCGRD(const int32_t* group);
/* entries: maxgr. */
QX420_API int32_t GETCGRDNOTP(CgrdNoTpEntry* entries, int32_t* count);
QX420_API int32_t PUTCGRDNOTP(const CgrdNoTpEntry* entries, const int32_t* count);
QX420_API int32_t GETCGRDTP(const CgrdNoTpEntry* entry, CgrdTpRecord* record);
QX420_API int32_t PUTCGRDTP(const CgrdNoTpEntry* entry, const CgrdTpRecord* record);
/* ---- Result listing: the lists of a calculation, rows per page, a copy to a file. ---- */

/* n: 1 to 10 writes that list alone, 0 every list. 0 when the calculation
   succeeded, -1 when it failed or n lies outside 0 to 10. */
QX420_API int32_t WRITEFILELST(int32_t* n);
QX420_API int32_t CALCCOORDINATE(void);
QX420_API int32_t GETWRITEFILELSTROWS(int32_t* rows);
/* rows: 20 to 1000, else -1 and nothing changed. */
QX420_API int32_t PUTWRITEFILELSTROWS(int32_t* rows);
/* path: NUL-terminated, at most 255 bytes; rows: for this copy, 0 the
   current value (given back); n as for WRITEFILELST. -1 when n is outside 0
   to 10 or the file could not be written (the old file is kept). */
QX420_API int32_t WRITEFILELIST(const char* path, int32_t* rows, int32_t* n);

/* ---- Station-line lists: the pitch table of the pitch dialog, the
   IP-fitting list and the pitch, offset and vertical-check lists. ---- */

/* One pitch-table row per station line. name: 5 bytes; form 1 pitch, 2
   offset, 3 vertical-check list; kinds: bits 1 element boundaries, 2 station
   breaks, 4 pitch points, 8 vertical curve points; stations and remainders:
   start, end (-9999 or less the line start, 9999 or more its end); count:
   offset lines 0 to 2, names 2 x 5 bytes. GETPITCH: a blank name asks for
   the row stored last and gets its line name; a line without a row gets the
   defaults (1, 7, -9999, 9999, pitch 20, no offset lines); -1 for a blank
   name before any row was stored. PUTPITCH: -1, nothing stored, for a count
   outside 0 to 2, an integer outside -9999 to 99999, a real that is not a
   number or a name with control bytes; a full table gives up a row of a
   line without stations first. */
QX420_API int32_t GETPITCH(char* name, int32_t* form, int32_t* kinds, int32_t* stations, double* remainders,
                           double* pitch, int32_t* count, char* names);
QX420_API int32_t PUTPITCH(const char* name, const int32_t* form, const int32_t* kinds, const int32_t* stations,
                           const double* remainders, const double* pitch, const int32_t* count, const char* names);
/* Writes a list into the result listing from the last calculation: mode 1
   the IP-fitting list of the named independent line, mode 2 the list of the
   pitch-table row stored last (name not used). 0 written; -1 with nothing
   written for an unknown or not independent line (mode 1), no row (mode 2),
   another mode, or after the message of a row that cannot be listed. */
QX420_API int32_t WRITEFILELST2(const char* name, int32_t* mode);
/* Recalculates with every list and gives the haunch results of the current
   block: names of the lines and crosses with haunch results (5-byte slots,
   selection order; the GUI passes 1600 and 15000 bytes), and per line k and
   cross m the haunch thickness and girder top at index (m - 1) x maxln +
   k - 1. -1 with nothing calculated when the block is not one of the last
   calculation; -1 when the calculation fails; nothing written then. */
QX420_API int32_t CALCHANC(char* lineNames, char* crossNames, float* haunch, float* top, int32_t* lineCount,
                           int32_t* crossCount);

/* ---- Output ranges: the lines, crosses and coordinate points a block lists. ---- */

/* names: 5-byte slots; titles: 32 bytes per name; switches: one per name.
   Room: the line limit for lines and coordinate points, the cross limit for
   crosses. GET: -1 (count 0) when the block has no such selection. PUT: -1
   for a count outside 0 to the room. In the bridge-length program mode the
   line and cross exports work on the two line lists of that mode. */
QX420_API int32_t GETLPRT(char* names, char* titles, int32_t* switches, int32_t* count);
QX420_API int32_t PUTLPRT(const char* names, const char* titles, const int32_t* switches, const int32_t* count);
QX420_API int32_t GETCPRT(char* names, char* titles, int32_t* count);
QX420_API int32_t PUTCPRT(const char* names, const char* titles, const int32_t* count);
QX420_API int32_t GETXPRT(char* names, char* titles, int32_t* switches, int32_t* count);
QX420_API int32_t PUTXPRT(const char* names, const char* titles, const int32_t* switches, const int32_t* count);
/* line: 5 bytes; GET gives blanks when the block has no selection. */
QX420_API int32_t GETLPRTW(char* line);
QX420_API int32_t PUTLPRTW(const char* line);
QX420_API int32_t GETXPRTW(char* line);
QX420_API int32_t PUTXPRTW(const char* line);

/* ---- Plan plot: the plot file of the plan view, its local frame and the
   point queries in that frame. ---- */

/* Writes the plan plot file at path (NUL-terminated, at most 255 bytes).
   switches: bits 0-1 frame mode (0 from line 1, 1 given in sign/x0/y0/angle,
   2 the block's coordinate transformation, 3 identity), 0x10 crossings with
   crosses, 0x20 station marks and breaks, 0x40 recalculate first. The frame
   is written back in modes 0, 2 and 3, the extent of the line points always;
   both only on success (0). -1: not written, the old file kept. */
QX420_API int32_t WRITEFILELIP(const char* path, int32_t* sign, double* x0, double* y0, double* angle, double* xmin,
                               double* ymin, double* xmax, double* ymax, double* twipLength, int32_t* switches);
/* Point queries in the frame of the last plan plot file; names are 5 bytes,
   points local, directions local radians, lengths along the line (for a
   cross from its base point). Outputs are written on success only.
   POINTLIP: -1 line unknown, -2 cross unknown, -3 no crossing. POINTLLIP:
   -1 line unknown, -3 no point. POINT2LIP (the straight through two local
   points): -1 the points coincide, -2 line unknown, -3 no crossing.
   POINT3LIP: where each name (kinds 1 line, 2 cross) leaves the window of n
   local corners; selector 1 lines only, 2 crosses only; per name status 0,
   -1 unknown, -2 a line without elements, -3 not asked. */
QX420_API int32_t POINTLIP(const char* line, const char* cross, double* x, double* y, double* direction,
                           double* length);
QX420_API int32_t POINTLLIP(const char* line, double* length, double* x, double* y, double* direction);
QX420_API int32_t POINT2LIP(const char* line, double* x1, double* y1, double* x2, double* y2, double* x, double* y,
                            double* direction, double* length);
QX420_API int32_t POINT3LIP(int32_t* count, const char* names, const int32_t* kinds, int32_t* n, const double* xs,
                            const double* ys, int32_t* selector, double* outX, double* outY, double* outDirections,
                            double* outLengths, int32_t* statuses);

/* ---- Data blocks: listing, reading, creating, deleting, copying and
   reordering the blocks of the data set (no recalculation). ---- */

/* Block names are 5 bytes; "(@Z@)" is the basic block. names and records:
   slot 0 the basic block, slots 1 to count the blocks in store order; GET
   writes at most maxbg + 1 slots. flag2 lies between -9999 and 99999. */
QX420_API int32_t GETALLBRIG(int32_t* count, char* names, BlockRecord* records);
/* -1 when there is no block of that name. */
QX420_API int32_t GETBRIG(const char* name, BlockRecord* record);
/* A new name appends a block (flag 0x400, 0x800 or 0x2000 gives it an empty
   output range of that kind); "(@Z@)" keeps only flag2. */
QX420_API int32_t PUTBRIG(const char* name, const BlockRecord* record);
QX420_API int32_t DELBRIG(const char* name);
/* 0; -1 the target is "(@Z@)"; -2 no work file; -3 no source or target block. */
QX420_API int32_t COPYBRIGDATA(const char* from, const char* to);
/* count: 0 to maxbg; slot 0 must be "(@Z@)", the others distinct block
   names. Blocks the list leaves out are deleted with their data. */
QX420_API int32_t PUTALLBRIG(const int32_t* count, const char* names, const BlockRecord* records);
/* ---- Drawing settings: the drawing entries of lines and crosses with their
   display stops, the stop switches, the plan view's display switches, the
   DXF figure and coordinate table. Every PUT but PUTINITDATA marks the data
   set changed. ---- */

/* mode 0 recomputes the display stops of every entry, 1 of the entries whose
   kind changed, others none; the kinds are renewed always. 0. */
QX420_API int32_t CALCLINECATEGORY(int32_t* mode);
/* lineMode: 0 lines drawn whole, else stopped at their stop crosses;
   crossMode likewise for crosses. 0. */
QX420_API int32_t PUTLINEDRAWMODE(int32_t* lineMode, int32_t* crossMode);
QX420_API int32_t GETLINEDRAWMODE(int32_t* lineMode, int32_t* crossMode);
/* prefixes: 20 bytes, the line prefix then the cross prefix; sizes: joint
   mark, interval mark and leader length (mm). 0. */
QX420_API int32_t PUTIMAGEVIEWFLAGS(int32_t* flags, const char* prefixes, double* sizes);
QX420_API int32_t GETIMAGEVIEWFLAGS(int32_t* flags, char* prefixes, double* sizes);
/* The drawing entries: names, start and end stops 5 bytes each, one value per
   entry in the other arrays. PUT keeps each name's computed range; a count
   above the capacity (line limit + cross limit) stores the capacity and
   gives -1. A saved data file holds each entry's kind as the data gives it
   (1 line, 2 cross, 0 neither), as reading it renews the kinds. GET refreshes table group and
   order from the current block's output ranges and needs room for the
   capacity. The forms without calc modes set them to 0 (PUT) and leave them
   out (GET). */
QX420_API int32_t PUTDXFINFO250(int32_t* count, const char* names, const int32_t* kinds, const char* startStops,
                                const char* endStops, const int32_t* calcModes, const int32_t* colours,
                                const int32_t* lineStyles, const double* labelX, const double* labelY,
                                const int32_t* tableGroups, const int32_t* tableOrders);
QX420_API int32_t GETDXFINFO250(int32_t* count, char* names, int32_t* kinds, char* startStops, char* endStops,
                                int32_t* calcModes, int32_t* colours, int32_t* lineStyles, double* labelX,
                                double* labelY, int32_t* tableGroups, int32_t* tableOrders);
QX420_API int32_t PUTDXFINFO(int32_t* count, const char* names, const int32_t* kinds, const char* startStops,
                             const char* endStops, const int32_t* colours, const int32_t* lineStyles,
                             const double* labelX, const double* labelY, const int32_t* tableGroups,
                             const int32_t* tableOrders);
QX420_API int32_t GETDXFINFO(int32_t* count, char* names, int32_t* kinds, char* startStops, char* endStops,
                             int32_t* colours, int32_t* lineStyles, double* labelX, double* labelY,
                             int32_t* tableGroups, int32_t* tableOrders);
/* Table groups and orders into the current block's output ranges: 0, or -1
   when the block has no line or cross output range or storing it failed. */
QX420_API int32_t PUTDXFINFO330(int32_t* count, const char* names, const int32_t* tableGroups,
                                const int32_t* tableOrders);
QX420_API int32_t PUTDXFFIGINFO(const char* originLine, const char* originCross, const char* directionLine,
                                const char* directionCross, double* scale, int32_t* heightSwitch,
                                int32_t* planSwitch);
QX420_API int32_t GETDXFFIGINFO(char* originLine, char* originCross, char* directionLine, char* directionCross,
                                double* scale, int32_t* heightSwitch, int32_t* planSwitch);
/* itemCounts: 5; items: 5 x 11, set by set; heads: 11 x 5 bytes; cellSizes,
   textSizes: 5 each. Set counts above 5 and item counts above 11 are cut. */
QX420_API int32_t PUTDXFTBLINFO(int32_t* groupCount, const int32_t* itemCounts, const int32_t* items,
                                const char* heads, const double* cellSizes, const double* textSizes,
                                int32_t* tableForm, int32_t* afterTransform, int32_t* decimals,
                                int32_t* tableSwitch);
QX420_API int32_t GETDXFTBLINFO(int32_t* groupCount, int32_t* itemCounts, int32_t* items, char* heads,
                                double* cellSizes, double* textSizes, int32_t* tableForm, int32_t* afterTransform,
                                int32_t* decimals, int32_t* tableSwitch);
/* The DXF layout: view centre, model centre, angle, paper size, and one table
   position per block (tableX, tableY: block limit + 1 entries in the order
   GETALLBRIG lists the blocks, "(@Z@)" first), kept in each block's line
   output range. 0. */
QX420_API int32_t PUTDXFLAYOUT(double* viewCentreX, double* viewCentreY, double* modelCentreX, double* modelCentreY,
                               double* angle, const double* tableX, const double* tableY, double* paperWidth,
                               double* paperHeight);
QX420_API int32_t GETDXFLAYOUT(double* viewCentreX, double* viewCentreY, double* modelCentreX, double* modelCentreY,
                               double* angle, double* tableX, double* tableY, double* paperWidth, double* paperHeight);
/* reals: cell sizes 1-5, text sizes 1-5; flags: bit 0 polyline, bit 2 bulge;
   the character-polyline word. 0. */
QX420_API int32_t PUTINITDATA(const double* reals, const int32_t* flags);

/* ---- Section view of the current block (the block chosen with USEBRIG):
   its parameters, kept as one "@CSV " card, and the section plot file. ---- */

/* drawSections (1 draw the section drawings), givenScale (0 automatic, 1
   given), scale (denominator), drawTables (1 draw the number tables),
   itemPreset (0 user, 1 heights, 2 leveling concrete, 3 haunch, 4
   coordinates), itemMask (bits of the table items). GET: the defaults 1, 0,
   100.0, 0, 1, 0xF04 without a card; -1 when the block's item is no "@CSV "
   card. PUT: 0, or -1 with the data set unchanged. */
QX420_API int32_t GETCSVIEWPARAM(int32_t* drawSections, int32_t* givenScale, double* scale, int32_t* drawTables,
                                 int32_t* itemPreset, int32_t* itemMask);
QX420_API int32_t PUTCSVIEWPARAM(int32_t* drawSections, int32_t* givenScale, double* scale, int32_t* drawTables,
                                 int32_t* itemPreset, int32_t* itemMask);
/* Recalculates and writes the section plot file (path NUL-terminated, at most
   255 bytes): the extent of all sections, the widest section width and the
   tallest section height; status the calculation's result. 0; -1 when the
   calculation fails or the file cannot be written (the old file kept). */
QX420_API int32_t WRITEFILECSVIEWLIP(const char* path, double* xmin, double* ymin, double* xmax, double* ymax,
                                     double* widest, double* tallest, int32_t* status);

/* ---- DXF drawings: the plan with its coordinate tables and the section
   view, each written into a copy of a DXF template (R12) whose label lines
   take the drawing's values and entities; the coordinate table as a text
   file. Paths are NUL-terminated (at most 255 bytes); an output file is
   replaced only when it was written whole. ---- */

/* drawingFile: the section view's drawing file (only read); spare is not
   read. 0; -1 when a file cannot be opened or the template holds an unknown
   label (each with its message). */
QX420_API int32_t WRITEFILECSVIEWDXF(const char* output, const char* templateFile, const char* drawingFile,
                                     const char* spare);
/* The plan of the current data set by the stored drawing settings; spare is
   not read. 0; -1 when a file cannot be opened or the template holds an
   unknown label. */
QX420_API int32_t WRITEFILEDXF(const char* output, const char* templateFile, const char* spare);
/* The plan's horizontal axis (radians, from the origin and direction line and
   cross of the DXF figure) and the coordinate-table width and height of every
   block in the order GETALLBRIG lists them: widths and heights need room for
   maxbg + 1 entries, and no more are written. 0; -1 with angle 1e30 when no
   axis is found (the sizes are given either way). */
QX420_API int32_t GETDXFGEOINFO(double* widths, double* heights, double* angle);
/* The coordinate table of the current block as text: separator a comma for
   separatorSwitch 1, else a TAB. 0; -1 the calculation failed; -2 the file
   cannot be written. */
QX420_API int32_t WRITEFILETABLETXT(const char* path, int32_t* separatorSwitch);
/* Recalculates and appends the girder grid of the current block to the
   line file (path up to 255 bytes, NUL-ended or blank-padded): 0; -1 after a
   message (unknown block, the file cannot be written: it keeps its old bytes)
   or when the calculation fails. */
QX420_API int32_t WRITEFILELINE(const char* path);
/* Recalculates and writes the six KALDOR files of the current block; paths
   holds six fields of 255 bytes (each NUL-ended or blank-padded), spare is
   not read. 0; -1 unknown block, -2 the calculation failed, -3 no centre
   line or boundary, -4 unreadable crossing points, -5, -6, -8, -9 a file
   that cannot be written (no file is changed then). */
QX420_API int32_t WRITEFILEKALDOR(const char* paths, const char* spare);
/* Recalculates and writes the BRAMOS file of the current block; switch bit
   1 the transformed coordinates, bit 2 also station length, web top and
   leveling concrete. 0; -1 after a message (the old file is kept); the
   calculation's result when it fails. */
QX420_API int32_t WRITEFILEBRAMOSBRIDGE(const char* path, int32_t* switches);

/* ---- Coordinate transformation of the current block (the block chosen with USEBRIG). ---- */

/* switches: 1 change of the axes, 2 the local coordinates of the two points
   are given. method: 1 by coordinates, 0 each point where a line meets a
   cross, 2 each point where two lines cross; -1 (PUTCHAN only) deletes.
   namesA, namesB: two 5-byte slots each (slot 1 the base point, slot 2 the
   direction point; the line and the cross of method 0, the two lines of
   method 2). x, y: 4 reals each, the two points, then their local
   coordinates. GETCHAN: -1 when the block has none or a point is not found
   (the stored fields are still given); fields the stored method does not use
   keep the caller's values. */
QX420_API int32_t GETCHAN(int32_t* switches, int32_t* method, char* namesA, char* namesB, double* x, double* y);
QX420_API int32_t PUTCHAN(const int32_t* switches, const int32_t* method, const char* namesA, const char* namesB,
                          const double* x, const double* y);
QX420_API int32_t DELCHAN(void);

/* ---- Haunch data of the current block (the block chosen with USEBRIG). ---- */

/* The slab thickness (pavement and slab). GETHANC gives 0 without a haunch
   item; DELHANC sets it to 0 and keeps the other groups. All nine return 0,
   or -1 after a message (an item that cannot be read, a value out of range,
   an order conflict such as a block without output ranges, a failed
   recalculation). */
QX420_API int32_t GETHANC(double* slab);
QX420_API int32_t PUTHANC(double* slab);
QX420_API int32_t DELHANC(void);
/* Two raised sidewalk parts: first and last lines (2 x 5 bytes each), rise,
   gradient (%), offset from the first line, sidewalk pavement and slab (2
   reals each). GET fills unused slots with blanks and zeros; PUT drops the
   slots whose first line is blank. */
QX420_API int32_t GETHANC1(char* firstLines, char* lastLines, double* rise, double* gradient, double* offset,
                           double* sidewalkSlab);
QX420_API int32_t PUTHANC1(const char* firstLines, const char* lastLines, const double* rise,
                           const double* gradient, const double* offset, const double* sidewalkSlab);
QX420_API int32_t DELHANC1(void);
/* Haunch lines: n lines of 5 bytes; counts[i] entries of line i (its start
   cross and its change points); crosses (5 bytes) and haunches are maxln x
   (maxh2 + 1) arrays, column after column: entry j (from 0) of line i (from
   1) at j x maxln + i - 1. PUTHANC2 keeps the adjusting height of every
   interval that a line of the same name held between the same two crosses
   and gives a new interval 0; it refuses n outside 0 to maxln or a count
   outside 1 to maxh2 + 1; haunches must lie within -0.9999 to 9.9999. A
   blank line name stands for all lines. */
QX420_API int32_t GETHANC2(char* lines, char* crosses, double* haunches, int32_t* n, int32_t* counts);
QX420_API int32_t PUTHANC2(const char* lines, const char* crosses, const double* haunches, const int32_t* n,
                           const int32_t* counts);
QX420_API int32_t DELHANC2(void);

/* ---- Skeleton and box girders of the current block (the block chosen
   with USEBRIG). ---- */

/* Skeleton lines and crosses. kind: lines 1-8 and 11-19, crosses 1-6 (a
   stored code that is not in the table reads as 1). GET writes at most
   maxln (lines) or maxcr (crosses) entries and returns the item's count in
   count (0 without the item); PUT: count 0 deletes; -1 after a message for
   a negative count, a kind without a code, an item that cannot stand in the
   block (no output ranges) or a failed recalculation. */
QX420_API int32_t GETSKLTLTP(SkeletonEntry* entries, int32_t* count);
QX420_API int32_t PUTSKLTLTP(const SkeletonEntry* entries, const int32_t* count);
QX420_API int32_t GETSKLTCTP(SkeletonEntry* entries, int32_t* count);
QX420_API int32_t PUTSKLTCTP(const SkeletonEntry* entries, const int32_t* count);
/* Box-girder normal lines and fold crosses: 5-byte names. GET writes at most
   maxorl (normal lines) or maxcr (fold crosses) names and returns the item's
   count; PUT as above (the normal lines need the skeleton lines, the fold
   crosses both). */
QX420_API int32_t GETBOXL(char* names, int32_t* count);
QX420_API int32_t PUTBOXL(const char* names, const int32_t* count);
QX420_API int32_t GETBOXC(char* names, int32_t* count);
QX420_API int32_t PUTBOXC(const char* names, const int32_t* count);

/* ---- Leveling concrete of the current block: the bridge axis, up to five
   judgement ranges, up to three plane conditions, the list's output switches
   and the camber; the heights of the computed girder surface. ---- */

/* The 21 fields of the leveling-concrete conditions. Names are 5-byte slots:
   axisLines origin line, direction line; axisCrosses origin cross, direction
   cross; rangeLines and rangeCrosses 5 ranges of (left line, right line) and
   (start-side cross, end-side cross) pairs; names1 to names4 3 slots each
   (names 1 to 4 of conditions 1 to 3); camberCrosses 3 slots. pavement and
   minimum: 5 reals; kinds, values1 (thickness) and values2 (gradient in
   percent): 3 each; switches: the 6 output switches; camberSwitch 0 the
   provisional surface includes the camber, 1 not; camberFormula 0 none,
   1 parabola, 2 circle; camberCount 0 to 3 (1: one value, no cross).
   GETPLANE always gives the switches of the last calculation; without the
   item it touches nothing else. 0, or -1 after a message. PUTPLANE refuses a
   range count outside 1 to 5 or more than 3 conditions; a negative condition
   count deletes the item. */
QX420_API int32_t GETPLANE(char* axisLines, char* axisCrosses, int32_t* rangeCount, char* rangeLines,
                           char* rangeCrosses, double* pavement, double* minimum, int32_t* conditionCount,
                           int32_t* kinds, char* names1, char* names2, char* names3, char* names4, double* values1,
                           double* values2, int32_t* switches, int32_t* camberSwitch, int32_t* camberFormula,
                           int32_t* camberCount, char* camberCrosses, double* camberValues);
QX420_API int32_t PUTPLANE(const char* axisLines, const char* axisCrosses, const int32_t* rangeCount,
                           const char* rangeLines, const char* rangeCrosses, const double* pavement,
                           const double* minimum, const int32_t* conditionCount, const int32_t* kinds,
                           const char* names1, const char* names2, const char* names3, const char* names4,
                           const double* values1, const double* values2, const int32_t* switches,
                           const int32_t* camberSwitch, const int32_t* camberFormula, const int32_t* camberCount,
                           const char* camberCrosses, const double* camberValues);
QX420_API int32_t DELPLANE(void);
/* Replaces the 6 output switches of the block's item; -1 (nothing stored)
   when the block has no item. */
QX420_API int32_t PUTPLANEPRINTCON(const int32_t* switches);
/* Recalculates and gives the block's leveling concrete: gradients (2: along
   and across the bridge axis, percent), the numbers of output lines and
   crosses, their names (5-byte slots) and six tables of maxln rows per cross
   (entry of line i and cross j at (j - 1) x maxln + i - 1) in ten-thousandths:
   provisional adjusting thickness, camber correction, adjusting thickness,
   road height, provisional girder surface, girder surface; where a line
   does not meet a cross within its length, or the girder surface of the
   two-line method does not reach the point, all six hold INT32_MIN
   (-2147483648), which no value takes. -1 with nothing
   written for an unknown block, a failed calculation, a block without
   conditions (with a message) or a value beyond the 32-bit range (with a
   message). */
QX420_API int32_t CALCPLANE(double* gradients, int32_t* lineCount, int32_t* crossCount, char* lineNames,
                            char* crossNames, int32_t* provisionalThickness, int32_t* camberCorrection,
                            int32_t* thickness, int32_t* roadHeight, int32_t* provisionalSurface,
                            int32_t* girderSurface);

/* ---- Pattern instances: data generated from a template file and its
   parameters, kept with them. ---- */

/* kind: 1 line, 2 cross, the name the instance defines. templateFile: 1024
   bytes (blank-filled; left blank with result -1 when the stored name is not
   a plain file name). types: 1 line, 2 cross, -1 real, -2 integer; flags: 1
   the instance defines the name. names: 5-byte slots; lines: 80-byte slots.
   Room for maxParameters parameters and maxLines lines; count and lineCount
   report all. 0; -1 none, not a pattern, or an unknown type; -2 more
   parameters, -3 more lines than the room. */
QX420_API int32_t GETPATTERN(const char* name, const int32_t* kind, const int32_t* maxParameters,
                             const int32_t* maxLines, char* templateFile, int32_t* count, int32_t* types,
                             int32_t* flags, char* names, double* values, int32_t* lineCount, char* lines);
/* change: 0 store, 1 delete, 2 expand (store the generated cards alone).
   templateFile: a plain file name of 1 to 60 bytes, ending at a NUL or
   trailing blanks; at most 61 bytes are read. An integer parameter is truncated toward zero and must
   lie between -9999 and 99999. A generated card ends at a NUL; a blank one
   is left out (as a data file drops its blank lines); it may not
   hold control bytes, start with "%" or carry END, CONT, TITL, BRIG, PATN,
   PATN1, FRMT, YOBI or a tag the program does not take. */
QX420_API int32_t PUTPATTERN(const int32_t* change, const char* templateFile, const int32_t* count,
                             const int32_t* types, const int32_t* flags, const char* names, const double* values,
                             const int32_t* lineCount, const char* lines);

/* ---- Bridge length of the current block (the block chosen with USEBRIG):
   the input stored as its "$CROS" item, and the result of its determination
   (bridge-length program only). ---- */

/* An angle as degrees, minutes and seconds, all three of the angle's sign. 16 bytes. */
typedef struct DmsAngle {
  int32_t deg;
  int32_t min;
  double sec;
} DmsAngle;
QX420_CHECK(sizeof(DmsAngle) == 16 && offsetof(DmsAngle, sec) == 8, dms_angle_layout);

/* The bridge-length input of a block. lineNames: 23 slots of 5 bytes: 0 B1,
   1 B2, 2 PB1, 3 A1, 4 K1, 5 F1, 6 F2, 7 K2, 8 A2, 9 PB2, 10 F1L, 11 F1R,
   12 F2L, 13 F2R, 14 G1, 15 G, 16 G2 (lines the determination creates),
   17 L1, 18 CL, 19 L2, 20 R1, 21 RCL, 22 R2 (existing road and river lines).
   The reserved bytes and the padding words are never read or written. The
   footing arrays run left A1, right A1, left A2, right A2; footingAngle runs
   left A1, left A2, right A1, right A2. 472 bytes. */
typedef struct PeluxRecord {
  char lineNames[23][5];
  char reserved[5];
  int32_t abutDirMode;   /* 1-5 */
  int32_t riverLineSide; /* orientation 2: 1 R1, 2 RCL, 3 R2 */
  int32_t padding1;
  int32_t abutStationNo; /* orientation 3 */
  double abutStationRem;
  DmsAngle abutAngle;
  double seatWidthA1, seatWidthA2;
  double parapetThickA1, parapetThickA2;
  double footingFrontA1, footingFrontA2;
  int32_t footingMode[4]; /* 0 outside the wall, 1 distance along the parapet */
  double footingDist[4];
  DmsAngle footingAngle[4];
  DmsAngle abutAngleA1, abutAngleA2; /* orientations 4 and 5 */
  int32_t girderDirMode;             /* 1-5 */
  int32_t girderDirAux;
  double girderOffsetA1, girderOffsetA2;
  int32_t girderStationNo; /* girder orientation 3 */
  int32_t padding2;
  double girderStationRem;
  DmsAngle girderAngle;
  int32_t roundMode; /* 0, 1, 2 or 12 */
  int32_t decideModeA1, decideModeA2;
  int32_t padding3;
  double bridgeLengthUnit, parapetStationUnit, girderLengthUnit;
  int32_t roundStationNoA1, roundStationNoA2; /* round mode 12 */
  double roundStationRemA1, roundStationRemA2;
} PeluxRecord;
QX420_CHECK(sizeof(PeluxRecord) == 472, pelux_record_size);
QX420_CHECK(offsetof(PeluxRecord, reserved) == 115 && offsetof(PeluxRecord, abutDirMode) == 120 &&
                offsetof(PeluxRecord, riverLineSide) == 124 && offsetof(PeluxRecord, abutStationNo) == 132 &&
                offsetof(PeluxRecord, abutStationRem) == 136 && offsetof(PeluxRecord, abutAngle) == 144,
            pelux_record_head);
QX420_CHECK(offsetof(PeluxRecord, seatWidthA1) == 160 && offsetof(PeluxRecord, parapetThickA1) == 176 &&
                offsetof(PeluxRecord, footingFrontA1) == 192 && offsetof(PeluxRecord, footingMode) == 208 &&
                offsetof(PeluxRecord, footingDist) == 224 && offsetof(PeluxRecord, footingAngle) == 256 &&
                offsetof(PeluxRecord, abutAngleA1) == 320 && offsetof(PeluxRecord, abutAngleA2) == 336,
            pelux_record_abutments);
QX420_CHECK(offsetof(PeluxRecord, girderDirMode) == 352 && offsetof(PeluxRecord, girderDirAux) == 356 &&
                offsetof(PeluxRecord, girderOffsetA1) == 360 && offsetof(PeluxRecord, girderOffsetA2) == 368 &&
                offsetof(PeluxRecord, girderStationNo) == 376 && offsetof(PeluxRecord, girderStationRem) == 384 &&
                offsetof(PeluxRecord, girderAngle) == 392,
            pelux_record_girders);
QX420_CHECK(offsetof(PeluxRecord, roundMode) == 408 && offsetof(PeluxRecord, decideModeA1) == 412 &&
                offsetof(PeluxRecord, decideModeA2) == 416 && offsetof(PeluxRecord, bridgeLengthUnit) == 424 &&
                offsetof(PeluxRecord, parapetStationUnit) == 432 && offsetof(PeluxRecord, girderLengthUnit) == 440 &&
                offsetof(PeluxRecord, roundStationNoA1) == 448 && offsetof(PeluxRecord, roundStationNoA2) == 452 &&
                offsetof(PeluxRecord, roundStationRemA1) == 456 && offsetof(PeluxRecord, roundStationRemA2) == 464,
            pelux_record_rounding);

/* The result of the block's determination. wallToRiver: L1 at A1, L1 at A2,
   CL at A1, CL at A2, L2 at A1, L2 at A2. placingWidth: L1-G1 at A1 and A2,
   G2-L2 at A1 and A2, 0. pointX, pointY: G, CL, L1, L2 each crossed with A1,
   RCL and A2; 1e30 where a crossing does not exist. 480 bytes. */
typedef struct PeluxResult {
  double bridgeLength;
  double girderLength;
  double stationInterval;
  int32_t stationNoA1;
  int32_t padding1;
  double stationRemA1;
  int32_t stationNoA2;
  int32_t padding2;
  double stationRemA2;
  DmsAngle angleCLA1, angleCLA2;
  double seatWidthA1, seatWidthA2;
  double marginA1, marginA2; /* the clearances */
  double wallToRiver[6];
  DmsAngle angleGA1, angleGA2;
  double placingWidth[5];
  double overhang[5];
  int32_t padding3;
  int32_t pointCount; /* 12 */
  double pointX[12];
  double pointY[12];
} PeluxResult;
QX420_CHECK(sizeof(PeluxResult) == 480, pelux_result_size);
QX420_CHECK(offsetof(PeluxResult, stationNoA1) == 24 && offsetof(PeluxResult, stationRemA1) == 32 &&
                offsetof(PeluxResult, stationNoA2) == 40 && offsetof(PeluxResult, stationRemA2) == 48 &&
                offsetof(PeluxResult, angleCLA1) == 56 && offsetof(PeluxResult, angleCLA2) == 72 &&
                offsetof(PeluxResult, seatWidthA1) == 88 && offsetof(PeluxResult, marginA1) == 104,
            pelux_result_head);
QX420_CHECK(offsetof(PeluxResult, wallToRiver) == 120 && offsetof(PeluxResult, angleGA1) == 168 &&
                offsetof(PeluxResult, angleGA2) == 184 && offsetof(PeluxResult, placingWidth) == 200 &&
                offsetof(PeluxResult, overhang) == 240 && offsetof(PeluxResult, pointCount) == 284 &&
                offsetof(PeluxResult, pointX) == 288 && offsetof(PeluxResult, pointY) == 384,
            pelux_result_tail);

/* The defaults of an empty record. */
QX420_API void CLEARPELUXDATA(PeluxRecord* record);
/* 0; -1 the block has no bridge-length input, or a card of it is out of
   place (after a message); the record is written only on success. */
QX420_API int32_t GETPELUXTP(PeluxRecord* record);
/* Stores the record (a record without a name in slots 0-16 removes the
   block's input) and recalculates: 0, or -1 with the data set unchanged. */
QX420_API int32_t PUTPELUXTP(const PeluxRecord* record);
/* Removes the block's input: 0, or -1 (none, or the recalculation failed). */
QX420_API int32_t DELPELUXTP(void);
/* 0; -1 when the last calculation determined no bridge length (the result
   is not touched). */
QX420_API int32_t GETPELUXRESULT(PeluxResult* result);
/* Writes the last bridge-length calculation as an alignment data file
   (path up to 255 bytes, NUL-ended or blank-padded): 0, or -1 after a
   message with the old file left as it was. */
QX420_API int32_t WRITEFILEQXA(const char* path);
/* Degrees, minutes and seconds (one sign) as the packed angle ddd.mmss. */
QX420_API double dmspack(double* degrees, double* minutes, double* seconds);

#ifdef __cplusplus
}
#endif

#endif /* QX420_H */
