#pragma once
// A road centre-line exchange file ("道路中心線形データ交換ファイル", root
// element RozaZaxml) read into a document, and the walks over it. The file
// is read as it stands: no document type, outside entity or other file is
// fetched. A file declared in Shift_JIS, CP932 or windows-31j is converted
// from the code page first; UTF-8 and UTF-16 are read directly; any other
// encoding is refused, and so is a file with a byte that its encoding
// does not read. Nodes are found by walking the element names and
// comparing attribute values, never by a query text built from file data.
#include <QString>

#include <pugixml.hpp>

#include <vector>

namespace qxgui {

class RozaZaxmlDocument {
 public:
  enum class Load { Ok, CannotOpen, Refused, BadBytes };
  // Reads the file at path (as given). CannotOpen: reason names the system's
  // error; Refused: reason is the parser's (or the encoding's) reason;
  // BadBytes: a byte is no character of the file's encoding, and reason
  // names the encoding.
  Load load(const QString& path, QString& reason);
  // Reads a file's bytes; the same results as load.
  Load loadBytes(const QByteArray& bytes, QString& reason);
  // The first RozaZaxml element in document order; empty when there is none.
  pugi::xml_node rozaZaxml() const;

 private:
  pugi::xml_document document_;
};

// The elements reached from context by the element names of path ("A/B/C"),
// in document order.
std::vector<pugi::xml_node> ChildrenAt(pugi::xml_node context, const char* path);
// The first of them; empty when there is none.
pugi::xml_node ChildAt(pugi::xml_node context, const char* path);
// The child elements of the name whose attribute holds exactly value.
std::vector<pugi::xml_node> ChildrenWith(pugi::xml_node context, const char* name, const char* attribute,
                                         const QString& value);

// The text of an element: its text contents joined, blanks at both ends removed.
QString TextOf(pugi::xml_node element);
// An attribute's value; present tells whether the attribute is there.
QString AttributeOf(pugi::xml_node element, const char* name, bool* present = nullptr);
bool HasAttribute(pugi::xml_node element, const char* name);
// The element's name as text.
QString NameOf(pugi::xml_node element);

// A number written as the whole text (blanks around it allowed); false
// when the text is no number.
bool ReadNumber(const QString& text, double& value);

}  // namespace qxgui
