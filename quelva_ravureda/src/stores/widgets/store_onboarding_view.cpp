/*
 * Walks the owner through the enabled set-up steps, one body widget at a time. The view holds the
 * position in current_: goTo() changes it after construction, and render() redraws header,
 * progress and body from it. The enabled steps are read afresh from the remote configuration at
 * each use, so the list can change while the panel is open. Logo, finish and skip leave as events
 * on the shared StoreOnboardingBloc, whose stateChanged brings the answers back: an answered skip
 * closes the panel, a failed logo save shows a snack bar. The regional and member editors work on
 * the shell's stores instead.
 */
#include "quelva_ravureda/src/stores/widgets/store_onboarding_view.h"

#include "quelva_ravureda/src/store_settings/widgets/modular_countries_widget.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_currencies_widget.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_languages_widget.h"
#include "quelva_ravureda/src/store_settings/widgets/modular_members_widget.h"
#include "quelva/configs/app_config.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_dashboard.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/integrations/carrier_cards.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/bloc/store_onboarding_bloc.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/stores/widgets/store_logo_field.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Looked up again at each call, so a redraw after a language change reads the new strings.
const Translations& onboardingTexts() { return LocaleSettings::instance().currentTranslations(); }

struct StepTexts {
  QString title;
  QString subtitle;
  LineIcon icon;
};

// A new OnboardingStep needs its own case here: a value without one falls through to the return
// below the switch and gives a header with empty texts.
StepTexts stepTexts(OnboardingStep step) {
  const auto& texts = onboardingTexts().settingsView().onboarding();
  switch (step) {
    case OnboardingStep::branding:
      return {texts.stepBranding().brandStore(), texts.stepBranding().addStoreLogoIcon(), LineIcon::image};
    case OnboardingStep::language:
      return {texts.stepLanguage().selectLanguage(), texts.stepLanguage().chooseDefaultLanguageStore(),
              LineIcon::infoOutline};
    case OnboardingStep::country:
      return {texts.stepCountry().selectCountry(), texts.stepCountry().chooseCountryStoreOperates(), LineIcon::store};
    case OnboardingStep::currency:
      return {texts.stepCurrency().selectCurrency(), texts.stepCurrency().chooseDefaultCurrencyStore(),
              LineIcon::file};
    case OnboardingStep::members:
      return {texts.stepMembers().addTeamMembers(), texts.stepMembers().inviteTeamMembersHelp(), LineIcon::lock};
    case OnboardingStep::deliveryService:
      return {texts.stepDeliveryService().selectDeliveryService(),
              texts.stepDeliveryService().chooseDeliveryShippingService(), LineIcon::upload};
    case OnboardingStep::complete:
      return {texts.completion().congratulationsStoreSetUp(), texts.completion().nowStartManagingStore(),
              LineIcon::checkCircleOutline};
  }
  return {};
}

// The scale multiplies a base size of 14, so 1.3 gives 18.2. Plain text format keeps any markup in
// a translation from being interpreted.
QLabel* onboardingLabel(const QString& text, double scale, bool bold, bool muted) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(storeViewFont(14 * scale, bold ? 700 : 400));
  // The colour is written into the style sheet once, so a label keeps it until it is built again.
  if (muted)
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
  return label;
}

// The 48 x 48 tile of a quick action: the icon in its accent colour on the
// accent at 10 %.
class OnboardingActionTile final : public QWidget {
 public:
  OnboardingActionTile(LineIcon icon, const QColor& accent) : icon_(icon), accent_(accent) { setFixedSize(48, 48); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tint is a copy, so lowering its alpha leaves accent_ opaque for the icon drawn on top.
    QColor tint = accent_;
    tint.setAlphaF(0.1);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(rect(), 12, 12);
    // An inset of 12 on each side leaves 24 x 24 of the 48 x 48 tile for the icon.
    paintLineIcon(painter, QRectF(rect()).adjusted(12, 12, -12, -12), icon_, accent_);
  }

