#include "quelva_ravureda/src/integrations/carrier_card_kit.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace ravureda {

void reportCarrierFailure(QWidget* context, const QString& logPrefix, std::exception_ptr error,
                          const QString& shownPrefix) {
  const QString text = errorText(error);
  qWarning().noquote() << logPrefix << errorLogText(error);
  if (!context) return;
  const QString prefix = shownPrefix.isEmpty()
                             ? LocaleSettings::instance().currentTranslations().app().general().error() + QLatin1Char(' ')
                             : shownPrefix;
  SnackbarContextX::showErrorSnackBar(context, prefix + text);
}

QCoro::Task<bool> saveCarrierEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                   IntegrationSaver::IntegrationsChange change, QString logPrefix) {
  if (!saver) co_return false;
  try {
    auto request = saver->saveIntegrations(storeId, std::move(change));
    co_await std::move(request);
  } catch (...) {
    reportCarrierFailure(context, logPrefix, std::current_exception());
    co_return false;
  }
  co_return true;
}

QCoro::Task<void> saveCarrierChange(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                    IntegrationSaver::IntegrationsChange change, QString logPrefix) {
  auto save = saveCarrierEntry(context, saver, storeId, std::move(change), logPrefix);
  co_await std::move(save);
}

void confirmCarrierDisconnect(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                              const QString& question, IntegrationSaver::IntegrationsChange change,
                              const QString& logPrefix) {
  QPointer<QWidget> guard(context);
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  SnackbarContextX::showConfirmDialog(context, question, [guard, saver, storeId, change, logPrefix] {
    saveCarrierChange(guard, saver, storeId, change, logPrefix);
  });
}

std::function<void()> closePanelThen(PanelRoute& route, std::function<void()> then) {
  QPointer<PanelRoute> guard(&route);
  return [guard, then = std::move(then)] {
    if (guard) guard->dismissWith(QVariant());
    then();
  };
}

QPushButton* namedCarrierButton(const QString& objectName, const QString& glyph, const QString& tooltip,
                                std::function<void()> onPressed) {
  QPushButton* button = integrationIconButton(glyph, tooltip, std::move(onPressed));
  button->setObjectName(objectName);
  return button;
}

QWidget* carrierCard(CarrierCardSpec spec) {
  auto* host = new QWidget;
  host->setObjectName(spec.objectName);
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  QPointer<QWidget> self(host);
  // An action runs only while the card is still shown.
  auto guarded = [self](std::function<void()> run) -> std::function<void()> {
    return [self, run = std::move(run)] {
      if (self && run) run();
    };
  };
  spec.connect = guarded(spec.connect);
  for (CarrierCardSpec::Action& action : spec.actions) action.run = guarded(action.run);
  if (spec.onTap) spec.onTap = guarded(spec.onTap);
  auto openPanel = [self, spec] {
    if (!self) return;
    showPanel(self, [&](PanelRoute& route) -> QWidget* {
      QList<PanelAction> actions;
      if (!spec.connected) {
        const QString label = spec.panelConnectLabel.isEmpty() ? spec.connectLabel : spec.panelConnectLabel;
        actions.append({label, closePanelThen(route, spec.connect), false});
      } else {
        for (const CarrierCardSpec::Action& action : spec.actions)
          if (!action.panelLabel.isEmpty())
            actions.append({action.panelLabel, closePanelThen(route, action.run), action.destructive});
      }
      return new PanelContent(route, carrierMark(spec.title, spec.tint), spec.title, spec.description, spec.active,
                              nullptr, actions);
    });
  };
  IntegrationCard::Options options;
  options.logo = carrierMark(spec.title, spec.tint);
  options.title = spec.title;
  options.description = spec.description;
  options.onTap = spec.onTap ? spec.onTap : std::function<void()>(openPanel);
  if (!spec.connected) {
    options.actionLabel = spec.connectLabel;
    options.onAction = spec.connect;
  } else {
    for (const CarrierCardSpec::Action& action : spec.actions)
      if (!action.cardLabel.isEmpty())
        options.trailing.append(namedCarrierButton(action.objectName, action.glyph, action.cardLabel, action.run));
  }
  layout->addWidget(new IntegrationCard(std::move(options)));
  return host;
}

int carrierDialogWidth(const QWidget* context, double logical) {
  const UiScale& scale = UiScale::instance();
  const int room = context ? context->window()->width() - scale.px(120) : scale.px(logical);
  return std::max(0, std::min(scale.px(logical), room));
}

QLabel* carrierTextLine(const QString& text) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  return label;
}

}  // namespace ravureda
