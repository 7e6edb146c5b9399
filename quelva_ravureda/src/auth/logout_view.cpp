/*
 * Runs the sign-out as three timed steps and shows their progress: dropping the push token,
 * clearing preferences, then signing out of the holder. The constructor starts a coroutine that
 * takes the steps in order, and each status change goes through render(), which rebuilds the rows
 * from the step list. Closing or cancelling can happen during any wait, so the coroutines look at
 * the view's QPointer and the cancel flag before they go on.
 */
#include "quelva_ravureda/src/auth/logout_view.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_auth.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/auth/auth_bloc.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/preferences_store.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"
#include "timing/clock.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

using namespace std::chrono_literals;

const Translations& logoutTexts() { return LocaleSettings::instance().currentTranslations(); }

void logoutLog(const QString& line) { qInfo().noquote() << line; }

// Indexed by step, so the order and count must match the titles in the constructor and the
// branches of executeStep().
constexpr LineIcon kStepIcons[] = {LineIcon::lock, LineIcon::trash, LineIcon::close};

}  // namespace

// Returns the keys the loop removed, in the order it met them. For example
// "email_verify_resend_after_42" holds none of the four parts and stays, while "current_store_id"
// goes because of "store".
QStringList clearSignedInPreferences(PreferencesStore& preferences) {
  const QStringList keys = preferences.suffixesOf(PreferenceKeyPrefix<QString>{QString()});
  logoutLog(QStringLiteral("Preferences hold %1 keys").arg(keys.size()));
  QStringList removed;
  for (const QString& key : keys) {
    // Plain, case-sensitive tests; the first hit decides.
    for (const char* part : {"auth", "token", "store", "last_route"}) {
      if (!key.contains(QLatin1String(part))) continue;
      preferences.remove(PreferenceKey<QString>{key});
      removed.append(key);
      logoutLog(QStringLiteral("Cleared key: ") + key);
      // Without this a key such as "auth_token" would be removed, logged and listed twice.
      break;
    }
  }
  // Both names also match the loop's tests; removing them here by name adds nothing to the
  // returned list.
  preferences.remove(PreferenceKey<QString>{QStringLiteral("last_route")});
  preferences.remove(PreferenceKey<QString>{QStringLiteral("current_store_id")});
  logoutLog(QStringLiteral("Cleared navigation state"));
  return removed;
}

LogoutView::LogoutView(AuthBloc& auth, PreferencesStore& preferences, LogoutHooks hooks, QWidget* parent)
    : QWidget(parent), auth_(auth), preferences_(preferences), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("LogoutView"));
  const auto& texts = logoutTexts().app().auth();
  // The position of a title is the step's index: executeStep() picks its action by it and render()
  // its icon.
  for (const QString& title : {texts.logout().revokingAccessTokens(), texts.logout().clearingApplicationCache(),
                               texts.logout().signingOutAccount()}) {
    LogoutStep step;
    step.title = title;
    steps_.push_back(step);
  }
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();

  auto* outer = new QVBoxLayout(this);
  auto* bar = new QLabel(texts.user().signOut());
  bar->setAlignment(Qt::AlignCenter);
  bar->setFont(scale.font(theme.textTheme.titleLarge));
  outer->addWidget(bar);
  auto* centre = new QHBoxLayout;
  auto* body = new QWidget;
  body->setMaximumWidth(scale.px(400));
  // The body takes nearly all the width until it reaches its maximum, then the side stretches
  // share the rest: at scale 1, a row of 1000 leaves about 300 on each side of the 400.
  centre->addStretch(1);
  centre->addWidget(body, 100);
  centre->addStretch(1);
  outer->addStretch(1);
  outer->addLayout(centre);
  outer->addStretch(1);
  auto* column = new QVBoxLayout(body);
  column->setSpacing(scale.px(12));
  auto* glyph = new LineIconWidget(LineIcon::close, theme.colorScheme.primary, 64);
  auto* glyphRow = new QHBoxLayout;
  glyphRow->addStretch(1);
  glyphRow->addWidget(glyph);
  glyphRow->addStretch(1);
  column->addLayout(glyphRow);
  heading_ = new QLabel;
  heading_->setAlignment(Qt::AlignCenter);
  heading_->setFont(scale.font(theme.textTheme.headlineSmall));
  column->addWidget(heading_);
  line_ = new QLabel;
  line_->setAlignment(Qt::AlignCenter);
  line_->setWordWrap(true);
  column->addWidget(line_);
  rows_ = new QVBoxLayout;
  rows_->setSpacing(scale.px(12));
  column->addLayout(rows_);
  cancel_ = new QPushButton(logoutTexts().app().general().cancel());
  cancel_->setObjectName(QStringLiteral("logoutCancel"));
  setThemeRole(cancel_, ThemeRole::textButton);
  column->addWidget(cancel_, 0, Qt::AlignHCenter);
  // The flag is set before the page closes, so a coroutine that wakes afterwards finds it and
  // stops.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    cancelled_ = true;
    if (hooks_.close) hooks_.close();
  });
  render();
  // The coroutine runs at once up to its first wait, so the first step is already in progress when
  // the constructor returns. The labels, the row layout and the steps must exist by then.
  startLogoutProcess();
}

