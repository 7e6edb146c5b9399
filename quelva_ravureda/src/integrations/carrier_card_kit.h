#pragma once
// What the carrier cards share beyond the card pieces: the disconnect that
// asks first and reports a failure, the failure report itself, and the
// panel action that closes its panel before it acts.

#include "quelva_ravureda/src/integrations/integration_saver.h"

#include <QCoro/QCoroTask>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QWidget;

namespace ravureda {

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

// Asks `question`; on "Confirm" saves `change` as saveCarrierChange does.
void confirmCarrierDisconnect(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                              const QString& question, IntegrationSaver::IntegrationsChange change,
                              const QString& logPrefix);

// The panel's action: closes the panel, then runs `then`.
[[nodiscard]] std::function<void()> closePanelThen(PanelRoute& route, std::function<void()> then);

// A card's trailing icon button, named so that tests and the capture
// program can press it.
[[nodiscard]] QPushButton* namedCarrierButton(const QString& objectName, const QString& glyph, const QString& tooltip,
                                              std::function<void()> onPressed);

// What a carrier's card shows and does; carrierCard builds it and its panel.
struct CarrierCardSpec {
  QString objectName;  // of the card's host, for tests and the capture program
  QString title;
  QString description;
  QColor tint;  // the mark's colour, as the entry's state gives it
  bool connected = false;
  bool active = false;  // the panel's "Enabled" badge
  // Not connected: the card's filled button and the panel's one action.
  QString connectLabel;
  QString panelConnectLabel;  // the connect label unless given
  std::function<void()> connect;
  // Connected, in order: the card's icon buttons (those with a card label)
  // and the panel's actions (those with a panel label).
  struct Action {
    QString objectName;
    QString glyph;
    QString cardLabel;
    QString panelLabel;
    std::function<void()> run;
    bool destructive = false;
  };
  QList<Action> actions;
  // Runs on a tap of the card instead of the carrier's panel.
  std::function<void()> onTap;
};

// The card's host widget; its actions run while it is shown.
[[nodiscard]] QWidget* carrierCard(CarrierCardSpec spec);

// A dialog body `logical` pixels wide where the window leaves room for it.
[[nodiscard]] int carrierDialogWidth(const QWidget* context, double logical);

// A line of plain text that wraps.
[[nodiscard]] QLabel* carrierTextLine(const QString& text);

}  // namespace ravureda
