#include "base/cp932.h"

#include <iconv.h>

#include <cerrno>

#include "base/text_caches.h"

namespace qx {
namespace {

constexpr const char* kUtf8 = "UTF-8";
constexpr const char* kCp932 = "CP932";

// The process's descriptor of one direction, opened on first use and kept
// until the library ends; nullptr when iconv cannot convert.
iconv_t descriptor(void*& held, const char* to, const char* from) {
  if (held == nullptr) {
    const iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    held = cd;
  }
  // Back to the initial shift state, whatever a failed call left behind.
  iconv(static_cast<iconv_t>(held), nullptr, nullptr, nullptr, nullptr);
  return static_cast<iconv_t>(held);
}

std::string convert(std::string_view in, void*& held, const char* to, const char* from) {
  const iconv_t cd = descriptor(held, to, from);
  if (cd == nullptr) return std::string(in);
  std::string out;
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
    if (from == kUtf8) {
      while (step < srcLeft && (static_cast<unsigned char>(src[step]) & 0xC0) == 0x80) ++step;
    } else if (isLeadByte(static_cast<unsigned char>(*src)) && srcLeft > 1) {
      step = 2;
    }
    src += step;
    srcLeft -= step;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  out.resize(out.size() - dstLeft);
  return out;
}

bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

std::string cp932(std::string_view utf8) {
  // ASCII is the same in both.
  if (isAscii(utf8)) return std::string(utf8);
  // The texts converted are the program's own messages and headers, again and
  // again: each is converted once.
  TextCaches& caches = textCaches();
  std::string uncached;
  return caches.cp932Texts.of(utf8, uncached, [&](std::string_view text) {
    return convert(text, caches.toCp932, kCp932, kUtf8);
  });
}

std::string utf8FromCp932(std::string_view bytes) {
  if (isAscii(bytes)) return std::string(bytes);
  return convert(bytes, textCaches().toUtf8, kUtf8, kCp932);
}

void TextCaches::release() {
  for (void** held : {&toCp932, &toUtf8}) {
    if (*held != nullptr) iconv_close(static_cast<iconv_t>(*held));
    *held = nullptr;
  }
  formats.clear();
  cp932Texts.clear();
  spareRecords.clear();
  elementRows.clear();
  elementCards.clear();
  planPlotKey = {};
  planPlotPass = 0;
  std::unordered_map<std::string, KeptBlock>().swap(planPlotLines);
  lineBuildPass = 0;
  lineCards.clear();
  std::unordered_map<uint64_t, KeptLineBuild>().swap(lineBuilds);
}

}  // namespace qx
