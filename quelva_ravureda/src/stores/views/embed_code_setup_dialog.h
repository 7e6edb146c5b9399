#pragma once
// The dialog that makes the snippet embedding one product on another web
// site: theme, width and height, the HTML or the script form, the snippet
// itself and "Copy Code". Nothing is stored or sent; the snippet is made
// anew from the choices at every change.

#include "quelva_ravureda/src/products/list/models/embed_code.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace quelva {
struct Store;
}

namespace ravureda {

class ClipboardService;

class EmbedCodeSetupDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  static constexpr int kMaxWidth = 600;

  // `host` is the store's storefront host (embedHost); without one the
  // dialog says why no snippet can work and offers no copy.
  EmbedCodeSetupDialog(QWidget* context, QString productId, std::optional<QString> host, ClipboardService& clipboard);
  ~EmbedCodeSetupDialog() override;

  [[nodiscard]] const EmbedCodeSettings& settings() const { return settings_; }
  [[nodiscard]] QString snippet() const;
  [[nodiscard]] QComboBox* themeField() const { return theme_; }
  [[nodiscard]] QLineEdit* widthField() const { return width_; }
  [[nodiscard]] QLineEdit* heightField() const { return height_; }
  [[nodiscard]] QPushButton* htmlSegment() const { return html_; }
  [[nodiscard]] QPushButton* scriptSegment() const { return script_; }
  [[nodiscard]] QPlainTextEdit* snippetView() const { return code_; }
  [[nodiscard]] QPushButton* copyButton() const { return copy_; }
  [[nodiscard]] QLabel* noStoreNotice() const { return noStore_; }

  // "Copy Code": the snippet to the clipboard, a notice, and the dialog closes.
  void copySnippet();

 private:
  void refresh();

  QString productId_;
  std::optional<QString> host_;
  ClipboardService& clipboard_;
  EmbedCodeSettings settings_;
  QComboBox* theme_ = nullptr;
  QLineEdit* width_ = nullptr;
  QLineEdit* height_ = nullptr;
  QPushButton* html_ = nullptr;
  QPushButton* script_ = nullptr;
  QPlainTextEdit* code_ = nullptr;
  QLabel* noStore_ = nullptr;
  QPushButton* copy_ = nullptr;
};

// Opens the dialog for the product over `context`, with the current store of
// the dashboard (none before one is open), and returns at once.
EmbedCodeSetupDialog* showEmbedCodeSetupDialog(QWidget* context, const QString& productId,
                                               const quelva::Store* currentStore);
EmbedCodeSetupDialog* showEmbedCodeSetupDialog(QWidget* context, const QString& productId,
                                               const quelva::Store* currentStore, ClipboardService& clipboard);

}  // namespace ravureda
