#pragma once
// The card pass: every card of the store generation is coded by its tag,
// echoed to the listing, copied to the card work file (LINER.11: a code
// record "I5" and a text record of columns 6-80 per card) and then handed to
// the handler of its code. Helpers here are what the card handlers use.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx {

inline constexpr int32_t kKeywordCount = 98;
inline constexpr int32_t kEndCardCode = 42;    // END
inline constexpr int32_t kBlankTagCode = 43;   // a card with a blank tag

// Code 1-98 of an 8-character tag (the 5-column tag and three blanks), 0 for
// a tag that is no keyword or that the program mode does not allow.
void KEYCOD(std::string_view tag, int32_t& code);

// The first card (1-based) of a run of 80-column cards that the card pass
// refuses in the program mode because it is the other program's (a keyword
// that only the other program reads, or, in the bridge-length program, a
// blank-tagged card), as its first loop codes them; 0 when there is none up
// to the END card.
int32_t firstCardOfTheOtherProgram(std::string_view cards);

// Page header of the handlers' echo lines; called before each echo line.
void PGHEAD();

// True unless CONT option 1 suppresses every card echo.
bool echoOn();

// One echo line of a handler: the page header when due, then the record
// (the line counter goes up by 2 for carriage control "0", else by 1).
void echoRecord(std::string_view record);

// The echo rows kept of a handler, as the listing's file takes them (each
// with its line end; `ends` where each ends, `lines` the listing lines each
// counts): written as echoRecord writes them one by one, page headers
// included, a run of rows between two headers at a time.
void echoRecords(std::string_view bytes, std::span<const uint32_t> ends, std::span<const uint8_t> lines);

// The text records ahead of the next read that a handler reading its cards
// of `code` one after the other would read: the text of the card under work
// and of every card of that code right after it, each as stored (trailing
// blanks cut). `end` is the record after the last text. False where the
// work file holds anything else, so that the handler reads it as usual.
bool cardTextsAhead(int32_t code, std::vector<std::string_view>& texts, std::size_t& end);
// The records up to `end` (of cardTextsAhead) taken as read.
void passCardRecords(std::size_t end);

// Reads the text record of the card under work (columns 6-80 of the card,
// 75 bytes, blank-padded). A read that fails is a damaged work file: it fails
// the run and gives a blank text.
std::string readCardText();

// Reads the next code record into the card pass's code word; kEndCode when
// the card work file has ended. Used by the handlers that read ahead.
void readNextCode();

// The card pass's code word: the code of the card under work.
int32_t& cardCodeWord();

// True when a name or field of a card is all blanks (or empty).
inline bool blankText(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// END and blank-tagged cards: a blank-tagged card that no handler took is
// passed to the work stream (the calculation pass refuses it).
void inp42();

}  // namespace qx
