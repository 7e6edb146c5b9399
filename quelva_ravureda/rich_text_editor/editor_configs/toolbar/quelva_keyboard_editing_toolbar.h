#pragma once
// The formatting bar under the body editor: insert image, the four styles,
// the block kinds and the rule, each drawn as a line icon. Which buttons are enabled is one function of
// the selection and the kinds of the nodes it touches, so the bar and its
// tests read the same answer.

#include "quelva_ravureda/rich_text_editor/editor_configs/demo_mobile_editing_android/quelva_product_body_editor.h"
#include "quelva_ravureda/src/stores/views/product/product_media_picker.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QList>
#include <QPointer>

#include <array>
#include <optional>

class QToolButton;

namespace quelva {
class FileService;
}

namespace ravureda {

enum class KeyboardToolbarButton : std::uint8_t {
  InsertImage,
  Bold,
  Italics,
  Underline,
  Strikethrough,
  Header1,
  Header2,
  Paragraph,
  OrderedList,
  UnorderedList,
  Blockquote,
  HorizontalRule,
};
inline constexpr int kKeyboardToolbarButtonCount = 12;

// The enabled column of the bar, by button.
[[nodiscard]] std::array<bool, kKeyboardToolbarButtonCount> keyboardToolbarEnabled(
    const QList<BodyNode>& nodes, const std::optional<BodySelection>& selection);

class KeyboardEditingToolbarOperations {
 public:
  explicit KeyboardEditingToolbarOperations(QuelvaProductBodyEditor* editor) : editor_(editor) {}

  [[nodiscard]] bool isBoldActive() const { return editor_->selectionHasAttribution(BodyAttribution::Bold); }
  [[nodiscard]] bool isItalicsActive() const { return editor_->selectionHasAttribution(BodyAttribution::Italics); }
  [[nodiscard]] bool isUnderlineActive() const { return editor_->selectionHasAttribution(BodyAttribution::Underline); }
  [[nodiscard]] bool isStrikethroughActive() const {
    return editor_->selectionHasAttribution(BodyAttribution::Strikethrough);
  }
  void toggleBold() { editor_->toggleAttribution(BodyAttribution::Bold); }
  void toggleItalics() { editor_->toggleAttribution(BodyAttribution::Italics); }
  void toggleUnderline() { editor_->toggleAttribution(BodyAttribution::Underline); }
  void toggleStrikethrough() { editor_->toggleAttribution(BodyAttribution::Strikethrough); }
  void convertToHeader1() { convertToHeader(BodyBlockType::Header1); }
  void convertToHeader2() { convertToHeader(BodyBlockType::Header2); }
  void convertToParagraph() { editor_->convertToParagraph(); }
  void convertToOrderedListItem() { editor_->convertToListItem(BodyListType::Ordered); }
  void convertToUnorderedListItem() { editor_->convertToListItem(BodyListType::Unordered); }
  void convertToBlockquote() { editor_->convertToBlockquote(); }
  // Through the rule's typing shortcut: the node becomes "---" and a space is typed.
  void convertToHr();
  void closeKeyboard() { editor_->setSelection(std::nullopt); }

 private:
  void convertToHeader(BodyBlockType type);
  QuelvaProductBodyEditor* editor_;
};

// The library's picker for body images: several pictures from its root,
// over `files` (outliving the picker; none: the installed file storage).
class LazyMediaPickerDialog final : public ProductMediaPicker {
 public:
  explicit LazyMediaPickerDialog(quelva::FileService* files = nullptr) : files_(files) {}
  QCoro::Task<std::optional<QStringList>> pickImages(QWidget* context) override;

 private:
  quelva::FileService* files_;
};

class QuelvaKeyboardEditingToolbar final : public QFrame {
  Q_OBJECT

 public:
  explicit QuelvaKeyboardEditingToolbar(QuelvaProductBodyEditor* editor);

  [[nodiscard]] KeyboardEditingToolbarOperations& operations() { return toolbarOps_; }
  [[nodiscard]] QToolButton* button(KeyboardToolbarButton which) const;
  // Enabled and active states from the editor's selection of now.
  void refresh();

  QCoro::Task<void> showInsertImageDialog();
  void insertImageWithErrorHandling(const QString& url);

 private:
  void ensureParagraphSelection();
  [[nodiscard]] std::optional<BodySelection> getSelection() const;
  void showErrorSnackBar(const QString& text);
  // The bar itself, built anew whenever the keyboard's height changes.
  QWidget* buildToolbar();
  void applyTheming();
  void paintButtonIcon(KeyboardToolbarButton which);

  QuelvaProductBodyEditor* editor_;
  KeyboardEditingToolbarOperations toolbarOps_;
  std::array<QToolButton*, kKeyboardToolbarButtonCount> buttons_{};
  QToolButton* closeButton_ = nullptr;
  std::optional<BodySelection> savedSelection_;
};

}  // namespace ravureda
