#pragma once
// What the carrier cards share beyond the card pieces: the disconnect that
// asks first and reports a failure, the failure report itself, and the
// panel action that closes its panel before it acts.

#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/widgets/form_text.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

namespace quelva {
class Json;
}

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace ravureda {

class FormKey;
class PanelRoute;
class ReravuzaStoresBloc;

// Opens a page of the program ("/stores/{id}/shipping_rates"); may be empty.
using CarrierPageOpener = std::function<void(const QString& location)>;

// One log line under `logPrefix`, and `shownPrefix` ("Error " unless given)
// with the failure's text in an error snack bar while `context` is shown.
void reportCarrierFailure(QWidget* context, const QString& logPrefix, std::exception_ptr error,
                          const QString& shownPrefix = {});

// Saves `change` of the store's integrations through `saver`, awaited; a
// failure is reported over `context`. True once the platform holds it.
QCoro::Task<bool> saveCarrierEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                   IntegrationSaver::IntegrationsChange change, QString logPrefix);
// The same, for a caller that does nothing after it.
QCoro::Task<void> saveCarrierChange(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                    IntegrationSaver::IntegrationsChange change, QString logPrefix);

// Asks `question`, worded as it asks; on "Confirm" saves `change` as
// saveCarrierChange does.
void confirmCarrierDisconnect(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                              const FormText& question, IntegrationSaver::IntegrationsChange change,
                              const QString& logPrefix);

// The panel's action: closes the panel, then runs `then`.
[[nodiscard]] std::function<void()> closePanelThen(PanelRoute& route, std::function<void()> then);

// A card's trailing icon button, named so that tests and the capture
// program can press it.
[[nodiscard]] QPushButton* namedCarrierButton(const QString& objectName, const QString& glyph, const QString& tooltip,
                                              std::function<void()> onPressed);

// What a card's button or panel entry does; `card` is the card's host, the
// context of what it opens.
using CarrierCardAction = std::function<void(QWidget* card)>;

// The card's disconnect: asks `question`, then saves `change` as
// confirmCarrierDisconnect does.
[[nodiscard]] CarrierCardAction carrierDisconnectAction(ReravuzaStoresBloc& holder, const QString& storeId,
                                                        FormText question,
                                                        IntegrationSaver::IntegrationsChange change,
                                                        const QString& logPrefix);

// What a carrier's card shows and does; carrierCard builds it and its panel.
// Its texts are FormTexts: given as functions of the tables, the open
// overview panel words them again on a change of language (the card itself
// is built again by the hub).
struct CarrierCardSpec {
  QString objectName;  // of the card's host, for tests and the capture program
  FormText title;
  FormText description;
  QColor tint;  // the mark's colour, as the entry's state gives it
  bool connected = false;
  bool active = false;  // the panel's "Enabled" badge
  // Not connected: the card's filled button and the panel's one action.
  FormText connectLabel;
  FormText panelConnectLabel;  // the connect label unless given
  CarrierCardAction connect;
  // Connected, in order: the card's icon buttons (those with a card label)
  // and the panel's actions (those with a panel label).
  struct Action {
    QString objectName;
    QString glyph;
    FormText cardLabel;
    FormText panelLabel;
    CarrierCardAction run;
    bool destructive = false;
  };
  QList<Action> actions;
  // Runs on a tap of the card instead of the carrier's panel.
  CarrierCardAction onTap;
};

// The card's host widget; its actions run while it is shown.
[[nodiscard]] QWidget* carrierCard(CarrierCardSpec spec);

// A dialog body `logical` pixels wide where the window leaves room for it.
[[nodiscard]] int carrierDialogWidth(const QWidget* context, double logical);

// A line of plain text that wraps.
[[nodiscard]] QLabel* carrierTextLine(const QString& text);
// A wrapping line of advice, "ⓘ " first, in the information colour.
[[nodiscard]] QLabel* carrierInfoLine(const QString& objectName, const QString& text);
// The same lines worded by `word` now and again on every change of language
// (bindTexts): a dialog's own texts follow the language while its fields keep
// what the merchant typed. The forms above stay as given (data, or a text
// whose owner words it).
[[nodiscard]] QLabel* carrierTextLine(std::function<QString()> word);
[[nodiscard]] QLabel* carrierInfoLine(const QString& objectName, std::function<QString()> word);

