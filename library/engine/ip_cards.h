#pragma once
// Handler of the IP-method line cards: LIIP opens the line, LIIP1 gives an
// intersection point, LIIP2 the curve at it, LIIP3 a compound part. The
// handler reads the whole group, has the line solved and its elements
// generated at the end of it.
namespace qx {

void inp57();

}  // namespace qx
