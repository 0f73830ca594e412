#include "base/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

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

// The length of the well-formed UTF-8 character at the start of the bytes
// (no overlong form, no surrogate, nothing beyond U+10FFFF) and its code
// point; 0 when the bytes start none.
std::size_t pathCharacterLength(std::string_view bytes, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(k) & 0x3F);
  }
  return length;
}

// The CP932 form of one UTF-8 character; false when it has none.
bool cp932FormOf(std::string_view character, std::string& out) {
  const iconv_t cd = descriptor(textCaches().toCp932, kCp932, kUtf8);
  if (cd == nullptr) return false;
  char buffer[8];
  char* src = const_cast<char*>(character.data());
  size_t srcLeft = character.size();
  char* dst = buffer;
  size_t dstLeft = sizeof buffer;
  if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0) return false;
  out.append(buffer, sizeof buffer - dstLeft);
  return true;
}

void appendPathEscape(std::string& out, char kind, uint32_t value, int digits) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out.push_back('\\');
  out.push_back(kind);
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out.push_back(kHex[(value >> shift) & 0xF]);
}

}  // namespace

std::string messagePath(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t at = 0; at < path.size();) {
    const unsigned char b = static_cast<unsigned char>(path[at]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) appendPathEscape(out, 'x', b, 2);
      else out.push_back(char(b));
      ++at;
      continue;
    }
    char32_t code = 0;
    const std::size_t length = pathCharacterLength(path.substr(at), code);
    if (length == 0) {
      appendPathEscape(out, 'x', b, 2);
      ++at;
      continue;
    }
    if (!cp932FormOf(path.substr(at, length), out)) {
      if (code <= 0xFFFF) appendPathEscape(out, 'u', uint32_t(code), 4);
      else appendPathEscape(out, 'U', uint32_t(code), 8);
    }
    at += length;
  }
  return out;
}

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
