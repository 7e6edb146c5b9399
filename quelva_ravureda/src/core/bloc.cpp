#include "quelva_ravureda/src/core/bloc.h"

#include "quelva/core/http_client.h"

#include <QDebug>
#include <QTimer>

#include <map>

namespace ravureda {

// The tokens handed out and not yet done with, by run (0: the holder's own
// work). Kept out of the header, which only forward-declares CancelToken.
struct BlocBase::Tokens {
  std::map<quint64, quelva::CancelToken> open;

  void cancel(quint64 run) {
    const auto it = open.find(run);
    if (it == open.end()) return;
    // Out of the table first: cancelling may resume a handler at once.
    quelva::CancelToken token = it->second;
    open.erase(it);
    token.cancel();
  }
};

BlocBase::BlocBase(EventOrder order, QObject* parent)
    : QObject(parent), order_(order), tokens_(std::make_unique<Tokens>()) {}

BlocBase::~BlocBase() { close(); }

void BlocBase::close() {
  if (closed_) return;
  // Before any token is cancelled: a cancelled request resumes its handler
  // at once, and that handler must already see the holder closed.
  closed_ = true;
  activeRun_ = 0;
  std::map<quint64, quelva::CancelToken> open;
  open.swap(tokens_->open);
  for (auto& [run, token] : open) token.cancel();
}

void BlocBase::scheduleHandling() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    handlePending();
  });
}

quint64 BlocBase::beginRun() {
  if (order_ == EventOrder::latestWins && activeRun_ != 0) tokens_->cancel(activeRun_);
  activeRun_ = ++lastRun_;
  return activeRun_;
}

void BlocBase::endRun(quint64 run) {
  tokens_->open.erase(run);
  if (run == activeRun_) activeRun_ = 0;
}

void BlocBase::logFailure(const std::exception& error) const {
  qWarning().noquote() << QStringLiteral("[%1] an event failed:").arg(QLatin1String(metaObject()->className()))
                       << error.what();
}

BlocBase::Guard::operator bool() const {
  const BlocBase* holder = holder_.data();
  if (holder == nullptr || holder->closed_) return false;
  return run_ == 0 || holder->order_ == EventOrder::inOrder || run_ == holder->lastRun_;
}

quelva::CancelToken BlocBase::Guard::token() const {
  if (!*this) {
    quelva::CancelToken cancelled;
    cancelled.cancel();
    return cancelled;
  }
  return holder_->tokens_->open.try_emplace(run_).first->second;
}

}  // namespace ravureda

#include "moc_bloc.cpp"
