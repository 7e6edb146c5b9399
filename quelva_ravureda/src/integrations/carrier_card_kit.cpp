/*
 * Builds the cards, dialogs and settings panels that carriers share, and runs their saves. Saves
 * go through an IntegrationSaver in coroutines that hold guarded pointers, since the widget that
 * started one may be gone when the platform answers. Failures of those saves meet in
 * reportCarrierFailure, which logs first and then shows a snack bar if a widget is left to show it
 * over. The webhook dialog instead draws the state of its own session object, redrawing when the
 * session says it changed. Card and panel actions are bound to the card's host, so they do nothing
 * once it is destroyed.
 */
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/integrations/bloc/carrier_webhook_session.h"
#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace ravureda {

// The log line is written before the context is checked, so a failure that arrives after its
// widget has closed still leaves a trace.
void reportCarrierFailure(QWidget* context, const QString& logPrefix, std::exception_ptr error,
                          const QString& shownPrefix) {
  const QString text = errorText(error);
  qWarning().noquote() << logPrefix << errorLogText(error);
  if (!context) return;
  // A given prefix is joined to the text as it stands, so it has to bring its own trailing space;
  // the default adds one.
  const QString prefix = shownPrefix.isEmpty()
                             ? LocaleSettings::instance().currentTranslations().app().general().error() + QLatin1Char(' ')
                             : shownPrefix;
  SnackbarContextX::showErrorSnackBar(context, prefix + text);
}

// Turns any failure of the save into a report and false, so callers need no try of their own.
// saveCarrierDialogEntry is the counterpart that lets the failure through.
QCoro::Task<bool> saveCarrierEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver, QString storeId,
                                   IntegrationSaver::IntegrationsChange change, QString logPrefix) {
  // A saver that is already gone gives false with no log line and no message.
  if (!saver) co_return false;
  // Both the call and the await stand inside the try, as the failure can come from either. The
  // context is read again in the handler and is null by then if the widget was destroyed
  // meanwhile.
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
  // The result can be dropped because a failure has already been reported by the time it arrives.
  auto save = saveCarrierEntry(context, saver, storeId, std::move(change), logPrefix);
  co_await std::move(save);
}

// The question is worded here, at the moment of asking. What the confirmation needs is copied or
// guarded, since it runs later, after this function has returned and when the card or the saver
// may be gone. The save's task is not awaited: the coroutine finishes by itself and reports over
// the guarded context.
void confirmCarrierDisconnect(QWidget* context, ReravuzaStoresBloc& holder, const QString& storeId,
                              const FormText& question, IntegrationSaver::IntegrationsChange change,
                              const QString& logPrefix) {
  QPointer<QWidget> guard(context);
  QPointer<IntegrationSaver> saver(&IntegrationSaver::of(holder));
  SnackbarContextX::showConfirmDialog(context, question.text(), [guard, saver, storeId, change, logPrefix] {
    saveCarrierChange(guard, saver, storeId, change, logPrefix);
  });
}

// The panel is told to close before `then` runs, so whatever `then` opens comes after it. If the
// panel has already gone, `then` still runs.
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

// The returned action keeps a plain pointer to the holder, which therefore has to outlive it.
// `change` is copied on each run, not moved out, so the action can be used again after a cancelled
// question or a failed save.
CarrierCardAction carrierDisconnectAction(ReravuzaStoresBloc& holder, const QString& storeId, FormText question,
                                          IntegrationSaver::IntegrationsChange change, const QString& logPrefix) {
  ReravuzaStoresBloc* holderPtr = &holder;
  return [holderPtr, storeId, question = std::move(question), change = std::move(change), logPrefix](QWidget* card) {
    confirmCarrierDisconnect(card, *holderPtr, storeId, question, change, logPrefix);
  };
}

