#include "quelva_ravureda/src/stores/widgets/store_onboarding_view.h"

#include "quelva/configs/app_config.h"
#include "quelva/stores/store_extensions.h"
#include "quelva/stores/store_repository.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/integrations/carrier_cards.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/widgets/store_header.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& onboardingTexts() { return LocaleSettings::instance().currentTranslations(); }

struct StepTexts {
  QString title;
  QString subtitle;
  LineIcon icon;
};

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

QLabel* onboardingLabel(const QString& text, double scale, bool bold, bool muted) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(storeViewFont(14 * scale, bold ? 700 : 400));
  if (muted)
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(currentTheme().colorScheme.onSurfaceVariant.name()));
  return label;
}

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
  auto* tile = new LineIconWidget(icon, accent, 28);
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
  QObject::connect(card, &QPushButton::clicked, card, std::move(action));
  return card;
}

}  // namespace

// ---- branding ----------------------------------------------------------------

BrandingStepContent::BrandingStepContent(StoreShellContext& shell, quelva::Store store, QWidget* parent)
    : QWidget(parent), shell_(shell), store_(std::move(store)), logoUrl_(store_.logoUrl) {
  setObjectName(QStringLiteral("brandingStep"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  // The image field of the media library takes this place once it exists;
  // until then the store's logo address stands here.
  field_ = new QLabel(logoUrl_.value_or(QString()));
  field_->setTextFormat(Qt::PlainText);
  field_->setObjectName(QStringLiteral("brandingLogo"));
  field_->setAlignment(Qt::AlignCenter);
  field_->setMinimumSize(300, 150);
  field_->setStyleSheet(QStringLiteral("QLabel#brandingLogo { border: 1px dashed %1; border-radius: 12px; }")
                            .arg(currentTheme().colorScheme.outline.name()));
  column->addWidget(field_, 0, Qt::AlignHCenter);
  auto* busy = new QProgressBar;
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setMaximumWidth(120);
  busy->hide();
  busy_ = busy;
  column->addWidget(busy_, 0, Qt::AlignHCenter);
}

void BrandingStepContent::setLogoUrl(std::optional<QString> url) {
  logoUrl_ = std::move(url);
  field_->setText(logoUrl_.value_or(QString()));
  save();
}

void BrandingStepContent::save() {
  // Always against the record the panel opened with, not the last save.
  if (logoUrl_ == store_.logoUrl || !shell_.storeRepository) return;
  quelva::StoreUpdate update;
  if (logoUrl_)
    update.logoUrl = logoUrl_;
  else
    update.setToNull = {QStringLiteral("logoUrl")};
  ++saving_;
  busy_->show();
  QPointer<BrandingStepContent> self(this);
  [](QPointer<BrandingStepContent> self, quelva::StoreRepository* stores, quelva::StoreUpdate update,
     QString id) -> QCoro::Task<void> {
    bool ok = true;
    try {
      co_await stores->update(update, id);
      qInfo() << "images saved";
    } catch (const std::exception&) {
      ok = false;
    }
    if (!self) co_return;
    if (!ok) SnackbarContextX::showErrorSnackBar(self, onboardingTexts().app().general().error());
    if (--self->saving_ == 0) self->busy_->hide();
  }(self, shell_.storeRepository, update, store_.id);
}

// ---- the view -------------------------------------------------------------------

StoreOnboardingView::StoreOnboardingView(StoreShellContext& shell, quelva::Store store, std::function<void()> close,
                                         QWidget* parent)
    : QWidget(parent), shell_(shell), store_(std::move(store)), close_(std::move(close)) {
  setObjectName(QStringLiteral("storeOnboarding"));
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
  progress_ = new QWidget;
  progress_->setLayout(new QHBoxLayout);
  progress_->layout()->setContentsMargins(0, 0, 0, 0);
  progress_->layout()->setSpacing(4);
  column->addWidget(progress_);

  bodyBox_ = new QVBoxLayout;
  bodyBox_->setContentsMargins(0, 24, 0, 0);
  column->addLayout(bodyBox_, 1);

  auto* actions = new QHBoxLayout;
  const auto& texts = onboardingTexts().settingsView().onboarding();
  skip_ = new QPushButton(texts.skip());
  skip_->setObjectName(QStringLiteral("onboardingSkip"));
  back_ = new QPushButton(onboardingTexts().app().general().back());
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
    if (current_ == OnboardingStep::complete) {
      close_();
      return;
    }
    nextStep();
  });

  // The first enabled step, `complete` left out.
  const QList<OnboardingStep> enabled = steps();
  current_ = enabled.size() > 1 ? enabled.first() : OnboardingStep::complete;
  render();
}

QList<OnboardingStep> StoreOnboardingView::steps() const {
  const std::shared_ptr<const quelva::AppConfig> config = shell_.remoteConfig ? shell_.remoteConfig() : nullptr;
  return enabledOnboardingSteps(config.get());
}

std::optional<OnboardingStep> StoreOnboardingView::following(OnboardingStep step) const {
  const QList<OnboardingStep> enabled = steps();
  for (int i = int(step) + 1; i <= int(OnboardingStep::complete); ++i)
    if (enabled.contains(OnboardingStep(i))) return OnboardingStep(i);
  return OnboardingStep::complete;
}

std::optional<OnboardingStep> StoreOnboardingView::preceding(OnboardingStep step) const {
  const QList<OnboardingStep> enabled = steps();
  for (int i = int(step) - 1; i >= 0; --i)
    if (enabled.contains(OnboardingStep(i))) return OnboardingStep(i);
  return std::nullopt;
}

QString StoreOnboardingView::counterText() const {
  const QList<OnboardingStep> enabled = steps();
  return QStringLiteral("%1/%2").arg(enabled.indexOf(current_) + 1).arg(enabled.size());
}

