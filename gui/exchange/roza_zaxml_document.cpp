#include "exchange/roza_zaxml_document.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>
#include <cstring>

#include "foundation/byte_text.h"
#include "foundation/run_time_error.h"

namespace qxgui {
namespace {

// How the bytes of a file are to be read.
enum class Encoding { Utf8, Utf16, CodePage, Other };

// The encoding named in the XML declaration of a file whose first bytes
// are ASCII; empty when there is no declaration or it names none.
QString DeclaredEncoding(const QByteArray& bytes) {
  static const QRegularExpression declaration(
      QStringLiteral(R"(^\s*<\?xml\s[^>]*?\bencoding\s*=\s*["']([^"']*)["'])"));
  const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(512)));
  return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

Encoding EncodingOf(const QByteArray& bytes, QString& declared) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return Encoding::Utf8;
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return Encoding::Utf16;
  // "<?" in UTF-16 without a byte-order mark.
  if (bytes.startsWith(QByteArray("<\0?\0", 4)) || bytes.startsWith(QByteArray("\0<\0?", 4))) return Encoding::Utf16;
  declared = DeclaredEncoding(bytes);
  if (declared.isEmpty()) return Encoding::Utf8;
  const QString name = declared.toLower();
  if (name == QLatin1String("utf-8") || name == QLatin1String("utf8")) return Encoding::Utf8;
  if (name.startsWith(QLatin1String("utf-16"))) return Encoding::Utf16;
  if (name == QLatin1String("shift_jis") || name == QLatin1String("cp932") || name == QLatin1String("windows-31j"))
    return Encoding::CodePage;
  return Encoding::Other;
}

// Whether every byte of the file reads as a character of the encoding: the
// parser itself takes any byte, so a file in another encoding than it says
// (a Shift_JIS file without a declaration, say) would show mojibake and fail
// much later on a value that happens to matter.
bool ReadsAs(const QByteArray& bytes, Encoding encoding) {
  const char* name = "UTF-8";
  if (encoding == Encoding::CodePage) name = "windows-31j";
  // Without a byte-order mark the order is that of the "<" it begins with.
  if (encoding == Encoding::Utf16)
    name = bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\0<", 2)) ? "UTF-16BE" : "UTF-16LE";
  QStringDecoder decoder(name);
  const QString text = decoder.decode(bytes);
  return decoder.isValid() && !decoder.hasError();
}

// The encoding's name for the report: as the declaration writes it, else
// the one the bytes are read in.
QString EncodingName(Encoding encoding, const QString& declared) {
  if (!declared.isEmpty()) return declared;
  return encoding == Encoding::Utf16 ? QStringLiteral("UTF-16") : QStringLiteral("UTF-8");
}

bool IsElement(pugi::xml_node node) { return node.type() == pugi::node_element; }

// Elements nested deeper than this below the one whose text is read make
// the file unreadable; an exchange file's texts hold no elements at all.
constexpr int kDeepestText = 256;

// The texts below the node in document order, walked without recursion.
void CollectText(pugi::xml_node node, QByteArray& text) {
  pugi::xml_node at = node.first_child();
  int depth = 1;
  while (at && depth > 0) {
    if (at.type() == pugi::node_pcdata || at.type() == pugi::node_cdata) text.append(at.value());
    if (IsElement(at) && at.first_child()) {
      if (++depth > kDeepestText) throw RunTimeError::of(RunTimeError::kOutOfStack);
      at = at.first_child();
      continue;
    }
    while (depth > 0 && !at.next_sibling()) {
      at = at.parent();
      --depth;
    }
    if (depth > 0) at = at.next_sibling();
  }
}

}  // namespace

RozaZaxmlDocument::Load RozaZaxmlDocument::load(const QString& path, QString& reason) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    reason = file.errorString();
    return Load::CannotOpen;
  }
  return loadBytes(file.readAll(), reason);
}

RozaZaxmlDocument::Load RozaZaxmlDocument::loadBytes(const QByteArray& bytes, QString& reason) {
  document_.reset();
  QString declared;
  QByteArray text = bytes;
  pugi::xml_encoding encoding = pugi::encoding_utf8;
  const Encoding read = EncodingOf(bytes, declared);
  if (read != Encoding::Other && !ReadsAs(bytes, read)) {
    reason = QStringLiteral("文字コード %1 として正しくないバイトがあります。").arg(EncodingName(read, declared));
    return Load::BadBytes;
  }
  switch (read) {
    case Encoding::Utf8: break;
    case Encoding::Utf16: encoding = pugi::encoding_auto; break;
    case Encoding::CodePage: text = fromAnsi(bytes).toUtf8(); break;
    case Encoding::Other:
      reason = QStringLiteral("文字コード '") + declared + QStringLiteral("' には対応していません。");
      return Load::Refused;
  }
  // The default options: no document type is read, so no outside entity or
  // file is ever fetched; unknown entity references stay as they are written.
  const pugi::xml_parse_result result =
      document_.load_buffer(text.constData(), static_cast<size_t>(text.size()), pugi::parse_default, encoding);
  if (!result) {
    reason = QString::fromLatin1(result.description()) + QStringLiteral(" (offset ") +
             QString::number(result.offset) + QStringLiteral(")");
    document_.reset();
    return Load::Refused;
  }
  return Load::Ok;
}

pugi::xml_node RozaZaxmlDocument::rozaZaxml() const {
  return document_.find_node([](pugi::xml_node node) { return IsElement(node) && std::strcmp(node.name(), "RozaZaxml") == 0; });
}

std::vector<pugi::xml_node> ChildrenAt(pugi::xml_node context, const char* path) {
  std::vector<pugi::xml_node> level{context};
  const QList<QByteArray> names = QByteArray(path).split('/');
  for (const QByteArray& name : names) {
    std::vector<pugi::xml_node> next;
    for (pugi::xml_node node : level)
      for (pugi::xml_node child : node.children(name.constData()))
        if (IsElement(child)) next.push_back(child);
    level = std::move(next);
  }
  return level;
}

pugi::xml_node ChildAt(pugi::xml_node context, const char* path) {
  const std::vector<pugi::xml_node> nodes = ChildrenAt(context, path);
  return nodes.empty() ? pugi::xml_node() : nodes.front();
}

std::vector<pugi::xml_node> ChildrenWith(pugi::xml_node context, const char* name, const char* attribute,
                                         const QString& value) {
  std::vector<pugi::xml_node> found;
  for (pugi::xml_node child : ChildrenAt(context, name)) {
    bool present = false;
    if (AttributeOf(child, attribute, &present) == value && present) found.push_back(child);
  }
  return found;
}

QString TextOf(pugi::xml_node element) {
  QByteArray text;
  CollectText(element, text);
  return QString::fromUtf8(text).trimmed();
}

QString AttributeOf(pugi::xml_node element, const char* name, bool* present) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (present) *present = static_cast<bool>(attribute);
  return QString::fromUtf8(attribute.value());
}

bool HasAttribute(pugi::xml_node element, const char* name) { return static_cast<bool>(element.attribute(name)); }

QString NameOf(pugi::xml_node element) { return QString::fromUtf8(element.name()); }

bool ReadNumber(const QString& text, double& value) {
  bool ok = false;
  const double number = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(number)) return false;
  value = number;
  return true;
}

}  // namespace qxgui
