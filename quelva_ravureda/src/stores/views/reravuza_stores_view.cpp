/*
 * Drives the merchant's stores screen through one widget tree that the constructor builds and
 * applyLayout() rearranges. Two stacked pages share the space, the normal body and an error page,
 * and the status of services_.source decides which is in front. Showing the widget queues
 * maybeLoadStores(); the source answers through onState(), which raises snack bars, may open the
 * create dialog and ends in applyLayout(). The invitations panel and the stores section work on
 * one shared membership bloc. Steps that must wait for the screen to be up go through zero-length
 * timers that check it still exists and is visible.
 */
#include "quelva_ravureda/src/stores/views/reravuza_stores_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/locale_format.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_email_verification_banner.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/i18n/strings_voice_gen.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/pull_to_refresh.h"
#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/bloc/store_membership_bloc.h"
#include "quelva_ravureda/src/stores/views/pending_invites_panel.h"
#include "quelva_ravureda/src/stores/views/reravuza_create_store.h"
#include "quelva_ravureda/src/stores/views/stores_section.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/flappy_bird_game.h"
#include "quelva_ravureda/src/stores/views/widgets/stores_utility_bar.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace ravureda {
namespace {

// Compared with a strict "less than" against the logical window width: 499 gives the narrow
// layout, 500 already the wide one.
constexpr double kNarrowStoresWidth = 500;

// Looked up again on each call, so a lambda that runs after a language change reads the new texts;
// keeping the reference in a lambda would tie it to the old ones.
const Translations& storesTexts() { return LocaleSettings::instance().currentTranslations(); }

// The decorative panel behind the game: a dusk sky drawn in code (no
// picture is fetched), smeared sideways by the blur amount.
class StoresBackgroundPanel final : public QWidget {
 public:
  StoresBackgroundPanel() { setObjectName(QStringLiteral("storesBackground")); }
  void setBlur(double blur) {
    blur_ = blur;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 19, 19);
    painter.setClipPath(clip);
    // Without blur one opaque scene is enough. With blur the scene is drawn seven times at
    // different offsets, so a blurred repaint costs seven times the painting.
    const int copies = blur_ > 0 ? 7 : 1;
    const double spread = 5 * blur_;
    for (int copy = 0; copy < copies; ++copy) {
      // The shifts run evenly from -spread to +spread. With a blur of 2 the spread is 10, so copy
      // 0 sits at -10, copy 3 at 0 and copy 6 at +10. The single-copy case is split off because
      // copies - 1 would be a division by zero.
      const double shift = copies == 1 ? 0 : spread * (copy / double(copies - 1) - 0.5) * 2;
      // Opacities of 1, 1/2, 1/3 down to 1/7 make a running average: each later copy dims the
      // earlier ones just enough that all seven end with a weight of 1/7. Equal opacities would
      // favour the last copy. The first copy is opaque, so the panel stays solid.
      painter.setOpacity(copies == 1 ? 1.0 : 1.0 / (copy + 1));
      paintScene(painter, shift);
    }
  }

 private:
  // Only the hills take the shift. The sky is a vertical gradient, the same at every x, so moving
  // it sideways would change nothing.
  void paintScene(QPainter& painter, double shift) {
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1A, 0x23, 0x7E));
    sky.setColorAt(0.6, QColor(0x88, 0x4E, 0xA0));
    sky.setColorAt(1, QColor(0xF5, 0x9E, 0x6B));
    painter.fillRect(rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x2C, 0x1E, 0x3F));
    QPainterPath hills;
    // The outline begins 50 px outside the left edge and closes 50 px outside the right one, which
    // leaves a shifted copy some room before its ends come into view.
    hills.moveTo(-50 + shift, height());
    for (int x = -50; x <= width() + 50; x += 40)
      hills.lineTo(x + shift, height() * 0.82 - 30 * std::sin(x / 90.0));
    // Down to the bottom edge, so that closing the path fills the ground below the ridge. The
    // ridge swings 30 px around 82% of the height: in a 400 px panel it runs between 298 and 358.
    hills.lineTo(width() + 50 + shift, height());
    hills.closeSubpath();
    painter.drawPath(hills);
  }

  double blur_ = 0;
};

