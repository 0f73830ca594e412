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

void ERRQUE(int32_t code);
// Queues an error whose message lists a value of its own (the card position of
// kUnknownCardError).
void ERRQUE(int32_t code, int32_t value);
// Queues an error whose message names its subject (a line's name of 5 bytes)
// and lists a value (kOverlappingShiftsError).
void ERRQUE(int32_t code, int32_t value, const std::string& subject);
void ERRLST();
// After a card's handler: lists the parameter error of an integer field of
// the card that held a real within reach (TextCaches::integerFieldReals),
// after what the handler listed, unless it was listed with a field beyond
// reach. The card pass calls it once the handler has listed its own errors.
void listIntegerFieldReals();
void QUIETS(int32_t flag);

// The 85-byte message of a code with its value ("" when the code has none).
std::string errorMessage(int32_t code, int32_t value = 0, const std::string& subject = std::string());

}  // namespace qx
