/*
 * Shows the webhooks page of a store and turns its buttons and switches into controller calls. The
 * constructor builds the fixed widgets once; afterwards render chooses between the loading logo
 * and the content, and renderContent fills in what depends on the record. A click does not alter
 * the shown record itself: the controller saves the change, and the page redraws when the stores
 * holder or the controller signals a new state, or when the language changes. Dialog answers
 * arrive later, so their handlers hold guarded pointers to the controller and do nothing once it
 * is gone.
 */
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_view.h"

#include "quelva/integrations/store_integrations.h"
#include "quelva/integrations/webhooks_integration.h"
#include "quelva/integrations/webhooks_service.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_integrations.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/helpers/validators.h"
#include "quelva_ravureda/src/core/record_list_model.h"
#include "quelva_ravureda/src/core/record_list_sync.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_settings_controller.h"
#include "quelva_ravureda/src/integrations/webhooks/webhooks_view_pieces.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/record_card_delegate.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// The Arabic count opens on the feature's Latin name ("Webhooks (2/3 مفعل)").
// Isolated, the name is one unit at the line's start, and the brackets and
// figures after it follow the line's direction instead of joining the name's
// run, which left the opening bracket stranded at the far end.
QString webhooksCountLine(const QString& text, Qt::LayoutDirection direction) {
  // A left-to-right line already reads in the name's own direction and is left alone.
  if (direction != Qt::RightToLeft) return text;
  const qsizetype space = text.indexOf(u' ');
  // With no space (-1) or a leading one (0) there is no first word to isolate, and a first word
  // that is itself right-to-left needs no isolating.
  if (space <= 0 || text.left(space).isRightToLeft()) return text;
  // In "Webhooks (2/3 ...)" the first space is at index 8, so the eight letters before it are
  // isolated, and mid(8) keeps the space and the rest as they were.
  return isolatedText(text.left(space)) + text.mid(space);
}

}  // namespace

// ---- the page ----