// One spec feeds two views: the card built at once, and the panel built anew each time the card is
// tapped. Both use the same bound actions, so an action started from the panel gets the card as
// its context, and not the panel that is closing.
QWidget* carrierCard(CarrierCardSpec spec) {
  auto* host = new QWidget;
  host->setObjectName(spec.objectName);
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(0, 0, 0, 0);
  QPointer<QWidget> self(host);
  // An action runs only while the card is still shown, over the card.
  auto bound = [self](CarrierCardAction run) -> std::function<void()> {
    return [self, run = std::move(run)] {
      // An action left empty in the spec is skipped here, so its button does nothing when pressed.
      if (self && run) run(self);
    };
  };
  const std::function<void()> connect = bound(spec.connect);
  struct BoundAction {
    CarrierCardSpec::Action action;
    std::function<void()> run;
  };
  QList<BoundAction> actions;
  for (const CarrierCardSpec::Action& action : spec.actions) actions.append({action, bound(action.run)});
  // Holds its own copies of the spec and the bound actions, because the tap comes long after this
  // function has returned.
  auto openPanel = [self, spec, connect, actions] {
    if (!self) return;
    showPanel(self, [&](PanelRoute& route) -> QWidget* {
      // The integration's description and its actions: nothing to change.
      route.holdsNoDraft();
      QList<PanelAction> entries;
      if (!spec.connected) {
        const FormText label = spec.panelConnectLabel.isEmpty() ? spec.connectLabel : spec.panelConnectLabel;
        entries.append({label, closePanelThen(route, connect), false});
      } else {
        // An action without a panel label is left out, and the rest keep the spec's order. One
        // with only a card label shows as an icon on the card, one with only a panel label shows
        // only here, and one with both shows in both places.
        for (const BoundAction& bound : actions)
          if (!bound.action.panelLabel.isEmpty())
            entries.append({bound.action.panelLabel, closePanelThen(route, bound.run), bound.action.destructive});
      }
      return new PanelContent(route, carrierMark(spec.title, spec.tint), spec.title, spec.description, spec.active,
                              nullptr, entries);
    });
  };
  IntegrationCard::Options options;
  options.logo = carrierMark(spec.title, spec.tint);
  // The card takes its texts as plain strings, worded once now, whereas the panel above is given
  // the FormTexts themselves.
  options.title = spec.title.text();
  options.description = spec.description.text();
  // A spec with its own tap action never opens the panel, so its panel labels then go unseen.
  options.onTap = spec.onTap ? bound(spec.onTap) : std::function<void()>(openPanel);
  if (!spec.connected) {
    options.actionLabel = spec.connectLabel.text();
    options.onAction = connect;
  } else {
    for (const BoundAction& bound : actions)
      if (!bound.action.cardLabel.isEmpty())
        options.trailing.append(
            namedCarrierButton(bound.action.objectName, bound.action.glyph, bound.action.cardLabel.text(), bound.run));
  }
  layout->addWidget(new IntegrationCard(std::move(options)));
  return host;
}

// Keeps 120 logical pixels of the window free. Where one logical pixel is one real pixel, asking
// for 500 in a window 1000 wide leaves room for 880 and gives 500; a window 400 wide gives 280;
// one 100 wide would give -20 and is raised to 0. Without a context the asked width is returned.
int carrierDialogWidth(const QWidget* context, double logical) {
  const UiScale& scale = UiScale::instance();
  const int room = context ? context->window()->width() - scale.px(120) : scale.px(logical);
  return std::max(0, std::min(scale.px(logical), room));
}

