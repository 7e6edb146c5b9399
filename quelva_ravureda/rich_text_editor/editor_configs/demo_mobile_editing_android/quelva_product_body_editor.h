#pragma once
// The product body editor: a text edit over a body document. One node, one
// block: each node of the document is one block of the text (its id in the
// block format) and each block is one node. A line break inside a node's text
// (either kind, see kBodySoftBreak and kBodyHardBreak) is a line break inside
// its block, QTextDocument's U+2028, the soft ones marked in their character
// format, and never a new block; Shift+Enter and pasted text put hard breaks
// there too, and only Enter splits a block, the new one becoming a new node.
// A changed block is read back into the node it came from. The attributions
// are character formats, list items are list blocks, and images and rules
// are objects drawn by their own painters.
//
// Joining two blocks keeps every node: Backspace at a block's start and
// Delete at its end join two blocks of text into the first (its kind and id
// kept); beside a picture or a rule they select it instead, and remove only
// an empty block of text beside it. A picture or rule goes only as a whole:
// the key pressed with it selected, or with the caret in its own block on
// its side. Backspace at the start of a list item makes it a paragraph.
// Whatever other way a picture or rule comes to share a block with text (a
// selection deleted across blocks, a drop), the block is read as its text
// and that node apart, and drawn again, one block a node.
//
// Text that leaves the editor (copy, cut, drag) carries its breaks as they
// are, and comes back in (paste, drop) with them; text from elsewhere is
// plain text whose line breaks are hard breaks. The document stays the
// truth: typing, the toolbar's actions and the image buttons all end in one
// write of the document's nodes, which raises its change notice, and the
// change callback then gets that same document.

#include "quelva_ravureda/src/stores/views/product/body_document.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QTextBlock;
class QToolButton;

namespace ravureda {

class ProductMediaPicker;
class QuelvaKeyboardEditingToolbar;

// A place in the document: a node and a character offset in its text (0 for
// images and rules).
struct BodyPosition {
  QUuid node;
  int offset = 0;
  friend bool operator==(const BodyPosition&, const BodyPosition&) = default;
};

struct BodySelection {
  BodyPosition base;
  BodyPosition extent;
  [[nodiscard]] bool isCollapsed() const { return base == extent; }
  [[nodiscard]] static BodySelection collapsed(BodyPosition at) { return {at, at}; }
  friend bool operator==(const BodySelection&, const BodySelection&) = default;
};

// How the image of a block is changed: completes with the new address, the
// empty text when the merchant removed the image, or none when cancelled.
// `folder` is where an upload goes.
using BodyImageEditOpener = std::function<QCoro::Task<std::optional<QString>>(QWidget* context, QString url, QString folder)>;

// The text edit inside the editor: it answers the input action asked by the
// input method.
class BodyTextEdit final : public QTextEdit {
  Q_OBJECT