WebhooksSettingsView::WebhooksSettingsView(ReravuzaStoresBloc& holder, QString storeId, QWidget* parent)
    : QWidget(parent),
      holder_(holder),
      storeId_(std::move(storeId)),
      controller_(new WebhooksSettingsController(holder, storeId_, this)) {
  // The controller is made as a child of this widget, so Qt destroys it along with the page.
  setObjectName(QStringLiteral("WebhooksSettingsView"));
  const UiScale& scale = UiScale::instance();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  appBar_ = new QWidget;
  appBar_->setObjectName(QStringLiteral("webhooksAppBar"));
  setThemeRole(appBar_, ThemeRole::appBar);
  auto* bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(scale.margins(16, 12, 16, 12));
  // Created empty, like the other labels and buttons with fixed wording: the bindTexts call
  // further down gives them their texts.
  QLabel* title = webhookLabel(QString(), 16, true);
  title->setObjectName(QStringLiteral("webhooksTitle"));
  bar->addWidget(title);
  bar->addStretch(1);
  outer->addWidget(appBar_);

  // The logo and the scroll area sit in the same column with the same stretch. render shows one
  // and hides the other, so the visible one fills the page below the bar.
  loading_ = new QWidget;
  auto* loadingColumn = new QVBoxLayout(loading_);
  auto* logo = new QuelvaAnimatedLogo;
  logo->setObjectName(QStringLiteral("webhooksLoading"));
  loadingColumn->addStretch(1);
  loadingColumn->addWidget(logo, 0, Qt::AlignCenter);
  loadingColumn->addStretch(1);
  outer->addWidget(loading_, 1);

  scroll_ = new QScrollArea;
  scroll_->setObjectName(QStringLiteral("webhooksScroll"));
  // The body follows the width of the viewport. With the horizontal bar switched off, content
  // wider than that could not be scrolled to, so it has to fit or wrap.
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(scale.margins(16));
  column->setSpacing(scale.px(16));

  // The error card.
  errorCard_ = new WebhookOutlinedBox(currentTheme().colorScheme.error);
  errorCard_->setObjectName(QStringLiteral("webhooksError"));
  auto* errorRow = new QHBoxLayout(errorCard_);
  errorRow->setContentsMargins(scale.margins(12, 10, 8, 10));
  errorRow->addWidget(new LineIconWidget(LineIcon::errorOutline, kWebhookRed, 20));
  errorText_ = webhookLabel(QString(), 0, false, QColor(0xB7, 0x1C, 0x1C));
  errorText_->setObjectName(QStringLiteral("webhooksErrorText"));
  errorRow->addWidget(errorText_, 1);
  auto* close = new QPushButton;
  close->setObjectName(QStringLiteral("webhooksErrorClose"));
  setThemeRole(close, ThemeRole::iconButton);
  close->setFlat(true);
  auto* closeLayout = new QHBoxLayout(close);
  closeLayout->setContentsMargins(0, 0, 0, 0);
  closeLayout->addWidget(new LineIconWidget(LineIcon::close, kWebhookRed, 18), 0, Qt::AlignCenter);
  close->setFixedSize(scale.px(32), scale.px(32));
  // This only clears the error in the controller's state; the card disappears when the resulting
  // signal brings renderContent round again.
  connect(close, &QPushButton::clicked, this, [this] { controller_->dismissError(); });
  errorRow->addWidget(close);
  column->addWidget(errorCard_);

  // The header card.
  headerCard_ = new WebhookOutlinedBox;
  headerCard_->setObjectName(QStringLiteral("webhooksHeader"));
  auto* header = new QVBoxLayout(headerCard_);
  header->setContentsMargins(scale.margins(16));
  header->setSpacing(scale.px(8));
  auto* headerRow = new QHBoxLayout;
  headerRow->setSpacing(scale.px(12));
  // An empty slot: renderContent puts the icon in, since its colour follows whether the
  // integration is on.
  headerIcon_ = webhookIconSlot(32);
  headerIcon_->setObjectName(QStringLiteral("webhooksHeaderIcon"));
  headerRow->addWidget(headerIcon_, 0, Qt::AlignTop);
  auto* headerTexts = new QVBoxLayout;
  QLabel* headerTitle = webhookLabel(QString(), 14, true);
  headerTitle->setObjectName(QStringLiteral("webhooksHeaderTitle"));
  headerTexts->addWidget(headerTitle);
  QLabel* headerSubtitle = webhookLabel(QString(), 10);
  headerTexts->addWidget(headerSubtitle);
  headerRow->addLayout(headerTexts, 1);
  header->addLayout(headerRow);
  // Shown only while the store has no webhooks record at all. A record that is merely switched off
  // is turned on again with the switch further down.
  enableButton_ = webhookButton(QStringLiteral("webhooksEnable"), QString(), ThemeRole::filledButton);
  connect(enableButton_, &QPushButton::clicked, this, [this] { controller_->enable(); });
  header->addWidget(enableButton_, 0, Qt::AlignLeading);
  column->addWidget(headerCard_);

  // What the record shows.
  record_ = new QWidget;
  auto* recordColumn = new QVBoxLayout(record_);
  recordColumn->setContentsMargins(0, 0, 0, 0);
  recordColumn->setSpacing(scale.px(12));
  auto* countRow = new QHBoxLayout;
  countTitle_ = webhookLabel(QString(), 13, true);
  countTitle_->setObjectName(QStringLiteral("webhooksCount"));
  // Wraps rather than runs past the edge beside the add button.
  countTitle_->setWordWrap(true);
  countRow->addWidget(countTitle_, 1);
  offBadge_ = webhookBadge(QString(), kWebhookOrange);
  offBadge_->setObjectName(QStringLiteral("webhooksOffBadge"));
  countRow->addWidget(offBadge_);
  countRow->addStretch(1);
  QPushButton* add = webhookButton(QStringLiteral("webhooksAdd"), QString(), ThemeRole::filledButton);
  connect(add, &QPushButton::clicked, this, [this] {
    // The dialog's callback may run after the page has closed, so it holds the controller by a
    // guarded pointer and not through `this`.
    const QPointer<WebhooksSettingsController> controller(controller_);
    showWebhookDialog(this, std::nullopt, [controller](const quelva::WebhookDraft& draft) {
      if (controller) controller->add(draft);
    });
  });
  countRow->addWidget(add);
  recordColumn->addLayout(countRow);
  // The webhooks that could not be read come first, one row each.
  unreadable_ = new UnreadableRecordsView;
  unreadable_->setObjectName(QStringLiteral("webhooksUnreadable"));
  recordColumn->addWidget(unreadable_);
  cards_ = new WebhookCardList;
  // Set once for the whole list: each action is handed the webhook it concerns, so new rows need
  // no new handlers.
  cards_->setActions(cardActions());
  recordColumn->addWidget(cards_);

  emptyCard_ = new WebhookOutlinedBox;
  emptyCard_->setObjectName(QStringLiteral("webhooksEmpty"));
  auto* empty = new QVBoxLayout(emptyCard_);
  empty->setContentsMargins(scale.margins(24));
  empty->addWidget(new LineIconWidget(LineIcon::link, kWebhookGrey, 48), 0, Qt::AlignCenter);
  QLabel* emptyTitle = webhookLabel(QString(), 13, true);
  emptyTitle->setAlignment(Qt::AlignCenter);
  empty->addWidget(emptyTitle);
  QLabel* emptySubtitle = webhookLabel(QString(), 10);
  emptySubtitle->setAlignment(Qt::AlignCenter);
  empty->addWidget(emptySubtitle);
  recordColumn->addWidget(emptyCard_);

  allSwitchCard_ = new WebhookOutlinedBox;
  allSwitchCard_->setObjectName(QStringLiteral("webhooksAllSwitchCard"));
  auto* allRow = new QHBoxLayout(allSwitchCard_);
  allRow->setContentsMargins(scale.margins(16, 12, 16, 12));
  allRow->setSpacing(scale.px(12));
  allSwitchIcon_ = webhookIconSlot(28);
  allRow->addWidget(allSwitchIcon_);
  auto* allTexts = new QVBoxLayout;
  allSwitchTitle_ = webhookLabel(QString(), 0, true);
  allSwitchTitle_->setObjectName(QStringLiteral("webhooksAllSwitchTitle"));
  allSwitchSubtitle_ = webhookLabel(QString(), 10);
  allSwitchSubtitle_->setObjectName(QStringLiteral("webhooksAllSwitchSubtitle"));
  allTexts->addWidget(allSwitchTitle_);
  allTexts->addWidget(allSwitchSubtitle_);
  allRow->addLayout(allTexts, 1);
  allSwitch_ = new ToggleSwitch;
  allSwitch_->setObjectName(QStringLiteral("webhooksAllSwitch"));
  // Passes on the position the merchant asked for. Once the save ends, renderContent sets the
  // switch from the record again, so after a failed save it goes back to the stored value.
  connect(allSwitch_, &ToggleSwitch::clicked, this, [this](bool on) { controller_->setAllActive(on); });
  allRow->addWidget(allSwitch_);
  recordColumn->addWidget(allSwitchCard_);

  auto* danger = new WebhookOutlinedBox;
  danger->setObjectName(QStringLiteral("webhooksDanger"));
  auto* dangerRow = new QHBoxLayout(danger);
  dangerRow->setContentsMargins(scale.margins(16, 12, 16, 12));
  dangerRow->setSpacing(scale.px(12));
  dangerRow->addWidget(new LineIconWidget(LineIcon::warning, kWebhookRed, 24));
  auto* dangerTexts = new QVBoxLayout;
  QLabel* dangerTitle = webhookLabel(QString(), 0, true, kWebhookRed);
  dangerTexts->addWidget(dangerTitle);
  QLabel* dangerSubtitle = webhookLabel(QString(), 10);
  dangerTexts->addWidget(dangerSubtitle);
  dangerRow->addLayout(dangerTexts, 1);
  QPushButton* deleteAll =
      webhookButton(QStringLiteral("webhooksDeleteAll"), QString(), ThemeRole::outlinedButton, kWebhookRed);
  // Goes through the question in askDeleteAll and not straight to the controller.
  connect(deleteAll, &QPushButton::clicked, this, [this] { askDeleteAll(); });
  dangerRow->addWidget(deleteAll);
  recordColumn->addWidget(danger);
  // The count, the lists, the switch card and the danger zone all sit inside this one widget, so
  // hiding it removes them together when there is no record.
  column->addWidget(record_);
  column->addStretch(1);
  scroll_->setWidget(body);
  outer->addWidget(scroll_, 1);

  // The controller keeps this function and calls it when a test ends, possibly long after the
  // click, so the page is checked before a dialog is opened over it.
  const QPointer<WebhooksSettingsView> self(this);
  controller_->setResultShower([self](const quelva::WebhookConfig& webhook, const quelva::WebhookTestResult& result) {
    if (self) showWebhookTestResult(self, webhook, result);
  });
  // The page's fixed texts are worded here, and again on every language
  // change; the texts that follow the record are worded by render.
  bindTexts(this, [=, this] {
    // The labels and buttons local to the constructor are captured as pointer copies, since this
    // runs again long after the constructor has returned. The widgets themselves live on as
    // children of the page.
    const auto& t = webhookTexts();
    title->setText(t.title());
    headerTitle->setText(t.headerTitle());
    headerSubtitle->setText(t.headerSubtitle());
    enableButton_->setText(t.enable());
    offBadge_->setText(t.disabled());
    add->setText(t.add());
    emptyTitle->setText(t.emptyTitle());
    emptySubtitle->setText(t.emptySubtitle());
    dangerTitle->setText(t.dangerZone());
    dangerSubtitle->setText(t.dangerSubtitle());
    deleteAll->setText(t.deleteAll());
  });
  // Needed besides bindTexts because the count, the switch card's wording and the error sentence
  // depend on the record or the state, and are put together in renderContent.
  onLanguageChange(this, [this] { render(); });
  // Two sources feed the page: the holder brings the store and its saved record, the controller
  // brings the busy, error and testing marks. Either one changing redraws it.
  connect(&holder_, &ReravuzaStoresBloc::stateChanged, this, [this] { render(); });
  connect(controller_, &WebhooksSettingsController::stateChanged, this, [this] { render(); });
  // The first drawing is made by hand, as no signal need arrive on opening. It comes last because
  // it touches widgets created throughout the constructor.
  render();
}