 private:
  LineIcon icon_;
  QColor accent_;
};

// The completion step's badge: a 100-pixel disc with a soft gradient from the
// primary to the tertiary colour, the check in the primary colour.
class OnboardingCelebrationBadge final : public QWidget {
 public:
  OnboardingCelebrationBadge() {
    setObjectName(QStringLiteral("onboardingCelebration"));
    setFixedSize(100, 100);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& scheme = currentTheme().colorScheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor from = scheme.primary;
    from.setAlphaF(0.2);
    QColor to = scheme.tertiary;
    to.setAlphaF(0.2);
    QLinearGradient soft(rect().topLeft(), rect().bottomRight());
    soft.setColorAt(0, from);
    soft.setColorAt(1, to);
    painter.setPen(Qt::NoPen);
    painter.setBrush(soft);
    painter.drawEllipse(rect());
    // An inset of 28 on each side leaves a 44-pixel check in the 100-pixel disc.
    paintLineIcon(painter, QRectF(rect()).adjusted(28, 28, -28, -28), LineIcon::checkCircleOutline, scheme.primary);
  }
};

// The card is one QPushButton with a layout inside it. Tile, labels and chevron let mouse events
// through, so a press anywhere on the card reaches the button and runs the action.
QPushButton* quickActionCard(LineIcon icon, const QColor& accent, const QString& title, const QString& description,
                             std::function<void()> action) {
  auto* card = new QPushButton;
  card->setCursor(Qt::PointingHandCursor);
  card->setMinimumHeight(76);
  card->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: 16px; border: none; }")
                          .arg(currentTheme().colorScheme.surfaceContainerLow.name()));
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 12, 14, 12);
  row->setSpacing(12);
  auto* tile = new OnboardingActionTile(icon, accent);
  tile->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(tile);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* heading = onboardingLabel(title, 1.0, true, false);
  QLabel* body = onboardingLabel(description, 0.9, false, true);
  heading->setAttribute(Qt::WA_TransparentForMouseEvents);
  body->setAttribute(Qt::WA_TransparentForMouseEvents);
  texts->addWidget(heading);
  texts->addWidget(body);
  row->addLayout(texts, 1);
  // The chevron points along the reading direction.
  auto* chevron = onboardingLabel(QString(), 1.4, false, true);
  chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
  // The card has no parent yet, so this is the application's direction at the time of building. A
  // language change on the completion step builds the cards again.
  chevron->setText(card->layoutDirection() == Qt::RightToLeft ? QStringLiteral("\u2039") : QStringLiteral("\u203A"));
  chevron->setWordWrap(false);
  row->addWidget(chevron);
  // With the card as context object, the connection and its stored action go away together with
  // the card.
  QObject::connect(card, &QPushButton::clicked, card, std::move(action));
  return card;
}

}  // namespace

// ---- branding ----------------------------------------------------------------