LogoutView::~LogoutView() = default;

// While step 1 runs, steps 0 and 1 are emphasised and step 2 is not.
bool LogoutView::isEmphasised(int index) const {
  return index == current_ || steps_[std::size_t(index)].status != LogoutStepStatus::pending;
}

// Without failures this takes about 3.9 seconds: three waits of 800 ms, 500 ms after the sign-out
// and 1 s at the end.
QCoro::Task<void> LogoutView::startLogoutProcess() {
  QPointer<LogoutView> self(this);
  for (int index = 0; index < int(steps_.size()); ++index) {
    co_await executeStep(index);
    // The pointer is tested first, since the flag is a member of a view that may be gone. A failed
    // step does not end the loop.
    if (!self || cancelled_) co_return;
  }
  complete_ = true;
  render();
  // Leaves the completion message on screen for a moment before the page goes away.
  co_await timing::clock().sleep(1s);
  if (!self || cancelled_) co_return;
  auth_.add(AuthClear{});
  logoutLog(QStringLiteral("Navigating to home page"));
  if (hooks_.navigateHome) hooks_.navigateHome();
}

// Shows the step as running, waits, runs its action and records the outcome. Failures of the first
// two actions are caught and logged inside their branches, so those steps still end as complete;
// an exception from the sign-out branch marks its row failed.
QCoro::Task<void> LogoutView::executeStep(int index) {
  QPointer<LogoutView> self(this);
  current_ = index;
  steps_[std::size_t(index)].status = LogoutStepStatus::inProgress;
  render();
  co_await timing::clock().sleep(800ms);
  if (!self) co_return;
  // The action of the step under way still runs after a cancel, except the
  // sign-out, which needs the open page; no status changes after a cancel.
  std::optional<FailureReason> failure;
  try {
    if (index == 0) {
      try {
        if (hooks_.deletePushToken) hooks_.deletePushToken();
      } catch (const std::exception&) {
        logoutLog(QStringLiteral("Error revoking tokens: ") + errorLogText(std::current_exception()));
      }
    } else if (index == 1) {
      try {
        clearSignedInPreferences(preferences_);
      } catch (const std::exception&) {
        logoutLog(QStringLiteral("Error clearing cache: ") + errorLogText(std::current_exception()));
      }
    } else {
      if (cancelled_) co_return;
      logoutLog(QStringLiteral("Signing out from auth system"));
      auth_.add(AuthSignout{});
      // The view may be gone after this wait; up to the check below only the free log function is
      // called.
      co_await timing::clock().sleep(500ms);
      logoutLog(QStringLiteral("Sign out complete"));
    }
  } catch (const std::exception&) {
    // The reason is kept for later because a coroutine cannot await inside a catch block, and the
    // failure pause further down has to.
    failure = failureReason(std::current_exception());
  }
  if (!self || cancelled_) co_return;
  LogoutStep& step = steps_[std::size_t(index)];
  step.status = failure ? LogoutStepStatus::failed : LogoutStepStatus::complete;
  step.failure = failure;
  render();
  // Gives the merchant time to read the error before the next step. No member is touched after
  // this wait; the caller checks the view again.
  if (failure) co_await timing::clock().sleep(1s);
}