WebhooksSettingsView::~WebhooksSettingsView() = default;

void WebhooksSettingsView::render() {
  const std::optional<quelva::Store>& store = holder_.state().store;
  // The bar depends on the store alone, so it stays in place while a change is being saved and
  // only the part below it gives way to the logo.
  appBar_->setVisible(store.has_value());
  const bool waiting = !store || controller_->state().busy;
  loading_->setVisible(waiting);
  scroll_->setVisible(!waiting);
  // renderContent reads the store without checking it, so it may be called only when one is
  // present, which `waiting` being false guarantees.
  if (!waiting) renderContent();
}

void WebhooksSettingsView::renderContent() {
  const quelva::Store& store = *holder_.state().store;
  const auto& t = webhookTexts();
  const WebhooksSettingsState& state = controller_->state();
  // A failed change leaves the page usable: the card appears above the record as it stands, and
  // goes when dismissed or when the next change or test starts.
  errorCard_->setVisible(state.error.has_value());
  // Worded now, in the language of the moment.
  errorText_->setText(state.error ? WebhooksSettingsController::failureText(*state.error) : QString());
  const std::optional<quelva::WebhooksIntegration>& record = store.integrations.webhooks;
  // False both without a record and with an inactive one; the lines that must tell the two apart
  // look at `record` itself.
  const bool on = record && record->active;
  showWebhookIcon(headerIcon_, LineIcon::link, on ? kWebhookPurple : kWebhookGrey, 32, on);
  enableButton_->setVisible(!record);
  record_->setVisible(record.has_value());
  if (!record) {
    // Emptied even though the surrounding widget is hidden, so that rows from an earlier record
    // are not kept and shown again later.
    unreadable_->setRecords({});
    syncCards({}, false);
    return;
  }
  unreadable_->setRecords(quelva::unreadableRecords(record->webhooks));
  // With two of three webhooks active, the text receives "2" and "3". The page's own layout
  // direction then decides whether the leading name is isolated.
  countTitle_->setText(webhooksCountLine(
      t.count(QString::number(quelva::activeWebhookCount(*record)), QString::number(record->webhooks.size())),
      layoutDirection()));
  offBadge_->setVisible(!record->active);
  syncCards(record->webhooks, record->active);
  // Both lists have to be empty. A record holding only unreadable entries shows those rows, and a
  // card saying there are no webhooks would contradict them.
  emptyCard_->setVisible(record->webhooks.isEmpty() && record->webhooks.unreadable.isEmpty());
  showWebhookIcon(allSwitchIcon_, LineIcon::tune, on ? kWebhookGreen : kWebhookGrey, 28, on);
  allSwitchTitle_->setText(on ? t.allOn() : t.allOff());
  allSwitchSubtitle_->setText(on ? t.allOnSubtitle() : t.allOffSubtitle());
  // Keeps the switch silent while it is set from the record. A redraw must not look like a click,
  // or it would call setAllActive and start a save. The block lasts until the end of the function.
  const QSignalBlocker quiet(allSwitch_);
  allSwitch_->setChecked(record->active);
}

