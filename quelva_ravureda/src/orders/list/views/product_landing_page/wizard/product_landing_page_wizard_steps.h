#pragma once
// The step contents of the landing-page wizard and its bottom bar. Each is
// drawn from the wizard's state and reports every change through its
// callbacks; none keeps data of its own.

#include "quelva_ravureda/src/orders/list/views/product_landing_page/wizard/product_landing_page_wizard_state.h"
#include "quelva_ravureda/src/tools/ai/widgets/attachment_strip.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ravureda {

class AnimationController;
class DataLabel;
class ComposerFieldCard;
class FlexGrid;
class LandingPageTemplateCard;
class ProgressSpinner;
class ResourceView;
template <typename Repo, typename T, typename Create, typename Update>
class ResourceController;
using ProductLandingPageTemplateResourceController =
    ResourceController<quelva::ProductLandingPageTemplateRepository, quelva::ProductLandingPageTemplate, void, void>;

// One card of the type step: the way, its accent colour and its entrance.
class WizardTypeCard final : public QWidget {
  Q_OBJECT

 public:
  WizardTypeCard(ProductLandingPageWizardType type, QString title, QString description, bool selected,
                 std::function<void()> onTap, QWidget* parent = nullptr);
  [[nodiscard]] ProductLandingPageWizardType type() const { return type_; }
  [[nodiscard]] bool isSelected() const { return selected_; }
  [[nodiscard]] double progress() const { return progress_; }
  void setProgress(double progress);
  void setSelected(bool selected);
  // The accent of each way by its position in the enumeration.
  [[nodiscard]] static QColor accentOf(ProductLandingPageWizardType type);

  [[nodiscard]] bool hasHeightForWidth() const override { return true; }
  [[nodiscard]] int heightForWidth(int width) const override { return width * 3 / 2; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  ProductLandingPageWizardType type_;
  QString title_;
  QString description_;
  bool selected_;
  std::function<void()> onTap_;
  double progress_ = 0;
};

// The type step: the four ways in a grid of 4 columns (2 below a window of
// 600), each card arriving in turn over 2 s.
class WizardTypeStep final : public QWidget {
  Q_OBJECT

 public:
  WizardTypeStep(ProductLandingPageWizardType selected, std::function<void(ProductLandingPageWizardType)> onChosen,
                 QWidget* parent = nullptr);
  [[nodiscard]] QList<WizardTypeCard*> cards() const { return cards_; }
  void setSelected(ProductLandingPageWizardType type);
  [[nodiscard]] AnimationController* entrance() const { return entrance_; }
  [[nodiscard]] int columns() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void placeGrid();
  QList<WizardTypeCard*> cards_;
  FlexGrid* grid_ = nullptr;
  AnimationController* entrance_ = nullptr;
};

// The config step: the page name and the product row.
class WizardConfigStep final : public QWidget {
  Q_OBJECT

 public:
  WizardConfigStep(const QString& name, const std::optional<quelva::Product>& product,
                   std::function<void(QString)> onName, std::function<void()> onPick, std::function<void()> onClear,
                   QWidget* parent = nullptr);
  [[nodiscard]] QLineEdit* nameField() const { return name_; }
  [[nodiscard]] QWidget* productRow() const { return productRow_; }
  [[nodiscard]] QToolButton* clearButton() const { return clear_; }
  [[nodiscard]] DataLabel* productTitle() const { return productTitle_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> onPick_;
  QLineEdit* name_ = nullptr;
  QWidget* productRow_ = nullptr;
  DataLabel* productTitle_ = nullptr;
  QToolButton* clear_ = nullptr;
};

// The built-in designs in a grid whose columns follow its own width.
class WizardImageTemplateGrid final : public QWidget {
  Q_OBJECT

 public:
  WizardImageTemplateGrid(int selected, std::function<void(int)> onChosen, QWidget* parent = nullptr);
  [[nodiscard]] QList<LandingPageTemplateCard*> cards() const { return cards_; }
  void setSelected(int index);
  [[nodiscard]] int columns() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QList<LandingPageTemplateCard*> cards_;
  FlexGrid* grid_ = nullptr;
};

// The store's platform templates: a loading text until the list exists,
// then the resource view over it with a grid of cards.
class WizardApiTemplateGrid final : public QWidget {
  Q_OBJECT

 public:
  WizardApiTemplateGrid(ProductLandingPageTemplateResourceController* controller,
                        const std::optional<quelva::ProductLandingPageTemplate>& selected,
                        std::function<void(quelva::ProductLandingPageTemplate)> onTapped, QWidget* parent = nullptr);
  [[nodiscard]] ResourceView* list() const { return list_; }
  // Each card carries its template's id in the property "templateId".
  [[nodiscard]] QList<LandingPageTemplateCard*> cards() const;
  void setSelected(const std::optional<QString>& templateId);