BrandingStepContent::BrandingStepContent(StoreOnboardingBloc& holder, StoreShellContext& shell, QWidget* parent)
    : QWidget(parent), holder_(holder), toldFailures_(holder.state().logoFailures) {
  // toldFailures_ starts at the holder's present count, so failures from before this step was
  // built stay silent: with 2 already counted, the snack bar waits for the count to change.
  setObjectName(QStringLiteral("brandingStep"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // Coming back to the step shows the logo the store has now.
  field_ = new StoreLogoField(holder_.savedLogo(), shell.pickImage, shell.files);
  connect(field_, &StoreLogoField::changed, this, &BrandingStepContent::setLogoUrl);
  column->addWidget(field_, 0, Qt::AlignHCenter);
  auto* busy = new QProgressBar;
  busy->setObjectName(QStringLiteral("brandingSaving"));
  // An empty range makes the bar a busy indicator without a percentage, as the progress of a save
  // is not known.
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setMaximumWidth(120);
  busy_ = busy;
  column->addWidget(busy_, 0, Qt::AlignHCenter);
  // The field sits at the top of the body, under the header.
  column->addStretch(1);
  connect(&holder_, &BlocBase::stateChanged, this, &BrandingStepContent::render);
  // Drawn once without waiting for a signal: the holder outlives the step, so a save begun on an
  // earlier visit may still be running and must show its bar.
  render();
}

// Only queues the event. The outcome arrives through stateChanged in render(), as a change in
// logoSaves or logoFailures.
void BrandingStepContent::setLogoUrl(std::optional<QString> url) { holder_.add(onboarding_event::SaveLogo{std::move(url)}); }

// Wider than the progress bar's condition, which looks at logoSaves alone: a busy holder counts as
// saving too.
bool BrandingStepContent::isSaving() const { return holder_.isBusy() || holder_.state().logoSaves > 0; }

void BrandingStepContent::render() {
  const StoreOnboardingState& state = holder_.state();
  busy_->setVisible(state.logoSaves > 0);
  // The field keeps the new image: the next change compares again.
  if (state.logoFailures == toldFailures_) return;
  // Remembered before the snack bar is shown, so later state changes with the same count say
  // nothing. Two failures that arrive in one state change give one message.
  toldFailures_ = state.logoFailures;
  SnackbarContextX::showErrorSnackBar(this, onboardingTexts().app().general().error());
}

// ---- the view -------------------------------------------------------------------

StoreOnboardingView::StoreOnboardingView(StoreShellContext& shell, quelva::Store store, std::function<void()> close,
                                         QWidget* parent)
    : QWidget(parent),
      shell_(shell),
      store_(std::move(store)),
      holder_(new StoreOnboardingBloc(shell.storeSaver, store_, this)),
      close_(std::move(close)) {
  // holder_ is built from store_ in the initialiser list, and members are initialised in the order
  // of their declaration, so store_ must stay declared before holder_ in the class.
  setObjectName(QStringLiteral("storeOnboarding"));
  connect(holder_, &BlocBase::stateChanged, this, [this] {
    // The skip was stored (or failed, which only the log tells): close.
    if (holder_->state().skipAnswered && !closing_) {
      // Set before close_() runs: skipAnswered can still be true at later state changes, and
      // closing_ keeps them from closing the panel a second time.
      closing_ = true;
      close_();
    }
  });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  icon_ = new QLabel;
  icon_->setFixedSize(44, 44);
  header->addWidget(icon_);
  auto* titles = new QVBoxLayout;
  title_ = onboardingLabel(QString(), 1.3, true, false);
  title_->setObjectName(QStringLiteral("onboardingTitle"));
  subtitle_ = onboardingLabel(QString(), 0.95, false, true);
  titles->addWidget(title_);
  titles->addWidget(subtitle_);
  header->addLayout(titles, 1);
  counter_ = new QLabel;
  counter_->setObjectName(QStringLiteral("onboardingCounter"));
  header->addWidget(counter_, 0, Qt::AlignTop);
  column->addLayout(header);
  // Left empty here; render() fills this row with one segment for each enabled step.
  progress_ = new QWidget;
  progress_->setLayout(new QHBoxLayout);
  progress_->layout()->setContentsMargins(0, 0, 0, 0);
  progress_->layout()->setSpacing(4);
  column->addWidget(progress_);

  bodyBox_ = new QVBoxLayout;
  bodyBox_->setContentsMargins(0, 24, 0, 0);
  column->addLayout(bodyBox_, 1);

  auto* actions = new QHBoxLayout;
  skip_ = new QPushButton;
  skip_->setObjectName(QStringLiteral("onboardingSkip"));
  back_ = new QPushButton;
  back_->setObjectName(QStringLiteral("onboardingBack"));
  primary_ = new QPushButton;
  primary_->setObjectName(QStringLiteral("onboardingPrimary"));
  primary_->setProperty("filled", true);
  actions->addWidget(skip_);
  actions->addStretch(1);
  actions->addWidget(back_);
  actions->addWidget(primary_);
  column->addLayout(actions);
  connect(skip_, &QPushButton::clicked, this, &StoreOnboardingView::skip);
  connect(back_, &QPushButton::clicked, this, &StoreOnboardingView::previousStep);
  connect(primary_, &QPushButton::clicked, this, [this] {
    // On the completion step the button only closes. The passed flag is not written here:
    // nextStep() sends MarkPassed as it moves onto that step.
    if (current_ == OnboardingStep::complete) {
      close_();
      return;
    }
    nextStep();
  });

  // The first enabled step, `complete` left out.
  const QList<OnboardingStep> enabled = steps();
  // `complete` is always in the list, so a size of 1 means no other step is on and the panel opens
  // at the completion step. With language and `complete` enabled the size is 2 and it opens at
  // language.
  current_ = enabled.size() > 1 ? enabled.first() : OnboardingStep::complete;
  // Every text is set as a step is drawn: a new language draws it again.
  onLanguageChange(this, [this] {
    // The branding step keeps the image being chosen; its field follows the
    // language by itself.
    if (current_ == OnboardingStep::branding)
      renderTexts();
    else
      render();
  });
  // Needed for the first body: until this call the header is blank and body_ is null.
  render();
}

QList<OnboardingStep> StoreOnboardingView::steps() const {
  // The local shared_ptr keeps the configuration alive while the raw pointer is in use. Without a
  // remoteConfig function, or when it returns null, enabledOnboardingSteps() is given null.
  const std::shared_ptr<const quelva::AppConfig> config = shell_.remoteConfig ? shell_.remoteConfig() : nullptr;
  return enabledOnboardingSteps(config.get());
}

// Searches upwards by enum value, so the order of OnboardingStep is the order of the walk. `step`
// itself need not be enabled, which lets render() leave a step that was switched off. With
// branding, country and `complete` on, branding (0) passes over language (1) and gives country
// (2). The result is never empty, and callers dereference it unchecked; for `complete` the loop
// does not run and `complete` comes back.
std::optional<OnboardingStep> StoreOnboardingView::following(OnboardingStep step) const {
  const QList<OnboardingStep> enabled = steps();
  for (int i = int(step) + 1; i <= int(OnboardingStep::complete); ++i)
    if (enabled.contains(OnboardingStep(i))) return OnboardingStep(i);
  return OnboardingStep::complete;
}

// The same search downwards, but it can end empty: nullopt means that no enabled step lies before
// this one. With branding and country on, country (2) passes over language (1) and gives branding
// (0).
std::optional<OnboardingStep> StoreOnboardingView::preceding(OnboardingStep step) const {
  const QList<OnboardingStep> enabled = steps();
  for (int i = int(step) - 1; i >= 0; --i)
    if (enabled.contains(OnboardingStep(i))) return OnboardingStep(i);
  return std::nullopt;
}

// Counts `complete` as a step: the first of four enabled steps shows 1/4. For a step that has just
// been switched off, indexOf() gives -1 and the text reads 0/4 until render()'s deferred move.
QString StoreOnboardingView::counterText() const {
  const QList<OnboardingStep> enabled = steps();
  return QStringLiteral("%1/%2").arg(enabled.indexOf(current_) + 1).arg(enabled.size());
}

void StoreOnboardingView::nextStep() {
  const OnboardingStep next = *following(current_);
  // The completion step shows at once; the flag is written meanwhile.
  if (next == OnboardingStep::complete) holder_->add(onboarding_event::MarkPassed{});
  goTo(next);
}

void StoreOnboardingView::previousStep() {
  // On the first enabled step preceding() is empty and the call does nothing.
  if (const std::optional<OnboardingStep> previous = preceding(current_)) goTo(*previous);
}

// The panel stays open after this call. It closes when the holder's state reports skipAnswered,
// which the handler in the constructor waits for.
void StoreOnboardingView::skip() { holder_->add(onboarding_event::Skip{}); }

// Does not check that the step is enabled; render() notices a disabled one and moves on.
void StoreOnboardingView::goTo(OnboardingStep step) {
  current_ = step;
  render();
}

// Returns a new widget without a parent; render() puts it into bodyBox_, which gives it one. Each
// step returns early, and the code after the placeholder builds the completion step.
QWidget* StoreOnboardingView::buildBody(OnboardingStep step) {
  if (step == OnboardingStep::branding) return new BrandingStepContent(*holder_, shell_);
  if (step == OnboardingStep::deliveryService) {
    // Every carrier's card at its own height: a short window scrolls them
    // rather than squeezing each card's lines into one another.
    QWidget* cards =
        deliveryServiceCards(shell_.stores, shell_.apiBaseUrl,
                             [router = &shell_.router](const QString& to) { router->go(to); });
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("onboardingDeliveryScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the cards take the viewport's width, which matters as the horizontal scroll bar is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    cards->setAutoFillBackground(false);
    // The scroll area takes ownership of the cards, so deleting the body deletes them too.
    scroll->setWidget(cards);
    return scroll;
  }
  // The regional steps are the store settings' own editors, saving at once.
  if (step == OnboardingStep::language) return new ModularLanguagesWidget(shell_.stores);
  if (step == OnboardingStep::country) return new ModularCountriesWidget(shell_.stores);
  if (step == OnboardingStep::currency) return new ModularCurrenciesWidget(shell_.stores);
  // The editor needs a repository by reference. Without one the members step falls through to the
  // placeholder below.
  if (step == OnboardingStep::members && shell_.storeRepository) {
    auto userId = [shell = &shell_]() -> std::optional<QString> {
      // Asked at each call rather than once here, so the editor sees the current user. A missing
      // function and an empty id both become nullopt. The lambda keeps a pointer to the shell,
      // which must outlive the editor.
      const QString id = shell->userId ? shell->userId() : QString();
      return id.isEmpty() ? std::nullopt : std::optional<QString>(id);
    };
    return new ModularMembersWidget(shell_.stores, *shell_.storeRepository, std::move(userId));
  }
  // Of all the steps, only members without a repository gets here; the others have returned above
  // or are `complete`.
  if (step != OnboardingStep::complete) {
    // The store settings' own panels take this place once those screens
    // exist; until then the step says so rather than showing a blank card.
    auto* placeholder = new QuelvaCard(nullptr);
    placeholder->setObjectName(QStringLiteral("onboardingStepPanel"));
    placeholder->setMinimumHeight(160);
    QLabel* soon = onboardingLabel(onboardingTexts().app().stores().dashboard().comingSoon(), 1.0, false, true);
    soon->setAlignment(Qt::AlignCenter);
    placeholder->contentLayout()->addWidget(soon);
    return placeholder;
  }
  const auto& texts = onboardingTexts().settingsView().onboarding().completion();
  const auto& scheme = currentTheme().colorScheme;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setSpacing(12);
  column->addWidget(new OnboardingCelebrationBadge, 0, Qt::AlignHCenter);
  // close_() may destroy this view, so the actions hold a QPointer, and copies of the store id,
  // the address and the router pointer, rather than `this`.
  QPointer<StoreOnboardingView> self(this);
  const QString storeId = store_.id;
  const QString address = quelva::getPublicUrl(store_);
  Router* router = &shell_.router;
  // Wraps an action so that the panel closes first and the action runs after it. The follow-up
  // runs even if closing has destroyed the view, so it must not use view members without checking
  // `self`. If the view is already gone, neither part runs.
  const auto closeThen = [self](std::function<void()> then) {
    return [self, then] {
      if (!self) return;
      self->close_();
      then();
    };
  };
  column->addWidget(quickActionCard(LineIcon::image, scheme.primary, texts.createProduct(), texts.addFirstProductStore(),
                                    closeThen([router, storeId] {
                                      router->push(storeLocation(storeId, {QStringLiteral("products"), QStringLiteral("create")}));
                                    })));
  column->addWidget(quickActionCard(LineIcon::store, scheme.tertiary, texts.previewStore(), texts.seeHowStoreLooks(),
                                    closeThen([self, address] {
                                      // Said only while the panel is still on its way out.
                                      if (!openWebAddress(address) && self && self->isVisible())
                                        SnackbarContextX::showSnackBar(self, onboardingTexts().app().general().error());
                                    })));
  column->addWidget(quickActionCard(LineIcon::download, scheme.secondary, texts.addPixels(),
                                    texts.trackVisitorsFacebookGoogle(), closeThen([router, storeId] {
                                      router->push(storeLocation(storeId, {QStringLiteral("integrations")}));
                                    })));
  column->addStretch(1);
  return body;
}

// Rebuilds everything, including the body, so whatever a step's widget holds unsaved is lost. That
// is why a language change on the branding step calls renderTexts() alone.
void StoreOnboardingView::render() {
  const QList<OnboardingStep> enabled = steps();
  if (!enabled.contains(current_)) {
    // A switch turned this step off while the panel was open: move on after
    // this frame.
    QPointer<StoreOnboardingView> self(this);
    // goTo() calls render() again, so a direct call would nest one redraw in another. Until the
    // timer fires no new body is built, and the counter shows 0.
    QTimer::singleShot(0, this, [self] {
      if (self) self->goTo(*self->following(self->current_));
    });
  }
  renderTexts();
  const auto& scheme = currentTheme().colorScheme;
  icon_->setPixmap(lineIcon(stepTexts(current_).icon, scheme.primary, 28).pixmap(28, 28));
  counter_->setText(counterText());
  // takeAt() hands the item to the caller and leaves its widget alive, so both are deleted here;
  // otherwise old segments would stay on screen beside the new ones.
  while (QLayoutItem* item = progress_->layout()->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  // At position 1 of 4, segments 0 and 1 take the primary colour, segment 1 is 6 pixels high
  // instead of 4, and segments 2 and 3 are faint. A position of -1 leaves them all faint.
  const int position = enabled.indexOf(current_);
  for (int i = 0; i < enabled.size(); ++i) {
    auto* segment = new QFrame;
    segment->setFixedHeight(i == position ? 6 : 4);
    QColor color = i <= position ? scheme.primary : scheme.outline;
    if (i > position) color.setAlphaF(0.2);
    // HexArgb carries the alpha set above into the style sheet; the default name() would drop it.
    segment->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(color.name(QColor::HexArgb)));
    progress_->layout()->addWidget(segment);
  }
  // body_ is a QPointer: null at the first draw, and null again once a removed body has been
  // deleted and not replaced.
  if (body_) {
    // Out of the layout and out of sight now: the deletion itself waits for
    // the event loop, which a press from a nested loop can leave for later.
    bodyBox_->removeWidget(body_);
    body_->hide();
    body_->deleteLater();
  }
  // A disabled step gets no body, as the deferred goTo() is about to draw the next one.
  if (enabled.contains(current_)) {
    body_ = buildBody(current_);
    bodyBox_->addWidget(body_);
  }
  const bool complete = current_ == OnboardingStep::complete;
  skip_->setVisible(!complete);
  // There is no way back from the completion step, nor from the first enabled one.
  back_->setVisible(!complete && preceding(current_).has_value());
}

// Touches only the header texts and buttons, never the body, so it can run while a step's widget
// is in use.
void StoreOnboardingView::renderTexts() {
  const StepTexts texts = stepTexts(current_);
  title_->setText(texts.title);
  subtitle_->setText(texts.subtitle);
  const auto& actions = onboardingTexts().settingsView().onboarding();
  skip_->setText(actions.skip());
  back_->setText(onboardingTexts().app().general().back());
  // The label tells where the press leads. With the delivery service switched off,
  // following(members) is `complete`, so the members step already reads Done instead of Next.
  if (current_ == OnboardingStep::complete)
    primary_->setText(actions.completion().getStarted());
  else
    primary_->setText(following(current_) == OnboardingStep::complete ? actions.done() : actions.next());
}

}  // namespace ravureda

#include "moc_store_onboarding_view.cpp"