 public:
  using QTextEdit::QTextEdit;
  void setEnterKeyType(Qt::EnterKeyType type);
  void setBodyMargins(int start, int top, int end, int bottom) { setViewportMargins(start, top, end, bottom); }
  // Runs after each event that can change the text (keys, input method, drop).
  void setAfterEdit(std::function<void()> afterEdit) { afterEdit_ = std::move(afterEdit); }
  [[nodiscard]] Qt::EnterKeyType enterKeyType() const { return enterKeyType_; }
  [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

 signals:
  void focusedIn();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Shift+Enter: a hard break inside the block.
  void keyPressEvent(QKeyEvent* event) override;
  // Pasted and dropped text is text of the block it lands in (one node, one
  // block): the editor's own with its breaks as they were, other text plain,
  // its line breaks hard breaks.
  [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  // The selection with its breaks as they are, beside its plain text.
  [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  // `text` in the node's characters (kBodySoftBreak, kBodyHardBreak).
  void insertInBlock(const QString& text);

 private:
  Qt::EnterKeyType enterKeyType_ = Qt::EnterKeyReturn;
  std::function<void()> afterEdit_;
};

class QuelvaProductBodyEditor final : public QWidget {
  Q_OBJECT

 public:
  using ChangeCallback = std::function<void(BodyDocument&)>;

  // `document` outlives the editor and is never replaced by it.
  QuelvaProductBodyEditor(BodyDocument* document, ChangeCallback onChange, QWidget* parent = nullptr);
  ~QuelvaProductBodyEditor() override;

  [[nodiscard]] BodyDocument& document() const { return *document_; }
  [[nodiscard]] BodyTextEdit* textEdit() const { return text_; }
  [[nodiscard]] QuelvaKeyboardEditingToolbar* toolbar() const { return toolbar_; }

  void setMediaPicker(ProductMediaPicker* picker);
  [[nodiscard]] ProductMediaPicker* mediaPicker() const { return mediaPicker_; }
  void setImageEditOpener(BodyImageEditOpener opener);

  // The composer: none until the merchant places the caret.
  [[nodiscard]] std::optional<BodySelection> selection() const;
  void setSelection(const std::optional<BodySelection>& selection);
  [[nodiscard]] Qt::EnterKeyType inputAction() const { return text_->enterKeyType(); }

  // The common operations.
  [[nodiscard]] bool selectionHasAttribution(BodyAttribution attribution) const;
  void toggleAttribution(BodyAttribution attribution);
  // A list item becomes a paragraph of `type` (a plain one when none); a
  // paragraph takes `type` when given.
  void convertToParagraph(std::optional<BodyBlockType> type = std::nullopt);
  void setParagraphBlockType(BodyBlockType type);
  void convertToListItem(BodyListType type);
  void convertToBlockquote();
  // Types at the caret as the keyboard would, shortcuts included.
  void typeText(const QString& text);
  // An image node at the caret when the caret lies in one paragraph; false
  // when it does not.
  bool insertImageAtCaret(const QString& url);

  // The one edit path: `change` edits the nodes, the document takes them
  // (and tells its listeners), the text is drawn again and the caret set.
  void edit(const std::function<void(QList<BodyNode>&)>& change, std::optional<BodySelection> caret = std::nullopt);

  void deleteImage(const QUuid& id);
  QCoro::Task<void> editImage(QUuid id);

  // The image as loaded, null while loading or after a failure.
  [[nodiscard]] QImage loadedImage(const QString& url) const;
  [[nodiscard]] bool imageFailed(const QString& url) const;

 signals:
  void selectionChanged();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class BodyImageObject;
  void render();
  // Changes the node under the selection's extent through the edit path.
  void editExtentNode(const std::function<void(BodyNode&)>& change);
  [[nodiscard]] QList<BodyNode> readNodes();
  // The nodes after a change of the text: only the blocks it touched are read.
  [[nodiscard]] QList<BodyNode> readChangedNodes(int position, int added);
  // The block's node, or its nodes when a picture or rule shares it with text.
  void readBlock(const QTextBlock& block, QSet<QUuid>& seen, QList<BodyNode>& out);
  // Backspace and Delete where they would join blocks or take a picture or
  // rule; true when handled.
  bool joinKey(QKeyEvent* event);
  void afterEdit();
  void onContentsChange(int position, int removed, int added);
  [[nodiscard]] bool applyTypingShortcut(QList<BodyNode>& nodes, int position);
  void onDocumentChanged();
  void onCursorMoved();
  void configureImeActionButton();
  void layoutImageButtons();
  void requestImage(const QString& url);
  void applyStyle();
  [[nodiscard]] std::optional<BodySelection> selectionOf(int anchor, int position) const;
  [[nodiscard]] int textPositionOf(const BodyPosition& position) const;

  QPointer<BodyDocument> document_;
  ChangeCallback onChange_;
  BodyTextEdit* text_;
  QuelvaKeyboardEditingToolbar* toolbar_;
  ProductMediaPicker* mediaPicker_ = nullptr;
  BodyImageEditOpener imageEditOpener_;
  bool rendering_ = false;
  bool writing_ = false;
  bool hasSelection_ = false;
  // A block was read as several nodes: it is drawn again once the edit ends.
  bool redrawPending_ = false;
  bool undoing_ = false;
  struct ImageSlot {
    QImage image;
    bool failed = false;
  };
  QHash<QString, ImageSlot> images_;
  QHash<QUuid, QWidget*> imageButtons_;
};

}  // namespace ravureda
