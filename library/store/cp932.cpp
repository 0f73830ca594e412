/*
 * Converts text between UTF-8 and CP932 through iconv, writing a question mark for each character
 * that cannot be converted.
 */
#include "store/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace qx {
namespace {

std::string convert(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  // Without a converter the bytes come back unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  // Four output bytes per input byte are ample: a one-byte half-width katakana takes three in
  // UTF-8.
  out.resize(in.size() * 4 + 4);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0) {
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
    if (errno != EILSEQ && errno != EINVAL) break;
    // An unconvertible character: write '?' and step over the whole input character.
    if (dstLeft == 0) break;
    *dst++ = '?';
    --dstLeft;
    size_t step = 1;
    // Stepping by a single byte would restart iconv inside a character and turn its tail into
    // further question marks.
    if (std::string_view(from) == "UTF-8") {
      while (step < srcLeft && (static_cast<unsigned char>(src[step]) & 0xC0) == 0x80) ++step;
    } else if (isLeadByte(static_cast<unsigned char>(*src)) && srcLeft > 1) {
      step = 2;
    }
    src += step;
    srcLeft -= step;
  }
  out.resize(out.size() - dstLeft);
  iconv_close(cd);
  return out;
}

}  // namespace

std::string cp932(std::string_view utf8) { return convert(utf8, "CP932", "UTF-8"); }

std::string utf8FromCp932(std::string_view bytes) { return convert(bytes, "UTF-8", "CP932"); }

}  // namespace qx