// The stores column: 420 wide when there is room, narrower rather than
// holding the window wide (the narrow layout must stay reachable).
class StoresColumnScroll final : public QScrollArea {
 public:
  [[nodiscard]] QSize sizeHint() const override {
    return {UiScale::instance().px(420), QScrollArea::sizeHint().height()};
  }
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, QScrollArea::minimumSizeHint().height()}; }
};

// One square card of the AI tools: its label over a faint gradient.
QuelvaCard* storesAiToolCard(std::function<QString()> label, const QString& name, QColor from, QColor to,
                             std::function<void()> onTap) {
  // Created without words: the bound lambda supplies them, and `label` is a function rather than a
  // string so that it can be asked again in another language.
  auto* text = storesLabel(QString(), currentTheme().textTheme.bodySmall, 600);
  bindTexts(text, [text, label = std::move(label)] { text->setText(label()); });
  text->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  text->setWordWrap(true);
  from.setAlphaF(0.25);
  to.setAlphaF(0.25);
  // The colours are written in HexArgb form because the default name() drops the alpha, and the
  // gradient would then come out at full strength behind the text.
  text->setStyleSheet(QStringLiteral("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, "
                                     "stop:1 %2); border-radius: 12px; padding: 6px; }")
                          .arg(from.name(QColor::HexArgb), to.name(QColor::HexArgb)));
  auto* card = new QuelvaCard(text, QuelvaCard::Options{.onTap = std::move(onTap), .clip = ClipBehavior::antiAlias});
  card->setObjectName(name);
  card->setMinimumHeight(UiScale::instance().px(96));
  card->setCursor(Qt::PointingHandCursor);
  return card;
}

}  // namespace

