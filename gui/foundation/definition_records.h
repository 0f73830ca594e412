#pragma once
// The argument records of the definition dialogs, held in the library's code
// page at the room the interface header gives them: the additional-line
// record of PUTGSET and GETGSET, the cross-line record of PUTCSET and
// GETCSET, and the name list of PUTCMPS and GETCMPS; each with the calls that
// pass it. And the two ways in which the dialogs read a number from a box
// and write one back.
//
// Names cross as 5-byte slots: slot h of a list is bytes 5h-4 .. 5h. A
// name the dialogs hold is a field of 5 characters (NameField), compared as
// it stands, blanks and case included.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace qxgui {

// The text as a field of `characters` characters: cut, or padded with
// blanks on the right.
QString NameField(const QString& text, int characters = 5);
// The text without its trailing (leading, both) half-width blanks.
QString RTrim(const QString& text);
QString LTrim(const QString& text);
QString Trim(const QString& text);

// Slot h (from 1) of a name list: its 5 bytes as text (a lone byte of a
// double-byte character cut at the slot's end is dropped).
QString NameSlot(const QByteArray& list, int h);
// Writes the name (fitted to 5 bytes, whole characters only) into slot h;
// a slot beyond the list's end is ignored.
void SetNameSlot(QByteArray& list, int h, const QString& name);

// The additional-line record (GsetRecord). Blank when made.
struct GsetRecord {
  static constexpr int kNameBufferBytes = 1600;   // 320 slots
  static constexpr int kLineListBytes = 1600;     // L2: 320 slots
  static constexpr int kCrossListBytes = 15000;   // C1: 3000 slots
  static constexpr int kValues = 2 + 2 * 3000;    // the value room of the largest row kinds

  QByteArray NameBuffer;  // the name to set in slot 1, blanks after it
  int32_t Kind = 0;
  QByteArray L1, L3, C2;  // one slot each
  QByteArray L2;          // a name, or the line list of the row kinds
  QByteArray C1;          // a name, or the cross list of the row kinds
  std::vector<double> V;  // V[0] is V1
  int32_t Count = 0;
  // The element of a bent girder line (several GSET items of one name) the
  // record is, from 1, of Elements; 0: the line as GETGSET and PUTGSET give
  // it. Get and Put go to that element alone.
  int32_t Element = 0;
  int32_t Elements = 0;
  // The crosses the element runs between as Get read them (its own start
  // and end crosses, or C1 and C2 where it gives none); empty for a line.
  QString ElementStart, ElementEnd;

  GsetRecord();
  // Names and lists blank, Kind, values and Count 0; NameBuffer too unless kept.
  void Blank(bool keepNameBuffer = false);
  // NameBuffer: 1600 blanks with the name in bytes 1-5.
  void SetName(const QString& name);

  // The library calls. Put and Get run under the busy cursor when busy is
  // set; Get passes Count as the caller has set it (non-zero asks for the
  // rows of the row kinds). The library's result. A definition that the
  // library holds as the record gives it is not written again (it would
  // change nothing but the place of its cards): Put gives 0.
  int32_t Put(bool busy = true);
  int32_t Get(const QString& name, bool busy = true);
  // Whether the library holds the record's first name defined exactly so.
  bool HeldAsGiven() const;
};
// DELGSET under the busy cursor.
int32_t DelGset(const QString& name);
// The kinds of the elements of the girder line `name` in their order (one
// for a line of one item); empty when it is no girder line.
std::vector<int32_t> GsetElementKinds(const QString& name);

// The fields of an additional line's header card that a dialog may show or
// have no box for: the three lines, the first slots of the two crosses, the
// two values and the count.
enum GsetPart : unsigned {
  kGsetL1 = 1u << 0,
  kGsetL2 = 1u << 1,
  kGsetL3 = 1u << 2,
  kGsetC1 = 1u << 3,
  kGsetC2 = 1u << 4,
  kGsetV1 = 1u << 5,
  kGsetV2 = 1u << 6,
  kGsetCount = 1u << 7,
};
// The fields of the record that are set (a name not blank, a number not 0)
// and not among `shown`, one line each in the words of the listing's
// header ("ライン3：G1", "距離2：1.5", "分割数：7").
QStringList UnshownGsetParts(const GsetRecord& record, unsigned shown);

// The cross-line record (CsetRecord). Blank when made.
struct CsetRecord {
  static constexpr int kNameBufferBytes = 15000;  // 3000 slots
  static constexpr int kValues = 4;

  QByteArray NameBuffer;
  int32_t Kind = 0;
  QByteArray C1, C2, C3, L1, L2;  // one slot each
  std::vector<double> V;          // V[0] is value 1
  int32_t Count = 0;

  CsetRecord();
  void Blank(bool keepNameBuffer = false);
  void SetName(const QString& name);
  // As the additional-line record's.
  int32_t Put(bool busy = true);
  int32_t Get(const QString& name, bool busy = true);
  bool HeldAsGiven() const;
};
int32_t DelCset(const QString& name);

// The component list of a composite line (CMPS): up to 200 names, the most
// the element limit allows.
struct CmpsNames {
  static constexpr int kBufferBytes = 1000;

  QByteArray Names;  // slot i holds component i
  int32_t Count = 0;

  CmpsNames();
  void Blank();
  // As the additional-line record's.
  int32_t Put(const QString& name, bool busy = true);
  int32_t Get(const QString& name, bool busy = true);
  bool HeldAsGiven(const QString& name) const;
};
int32_t DelCmps(const QString& name);

// The widening lines as their dialogs pass them: PUTLIND with the change
// points (base line name of 5 bytes, count rows), PUTLIND1 with the change
// sections (count base names of 5 bytes, count rows of two elements, shifts
// and widths). As the additional-line record's Put: a line that the library
// holds exactly so is not written again (it would move its cards in front
// of the items between it and its base line), and the call gives 0.
int32_t PutLind(const char* name, const char* base, const int32_t* elements, const int32_t* directions,
                const double* distances, const double* widenings, const int32_t* kinds, int32_t count);
int32_t PutLind1(const char* name, const char* bases, const int32_t* stages, const int32_t* elements,
                 const double* shifts, const double* widths, const int32_t* kinds, int32_t count);

// ---- Numbers of the boxes ----

// The value of a box: the decimal number its text begins with (sign,
// digits, one point, an exponent after E; 0 when it begins with none).
// false when the number is too large to hold.
bool BoxNumber(const QString& text, double& value);

// How a loaded value is written back into its box. Both give at most 15
// significant digits, the exponent form ("1.5E+20") only where the plain
// form would need more, and no blank before the sign.
enum class NumberForm {
  Print,    // no zero before the point: .5, -.25, 12, 0
  General,  // with it: 0.5, -0.25, 12, 0
};
QString NumberText(double value, NumberForm form);

}  // namespace qxgui