// Rewords the lasting labels and builds all the rows anew from steps_, current_ and complete_, so
// a change to any of these shows only after another call.
void LogoutView::render() {
  const auto& texts = logoutTexts().app().auth().logout();
  const UiScale& scale = UiScale::instance();
  const Theme theme = currentTheme();
  heading_->setText(complete_ ? texts.logoutComplete() : texts.loggingOut());
  line_->setText(complete_ ? texts.redirectingHomePage() : texts.waitWhileSecurelyLog());
  // With the button hidden, the last second before going home can no longer be cancelled.
  cancel_->setVisible(!complete_);
  // takeAt() hands the item to the caller, and deleting the item does not delete its widget. The
  // widget is hidden at once because deleteLater() leaves it alive until the event loop runs,
  // where it would show among the new rows.
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const QColor disabled = theme.colorScheme.onSurface.lighter(160);
  for (int index = 0; index < int(steps_.size()); ++index) {
    const LogoutStep& step = steps_[std::size_t(index)];
    // Used for the icon, the circle's tint and the mark at the row's end; running and complete
    // steps share the primary colour.
    QColor colour = step.status == LogoutStepStatus::pending  ? disabled
                    : step.status == LogoutStepStatus::failed ? theme.colorScheme.error
                                                              : theme.colorScheme.primary;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("logoutStep%1").arg(index));
    auto* line = new QHBoxLayout(row);
    auto* circle = new QLabel;
    circle->setFixedSize(scale.size(40, 40));
    QColor tint = colour;
    tint.setAlphaF(0.1);
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(cssColor(tint)).arg(scale.px(20)));
    auto* circleLayout = new QHBoxLayout(circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    // The step's own icon shows only while it is pending or running; the outcome replaces it.
    const LineIcon icon = step.status == LogoutStepStatus::complete ? LineIcon::check
                          : step.status == LogoutStepStatus::failed ? LineIcon::close
                                                                    : kStepIcons[index];
    circleLayout->addWidget(new LineIconWidget(icon, colour, 20), 0, Qt::AlignCenter);
    line->addWidget(circle);
    // From here to the end of the row `texts` is the column of labels, hiding the translations of
    // the same name above.
    auto* texts = new QVBoxLayout;
    auto* title = new QLabel(step.title);
    title->setObjectName(QStringLiteral("logoutStepTitle"));
    QColor titleColour = theme.colorScheme.onSurface;
    if (!isEmphasised(index)) titleColour.setAlphaF(0.7);
    QFont font = title->font();
    font.setBold(isEmphasised(index));
    title->setFont(font);
    title->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(titleColour)));
    texts->addWidget(title);
    if (step.status == LogoutStepStatus::failed && step.failure) {
      // Worded at each render from the stored reason, so it follows the language of that moment.
      auto* error = new QLabel(failureText(*step.failure, LocaleSettings::instance().currentTranslations()));
      error->setObjectName(QStringLiteral("logoutStepError"));
      error->setTextFormat(Qt::PlainText);
      error->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(cssColor(theme.colorScheme.error)).arg(scale.px(12)));
      texts->addWidget(error);
    }
    line->addLayout(texts, 1);
    if (step.status == LogoutStepStatus::inProgress) {
      auto* spinner = new QuelvaAnimatedLogo;
      spinner->setFixedSize(scale.size(24, 24));
      spinner->setColor(theme.colorScheme.primary);
      line->addWidget(spinner);
    } else {
      const LineIcon end = step.status == LogoutStepStatus::pending  ? LineIcon::infoOutline
                           : step.status == LogoutStepStatus::failed ? LineIcon::errorOutline
                                                                     : LineIcon::check;
      line->addWidget(new LineIconWidget(end, colour, 24));
    }
    rows_->addWidget(row);
  }
}

}  // namespace ravureda

#include "moc_logout_view.cpp"
