#pragma once
// The product's own choice of the store's pixels and payment methods. The
// dialogs read the store from the stores holder and send nothing: Save hands
// the record it was given, with the choice written over it, to the caller's
// `onSave`, waits for it and closes with that record; a refused save keeps
// the dialog open with the reasons.

#include "quelva/products/product_integrations.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_integration_choices.h"
#include "quelva_ravureda/src/stores/views/dialogs/product_pixel_rows.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quelva {
class ConfigRepository;
}  // namespace quelva

namespace ravureda {

class MenuController;
class PanelRoute;
class ReravuzaStoresBloc;

template <typename Data>
using ProductDataSave = std::function<QCoro::Task<void>(Data data)>;

// The frame the three dialogs share: the header slot, the red card of a
// refused save, the Cancel and Save actions and the save sequence.
class ProductIntegrationDataDialog : public QWidget {
  Q_OBJECT

 public:
  enum class SaveStatus { initial, inProgress, error };

  [[nodiscard]] SaveStatus status() const { return status_; }
  // The messages of the red card; empty while none is shown.
  [[nodiscard]] const QStringList& errorMessages() const { return errors_; }
  [[nodiscard]] QPushButton* saveButton() const { return save_; }
  [[nodiscard]] QPushButton* cancelButton() const { return cancel_; }
  // The row's actions, for the panel frame (taken by it).
  [[nodiscard]] QList<QWidget*> actions() const;
  // A press of Save; ignored while a save runs.
  void save();

 protected:
  ProductIntegrationDataDialog(PanelRoute& route, const QString& objectName);

  // The whole content again, in the current language.
  virtual void render() = 0;
  // The save of the current choice: built now, run after.
  [[nodiscard]] virtual std::function<QCoro::Task<void>()> commit() const = 0;
  // The choice differs from the one the dialog opened with: the draft that
  // quitting would lose.
  [[nodiscard]] virtual bool choiceChanged() const = 0;

  // Clears the content and gives its column.
  QVBoxLayout* clearedColumn();
  // The red card of the refused save, when one is held.
  void addErrorCard(QVBoxLayout* column) const;
  // A blue note card of `lines`.
  [[nodiscard]] static QWidget* noteCard(const QString& objectName, const QString& title, const QString& text);

 private:
  static QCoro::Task<void> run(QPointer<ProductIntegrationDataDialog> self, std::function<QCoro::Task<void>()> commit);
  void renderSave();
  void fail(QStringList messages);

  QPointer<PanelRoute> route_;
  QWidget* content_;
  QPushButton* cancel_;
  QPushButton* save_;
  SaveStatus status_ = SaveStatus::initial;
  QStringList errors_;
};

// What the Meta and TikTok dialogs differ in.
struct ProductPixelVariant {
  QString objectName;  // "metaPixelProductDialog"
  bool meta = true;
  QStringList eventLabels;  // in the event's declaration order
  // The store's pixels, none ticked.
  std::function<QList<ProductPixelRow>(const ReravuzaStoresBloc& stores)> pixels;
};

// The pixels and events a product uses, in either variant.
struct ProductPixelChoice {
  bool enabled = true;
  QStringList ids;
  std::optional<int> objective;  // the event's index; none: "Store default"
  std::optional<int> draftObjective;
  bool operator==(const ProductPixelChoice&) const = default;
};

class ProductPixelDataDialog final : public ProductIntegrationDataDialog {
  Q_OBJECT

 public:
  using Save = std::function<QCoro::Task<void>(ProductPixelChoice choice)>;
  ProductPixelDataDialog(PanelRoute& route, ReravuzaStoresBloc& stores, ProductPixelVariant variant,
                         ProductPixelChoice initial, Save onSave);

  [[nodiscard]] const ProductPixelChoice& choice() const { return choice_; }
  // A tick or untick of the pixel's row.
  void setTicked(const QString& id, bool ticked);
  // A pick in the order (or draft) menu: none is "Store default".
  void pickEvent(bool draft, std::optional<int> event);
  [[nodiscard]] MenuController& eventMenu(bool draft) const { return draft ? *draftMenu_ : *orderMenu_; }
  // The painted pixel list; none while the store lists no pixel.
  [[nodiscard]] ProductPixelRowList* pixelRows() const { return rows_; }

 protected:
  void render() override;
  [[nodiscard]] std::function<QCoro::Task<void>()> commit() const override;
  [[nodiscard]] bool choiceChanged() const override { return choice_ != opened_; }

 private:
  void renderHeader();
  [[nodiscard]] QWidget* pixelList();
  [[nodiscard]] QWidget* eventField(bool draft);

  ReravuzaStoresBloc& stores_;
  ProductPixelVariant variant_;
  ProductPixelChoice choice_;
  ProductPixelChoice opened_;
  Save onSave_;
  MenuController* orderMenu_;
  MenuController* draftMenu_;
  QVBoxLayout* headerSlot_ = nullptr;
  ProductPixelRowList* rows_ = nullptr;
};

class PaymentMethodDataDialog final : public ProductIntegrationDataDialog {
  Q_OBJECT

 public:
  // The platform's offered methods are read from `configs` at each render.
  PaymentMethodDataDialog(PanelRoute& route, ReravuzaStoresBloc& stores, const quelva::ConfigRepository& configs,
                          quelva::PaymentMethodData initial, ProductDataSave<quelva::PaymentMethodData> onSave);

  [[nodiscard]] bool isOn() const { return enabled_; }
  [[nodiscard]] const QStringList& selectedMethodIds() const { return selected_; }
  void setOn(bool on);
  void setTicked(const QString& id, bool ticked);
  [[nodiscard]] quelva::PaymentMethodData result() const {
    return productPaymentResult(read_, enabled_, selected_);
  }

 protected:
  void render() override;
  [[nodiscard]] std::function<QCoro::Task<void>()> commit() const override;
  [[nodiscard]] bool choiceChanged() const override {
    return enabled_ != openedEnabled_ || selected_ != openedSelected_;
  }

 private:
  void renderHeader();

  ReravuzaStoresBloc& stores_;
  const quelva::ConfigRepository& configs_;
  // The record read, which the save writes the choice over.
  quelva::PaymentMethodData read_;
  bool enabled_;
  QStringList selected_;
  bool openedEnabled_;
  QStringList openedSelected_;
  ProductDataSave<quelva::PaymentMethodData> onSave_;
  QVBoxLayout* headerSlot_ = nullptr;
  QWidget* methods_ = nullptr;
};

// The launchers: each gives the saved record, or none when the dialog was
// closed without saving. `stores` (and `configs`) outlive the dialog.
QCoro::Task<std::optional<quelva::MetaPixelData>> showMetaPixelIntegrationDataEditDialog(
    QWidget* context, ReravuzaStoresBloc& stores, quelva::MetaPixelData record,
    ProductDataSave<quelva::MetaPixelData> onSave);
QCoro::Task<std::optional<quelva::TiktokPixelData>> showTiktokPixelIntegrationDataEditDialog(
    QWidget* context, ReravuzaStoresBloc& stores, quelva::TiktokPixelData record,
    ProductDataSave<quelva::TiktokPixelData> onSave);
QCoro::Task<std::optional<quelva::PaymentMethodData>> showPaymentMethodIntegrationDataEditDialog(
    QWidget* context, ReravuzaStoresBloc& stores, const quelva::ConfigRepository& configs,
    quelva::PaymentMethodData record,
    ProductDataSave<quelva::PaymentMethodData> onSave);

}  // namespace ravureda
