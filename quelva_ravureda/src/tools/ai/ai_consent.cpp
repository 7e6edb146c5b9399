/*
 * Holds an AI tool back until consent is known, then builds it inside the gate. The gate adds
 * Check when it is made; the bloc reads the storage and moves between phases, and each state
 * change runs render(), which opens the question, locks its buttons during the write, builds the
 * tool or goes home. Clicks travel the other way: Agree becomes an event directly, Decline by way
 * of the dialog's closing. The question lives outside the gate, so the gate cuts its connection
 * before closing it itself; otherwise that close would count as a refusal.
 */
#include "quelva_ravureda/src/tools/ai/ai_consent.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_ai_third_party_consent.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/app_log.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCoro/QCoroFuture>
#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

namespace {

// One address for the whole process, made on first use and handed out by reference, so that the
// setter assigns through it. A gate takes its own copy when built; a later change reaches only
// gates built after it.
QString& aiPrivacyPolicyAddress() {
  static QString address = QStringLiteral("https://quelva.dz/privacy");
  return address;
}

// The widest the text gets, before scaling; fit() narrows it in a small window.
constexpr double kAiConsentDialogWidth = 440;

const Translations& aiConsentTexts() { return LocaleSettings::instance().currentTranslations(); }

// To be called inside a catch block: std::current_exception() is null anywhere else, and the cause
// would be lost.
void logAiConsentFailure(const char* what) {
  qCWarning(lcApp).noquote() << "[AiConsent]" << what << errorLogText(std::current_exception());
}

// Sizes the question's scrolling part to its text, up to the room the window
// leaves beside the title and the answers, so a short window scrolls the
// text instead of cutting it.
class AiConsentScrollFit final : public QObject {
 public:
  // The scroll area must already hold its widget, since `text_` is taken from it here. As a child
  // of the dialog, the filter lives as long as the sizes it looks after.
  AiConsentScrollFit(IconDialog* dialog, QScrollArea* scroll, QWidget* title, QWidget* answer)
      : QObject(dialog), dialog_(dialog), scroll_(scroll), text_(scroll->widget()), title_(title), answer_(answer) {
    dialog->installEventFilter(this);
    text_->installEventFilter(this);
  }

  void fit() {
    const UiScale& scale = UiScale::instance();
    // At scale 1 a dialog 1000 wide gives min(440, 872) = 440, one 400 wide gives 272, and one 250
    // wide gives 160, the floor, instead of 122.
    const int width = std::max(scale.px(160), std::min(scale.px(kAiConsentDialogWidth), dialog_->width() - scale.px(128)));
    QWidget* text = text_;
    // Wrapped labels grow taller as they get narrower, so the height is asked for at the width
    // just chosen; a plain size hint would answer for another width.
    const int wanted = text->hasHeightForWidth() ? text->heightForWidth(width) : text->sizeHint().height();
    const int titleHeight = title_->hasHeightForWidth() ? title_->heightForWidth(width) : title_->sizeHint().height();
    // The window's margin and the card's padding twice, the gap above the answers.
    const int room = dialog_->height() - 2 * scale.px(48) - 2 * scale.px(24) - titleHeight - scale.px(24) -
                     answer_->sizeHint().height();
    // With a dialog 600 high, a title of 30 and answers of 40 at scale 1, the room is 600 - 96 -
    // 48 - 30 - 24 - 40 = 362: a text of 500 is cut to 362 and scrolls, one of 200 stays at 200.
    // In a very low window the room counts as 96 at least.
    const int height = std::min(wanted, std::max(room, scale.px(96)));
    const bool scrolls = height < wanted;
    // The bar's width is added outside the text's, so the text keeps the width its height was
    // measured at; a narrower one would wrap into more lines.
    const int bar = scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0;
    scroll_->setFixedSize(width + bar, height);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool resized = watched == dialog_ && event->type() == QEvent::Resize;
    // The text is told by its pointer: it is watched while the dialog's
    // parts are destroyed, when the scroll area is no longer one to ask.
    const bool relaid = watched == text_ && event->type() == QEvent::LayoutRequest;
    // A new language or font changes the text's height without any resize of the dialog, hence the
    // second trigger.
    if (resized || relaid) fit();
    // The events are only observed; true would keep them from the dialog and the text.
    return false;
  }

 private:
  IconDialog* dialog_;
  QScrollArea* scroll_;
  QWidget* text_;
  QWidget* title_;
  QWidget* answer_;
};

}  // namespace