// services_ is declared before membership_, so the bloc is built from the stored services and not
// from the moved-from parameter. `stores` and `source` are used without a check and must be set;
// the shell, the activity bloc and the callbacks may be missing.
ReravuzaStores::ReravuzaStores(StoresViewServices services, bool showCreateStore, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      showCreateStore_(showCreateStore),
      membership_(new StoreMembershipBloc(*services_.stores, this)) {
  setObjectName(QStringLiteral("reravuzaStores"));
  const Theme theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  narrowBar_ = new QWidget;
  narrowBar_->setObjectName(QStringLiteral("storesTopBar"));
  barRow_ = new QHBoxLayout(narrowBar_);
  barRow_->setContentsMargins(scale.margins(16, 8, 16, 8));
  QLabel* barTitle = storesLabel(QString(), theme.textTheme.titleMedium, 700);
  bindTexts(barTitle, [barTitle] { barTitle->setText(storesTexts().app().title()); });
  barRow_->addWidget(barTitle);
  // The stretch comes before the controls that applyLayout() appends later, which pushes them to
  // the far end of the bar, away from the title.
  barRow_->addStretch(1);
  // The bar's personal controls are built when the bar first shows
  // (applyLayout()): a wide window never shows them.
  outer->addWidget(narrowBar_);

  pages_ = new QStackedLayout;
  outer->addLayout(pages_, 1);

  // Built from the top down, each part into a tree that is already whole:
  // under the application's style sheet a part that joins a new parent is
  // styled again, whole, so parts built from the bottom up were styled once
  // a level.
  body_ = new QWidget;
  pages_->addWidget(body_);
  auto* row = new QHBoxLayout(body_);
  row->setContentsMargins(scale.margins(16, 16, 16, 16));
  row->setSpacing(scale.px(16));
  auto* background = new StoresBackgroundPanel;
  // Kept as a plain QWidget because the panel's class is local to this file. setBlur() casts it
  // back, so nothing but a StoresBackgroundPanel may be stored here.
  background_ = background;
  auto* backgroundLayout = new QVBoxLayout(background_);
  backgroundLayout->setContentsMargins(0, 0, 0, 0);
  game_ = new FlappyBirdGame;
  backgroundLayout->addWidget(game_);
  row->addWidget(background_, 1);

  auto* scroll = new StoresColumnScroll;
  scroll->setObjectName(QStringLiteral("storesColumn"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // column_ is a plain QWidget pointer as well; eventFilter() casts it back to QScrollArea to
  // reach its viewport.
  column_ = scroll;
  row->addWidget(scroll);
  auto* columnBody = new QWidget;
  scroll->setWidget(columnBody);
  auto* column = new QVBoxLayout(columnBody);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  invites_ = new PendingInvitesPanel(services_, *membership_);
  column->addWidget(invites_);
  column->addSpacing(scale.px(8));
  if (services_.shell && services_.shell->emailVerificationBanner) {
    // The factory itself may return null, in which case the column simply has no banner.
    if (QWidget* banner = services_.shell->emailVerificationBanner()) column->addWidget(banner);
  }
  // A missing isFeatureActive callback counts as "off", so neither the wallet nor the AI tools
  // appear without it.
  const auto featureOn = [this](const char* feature) {
    return services_.isFeatureActive && services_.isFeatureActive(QString::fromLatin1(feature));
  };
  if (featureOn("wallet") && services_.walletCard) {
    column->addWidget(services_.walletCard(this));
    column->addSpacing(scale.px(12));
  }
  if (featureOn("aitools")) column->addWidget(buildAiTools());
  section_ = new StoresSection(services_, *membership_);
  connect(section_, &StoresSection::createStoreRequested, this, &ReravuzaStores::openCreateStoreDialog);
  column->addWidget(section_);
  column->addSpacing(scale.px(24));
  column->addStretch(1);
  // Without a shell utilityBar_ stays null, which is why applyLayout() tests it before showing or
  // hiding it.
  if (services_.shell) {
    utilityBar_ = new RightUtilityBar(*services_.shell);
    row->addWidget(utilityBar_);
  }
  pull_ = new PullToRefresh(*scroll, this);
  // The filter sits on the viewport because that is the widget that receives the mouse and wheel
  // events of a scroll area.
  scroll->viewport()->installEventFilter(this);
  connect(pull_, &PullToRefresh::refreshRequested, this, &ReravuzaStores::refreshStoresList);

  errorState_ = new QWidget;
  errorState_->setObjectName(QStringLiteral("storesErrorState"));
  auto* errorColumn = new QVBoxLayout(errorState_);
  errorColumn->addStretch(1);
  errorColumn->addWidget(new LineIconWidget(LineIcon::errorOutline, currentTheme().roles.danger, 48), 0, Qt::AlignHCenter);
  QLabel* message = storesLabel(QString(), theme.textTheme.bodyMedium);
  message->setObjectName(QStringLiteral("storesErrorMessage"));
  message->setAlignment(Qt::AlignCenter);
  message->setWordWrap(true);
  // A language change can come while the error page is not in use; wordFailure() checks the status
  // itself and then does nothing.
  onLanguageChange(message, [this] { wordFailure(); });
  errorColumn->addWidget(message);
  auto* errorButtons = new QWidget;
  auto* errorRow = new QHBoxLayout(errorButtons);
  QPushButton* retry = storesOutlinedButton(storesTexts().app().stores().views().retry());
  onLanguageChange(retry, [retry] { retry->setText(storesTexts().app().stores().views().retry()); });
  retry->setObjectName(QStringLiteral("storesRetry"));
  retry->setIcon(lineIcon(LineIcon::systemUpdate, theme.colorScheme.primary, scale.px(18)));
  // Asks the source alone. The outcome comes back through stateChanged, so the button needs no
  // handling of success or failure.
  connect(retry, &QPushButton::clicked, this, [this] { services_.source->reload(); });
  QPushButton* support = storesTextButton(storesTexts().app().stores().views().support());
  onLanguageChange(support, [support] { support->setText(storesTexts().app().stores().views().support()); });
  connect(support, &QPushButton::clicked, this, [this] {
    if (services_.openUrl) services_.openUrl(services_.supportChatUrl);
  });
  errorRow->addStretch(1);
  errorRow->addWidget(retry);
  errorRow->addWidget(support);
  errorRow->addStretch(1);
  errorColumn->addWidget(errorButtons);
  errorColumn->addStretch(1);
  pages_->addWidget(errorState_);

  connect(services_.source, &StoresViewSource::stateChanged, this, &ReravuzaStores::onState);
  // The notifier is reached through the class and not through game_. Naming this widget as the
  // receiver ends the connection when the screen is destroyed.
  connect(&FlappyBirdGame::speedNotifier(), &GameSpeedNotifier::valueChanged, this, &ReravuzaStores::setBlur);
  // Run once by hand, because the source may have loaded or failed before this screen existed and
  // no signal would report that.
  applyLayout();
}

ReravuzaStores::~ReravuzaStores() = default;

void ReravuzaStores::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // During construction the widget may not have been in its final window, so the width measured
  // then may differ from the one it is shown in.
  applyLayout();
  // Opened with the create flag: the dialog comes once, after the first frame
  // the screen is shown in (the router shows a page only after building it).
  if (showCreateStore_ && !createShownOnStart_) {
    // Set before the timer fires, so a second show in between cannot queue a second dialog. If the
    // screen is hidden by then, the dialog is skipped and not tried again.
    createShownOnStart_ = true;
    QTimer::singleShot(0, this, [self = QPointer<ReravuzaStores>(this)] {
      if (self && self->isVisible()) self->openCreateStoreDialog();
    });
  }
  // Queued on each show, not only the first; maybeLoadStores() decides whether there is anything
  // to ask for.
  QTimer::singleShot(0, this, [self = QPointer<ReravuzaStores>(this)] {
    if (self && self->isVisible()) self->maybeLoadStores();
  });
}

bool ReravuzaStores::eventFilter(QObject* watched, QEvent* event) {
  // Returning true swallows an event that the pull gesture has used, so the scroll area does not
  // scroll with it too. Other events go on as usual.
  if (pull_ && watched == static_cast<QScrollArea*>(column_)->viewport() && pull_->handleViewportEvent(event))
    return true;
  return QWidget::eventFilter(watched, event);
}

void ReravuzaStores::refreshStoresList() {
  // The cards' charts are read again with the stores.
  if (services_.activity) services_.activity->add(activity_event::Reload{});
  services_.source->reload();
}

QWidget* ReravuzaStores::buildAiTools() {
  const Theme theme = currentTheme();
  auto* section = new QWidget;
  section->setObjectName(QStringLiteral("storesAiTools"));
  auto* column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, UiScale::instance().px(8));
  QLabel* heading = storesLabel(QString(), theme.textTheme.titleMedium, 700);
  bindTexts(heading, [heading] { heading->setText(storesTexts().app().stores().views().aiTools().aiTools()); });
  heading->setMinimumHeight(UiScale::instance().px(40));
  column->addWidget(heading);
  auto* grid = new QHBoxLayout;
  grid->setSpacing(UiScale::instance().px(8));
  // Builds a tap handler for one location. The path is copied into the handler, while services_.go
  // is looked up at the moment of the tap; with no such callback the tap does nothing.
  const auto go = [this](const char* location) {
    return [this, to = QString::fromLatin1(location)] {
      if (services_.go) services_.go(to);
    };
  };
  grid->addWidget(storesAiToolCard([] { return QString(storesTexts().app().stores().views().aiTools().generateImages()); },
                                   QStringLiteral("aiToolImageGen"), QColor(0x9C, 0x27, 0xB0), QColor(0xE9, 0x1E, 0x63),
                                   go("/tools/imageGen")));
  grid->addWidget(storesAiToolCard([] { return QString(storesTexts().voiceGen().title()); }, QStringLiteral("aiToolVoiceGen"),
                                   QColor(0xFF, 0xC1, 0x07), QColor(0xFF, 0xEB, 0x3B), go("/tools/voiceGen")));
  grid->addWidget(storesAiToolCard([] { return QString(storesTexts().imageLandingPageGen().cardTitle()); },
                                   QStringLiteral("aiToolLandingPage"), QColor(0x21, 0x96, 0xF3), QColor(0x00, 0xBC, 0xD4),
                                   go("/tools/imageLandingPageGen")));
  column->addLayout(grid);
  return section;
}

void ReravuzaStores::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayout();
}