// A carrier's form dialog body over `context`, `intro` first: as wide as
// the dialog's widest body (500 logical pixels less its margins and a
// scroll bar) where the window leaves room for it, so that nothing in it
// is cut at the end edge. The carrier's fields go into `column`.
struct CarrierDialogBody {
  QWidget* widget;
  QVBoxLayout* column;
};
[[nodiscard]] CarrierDialogBody carrierDialogBody(const QWidget* context, const QString& intro);
[[nodiscard]] CarrierDialogBody carrierDialogBody(const QWidget* context, std::function<QString()> intro);

// A carrier dialog's save: `change` through `saver`; "saving" (when given)
// first, `savedText` once the platform holds it, else the failure after
// `failedPrefix`, which then reaches the dialog so that it stays open.
QCoro::Task<QVariant> saveCarrierDialogEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver,
                                             QString storeId, IntegrationSaver::IntegrationsChange change,
                                             QString logPrefix, QString failedPrefix, QString savedText,
                                             QString savingText = {});

// What a carrier's webhook dialog says and does; the carriers that register
// their webhook through the platform share the dialog.
struct CarrierWebhookDialogSpec {
  // "zrexpressWebhook": the dialog ("…Dialog"), its body ("…Body") and its
  // parts ("…Address", "…Copy", "…Setup", "…Close", "…Error") are named so.
  QString objectPrefix;
  QString service;  // the carrier's segment under the store's integrations
  QString title;
  QString description;
  QString urlLabel;
  QString copyLabel;
  QString copiedText;
  QString setupLabel;
  QString logPrefix;  // "ZR Express webhook:"
  // The success message of a registration from the reply's body.
  std::function<QString(const quelva::Json& reply)> setUpText;
  // The error message of a failed registration; "Error " and the failure's
  // text when not given.
  std::function<QString(std::exception_ptr failure)> failureText;
};

// The webhook dialog over `context`; its address is asked of the platform at
// once. A registration closes the dialog once it passed.
void showCarrierWebhookDialog(QWidget* context, const QString& storeId, CarrierWebhookDialogSpec spec);

// What a carrier's settings panel says, and the carrier's wizard it hands
// over to ("Run setup wizard"), opened for the store as the holder has it.
struct CarrierSettingsPanelSpec {
  QString prefix;  // "ecotrack": the panel "…SettingsPanel", "…RunWizard", "…SettingsSave"
  QString title;
  QString description;
  QString wizardLabel;
  QString wizardCaption;
  QString savedText;
  QString logPrefix;
  std::function<void(QWidget* opener, ReravuzaStoresBloc& holder)> openWizard;
};

// The settings panel of a carrier's stored entry: the title and description
// over the carrier's fields, which scroll, and a footer that keeps its room
// with the wizard, its caption and "Save". Save checks the fields and saves
// the carrier's change; once the platform holds it the panel closes and says
// so over the view that opened it, a refused save stays open and says why.
class CarrierSettingsPanel : public QWidget {
 public:
  CarrierSettingsPanel(ReravuzaStoresBloc& holder, QString storeId, PanelRoute& route, QWidget* opener,
                       CarrierSettingsPanelSpec spec);
  ~CarrierSettingsPanel() override;

 protected:
  [[nodiscard]] FormKey& form() const { return *form_; }
  // The carrier's fields go here, in order.
  [[nodiscard]] QVBoxLayout* fields() const { return fields_; }
  // The change of the store's integrations the fields make; none saves
  // nothing (no entry is stored to change).
  [[nodiscard]] virtual std::optional<IntegrationSaver::IntegrationsChange> change() const = 0;

 private:
  void save();
  static QCoro::Task<void> run(QPointer<CarrierSettingsPanel> self, QPointer<IntegrationSaver> saver, QString storeId,
                               IntegrationSaver::IntegrationsChange change, CarrierSettingsPanelSpec spec,
                               QPointer<QWidget> opener, QPointer<PanelRoute> route);

  ReravuzaStoresBloc* holder_;
  QString storeId_;
  QPointer<PanelRoute> route_;
  QPointer<QWidget> opener_;
  CarrierSettingsPanelSpec spec_;
  FormKey* form_;
  QVBoxLayout* fields_;
  QPushButton* save_;
  bool busy_ = false;
};

}  // namespace ravureda
