/*
 * Holds back a close of the window while open drafts would be lost, asks about them, and closes
 * the window itself once the answer is yes. Both ways of quitting share one question, and a flag
 * lets the allowed close through the event filter.
 */
#include "quelva_ravureda/src/app/program_quit_guard.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QCloseEvent>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace ravureda {

ProgramQuitGuard::ProgramQuitGuard(QWidget& window, Router& router, QObject* parent)
    : QObject(parent), window_(&window), router_(router) {
  window.installEventFilter(this);
}

ProgramQuitGuard::~ProgramQuitGuard() {
  if (window_) window_->removeEventFilter(this);
}

bool ProgramQuitGuard::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
  // Nothing to lose, or a close already allowed: the window goes.
  if (passing_ || !mayLoseWork()) return false;
  // Ignoring the event keeps the window open and returning true keeps the window from handling it.
  // The question runs on as a coroutine, since a filter cannot wait for the answer.
  event->ignore();
  closeWhenAllowed();
  return true;
}

QCoro::Task<void> ProgramQuitGuard::closeWhenAllowed() {
  QPointer<ProgramQuitGuard> self(this);
  const bool allowed = co_await askToQuit();
  if (!self || !allowed) co_return;
  // On the next turn: a guard that answers at once answers inside the
  // refused close itself, where a second close of the window is ignored.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // The window may have been destroyed before this queued call runs.
        if (!window_) return;
        // Without the flag, close() would come back to eventFilter and ask again, because the
        // drafts are still open.
        passing_ = true;
        window_->close();
        passing_ = false;
      },
      Qt::QueuedConnection);
}

QCoro::Task<bool> ProgramQuitGuard::quitWhenAllowed(std::function<void()> quit) {
  QPointer<ProgramQuitGuard> self(this);
  const bool allowed = co_await askToQuit();
  if (!self || !allowed) co_return false;
  passing_ = true;
  quit();
  // The callable may have destroyed the guard, so the flag is reset only if it is still there.
  if (self) self->passing_ = false;
  co_return true;
}

bool ProgramQuitGuard::mayLoseWork() const {
  return !OpenDrafts::instance().lost().isEmpty();
}

QCoro::Task<bool> ProgramQuitGuard::askToQuit() {
  const QStringList lost = OpenDrafts::instance().lost();
  if (lost.isEmpty()) co_return true;
  // A second close while this question or the leave question shows asks
  // nothing more.
  if (asking_ || router_.isAskingLeaveGuard()) co_return false;
  QPointer<ProgramQuitGuard> self(this);
  asking_ = true;
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const auto& question = texts.app().desktopUpdate().unsavedOnQuit();
  QString text = question.message();
  // With two drafts the message is followed by two bulleted lines, one for each.
  for (const QString& line : lost) text += QStringLiteral("\n• ") + line;
  SnackbarContextX::ConfirmTexts asked{question.title(), text, texts.app().general().cancel(), question.quit()};
  const bool allowed = co_await SnackbarContextX::confirm(window_, std::move(asked));
  if (self) self->asking_ = false;
  // A yes counts for nothing once the guard is gone.
  co_return allowed && self;
}

}  // namespace ravureda

#include "moc_program_quit_guard.cpp"
