#include "quelva_ravureda/src/app/program_quit_guard.h"

#include "quelva_ravureda/src/router/router.h"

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
  if (passing_ || !router_.hasLeaveGuard()) return false;
  event->ignore();
  closeWhenAllowed();
  return true;
}

QCoro::Task<void> ProgramQuitGuard::closeWhenAllowed() {
  QPointer<ProgramQuitGuard> self(this);
  const bool allowed = co_await router_.askLeaveGuard();
  if (!self || !allowed) co_return;
  // On the next turn: a guard that answers at once answers inside the
  // refused close itself, where a second close of the window is ignored.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (!window_) return;
        passing_ = true;
        window_->close();
        passing_ = false;
      },
      Qt::QueuedConnection);
}

QCoro::Task<bool> ProgramQuitGuard::quitWhenAllowed(std::function<void()> quit) {
  QPointer<ProgramQuitGuard> self(this);
  const bool allowed = co_await router_.askLeaveGuard();
  if (!self || !allowed) co_return false;
  passing_ = true;
  quit();
  if (self) self->passing_ = false;
  co_return true;
}

}  // namespace ravureda

#include "moc_program_quit_guard.cpp"