// Can be run any number of times: it derives the arrangement from the window width and the
// source's status, and builds only the bar's controls, once. It follows every show, resize and
// state change.
void ReravuzaStores::applyLayout() {
  const bool narrow = logicalWindowWidthOf(this) < kNarrowStoresWidth;
  // Without a store there is no shell: the personal controls live in the bar.
  if (narrow && services_.shell && !barActions_) {
    barActions_ = new StoresTopBarActions(*services_.shell, narrowBar_);
    barRow_->addWidget(barActions_);
  }
  narrowBar_->setVisible(narrow);
  background_->setVisible(!narrow);
  if (utilityBar_) utilityBar_->setVisible(!narrow);
  // QWIDGETSIZE_MAX lifts the limit again; without it the column would keep the 420 cap after the
  // window went from wide to narrow.
  column_->setMaximumWidth(narrow ? QWIDGETSIZE_MAX : UiScale::instance().px(420));
  // Narrow: the column fills the width, its cards kept off the window's edges.
  body_->layout()->setContentsMargins(narrow ? UiScale::instance().margins(12, 0, 12, 0) : UiScale::instance().margins(16));
  const bool failed = services_.source->status() == StoresViewSource::Status::loadError;
  // Only loadError selects the error page. While a retry is loading, the status is no longer
  // loadError and the body is in front again.
  pages_->setCurrentWidget(failed ? errorState_ : body_);
  if (failed) wordFailure();
}