// Builds the handlers that the card list keeps. Each checks that the page still exists before
// using it. Switching one webhook acts at once, while removing one, or testing an inactive one,
// asks first.
WebhookCardBody::Actions WebhooksSettingsView::cardActions() {
  const QPointer<WebhooksSettingsView> self(this);
  WebhookCardBody::Actions actions;
  actions.setActive = [self](const quelva::WebhookConfig& webhook, bool active) {
    if (self) self->controller_->setWebhookActive(webhook, active);
  };
  actions.test = [self](const quelva::WebhookConfig& webhook) {
    if (!self) return;
    // Only the webhook's own flag is looked at: an active one is tested straight away, an inactive
    // one leads to the question below.
    if (webhook.active) {
      self->controller_->test(webhook);
      return;
    }
    const auto& t = webhookTexts();
    const QPointer<WebhooksSettingsController> controller(self->controller_);
    // Activated first, and tested only once the platform holds it.
    SnackbarContextX::ConfirmTexts texts{t.inactiveTitle(), t.inactiveText(), t.cancel(), t.activateAndTest()};
    // The page is the context of the continuation, so an answer that comes after it is gone is
    // dropped. The webhook is captured by copy, because the card's row may be replaced while the
    // question is open.
    QCoro::connect(SnackbarContextX::confirm(self, texts), self.data(), [controller, webhook](bool yes) {
      if (yes && controller) controller->activateAndTest(webhook);
    });
  };
  actions.edit = [self](const quelva::WebhookConfig& webhook) {
    if (!self) return;
    const QPointer<WebhooksSettingsController> controller(self->controller_);
    // The webhook is used twice: to fill the form, and, copied into the callback, to tell the
    // controller which one the draft belongs to. That copy stays as it was when the dialog opened.
    showWebhookDialog(self, webhook, [controller, webhook](const quelva::WebhookDraft& draft) {
      if (controller) controller->edit(webhook, draft);
    });
  };
  actions.remove = [self](const quelva::WebhookConfig& webhook) {
    if (!self) return;
    const auto& t = webhookTexts();
    const QPointer<WebhooksSettingsController> controller(self->controller_);
    SnackbarContextX::ConfirmTexts texts{t.confirmDeleteTitle(), t.confirmDelete(webhook.name), t.cancel(), t.delete_()};
    // Works like the test question above: a refusal leaves the record untouched, and only a yes
    // reaches the controller.
    QCoro::connect(SnackbarContextX::confirm(self, texts), self.data(), [controller, webhook](bool yes) {
      if (yes && controller) controller->remove(webhook);
    });
  };
  return actions;
}