namespace {

// The webhook dialog's body: it draws its session's state.
class CarrierWebhookBody final : public QWidget {
 public:
  // The session is a child of the body and is destroyed with it. No widgets are drawn yet: the
  // first render waits for the session's `changed` signal.
  CarrierWebhookBody(const QString& storeId, CarrierWebhookDialogSpec spec)
      : spec_(std::move(spec)), session_(new CarrierWebhookSession(storeId, spec_.service, this)) {
    setObjectName(spec_.objectPrefix + QStringLiteral("Body"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    connect(session_, &CarrierWebhookSession::changed, this, [this] { render(); });
  }

  // Kept apart from the constructor so that the dialog can be put up before the address is asked
  // for.
  void start() { session_->load(); }

 private:
  [[nodiscard]] QString named(const char* part) const { return spec_.objectPrefix + QLatin1String(part); }

  // The body isn't told which overlay holds it, so it climbs its parents to the nearest one and
  // dismisses that. With none above it, nothing happens.
  void closeDialog() {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
      if (auto* overlay = qobject_cast<ModalOverlay*>(up)) return overlay->dismiss();
  }

  void clear() {
    while (QLayoutItem* item = column_->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
    // Without a held setup button the next render can't take its shortcut and builds the body in
    // full.
    setup_ = nullptr;
  }

  QPushButton* closeButton() {
    auto* close = new QPushButton(LocaleSettings::instance().currentTranslations().app().general().close());
    close->setObjectName(named("Close"));
    connect(close, &QPushButton::clicked, this, [this] { closeDialog(); });
    return close;
  }

  // Runs on each change of the session. Loading and failed draw their own content and return from
  // the switch; shown falls out of it to the code below. Once the address is drawn, further
  // changes in that phase only switch the setup button, so a selection the merchant made in the
  // address isn't lost.
  void render() {
    // The address stays while a registration runs: only its button follows.
    if (setup_ && session_->phase() == CarrierWebhookSession::Phase::shown && shown_ == session_->phase()) {
      setup_->setEnabled(!session_->settingUp());
      return;
    }
    shown_ = session_->phase();
    clear();
    switch (session_->phase()) {
      case CarrierWebhookSession::Phase::loading: {
        auto* busy = new QProgressBar;
        // An empty range makes the bar a moving busy sign, as there is no progress to measure.
        busy->setRange(0, 0);
        busy->setTextVisible(false);
        column_->addWidget(busy);
        return;
      }
      case CarrierWebhookSession::Phase::failed: {
        const std::exception_ptr failure = session_->failure();
        qWarning().noquote() << spec_.logPrefix << "address failed:" << errorLogText(failure);
        auto* message = carrierTextLine(LocaleSettings::instance().currentTranslations().app().general().error() +
                                        QLatin1Char(' ') + errorText(failure));
        message->setObjectName(named("Error"));
        column_->addWidget(message);
        auto* row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(closeButton());
        column_->addLayout(row);
        return;
      }
      case CarrierWebhookSession::Phase::shown:
        break;
    }
    // Taken once, so that the copy button hands over exactly the address the label shows.
    const QString address = session_->address();
    column_->addWidget(carrierTextLine(spec_.description));
    column_->addWidget(carrierTextLine(spec_.urlLabel));
    auto* url = carrierTextLine(address);
    url->setObjectName(named("Address"));
    url->setTextInteractionFlags(Qt::TextSelectableByMouse);
    url->setFont(QFont(QStringLiteral("monospace")));
    column_->addWidget(url);
    auto* copy = new QPushButton(spec_.copyLabel);
    copy->setObjectName(named("Copy"));
    connect(copy, &QPushButton::clicked, this,
            [this, address] { copyAndTell(this, nativeClipboard(), address, spec_.copiedText); });
    setup_ = new QPushButton(spec_.setupLabel);
    setup_->setObjectName(named("Setup"));
    // Set here as well as in the shortcut, so a freshly built button also matches a registration
    // already under way.
    setup_->setEnabled(!session_->settingUp());
    connect(setup_, &QPushButton::clicked, this, [this] { setUp(QPointer<CarrierWebhookBody>(this)); });
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(closeButton());
    row->addWidget(copy);
    row->addWidget(setup_);
    column_->addLayout(row);
  }

  // Static with a guarded pointer, because the dialog may be closed while the request runs. The
  // first use of `self` needs no check: it comes before any suspension, straight from the click on
  // the body's own button. After the await it has to be checked.
  static QCoro::Task<void> setUp(QPointer<CarrierWebhookBody> self) {
    auto request = self->session_->setUp();
    const std::optional<CarrierWebhookSession::SetUp> outcome = co_await std::move(request);
    // None: one was already running.
    if (!self || !outcome) co_return;
    // A failed registration arrives here as part of the outcome. It is logged and shown, and the
    // dialog stays open so the merchant can try again.
    if (outcome->failure) {
      qWarning().noquote() << self->spec_.logPrefix << "set-up failed:" << errorLogText(outcome->failure);
      const QString text = self->spec_.failureText
                               ? self->spec_.failureText(outcome->failure)
                               : LocaleSettings::instance().currentTranslations().app().general().error() +
                                     QLatin1Char(' ') + errorText(outcome->failure);
      SnackbarContextX::showErrorSnackBar(self, text);
      co_return;
    }
    // An empty text means no message, but the dialog closes all the same. The message is shown
    // before closing, while the body can still serve as its context.
    const QString text = self->spec_.setUpText ? self->spec_.setUpText(outcome->reply) : QString();
    if (!text.isEmpty()) SnackbarContextX::showSuccessSnackBar(self, text);
    self->closeDialog();
  }

  // Has to stay declared before the session, whose initialiser reads the service from it; members
  // are initialised in order of declaration.
  CarrierWebhookDialogSpec spec_;
  CarrierWebhookSession* session_;
  QVBoxLayout* column_;
  QPointer<QPushButton> setup_;
  // The phase last drawn, empty until the first render.
  std::optional<CarrierWebhookSession::Phase> shown_;
};

}  // namespace

void showCarrierWebhookDialog(QWidget* context, const QString& storeId, CarrierWebhookDialogSpec spec) {
  // Copied before the spec is moved into the body, since the dialog's name is set after that.
  const QString prefix = spec.objectPrefix;
  auto* title = carrierTextLine(spec.title);
  auto* body = new CarrierWebhookBody(storeId, std::move(spec));
  // The address fits on one line where the window leaves room for it.
  body->setMinimumWidth(carrierDialogWidth(context, 480));
  IconDialog* dialog = SnackbarContextX::showIconDialog(context, title, body);
  dialog->setObjectName(prefix + QStringLiteral("Dialog"));
  // Last, so the body already sits in its dialog when the session begins to report changes.
  body->start();
}

// Builds everything but the carrier's own fields, which a subclass adds through fields(). The
// holder is kept as a plain pointer and must outlive the panel; the route and the opener are
// guarded, as they may go first.
CarrierSettingsPanel::CarrierSettingsPanel(ReravuzaStoresBloc& holder, QString storeId, PanelRoute& route,
                                           QWidget* opener, CarrierSettingsPanelSpec spec)
    : holder_(&holder),
      storeId_(std::move(storeId)),
      route_(&route),
      opener_(opener),
      spec_(std::move(spec)),
      form_(new FormKey(this)) {
  setObjectName(spec_.prefix + QStringLiteral("SettingsPanel"));
  const UiScale& scale = UiScale::instance();
  // The fields scroll; the footer keeps its room on a short sheet.
  auto* outer = new QVBoxLayout(this);
  auto* scroll = new QScrollArea;
  // Lets the sheet follow the viewport's width, so the texts wrap to it. That matters because the
  // horizontal scroll bar is switched off just below.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* sheet = new QWidget;
  auto* column = new QVBoxLayout(sheet);
  column->setSpacing(scale.px(10));
  auto* title = carrierTextLine(spec_.title);
  QFont big = title->font();
  big.setPixelSize(scale.px(18));
  big.setBold(true);
  title->setFont(big);
  column->addWidget(title);
  column->addWidget(carrierTextLine(spec_.description));
  // A layout of its own between the description and the stretch: fields added after this
  // constructor has run still land above the stretch and stay packed at the top.
  fields_ = new QVBoxLayout;
  fields_->setContentsMargins(0, 0, 0, 0);
  fields_->setSpacing(scale.px(10));
  column->addLayout(fields_);
  column->addStretch();
  auto* footer = new QWidget;
  auto* foot = new QVBoxLayout(footer);
  auto* wizard = new QPushButton(QStringLiteral("✨ ") + spec_.wizardLabel);
  wizard->setObjectName(spec_.prefix + QStringLiteral("RunWizard"));
  // The wizard starts from the store as the holder has it now, not from the
  // record this panel opened with.
  connect(wizard, &QPushButton::clicked, this,
          [this] { reopenOnStoredStore(route_, opener_, *holder_, spec_.openWizard); });
  foot->addWidget(wizard);
  auto* caption = carrierTextLine(spec_.wizardCaption);
  caption->setAlignment(Qt::AlignCenter);
  foot->addWidget(caption);
  save_ = new QPushButton(QStringLiteral("✓ ") + LocaleSettings::instance().currentTranslations().g().save());
  save_->setObjectName(spec_.prefix + QStringLiteral("SettingsSave"));
  save_->setDefault(true);
  connect(save_, &QPushButton::clicked, this, [this] { save(); });
  foot->addWidget(save_);
  scroll->setWidget(sheet);
  // The stretch of 1 gives all spare height to the scrolling part, while the footer has none and
  // keeps to its own size.
  outer->addWidget(scroll, 1);
  outer->addWidget(new QuelvaCard(footer));
}

CarrierSettingsPanel::~CarrierSettingsPanel() = default;

// The change is asked for only once the fields are valid, so a subclass can read them without
// checking again. When there is none, the method stops before the panel is marked busy, so the
// button stays usable.
void CarrierSettingsPanel::save() {
  if (!form_->validate() || busy_) return;
  std::optional<IntegrationSaver::IntegrationsChange> next = change();
  if (!next) return;
  busy_ = true;
  save_->setEnabled(false);
  // The coroutine gets its own copies of the store id, spec, opener and route, so it doesn't have
  // to read them from a panel that may be gone.
  run(QPointer<CarrierSettingsPanel>(this), QPointer<IntegrationSaver>(&IntegrationSaver::of(*holder_)), storeId_,
      std::move(*next), spec_, opener_, route_);
}

// Finishes in one of three ways: the panel has gone and nothing more is done; the save passed and
// the opener is still there, so the panel closes; or the panel stays and becomes usable again. A
// failure has already been reported over the panel by saveCarrierEntry.
QCoro::Task<void> CarrierSettingsPanel::run(QPointer<CarrierSettingsPanel> self, QPointer<IntegrationSaver> saver,
                                            QString storeId, IntegrationSaver::IntegrationsChange change,
                                            CarrierSettingsPanelSpec spec, QPointer<QWidget> opener,
                                            QPointer<PanelRoute> route) {
  auto save = saveCarrierEntry(QPointer<QWidget>(self.data()), saver, storeId, std::move(change), spec.logPrefix);
  const bool saved = co_await std::move(save);
  if (!self) co_return;
  // The panel goes, and says so, only while the view that opened it is shown.
  if (saved && opener) {
    if (route) route->dismiss();
    SnackbarContextX::showSuccessSnackBar(opener, spec.savedText);
    co_return;
  }
  // Reached after a refused save, but also after a successful one whose opener has gone. Without
  // this reset the panel could not save again.
  self->busy_ = false;
  self->save_->setEnabled(true);
}

QLabel* carrierTextLine(const QString& text) {
  auto* label = new QLabel(text);
  // Text from a carrier is shown letter for letter; otherwise the label would guess, and something
  // like "<b>" could be taken as formatting.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // A figure or a name from the carrier starts where its row does.
  placeDataTextAtStart(*label);
  return label;
}

QLabel* carrierInfoLine(const QString& objectName, const QString& text) {
  // The mark is a Latin letter to the bidirectional algorithm: isolated, it
  // leaves the paragraph the direction of the text after it.
  QLabel* info = carrierTextLine(isolatedText(QStringLiteral("ⓘ")) + u' ' + text);
  info->setObjectName(objectName);
  // The selector names this one label, so the colour doesn't spread to other labels.
  info->setStyleSheet(QStringLiteral("QLabel#%1 { color: %2; }").arg(objectName, currentTheme().readable(currentTheme().roles.info).name()));
  return info;
}

QLabel* carrierTextLine(std::function<QString()> word) {
  // The QString argument picks the overload that takes a fixed text, so this doesn't call itself.
  // The label stays blank until bindTexts words it.
  QLabel* label = carrierTextLine(QString());
  bindTexts(label, [label, word = std::move(word)] { label->setText(word()); });
  return label;
}

QLabel* carrierInfoLine(const QString& objectName, std::function<QString()> word) {
  QLabel* info = carrierInfoLine(objectName, QString());
  bindTexts(info, [info, word = std::move(word)] {
    // setText replaces the whole line, so the mark has to be put in front again each time the
    // words change.
    info->setText(isolatedText(QStringLiteral("ⓘ")) + u' ' + word());
  });
  return info;
}

CarrierDialogBody carrierDialogBody(const QWidget* context, std::function<QString()> intro) {
  CarrierDialogBody body = carrierDialogBody(context, QString());
  // Relies on the other overload adding the intro as the column's first item. Anything put before
  // it there would be found here instead.
  auto* line = qobject_cast<QLabel*>(body.column->itemAt(0)->widget());
  bindTexts(line, [line, intro = std::move(intro)] { line->setText(intro()); });
  return body;
}

CarrierDialogBody carrierDialogBody(const QWidget* context, const QString& intro) {
  auto* body = new QWidget;
  // The form dialog is at most 500 wide and pads its body by 16 on each
  // side; a scroll bar may take its room at the end edge as well.
  const UiScale& scale = UiScale::instance();
  const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // With a wide window, one real pixel to a logical one and a scroll bar of 16, this gives 500 -
  // 32 - 16 = 452. In a window 400 wide the dialog width is 280, which leaves 232. The outer max
  // keeps a tiny window from giving a negative width.
  body->setMinimumWidth(std::max(0, carrierDialogWidth(context, 500) - scale.px(32) - scrollBar));
  auto* column = new QVBoxLayout(body);
  column->addWidget(carrierTextLine(intro));
  return {body, column};
}

// Differs from saveCarrierEntry in that a failure is reported and then thrown on, so the awaiting
// dialog learns of it. A saver that is already gone also throws, but with no report made here.
QCoro::Task<QVariant> saveCarrierDialogEntry(QPointer<QWidget> context, QPointer<IntegrationSaver> saver,
                                             QString storeId, IntegrationSaver::IntegrationsChange change,
                                             QString logPrefix, QString failedPrefix, QString savedText,
                                             QString savingText) {
  if (!saver) throw std::runtime_error("The store saver closed");
  if (context && !savingText.isEmpty()) SnackbarContextX::showInfoSnackBar(context, savingText);
  try {
    auto request = saver->saveIntegrations(storeId, std::move(change));
    co_await std::move(request);
  } catch (...) {
    reportCarrierFailure(context, logPrefix, std::current_exception(), failedPrefix);
    // Passes on the same exception that was just reported, not a new one.
    throw;
  }
  // Checked again because the widget may have been destroyed during the await; the save still
  // counts as done, and true is returned either way.
  if (context) SnackbarContextX::showSuccessSnackBar(context, savedText);
  co_return QVariant(true);
}

}  // namespace ravureda