void ReravuzaStores::wordFailure() {
  if (services_.source->status() != StoresViewSource::Status::loadError) return;
  // The fallback text is used only when there is no message at all; an empty message would be
  // shown as it is.
  const std::optional<QString> message = services_.source->errorMessage();
  // The label is found by the object name given in the constructor. The two names must match,
  // since the result is used without a null check.
  errorState_->findChild<QLabel*>(QStringLiteral("storesErrorMessage"))
      ->setText(message.value_or(storesTexts().app().stores().views().errorOccurredWhileLoading()));
}

void ReravuzaStores::maybeLoadStores() {
  // Only while the stores list is where the window is: a list shown again
  // on the way out (a sign-out) asks for nothing.
  if (services_.shell && services_.shell->router.currentMatch().location.path != u"/stores") return;
  const StoresViewSource::Status status = services_.source->status();
  // Repeated shows cost nothing while the list is loaded or on its way. After a loadError the next
  // show tries again.
  if (status != StoresViewSource::Status::loaded && status != StoresViewSource::Status::loading) services_.source->load();
}

void ReravuzaStores::onState() {
  StoresViewSource& source = *services_.source;
  const auto status = source.status();
  const auto& views = storesTexts().app().stores().views();
  // Success is announced only as the recovery from an earlier failure; an ordinary first load
  // stays quiet. An empty list neither announces it nor clears errorShown_, so a later list with
  // stores still does.
  if (status == StoresViewSource::Status::loaded && !source.stores().isEmpty() && errorShown_) {
    errorShown_ = false;
    SnackbarContextX::showSnackBar(this, views.successfullyLoadedStores(source.stores().size()), std::nullopt,
                                   kStoresSuccessGreen, std::chrono::seconds(2));
  }
  if (status == StoresViewSource::Status::loadError) {
    errorShown_ = true;
    SnackbarContextX::showErrorSnackBar(this, views.errorLoadingStores());
  }
  // Signed out, the list is empty because there is nobody's list to show.
  if (status == StoresViewSource::Status::loaded && source.stores().isEmpty() && source.pendingInvites().isEmpty() &&
      !autoOpened_ && !showCreateStore_ && source.signedInUser()) {
    // One automatic opening per screen: closing the dialog and refreshing a list that is still
    // empty does not bring it back.
    autoOpened_ = true;
    QTimer::singleShot(0, this, [self = QPointer<ReravuzaStores>(this)] {
      if (self && self->isVisible()) self->openCreateStoreDialog();
    });
  }
  applyLayout();
}

void ReravuzaStores::openCreateStoreDialog() { showCreateStoreDialog(this, services_); }

void ReravuzaStores::setBlur(double speed) {
  const double blur = backgroundBlurForSpeed(speed);
  // The comparison is with the last blur applied, not the last one received, so slow drift still
  // gets through. From 0.500, a value of 0.506 is dropped and 0.512 is applied. Tiny changes are
  // skipped to save the panel's multi-copy repaint.
  if (std::abs(blur - blur_) <= 0.01) return;
  blur_ = blur;
  static_cast<StoresBackgroundPanel*>(background_)->setBlur(blur);
}

}  // namespace ravureda

#include "moc_reravuza_stores_view.cpp"