QCoro::Task<bool> hasAiThirdPartyConsent(PreferencesStore& store) {
  const bool agreed = store.get(ai_preferences::kAiThirdPartyConsent).value_or(false);
  co_return agreed;
}

QCoro::Task<void> setAiThirdPartyConsent(PreferencesStore& store) {
  store.set(ai_preferences::kAiThirdPartyConsent, true);
  // The task ends only when the write has. A failure is thrown from here into the catch in
  // AiConsentBloc::handle.
  co_await store.written();
}

QString aiPrivacyPolicyUrl() { return aiPrivacyPolicyAddress(); }

void setAiPrivacyPolicyUrl(const QString& address) { aiPrivacyPolicyAddress() = address; }

AiConsentStorage AiConsentStorage::over(PreferencesStore& store) {
  PreferencesStore* kept = &store;
  // Neither lambda is a coroutine: each passes the store to a function whose own frame keeps the
  // reference, so a running task does not depend on the lambda's captures.
  return {[kept] { return hasAiThirdPartyConsent(*kept); }, [kept] { return setAiThirdPartyConsent(*kept); }};
}

AiConsentBloc::AiConsentBloc(AiConsentStorage storage, QObject* parent)
    : Bloc(AiConsentState{}, EventOrder::inOrder, parent), storage_(std::move(storage)) {}

// Check passes only until the first answer is known, since no phase leads back to `checking`.
bool AiConsentBloc::admit(const AiConsentEvent& event) {
  const auto phase = state().phase;
  if (std::holds_alternative<ai_consent_event::Check>(event)) return phase == AiConsentState::Phase::checking;
  // Answers count only while the question is open; a second Agree while the
  // first is being kept does nothing.
  return phase == AiConsentState::Phase::asking;
}

// Check ends in `consented` or `asking`, Decline in `declined`, and Agree goes through `saving` to
// `consented` or back to `asking`. The event is taken by value because the coroutine can outlive
// the caller's copy.
QCoro::Task<void> AiConsentBloc::handle(AiConsentEvent event, Run run) {
  using Phase = AiConsentState::Phase;
  AiConsentState next = state();
  if (std::holds_alternative<ai_consent_event::Check>(event)) {
    bool agreed = false;
    try {
      auto reading = storage_.read();
      agreed = co_await std::move(reading);
    } catch (const std::exception&) {
      // Asking again is the safe answer to a store that cannot be read.
      logAiConsentFailure("the stored consent could not be read:");
    }
    // `run` may have ended during the wait, so it is tested before the state is read or set.
    if (!run) co_return;
    // Copied afresh, because the copy made before the wait may be out of date.
    next = state();
    next.phase = agreed ? Phase::consented : Phase::asking;
    run.setState(std::move(next));
    co_return;
  }
  if (std::holds_alternative<ai_consent_event::Decline>(event)) {
    next.phase = Phase::declined;
    run.setState(std::move(next));
    co_return;
  }
  // Published before the write starts: render() then disables both buttons, and admit() turns
  // further answers away.
  next.phase = Phase::saving;
  run.setState(next);
  std::optional<FailureReason> failure;
  try {
    auto writing = storage_.write();
    co_await std::move(writing);
  } catch (const std::exception&) {
    // The reason is taken here, while the exception is still current, and put into the state only
    // after `run` has been tested.
    failure = failureReason(std::current_exception());
    logAiConsentFailure("the consent could not be kept:");
  }
  if (!run) co_return;
  next = state();
  if (!failure) {
    next.phase = Phase::consented;
    next.failure.reset();
  } else {
    next.phase = Phase::asking;
    next.failure = failure;
    // A first failure takes the count from 0 to 1, and the gate, having shown 0, puts up one
    // message. On the next Agree the old reason stays in the state during `saving`, but the count
    // is unchanged and nothing is shown again.
    next.failures += 1;
  }
  run.setState(std::move(next));
}

