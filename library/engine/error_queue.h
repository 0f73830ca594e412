#pragma once
// Input errors of a run: the card handlers queue coded errors, ERRLST lists
// them under the card that caused them (and shows the run's first one in a
// box); any queued error fails the run. QUIETS keeps trial computations of
// the steps from reporting.
#include <cstdint>
#include <string>

namespace qx {

// Code of the error listed for a card whose tag the card pass does not know
// (or does not allow in the program mode); its value is the card's position
// in the store.
inline constexpr int32_t kUnknownCardError = 125;
// Code of the error listed for a change section that ends before it starts
// (its start-side and end-side shift lengths overlap); its subject is the
// line's name, its value the section's number in the line's group.
inline constexpr int32_t kOverlappingShiftsError = 130;
// Code of the error listed for a section of change points that starts before
// the previous one on its base line ends (a line would run over its base
// twice, or back); its subject is the line's name, its values the section's
// number and that of the section it runs into.
inline constexpr int32_t kSectionBeforeItsPredecessorError = 131;
// Code of the error listed for a change point that lies before the previous
// one on its base element; its subject is the line's name, its values the
// numbers of the two change points.
inline constexpr int32_t kChangePointBeforeItsPredecessorError = 132;
// Code of the error listed for a change point that lies beyond an end of its
// base line; its subject is the line's name, its value the point's number.
inline constexpr int32_t kChangePointOffItsBaseError = 133;
// Codes of the errors listed for a constant width as wide as the radius of
// the arc it runs beside, on its inner side (the line would lie on the arc's
// centre): their subject is the line's name, their value the number of the
// change section, or of the change point whose width it is.
inline constexpr int32_t kSectionAtTheCentreError = 134;
inline constexpr int32_t kChangePointAtTheCentreError = 135;

void ERRQUE(int32_t code);
// Queues an error whose message lists a value of its own (the card position of
// kUnknownCardError).
void ERRQUE(int32_t code, int32_t value);
// Queues an error whose message names its subject (a line's name of 5 bytes)
// and lists a value (kOverlappingShiftsError), or two.
void ERRQUE(int32_t code, int32_t value, const std::string& subject, int32_t secondValue = 0);
void ERRLST();
// After a card's handler: lists the parameter error of an integer field of
// the card that held a real within reach (TextCaches::integerFieldReals),
// after what the handler listed, unless it was listed with a field beyond
// reach. The card pass calls it once the handler has listed its own errors.
void listIntegerFieldReals();
void QUIETS(int32_t flag);

// The 85-byte message of a code with its values ("" when the code has none).
std::string errorMessage(int32_t code, int32_t value = 0, const std::string& subject = std::string(),
                         int32_t secondValue = 0);

}  // namespace qx
