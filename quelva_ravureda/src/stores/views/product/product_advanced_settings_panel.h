#pragma once
// The product's secondary data in five cards: its title; the summary of its
// own integrations (which opens their panel); its own page template; SKU,
// stock, cost and barcode; its status and type. Every control writes into
// the editor holder's values at once; nothing is sent from here.
//
// The fields check as the merchant types, but they lie outside the
// editor's form: a failing check marks the field and does not stop a save
// (a stock of 2000000 is saved as typed).

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace ravureda {

class FormKey;
class FormTextField;
class PanelRoute;
class ProductCollapsibleCard;
class ProductEditorBloc;
class ProductPageTemplateHolder;
class QuelvaCard;
class ToggleSwitch;

struct AdvancedSettingsPanelOptions {
  // The custom template card's holder; none: its buttons do nothing.
  ProductPageTemplateHolder* pageTemplate = nullptr;
  // Opens the integrations panel over this one.
  std::function<void()> showIntegrations;
  // The title's AI control; none: the field has none.
  std::function<QWidget*()> titleAiButton;
  // What the merchant typed in the fields, kept by the editor across
  // openings (a stock that is not a number shows again as typed); none:
  // the fields start from the values.
  QHash<QString, QString>* typedTexts = nullptr;
};

class ProductAdvancedSettingsPanel final : public QWidget {
  Q_OBJECT

 public:
  // `editor` outlives the panel.
  ProductAdvancedSettingsPanel(ProductEditorBloc& editor, AdvancedSettingsPanelOptions options,
                               QWidget* parent = nullptr);

  [[nodiscard]] FormTextField* field(const QString& name) const { return fields_.value(name); }
  [[nodiscard]] QLabel* titleCounter() const { return counter_; }
  [[nodiscard]] QToolButton* skuGenerator() const { return generate_; }
  [[nodiscard]] QComboBox* statusMenu() const { return status_; }
  [[nodiscard]] QComboBox* typeMenu() const { return type_; }
  [[nodiscard]] QuelvaCard* integrationsCard() const { return integrations_; }
  [[nodiscard]] QLabel* integrationsSummary() const { return summary_; }
  [[nodiscard]] ToggleSwitch* templateSwitch() const { return switch_; }
  [[nodiscard]] QPushButton* templateEdit() const { return edit_; }
  [[nodiscard]] QPushButton* templateReset() const { return reset_; }
  [[nodiscard]] const QList<ProductCollapsibleCard*>& collapsibleCards() const { return cards_; }

  // A tap on the generate icon: a new SKU in the field and the values.
  void generateSku();

 private:
  FormTextField* addField(QWidget* card, const QString& name, std::function<QString()> label,
                          std::function<QString()> hint, QString start);
  void render();
  void renderTemplateBusy();
  void remember(const QString& name, const QString& text);

  ProductEditorBloc& editor_;
  AdvancedSettingsPanelOptions options_;
  FormKey* key_ = nullptr;
  QHash<QString, FormTextField*> fields_;
  QList<ProductCollapsibleCard*> cards_;
  QLabel* counter_ = nullptr;
  QToolButton* generate_ = nullptr;
  QComboBox* status_ = nullptr;
  QComboBox* type_ = nullptr;
  QuelvaCard* integrations_ = nullptr;
  QLabel* summary_ = nullptr;
  ToggleSwitch* switch_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* reset_ = nullptr;
  QWidget* editBusy_ = nullptr;
};

// Opens the panel over `context` (a side panel from 500 wide, else a
// sheet), its cards collapsed; returns at once.
PanelRoute* showAdvancedSettingsPanel(QWidget* context, ProductEditorBloc& editor,
                                      AdvancedSettingsPanelOptions options);

}  // namespace ravureda