AiThirdPartyConsentDialog AiThirdPartyConsentDialog::show(QWidget* context, const QString& privacyUrl,
                                                          UrlLauncher& launcher) {
  // The bindings below keep this reference after show() returns, so the theme object has to
  // outlive the dialog.
  const Theme& theme = currentTheme();
  auto* title = new QLabel;
  title->setObjectName(QStringLiteral("aiConsentTitle"));
  title->setWordWrap(true);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  // In the order of the names below; the text binding fills them by index.
  QList<QLabel*> paragraphs;
  for (const char* name : {"aiConsentIntro", "aiConsentThirdParty", "aiConsentUsage"}) {
    auto* paragraph = new QLabel(content);
    paragraph->setObjectName(QString::fromLatin1(name));
    paragraph->setWordWrap(true);
    paragraph->setTextFormat(Qt::PlainText);
    paragraph->setAlignment(Qt::AlignLeading | Qt::AlignTop);
    column->addWidget(paragraph);
    paragraphs << paragraph;
  }
  auto* privacy = new QPushButton(content);
  privacy->setObjectName(QStringLiteral("aiConsentPrivacy"));
  setThemeRole(privacy, ThemeRole::textButton);
  auto* privacyRow = new QHBoxLayout;
  privacyRow->setContentsMargins(0, 0, 0, 0);
  privacyRow->addWidget(privacy);
  privacyRow->addStretch(1);
  column->addLayout(privacyRow);

  auto* decline = new QPushButton;
  decline->setObjectName(QStringLiteral("aiConsentDecline"));
  setThemeRole(decline, ThemeRole::textButton);
  auto* agree = new QPushButton;
  agree->setObjectName(QStringLiteral("aiConsentAgree"));
  setThemeRole(agree, ThemeRole::filledButton);

  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("aiConsentText"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The content follows the viewport's width, which makes the labels wrap; with the horizontal bar
  // off, wider text could not be reached.
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  // The card's surface shows through the scrolling part.
  scroll->viewport()->setAutoFillBackground(false);
  // Must follow setWidget(), which turns this fill on.
  content->setAutoFillBackground(false);

  auto* dialog = new IconDialog(context, title, scroll, {decline, agree});
  dialog->setObjectName(QStringLiteral("aiThirdPartyConsentDialog"));
  dialog->setDismissOnTapOutside(false);
  // The labels and buttons are made without words and get them here. The texts are looked up
  // inside the binding, so each run uses the language of that moment.
  bindTexts(dialog, [title, paragraphs, privacy, decline, agree] {
    const auto& t = aiConsentTexts().app().aiThirdPartyConsent();
    title->setText(t.title());
    paragraphs[0]->setText(t.intro());
    paragraphs[1]->setText(t.thirdParty());
    paragraphs[2]->setText(t.usage());
    privacy->setText(t.privacyPolicy());
    decline->setText(t.decline());
    agree->setText(t.agree());
  });
  UiScale::instance().bind(content, [column, paragraphs, privacyRow, &theme] {
    const UiScale& scale = UiScale::instance();
    column->setSpacing(scale.px(12));
    // 16 above the privacy button: the column's 12 and 4 more.
    privacyRow->setContentsMargins(0, scale.px(4), 0, 0);
    for (QLabel* paragraph : paragraphs) paragraph->setFont(scale.font(theme.textTheme.bodyMedium));
    column->invalidate();
  });
  // Agree's height stands for the whole row of answers.
  auto* fit = new AiConsentScrollFit(dialog, scroll, title, agree);
  bindTheme(privacy, [privacy, &theme] {
    privacy->setIcon(lineIcon(LineIcon::openInNew, theme.colorScheme.primary, UiScale::instance().px(18)));
  });
  QObject::connect(privacy, &QPushButton::clicked, dialog, [privacyUrl, launcher = &launcher] {
    const QUrl url(privacyUrl);
    // The setting is ours, but only a web page is ever handed to the browser.
    if (!url.isValid() || !isWebAddress(url)) return;
    launcher->open(url);
  });
  // Sends no event itself: the gate hears the dialog close and adds Decline.
  QObject::connect(decline, &QPushButton::clicked, dialog, [dialog] { dialog->dismissWith(false); });
  dialog->show();
  // After show(), because the fit is worked out from the dialog's own size.
  fit->fit();
  return {dialog, agree, decline, privacy};
}

AiConsentGate::AiConsentGate(ContentBuilder child, AiConsentStorage storage, UrlLauncher& launcher,
                             QString privacyUrl, std::function<void()> goHome, QWidget* parent)
    : QWidget(parent),
      build_(std::move(child)),
      launcher_(&launcher),
      privacyUrl_(std::move(privacyUrl)),
      goHome_(std::move(goHome)),
      bloc_(new AiConsentBloc(std::move(storage), this)) {
  setObjectName(QStringLiteral("aiConsentGate"));
  stack_ = new QStackedLayout(this);
  auto* waiting = new QWidget(this);
  waiting->setObjectName(QStringLiteral("aiConsentProgress"));
  auto* centre = new QVBoxLayout(waiting);
  // An empty page with a turning circle while the answer is read and while
  // the question is open.
  auto* spinner = new ProgressSpinner(UiScale::instance().px(40), waiting);
  UiScale::instance().bind(spinner, [spinner] { spinner->setFixedSize(UiScale::instance().size(40, 40)); });
  centre->addWidget(spinner, 0, Qt::AlignCenter);
  // The first widget added to a stacked layout becomes the current one, so the circle shows until
  // the tool replaces it.
  stack_->addWidget(waiting);
  connect(bloc_, &BlocBase::stateChanged, this, [this] { render(); });
  // Added after the connection above, so that the first change of state is rendered.
  bloc_->add(ai_consent_event::Check{});
}

AiConsentGate::~AiConsentGate() {
  // The question belongs to the window's overlay layer, not to the gate: it
  // goes with the gate, and its closing then answers nothing.
  if (dialog_) {
    // Disconnected first, or the close would add a Decline while the gate is being destroyed.
    dialog_->disconnect(this);
    dialog_->dismiss();
  }
}

void AiConsentGate::openDialog() {
  const AiThirdPartyConsentDialog shown = AiThirdPartyConsentDialog::show(this, privacyUrl_, *launcher_);
  // Kept in QPointers, which turn null when the dialog and its buttons go; render() relies on that
  // to tell whether a question is open.
  dialog_ = shown.dialog;
  agree_ = shown.agree;
  decline_ = shown.decline;
  privacy_ = shown.privacy;
  connect(shown.agree, &QPushButton::clicked, this, [this] { bloc_->add(ai_consent_event::Agree{}); });
  // Decline, Escape or any other close without Agree leaves the tool.
  connect(shown.dialog, &ModalOverlay::closed, this, [this] {
    if (bloc_->state().phase != AiConsentState::Phase::consented) bloc_->add(ai_consent_event::Decline{});
  });
}

// Runs on every change of state, so each step first checks whether it was already done: one dialog
// at a time, one tool per gate.
void AiConsentGate::render() {
  using Phase = AiConsentState::Phase;
  const AiConsentState& state = bloc_->state();
  if (state.failures != shownFailures_) {
    shownFailures_ = state.failures;
    // What failed, then why, in the merchant's language.
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    SnackbarContextX::showErrorSnackBar(
        this, texts.app().aiThirdPartyConsent().notSaved(state.failure ? failureText(*state.failure, texts) : QString()));
  }
  switch (state.phase) {
    case Phase::checking:
      break;
    case Phase::asking:
    case Phase::saving:
      // After a failed write the same dialog is still here and only its buttons come back to life.
      if (!dialog_) openDialog();
      if (agree_) agree_->setEnabled(state.phase == Phase::asking);
      if (decline_) decline_->setEnabled(state.phase == Phase::asking);
      break;
    case Phase::consented:
      if (dialog_) {
        // Cut off first, so that this close is not heard as an answer.
        dialog_->disconnect(this);
        dialog_->dismissWith(true);
      }
      if (!child_) {
        child_ = build_(this);
        stack_->addWidget(child_);
        stack_->setCurrentWidget(child_);
      }
      break;
    case Phase::declined:
      if (dialog_) {
        dialog_->disconnect(this);
        dialog_->dismiss();
      }
      // Left to the end, as leaving the page may take the gate with it; render() reads no member
      // after this.
      if (goHome_) goHome_();
      break;
  }
}

void registerAiConsentGate(PageRegistry& pages, PreferencesStore& store, UrlLauncher& launcher) {
  PreferencesStore* kept = &store;
  UrlLauncher* opener = &launcher;
  pages.registerGate(QStringLiteral("AiConsentGate"),
                     [kept, opener](PageRegistry::ContentBuilder content, const PageRequest& request) -> QWidget* {
                       // The refusal may come long after the page was built; if the router has
                       // gone by then, going home does nothing.
                       QPointer<Router> router = request.router;
                       auto goHome = [router] {
                         if (router) router->go(QStringLiteral("/"));
                       };
                       return new AiConsentGate(std::move(content), AiConsentStorage::over(*kept), *opener,
                                                aiPrivacyPolicyUrl(), std::move(goHome), request.parent);
                     });
}

}  // namespace ravureda

#include "moc_ai_consent.cpp"
