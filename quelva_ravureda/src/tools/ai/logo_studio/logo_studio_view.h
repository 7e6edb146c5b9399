#pragma once
// The logo studio screen: the app bar (back, title, wallet and profile), and
// in one scrolling column the finished logo with its actions (download, copy
// link, apply to a store, back), the progress card of a running generation
// with the last failure under it, and the form (logo name, description,
// shape, the two brand colours, attachments and the priced generate
// button). Everything is drawn from the studio holder's state; the controls
// add its events. The form's texts stay in their fields and are checked
// only when the merchant asks for a logo.

#include "quelva/stores/store.h"
#include "quelva_ravureda/src/tools/ai/logo_studio/logo_studio_bloc.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ravureda {

class ClipboardService;
class FormKey;
class FormTextField;
class PageRegistry;
class ProgressSpinner;
class QuelvaCard;

struct LogoStudioViewServices {
  LogoStudioServices studio;
  AttachmentStripServices strip;
  // The merchant's stores as loaded now (all of them, not only the open one).
  std::function<QList<quelva::Store>()> stores;
  // Where "Copy link" and the colour codes go; none: the system clipboard.
  ClipboardService* clipboard = nullptr;
  // Each app-bar widget is made by its owner's feature; a missing one is left out.
  std::function<QWidget*()> walletBadge;
  std::function<QWidget*()> languageButton;
  std::function<QWidget*()> profileButton;
  std::function<void()> back;
};

// One brand colour: a tile with its swatch, its label over its code (which
// can be selected), and an edit button for the code. A tap anywhere else on
// the tile runs `onTap`.
class LogoColorChip final : public QWidget {
  Q_OBJECT

 public:
  LogoColorChip(std::function<void()> onTap, std::function<void()> onEditHex, QWidget* parent = nullptr);

  void setLabel(const QString& label);
  void setColor(quint32 color);
  [[nodiscard]] quint32 color() const { return color_; }
  [[nodiscard]] QString label() const;
  [[nodiscard]] QLabel* hexLabel() const { return hex_; }
  [[nodiscard]] QToolButton* editButton() const { return edit_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  std::function<void()> onTap_;
  quint32 color_ = 0;
  QWidget* swatch_ = nullptr;
  QLabel* label_ = nullptr;
  QLabel* hex_ = nullptr;
  QToolButton* edit_ = nullptr;
};

// The code of one brand colour: a field prefilled with it, "Cancel" and
// "Apply". Apply (or Enter) closes with the text, without "#" and trimmed,
// only when it has 6 or 8 characters; otherwise the dialog stays open.
class LogoHexDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  LogoHexDialog(QWidget* context, const QString& title, const QString& hex);

  [[nodiscard]] QLineEdit* field() const { return field_; }
  [[nodiscard]] QPushButton* applyButton() const { return apply_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  void applyText();

 private:
  QLineEdit* field_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

// "Select store": one row per store (its name, its title under it) and
// "Cancel". A row closes the dialog with the store's id.
class LogoStoreDialog final : public ModalOverlay {
  Q_OBJECT

 public:
  LogoStoreDialog(QWidget* context, const QList<quelva::Store>& stores);
  [[nodiscard]] QList<QPushButton*> rows() const { return rows_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }

 private:
  QList<QPushButton*> rows_;
  QPushButton* cancel_ = nullptr;
};

class LogoStudioView final : public QWidget {
  Q_OBJECT

 public:
  explicit LogoStudioView(LogoStudioViewServices services, QWidget* parent = nullptr);
  ~LogoStudioView() override;

  [[nodiscard]] LogoStudioBloc& bloc() const { return *bloc_; }
  // The price on the generate button, in DZD.
  [[nodiscard]] double estimatedCostDzd() const;

  // The screen's actions, also run by tests.
  // Checks the form; when it passes, asks for a logo.
  void submit();
  void copyLink();
  void download();
  // Tells the merchant when there is no store; otherwise asks which one.
  QCoro::Task<void> applyToStore();
  QCoro::Task<void> pickColor(int index);
  // Opens the code dialog of colour `index` (1 or 2).
  LogoHexDialog* showHexEditDialog(int index);

  [[nodiscard]] FormTextField* logoNameField() const { return name_; }
  [[nodiscard]] QPlainTextEdit* descriptionEdit() const { return description_; }
  [[nodiscard]] QLabel* descriptionMessage() const { return descriptionMessage_; }
  [[nodiscard]] QComboBox* aspectRatioBox() const { return ratio_; }
  [[nodiscard]] LogoColorChip* colorChip(int index) const { return index == 2 ? chip2_ : chip1_; }
  [[nodiscard]] AttachmentStrip* attachmentStrip() const { return strip_; }
  [[nodiscard]] QPushButton* generateButton() const { return generate_; }
  [[nodiscard]] QWidget* resultCard() const;
  [[nodiscard]] QWidget* progressCard() const;
  [[nodiscard]] QLabel* errorLabel() const { return error_; }
  [[nodiscard]] QLabel* resultImage() const { return image_; }
  [[nodiscard]] QPushButton* downloadButton() const { return download_; }
  [[nodiscard]] QPushButton* copyLinkButton() const { return copyLink_; }
  [[nodiscard]] QPushButton* applyButton() const { return apply_; }
  [[nodiscard]] QPushButton* backButton() const { return back_; }

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build();
  void retranslate();
  void render();
  void renderResultImage();
  // The loaded logo at the card's width, its spinner or its broken-image icon.
  void paintLogo();
  void showNotice(const LogoStudioNotice& notice);
  [[nodiscard]] bool validateForm();

  LogoStudioViewServices services_;
  LogoStudioBloc* bloc_ = nullptr;
  int seenNotice_ = 0;
  std::optional<QString> shownImageUrl_;
  QImage logo_;
  bool logoLoading_ = false;
  std::optional<double> shownPrice_;

  QToolButton* leading_ = nullptr;
  QLabel* title_ = nullptr;
  QWidget* column_ = nullptr;
  QuelvaCard* result_ = nullptr;
  QLabel* image_ = nullptr;
  ProgressSpinner* imageSpinner_ = nullptr;
  QPushButton* download_ = nullptr;
  QPushButton* copyLink_ = nullptr;
  QPushButton* apply_ = nullptr;
  QPushButton* back_ = nullptr;
  QuelvaCard* progress_ = nullptr;
  QLabel* progressText_ = nullptr;
  QLabel* error_ = nullptr;
  FormKey* formKey_ = nullptr;
  FormTextField* name_ = nullptr;
  QLabel* descriptionCaption_ = nullptr;
  QPlainTextEdit* description_ = nullptr;
  QLabel* descriptionMessage_ = nullptr;
  bool descriptionChecked_ = false;
  QLabel* ratioCaption_ = nullptr;
  QComboBox* ratio_ = nullptr;
  LogoColorChip* chip1_ = nullptr;
  LogoColorChip* chip2_ = nullptr;
  QLabel* colorsHint_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  QPushButton* generate_ = nullptr;
  QLabel* generateIcon_ = nullptr;
  ProgressSpinner* generateSpinner_ = nullptr;
  QWidget* generateLabelHolder_ = nullptr;
  QPointer<ModalOverlay> loader_;
};

// "/tools/logoStudio": the page "LogoStudioView" over `services` (made afresh
// for every opening).
void registerLogoStudioPage(PageRegistry& pages, std::function<LogoStudioViewServices()> services);

}  // namespace ravureda
