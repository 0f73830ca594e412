#pragma once
// NameLabels: the name labels of a drawing form (its control array Label1),
// one per entry of the plan view's line store. Each label lies over the
// form's picture at a position in the picture's own units (twips for the
// plan view); its size follows its caption, as a plain text label's would.
// The labels are not widgets of their own: one transparent layer over the
// picture paints the shown ones, so that placing hundreds of them after a
// pan costs no more than storing their positions.
#include <QFont>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <QStaticText>
#include <QString>

#include <cstdint>
#include <vector>

class QLabel;
class QWidget;

namespace qxgui {

class DrawingSurface;

class NameLabels {
 public:
  // Labels over picture, which owns their layer.
  explicit NameLabels(DrawingSurface* picture);

  // Loads the members 1 .. size that are missing (CRIP.LoadNameLabels):
  // hidden, empty, "ＭＳ ゴシック" at 9.12 points, the tag of member 1.
  void Load(int32_t size);
  int32_t Count() const { return int32_t(labels_.size()); }

  QString Tag = QStringLiteral("LINECROSNAME");

  QString Caption(int32_t i) const { return entry(i).text; }
  void setCaption(int32_t i, const QString& text);
  bool Visible(int32_t i) const { return entry(i).shown; }
  void setVisible(int32_t i, bool on);
  void setForeColor(int32_t i, int32_t bgr);
  int32_t ForeColor(int32_t i) const { return entry(i).bgr; }
  double Left(int32_t i) const { return entry(i).left; }
  double Top(int32_t i) const { return entry(i).top; }
  // Left and top in the picture's units.
  void Move(int32_t i, double left, double top);
  // Width and height in the picture's units.
  double Width(int32_t i) const;
  double Height(int32_t i) const;
  void setFontSize(double points);
  double FontSize() const { return fontPoints_; }
  QString FontName() const { return fontName_; }
  // A text's width and height in the labels' font, in the picture's units.
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text) const;

  // Every label back onto its position after the picture's scale changed.
  void Replace();
  // Hides members 1 .. n and empties their captions (LINEINFO.ClearNameLabels).
  void Clear(int32_t n);
  // Hides members 1 .. n.
  void Hide(int32_t n);

  // ---- for the layer ----
  struct Entry {
    QString text;
    // The caption laid out once, not at every paint (plain text only).
    QStaticText laidOut;
    // A label that never took a caption keeps a new widget's size.
    QSize size{100, 30};
    QPoint pixel;
    double left = 0, top = 0;
    int32_t bgr = 0;
    bool coloured = false, shown = false;
  };
  const std::vector<Entry>& Entries() const { return labels_; }
  const QFont& Font() const { return font_; }
  // One line without tabs: a caption drawn from its layout.
  static bool Plain(const QString& text);

 private:
  const Entry& entry(int32_t i) const { return labels_[std::size_t(i - 1)]; }
  Entry& entry(int32_t i) { return labels_[std::size_t(i - 1)]; }
  // The caption's layout in the labels' font.
  void layOut(Entry& e) const;
  // The size a plain text label takes for text in the labels' font.
  QSize sizeFor(const QString& text);
  void place(Entry& entry) const;
  // The layer repaints the labels; changes of hidden labels need not.
  void repaint() const;
  double unitsPerPixelX() const;
  double unitsPerPixelY() const;

  DrawingSurface* picture_;
  QWidget* layer_ = nullptr;
  // Sizes a caption in the labels' font, as the label would take it.
  QLabel* measure_ = nullptr;
  QHash<QString, QSize> sizes_;
  std::vector<Entry> labels_;
  QString fontName_ = QStringLiteral("ＭＳ ゴシック");
  double fontPoints_ = 9.12;
  QFont font_;
};

}  // namespace qxgui
