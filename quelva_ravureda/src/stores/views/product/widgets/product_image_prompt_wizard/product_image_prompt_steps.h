#pragma once
// The three step contents of the product image prompt wizard and their
// parts. Each draws the holder's state it is given; presses go back through
// the callbacks or straight to the holder.

#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_wizard_bloc.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ravureda {

class LandingPageTemplateCard;
class PromptTemplateSource;
class ProgressSpinner;
class ResourceView;
template <typename Repo, typename T, typename Create, typename Update>
class ResourceController;
using PromptWizardTemplates = ResourceController<PromptTemplateSource, quelva::ImagePromptTemplate, void, void>;

// The grid's columns by the width it has: 2 below 500, 3 from 500, 4 from
// 960, 5 from 1280, 6 from 1920.
[[nodiscard]] int promptTemplateGridColumns(double width);

// The empty and waiting state of the steps: an icon above a centred message,
// worded again on every change of language.
[[nodiscard]] QWidget* makePromptWizardEmptyState(LineIcon icon, std::function<QString()> message,
                                                  QWidget* parent = nullptr);

// A picture by address covering its box: a spinner while it loads, a
// broken-picture icon when it cannot be loaded.
class PromptWizardPicture final : public QWidget {
  Q_OBJECT

 public:
  PromptWizardPicture(const QString& url, double radius, QWidget* parent = nullptr);
  [[nodiscard]] bool isLoading() const { return loading_; }
  [[nodiscard]] bool failed() const { return !loading_ && image_.isNull(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QCoro::Task<void> load(QString url);

  QImage image_;
  double radius_;
  bool loading_ = true;
  ProgressSpinner* spinner_ = nullptr;
};

// The template step: the title, its line and the paged grid of cards.
class ProductImagePromptTemplateStep final : public QWidget {
  Q_OBJECT

 public:
  // `width` gives the width the grid has now.
  ProductImagePromptTemplateStep(PromptWizardTemplates& templates, ProductImagePromptWizardBloc& bloc,
                                 std::function<int()> width, QWidget* parent = nullptr);
  [[nodiscard]] ResourceView* list() const { return list_; }
  [[nodiscard]] LandingPageTemplateCard* card(const QString& templateId) const { return cards_.value(templateId); }
  [[nodiscard]] int columns() const { return columns_; }
  // Marks the card of the selected template.
  void render(const ProductImagePromptWizardState& state);

 private:
  ProductImagePromptWizardBloc& bloc_;
  ResourceView* list_ = nullptr;
  QHash<QString, LandingPageTemplateCard*> cards_;
  int columns_ = 0;
};

// One picture of the customize step.
class PromptSourceCard final : public QWidget {
  Q_OBJECT

 public:
  PromptSourceCard(const ProductImagePromptSource& source, bool selected, const QString& label,
                   std::function<void()> onTap, std::function<void()> onLabel, QWidget* parent = nullptr);
  [[nodiscard]] bool isSelected() const { return selected_; }
  [[nodiscard]] QToolButton* labelButton() const { return labelButton_; }
  [[nodiscard]] const QString& label() const { return label_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool selected_;
  QString label_;
  std::function<void()> onTap_;
  QToolButton* labelButton_ = nullptr;
};

// The customize step: the heading, the row of cards and "Choose image".
class ProductImagePromptCustomizeStep final : public QWidget {
  Q_OBJECT

 public:
  ProductImagePromptCustomizeStep(ProductImagePromptWizardBloc& bloc, std::function<void()> onChooseImage,
                                  std::function<void(QString)> onLabel, QWidget* parent = nullptr);
  void render(const ProductImagePromptWizardState& state);
  [[nodiscard]] PromptSourceCard* card(const QString& sourceId) const { return cards_.value(sourceId); }
  [[nodiscard]] QPushButton* chooseImageButton() const { return choose_; }

 private:
  ProductImagePromptWizardBloc& bloc_;
  std::function<void()> onChooseImage_;
  std::function<void(QString)> onLabel_;
  QVBoxLayout* column_;
  QHash<QString, PromptSourceCard*> cards_;
  QPushButton* choose_ = nullptr;
  std::optional<ProductImagePromptWizardState> shown_;
};

// The apply step: the spinner, the error card with Retry, the waiting state
// or the picture with Download and Share.
class ProductImagePromptApplyStep final : public QWidget {
  Q_OBJECT

 public:
  explicit ProductImagePromptApplyStep(ProductImagePromptWizardBloc& bloc, QWidget* parent = nullptr);
  void render(const ProductImagePromptWizardState& state);
  [[nodiscard]] QPushButton* retryButton() const { return retry_; }
  [[nodiscard]] QPushButton* downloadButton() const { return download_; }
  [[nodiscard]] QPushButton* shareButton() const { return share_; }

 private:
  ProductImagePromptWizardBloc& bloc_;
  QVBoxLayout* column_;
  QPushButton* retry_ = nullptr;
  QPushButton* download_ = nullptr;
  QPushButton* share_ = nullptr;
  // What the content was last built from.
  struct Shown {
    bool generating = false;
    std::optional<PromptGenerationFailure> failure;
    std::optional<QString> url;
    bool exporting = false;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;
};

// The label dialog of a card: the new label trimmed, or none when it was
// cancelled or closed by a tap outside.
QCoro::Task<std::optional<QString>> showPromptLabelDialog(QWidget* context, QString current);

// The generation settings dialog over the holder; every change applies at
// once. Gives the open dialog.
class ModalOverlay;
ModalOverlay* showPromptSettingsDialog(QWidget* context, ProductImagePromptWizardBloc& bloc);

}  // namespace ravureda