 private:
  ResourceView* list_ = nullptr;
  std::optional<QString> selected_;
};

struct WizardConfirmCallbacks {
  std::function<void(QList<quelva::Attachment>)> onAttachments;
  std::function<void(QString)> onPrompt;
  std::function<void()> onTemplatePanel;
  std::function<void()> onSettingsPanel;
  std::function<void()> onPaste;
};

// The confirm step of the image way: the chosen design's preview and the
// composer with its references, the design button and the settings button.
class WizardConfirmStep final : public QWidget {
  Q_OBJECT

 public:
  WizardConfirmStep(const ProductLandingPageWizardState& state, AttachmentStripServices strip,
                    WizardConfirmCallbacks callbacks, QWidget* parent = nullptr);
  // Follows a state change without rebuilding the composer.
  void render(const ProductLandingPageWizardState& state);
  [[nodiscard]] ComposerFieldCard* composer() const { return composer_; }
  [[nodiscard]] AttachmentStrip* strip() const { return strip_; }
  [[nodiscard]] QPushButton* templateButton() const { return templateButton_; }
  [[nodiscard]] QToolButton* settingsButton() const { return settingsButton_; }
  [[nodiscard]] QWidget* preview() const { return preview_; }

 private:
  void showPreview(std::optional<int> row);
  ComposerFieldCard* composer_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  QPushButton* templateButton_ = nullptr;
  QToolButton* settingsButton_ = nullptr;
  QWidget* previewHolder_ = nullptr;
  QWidget* preview_ = nullptr;
  std::optional<std::optional<int>> shownRow_;
};

// The AI confirm step: the summary line and the instructions composer.
class WizardAiConfirmStep final : public QWidget {
  Q_OBJECT

 public:
  WizardAiConfirmStep(const ProductLandingPageWizardState& state, AttachmentStripServices strip,
                      std::function<void(QList<quelva::Attachment>)> onAttachments,
                      std::function<void(QString)> onPrompt, QWidget* parent = nullptr);
  void render(const ProductLandingPageWizardState& state);
  [[nodiscard]] QLabel* summary() const { return summary_; }
  [[nodiscard]] ComposerFieldCard* composer() const { return composer_; }

 private:
  QLabel* summary_ = nullptr;
  AttachmentStrip* strip_ = nullptr;
  ComposerFieldCard* composer_ = nullptr;
};

// The summary of the AI confirm step: "Page: " the trimmed name (the name
// field's hint when blank), " · Product: " the product's name ("—" without).
[[nodiscard]] QString wizardAiSummary(const ProductLandingPageWizardState& state);

// The generate step (image way) and the AI generate step, by generation state.
class WizardGenerationStep final : public QWidget {
  Q_OBJECT

 public:
  enum class Shown { progress, generating, failed, image, pageReady };
  WizardGenerationStep(const ProductLandingPageWizardState& state, bool aiPage, QWidget* parent = nullptr);
  [[nodiscard]] Shown shown() const { return shown_; }
  [[nodiscard]] QLabel* message() const { return message_; }

 private:
  Shown shown_ = Shown::progress;
  QLabel* message_ = nullptr;
};

// The failure text of a generation in the interface language.
[[nodiscard]] QString wizardFailureText(const ProductLandingPageWizardState& state, bool aiPage);

// The floating pill at the bottom: Previous, then the primary button with
// its label, a price badge when a price is given and the wizard is not busy.
class WizardBottomBar final : public QWidget {
  Q_OBJECT

 public:
  explicit WizardBottomBar(QWidget* parent = nullptr);
  struct Shown {
    bool previousEnabled = false;
    bool primaryEnabled = false;
    QString label;
    std::optional<double> priceDzd;
    bool busy = false;
    bool operator==(const Shown&) const = default;
  };
  void render(const Shown& shown);
  [[nodiscard]] QPushButton* previousButton() const { return previous_; }
  [[nodiscard]] QPushButton* primaryButton() const { return primary_; }
  [[nodiscard]] const Shown& shown() const { return shown_; }
  // The price badge now shown; none without one.
  [[nodiscard]] std::optional<double> shownPrice() const;

 signals:
  void previousPressed();
  void primaryPressed();

 private:
  QPushButton* previous_ = nullptr;
  QPushButton* primary_ = nullptr;
  QWidget* labelHolder_ = nullptr;
  ProgressSpinner* spinner_ = nullptr;
  Shown shown_;
  bool rendered_ = false;
};

}  // namespace ravureda
