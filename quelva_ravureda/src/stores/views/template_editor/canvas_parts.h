#pragma once
// The elements the template canvas is made of: drop looks, the insert-before
// overlay of tiles, the component card, root tiles and section cards. Only
// the canvas, the catalog and their tests include this.

#include "quelva_ravureda/src/stores/views/template_editor/canvas.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QBoxLayout;
class QPainter;
class QRectF;

namespace ravureda {

class DataLabel;

// The library's display name of a type, else the type.
[[nodiscard]] QString templateLibraryName(const TemplateEditorController& editor, const QString& type);

// A zig-zag line along the middle of `box`.
void paintTemplateZigZag(QPainter& painter, const QRectF& box, const QColor& color, double stroke, double amplitude,
                         double waveLength);

enum class TemplateDropLook {
  gap,           // 4 high; the drop indicator while hovered
  sectionEnd,    // the 44-high "Drop here" box (also a slot's end)
  emptySection,  // 60 high
  slotFull,      // the zig-zag marker at the end of a full slot
  gridEmpty,     // an empty children area
  gridEnd,       // the end zone of a children area
};

class TemplateDropBox final : public QWidget {
 public:
  explicit TemplateDropBox(TemplateDropLook look, QWidget* parent = nullptr);
  [[nodiscard]] static int heightOf(TemplateDropLook look);
  void setHovering(bool hovering);
  [[nodiscard]] bool hovering() const { return hovering_; }
  [[nodiscard]] TemplateDropLook look() const { return look_; }
  [[nodiscard]] QString text() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TemplateDropLook look_;
  bool hovering_ = false;
};

// A layout child (or the end zone) that takes drops before itself.
class TemplateGridChildTarget final : public QWidget {
 public:
  explicit TemplateGridChildTarget(QWidget* child, QWidget* parent = nullptr);
  void setHovering(bool hovering);
  [[nodiscard]] bool hovering() const { return hovering_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TemplateDropBox* indicator_;
  bool hovering_ = false;
};

// Laid over a tile, it takes the drops that go before the tile; it never
// takes the pointer, so taps reach the tile.
class TemplateInsertOverlay final : public QWidget {
 public:
  explicit TemplateInsertOverlay(QWidget* parent);
  void setHovering(bool hovering);
  [[nodiscard]] bool hovering() const { return hovering_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool hovering_ = false;
};

// A tile with its insert-before overlay over all of it or over a band along
// its top edge.
class TemplateHalfSplit final : public QWidget {
 public:
  TemplateHalfSplit(QWidget* content, std::optional<int> band, QWidget* parent = nullptr);
  [[nodiscard]] TemplateInsertOverlay* overlay() const { return overlay_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::optional<int> band_;
  TemplateInsertOverlay* overlay_;
};

// A frame that runs its tap action when a press is released over it (a drag
// takes the release, so a drag is no tap).
class TemplateTapFrame : public QFrame {
 public:
  explicit TemplateTapFrame(std::function<void()> tap, QWidget* parent = nullptr)
      : QFrame(parent), tap_(std::move(tap)) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> tap_;
  bool pressed_ = false;
};

struct TemplateCardSpec {
  QString name;
  std::optional<QString> title;
  std::optional<QString> picture;
  bool selected = false;
  QWidget* leading = nullptr;
  QWidget* prefix = nullptr;
  std::function<void()> tap;
  std::function<void()> duplicate;
  std::function<void(QString, QString)> copyToPage;  // page id, section key
  std::function<void()> aiEdit;
  std::function<void()> remove;
  QWidget* childrenArea = nullptr;
  bool compact = false;
};

class TemplateComponentCard final : public TemplateTapFrame {
 public:
  TemplateComponentCard(TemplateCanvas& canvas, TemplateCardSpec spec, QWidget* parent = nullptr);
  [[nodiscard]] bool selected() const { return selected_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* buildDuplicateMenu(TemplateCanvas& canvas, std::function<void()> duplicate,
                              std::function<void(QString, QString)> copyToPage, int iconSize, bool compact);

  bool selected_;
};

// A slot area's frame: a line along its start side.
class TemplateSlotFrame final : public QWidget {
 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Children of one width side by side, wrapping onto further lines.
class TemplateWrapRow final : public QWidget {
 public:
  TemplateWrapRow(QList<QWidget*> children, int itemWidth, int spacing, QWidget* parent = nullptr);
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  int place(int width, bool apply) const;

  QList<QWidget*> children_;
  int itemWidth_;
  int spacing_;
};

// One root component with its slot area, kept by instance id; it draws its
// content again only when the component, its place or a selection inside it
// changed.
//
// The tile lays out its one content itself and keeps the content's height
// for each width asked: a section lays all its tiles out again whenever one
// of them changes, and asking every tile's labels again would take most of a
// frame on a long page.
class TemplateRootTile final : public QWidget {
 public:
  static constexpr int kMargin = 3;  // above and below the content

  TemplateRootTile(TemplateCanvas& canvas, QWidget* parent);
  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override;
  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override;
  void present(int layoutIndex, const QString& sectionKey, int componentIndex, const TemplateComponent& component);
  [[nodiscard]] bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  [[nodiscard]] bool childExpanded(const QString& key) const;
  void flipChildExpanded(const QString& key);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void redraw();
  void placeContent();

  TemplateCanvas& canvas_;
  QPointer<QWidget> content_;
  // The content's height by width, until the content changes.
  mutable QHash<int, int> heights_;
  bool expanded_ = true;
  QHash<QString, bool> childExpanded_;
  std::optional<TemplateComponent> shown_;
  int layoutIndex_ = -1;
  QString sectionKey_;
  int componentIndex_ = -1;
  TemplateSelection selection_;
  QString breakpoint_;
};

class TemplateSectionCard final : public QuelvaCard {
 public:
  TemplateSectionCard(TemplateCanvas& canvas, int layoutIndex, QString sectionKey, QWidget* parent = nullptr);
  void refresh(const TemplatePageSchema* pageSchema);

 private:
  void clearBody();

  TemplateCanvas& canvas_;
  int layoutIndex_;
  QString sectionKey_;
  DataLabel* title_;
  DataLabel* subtitle_;
  QBoxLayout* body_;
  bool shown_ = false;
  bool shownSection_ = false;
  QStringList shownKeys_;
};

}  // namespace ravureda