void StoreOnboardingView::nextStep() {
  const OnboardingStep next = *following(current_);
  // The completion step shows at once; the flag is written meanwhile.
  if (next == OnboardingStep::complete) writeFlag(QStringLiteral("onboardingPassed"), {});
  goTo(next);
}

void StoreOnboardingView::previousStep() {
  if (const std::optional<OnboardingStep> previous = preceding(current_)) goTo(*previous);
}

void StoreOnboardingView::skip() {
  QPointer<StoreOnboardingView> self(this);
  writeFlag(QStringLiteral("onboardingSkipped"), [self] {
    if (self) self->close_();
  });
}

void StoreOnboardingView::writeFlag(const QString& key, std::function<void()> after) {
  if (!shell_.storeRepository) {
    if (after) after();
    return;
  }
  quelva::JsonObject metadata = store_.metadata;
  metadata.set(key, quelva::Json(true));
  quelva::StoreUpdate update;
  update.metadata = metadata;
  const bool skipping = key == QLatin1String("onboardingSkipped");
  [](quelva::StoreRepository* stores, quelva::StoreUpdate update, QString id, bool skipping,
     std::function<void()> after) -> QCoro::Task<void> {
    try {
      co_await stores->update(update, id);
      qInfo() << (skipping ? "onboarding skipped" : "onboarding passed");
    } catch (const std::exception& error) {
      qInfo().noquote() << (skipping ? QStringLiteral("Failed to save onboarding skip status: ")
                                     : QStringLiteral("Failed to save onboarding passed status: ")) +
                               QString::fromUtf8(error.what());
    }
    if (after) after();
  }(shell_.storeRepository, update, store_.id, skipping, std::move(after));
}

void StoreOnboardingView::goTo(OnboardingStep step) {
  current_ = step;
  render();
}

QWidget* StoreOnboardingView::buildBody(OnboardingStep step) {
  if (step == OnboardingStep::branding) return new BrandingStepContent(shell_, store_);
  if (step == OnboardingStep::deliveryService)
    return deliveryServiceCards(shell_.stores, [router = &shell_.router](const QString& to) { router->go(to); });
  if (step != OnboardingStep::complete) {
    // The settings panels and carrier cards of their screens go here.
    auto* placeholder = new QuelvaCard(nullptr);
    placeholder->setObjectName(QStringLiteral("onboardingStepPanel"));
    placeholder->setMinimumHeight(160);
    return placeholder;
  }
  const auto& texts = onboardingTexts().settingsView().onboarding().completion();
  const auto& scheme = currentTheme().colorScheme;
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setSpacing(12);
  column->addWidget(new LineIconWidget(LineIcon::checkCircleOutline, scheme.primary, 100), 0, Qt::AlignHCenter);
  QPointer<StoreOnboardingView> self(this);
  const QString storeId = store_.id;
  const QString address = quelva::getPublicUrl(store_);
  Router* router = &shell_.router;
  const auto closeThen = [self](std::function<void()> then) {
    return [self, then] {
      if (!self) return;
      self->close_();
      then();
    };
  };
  column->addWidget(quickActionCard(LineIcon::image, scheme.primary, texts.createProduct(), texts.addFirstProductStore(),
                                    closeThen([router, storeId] {
                                      router->push(QStringLiteral("/stores/") + storeId + QStringLiteral("/products/create"));
                                    })));
  column->addWidget(quickActionCard(LineIcon::store, scheme.tertiary, texts.previewStore(), texts.seeHowStoreLooks(),
                                    closeThen([address] { openWebAddress(address); })));
  column->addWidget(quickActionCard(LineIcon::download, scheme.secondary, texts.addPixels(),
                                    texts.trackVisitorsFacebookGoogle(), closeThen([router, storeId] {
                                      router->push(QStringLiteral("/stores/") + storeId + QStringLiteral("/integrations"));
                                    })));
  column->addStretch(1);
  return body;
}

void StoreOnboardingView::render() {
  const QList<OnboardingStep> enabled = steps();
  if (!enabled.contains(current_)) {
    // A switch turned this step off while the panel was open: move on after
    // this frame.
    QPointer<StoreOnboardingView> self(this);
    QTimer::singleShot(0, this, [self] {
      if (self) self->goTo(*self->following(self->current_));
    });
  }
  const StepTexts texts = stepTexts(current_);
  const auto& scheme = currentTheme().colorScheme;
  icon_->setPixmap(lineIcon(texts.icon, scheme.primary, 28).pixmap(28, 28));
  title_->setText(texts.title);
  subtitle_->setText(texts.subtitle);
  counter_->setText(counterText());
  while (QLayoutItem* item = progress_->layout()->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  const int position = enabled.indexOf(current_);
  for (int i = 0; i < enabled.size(); ++i) {
    auto* segment = new QFrame;
    segment->setFixedHeight(i == position ? 6 : 4);
    QColor color = i <= position ? scheme.primary : scheme.outline;
    if (i > position) color.setAlphaF(0.2);
    segment->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(color.name(QColor::HexArgb)));
    progress_->layout()->addWidget(segment);
  }
  if (body_) body_->deleteLater();
  if (enabled.contains(current_)) {
    body_ = buildBody(current_);
    bodyBox_->addWidget(body_);
  }
  const bool complete = current_ == OnboardingStep::complete;
  const auto& actions = onboardingTexts().settingsView().onboarding();
  skip_->setVisible(!complete);
  back_->setVisible(!complete && preceding(current_).has_value());
  if (complete)
    primary_->setText(actions.completion().getStarted());
  else
    primary_->setText(following(current_) == OnboardingStep::complete ? actions.done() : actions.next());
}

}  // namespace ravureda
