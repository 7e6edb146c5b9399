/*
 * Builds the end of the orders list once, then shows or hides its parts from one OrdersState at a
 * time. render() keeps the two numbers the texts depend on, writes the texts, sets what is visible
 * and last records the answers showsEmpty() and showsBar() give. applyTexts() works from those
 * kept numbers alone, so a language change can run it without a state at hand.
 */
#include "quelva_ravureda/src/orders/list/views/orders_list_tail.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_orders.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/bloc/orders_state.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

OrdersListTail::OrdersListTail(QWidget* parent) : QWidget(parent) {
  auto* tail = new QVBoxLayout(this);
  tail->setContentsMargins(24, 8, 24, 8);
  loading_ = new QuelvaAnimatedLogo(this);
  loading_->setObjectName(QStringLiteral("ordersLoading"));
  loading_->setFixedSize(20, 20);
  loadMore_ = new QPushButton(this);
  loadMore_->setObjectName(QStringLiteral("ordersLoadMore"));
  loadMore_->setFlat(true);
  emptyTitle_ = new QLabel(this);
  emptyTitle_->setObjectName(QStringLiteral("ordersEmptyTitle"));
  QFont big = scaledFont(emptyTitle_->font(), 1.3);
  big.setBold(true);
  emptyTitle_->setFont(big);
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyTitle_->setWordWrap(true);
  emptyLine_ = new QLabel(this);
  emptyLine_->setAlignment(Qt::AlignCenter);
  emptyLine_->setWordWrap(true);
  unreadable_ = new QLabel(this);
  unreadable_->setObjectName(QStringLiteral("ordersUnreadable"));
  unreadable_->setAlignment(Qt::AlignCenter);
  failure_ = new QLabel(this);
  failure_->setObjectName(QStringLiteral("ordersPageFailure"));
  failure_->setAlignment(Qt::AlignCenter);
  failure_->setWordWrap(true);
  retry_ = new QPushButton(this);
  retry_->setObjectName(QStringLiteral("ordersRetry"));
  // QLabel guesses the format by default and would render a text that looks like HTML; plain text
  // shows every character as it is.
  for (QLabel* label : {emptyTitle_, emptyLine_, unreadable_, failure_}) label->setTextFormat(Qt::PlainText);
  // A tail that takes the whole page (an empty list) centres its message.
  tail->addStretch(1);
  tail->addWidget(loading_, 0, Qt::AlignHCenter);
  tail->addWidget(unreadable_);
  tail->addWidget(failure_);
  tail->addWidget(retry_, 0, Qt::AlignHCenter);
  tail->addWidget(loadMore_);
  tail->addWidget(emptyTitle_);
  tail->addWidget(emptyLine_);
  tail->addStretch(1);
  connect(loadMore_, &QPushButton::clicked, this, &OrdersListTail::loadMoreRequested);
  connect(retry_, &QPushButton::clicked, this, &OrdersListTail::loadMoreRequested);
  // applyTexts() writes into the labels and buttons made above, so it is bound after them.
  bindTexts(this, [this] { applyTexts(); });
}

void OrdersListTail::applyTexts() {
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  const auto& notices = texts.ordersView().listNotices();
  loadMore_->setText(texts.app().loadMore());
  // One order has its own sentence; other counts put their number in, so 3 gives the text with
  // "3". A count of 0 is written too, but render() hides that label.
  unreadable_->setText(unreadableCount_ == 1 ? notices.oneUnreadable()
                                             : notices.unreadable(QString::number(unreadableCount_)));
  // The platform's own text may be a whole HTML page: the merchant reads ours.
  failure_->setText(failedPage_ > 1 ? notices.pageFailed() : notices.listFailed());
  retry_->setText(notices.retry());
  emptyTitle_->setText(texts.app().orders().empty().noOrders());
  emptyLine_->setText(texts.app().orders().empty().ordersAppearHereWhen());
}

void OrdersListTail::render(const OrdersState& state) {
  const bool loadingNow = state.status == FetchStatus::loading;
  // Both numbers are kept before applyTexts(), which reads them: the other order would show the
  // last state's count.
  unreadableCount_ = state.unreadable;
  failedPage_ = state.failedPage;
  applyTexts();
  loading_->setVisible(loadingNow);
  // After a failed page the button stays: it asks for that page again.
  loadMore_->setVisible(!loadingNow && state.orders && (state.hasMore || state.loadFailure));
  unreadable_->setVisible(state.unreadable > 0);
  // An earlier failure is hidden while a new load runs, so Retry cannot be pressed twice for it.
  const bool failed = state.loadFailure && !loadingNow;
  failure_->setVisible(failed);
  retry_->setVisible(failed);
  // An empty visible list is not enough: while more pages remain, a later one may still bring
  // orders, so "Load More" stands there instead of the empty message.
  const bool empty = state.status == FetchStatus::loaded && !state.hasMore && state.visible && state.visible->isEmpty();
  emptyTitle_->setVisible(empty);
  emptyLine_->setVisible(empty);
  showsEmpty_ = empty;
  // isHidden() tells what was set just above; isVisible() would also be false while a parent is
  // not shown yet, and the bar would be missed.
  showsBar_ = !empty && (!loadMore_->isHidden() || state.unreadable > 0 || failed);
}

}  // namespace ravureda

#include "moc_orders_list_tail.cpp"