// Rebuilds the full list of rows from the record and the controller's state, and hands it over in
// one call. The order of the webhooks is kept.
void WebhooksSettingsView::syncCards(const QList<quelva::WebhookConfig>& webhooks, bool integrationOn) {
  const WebhooksSettingsState& state = controller_->state();
  QList<WebhookCardRow> rows;
  rows.reserve(webhooks.size());
  // A repeated id gets its repeat count: the rows stay apart.
  QHash<QString, int> repeats;
  for (const quelva::WebhookConfig& webhook : webhooks) {
    WebhookCardRow row;
    // A new id starts at 0 in the hash, and the increment returns the value from before it. The
    // ids a, b, a therefore give the repeats 0, 0, 1.
    const int repeat = repeats[webhook.id]++;
    // The first holder of an id keeps the plain id as its key, and later ones add a line break and
    // their count. For a, b, a the keys are a, b, and a with 1 on a second line.
    row.key = repeat == 0 ? webhook.id : webhook.id + u'\n' + QString::number(repeat);
    row.webhook = webhook;
    row.look.integrationOn = integrationOn;
    row.look.busy = state.busy;
    // The id is compared as well as the flag, so the other cards stay unmarked. Rows that share a
    // repeated id are marked together, since the state holds the id and not the row's key.
    row.look.testingThis = state.testing && state.testingWebhookId == webhook.id;
    rows.append(std::move(row));
  }
  cards_->setRows(rows);
  // An empty list is hidden, leaving its place to the empty card or to the unreadable rows.
  cards_->setVisible(!rows.isEmpty());
}

void WebhooksSettingsView::askDeleteAll() {
  const auto& t = webhookTexts();
  // Taken before the question opens, so the answer's handler depends on the controller alone and
  // can tell whether it still exists.
  const QPointer<WebhooksSettingsController> controller(controller_);
  SnackbarContextX::ConfirmTexts texts{t.confirmDeleteTitle(), t.confirmDeleteAll(), t.cancel(), t.deleteAll()};
  QCoro::connect(SnackbarContextX::confirm(this, texts), this, [controller](bool yes) {
    if (yes && controller) controller->removeAll();
  });
}

void registerWebhooksSettingsView(PageRegistry& pages, ReravuzaStoresBloc& stores) {
  // The holder is captured as a pointer, so it has to outlive the registration and every page made
  // from it.
  pages.registerPage(QStringLiteral("WebhooksSettingsView"), [stores = &stores](const PageRequest& request) -> QWidget* {
    // The id from the request reaches only the controller's tests; what the page displays is the
    // store the holder shows at the moment. The page is created with the request's parent, which
    // then owns it.
    return new WebhooksSettingsView(*stores, request.arguments.value(QStringLiteral("storeId")).toString(),
                                    request.parent);
  });
}

}  // namespace ravureda

#include "moc_webhooks_settings_view.cpp"
