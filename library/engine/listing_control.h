#pragma once
// Control of the result listing: which lists a calculation run writes (the
// ten list switches), the rows per page, and the copy of the listing to a
// file of the caller.
#include <cstdint>
#include <string_view>

namespace qx {

// Rows per page that PUTWRITEFILELSTROWS and WRITEFILELIST accept.
inline constexpr int32_t kFewestRowsPerPage = 20;
inline constexpr int32_t kMostRowsPerPage = 1000;

// Recalculates with list n alone (1 to 10) or every list (0) switched on and
// gives the switches back: 0 when the calculation succeeded, -1 when it
// failed or n lies outside 0 to 10 (no switch changed then).
int32_t WRITEFILELST(int32_t n);
// WRITEFILELST(0): the result records and the full listing.
int32_t CALCCOORDINATE();
int32_t GETWRITEFILELSTROWS(int32_t& rows);
// 0 and taken for 20 <= rows <= 1000, else -1 and nothing changed.
int32_t PUTWRITEFILELSTROWS(int32_t rows);
// Makes the listing (list n, at `rows` rows per page for this copy; 0 the
// current value, given back in rows) and copies it to the file `path`. 0, or
// -1 when n lies outside 0 to 10 or the copy could not be written ("出力先ファ
// イルが開けません。"; the old file is kept).
int32_t WRITEFILELIST(std::string_view path, int32_t& rows, int32_t n);

}  // namespace qx
