#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "quelva_ravureda/src/widgets/screen_messages.h"
#include "quelva_ravureda/src/widgets/snack_bar_view.h"

#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QLabel>
#include <QPalette>

namespace ravureda {
namespace {

// A wrapping label whose natural width is its text on one line, so that a
// short message gives a narrow snack bar and a long one wraps at the maximum.
class SnackBarText final : public QLabel {
 public:
  using QLabel::QLabel;
  [[nodiscard]] QSize sizeHint() const override {
    const QSize wrapped = QLabel::sizeHint();
    const int line = fontMetrics().horizontalAdvance(text()) + 2 * margin() + 2;
    return {line, wrapped.height()};
  }
  [[nodiscard]] QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
};

}  // namespace

SnackBarContent textContent(QString text) {
  return textContent(SnackBarTextSource([text = std::move(text)] { return text; }));
}

SnackBarContent textContent(SnackBarTextSource text) {
  return [text = std::move(text)](const SnackBarLook& look) -> QWidget* {
    auto* label = new SnackBarText;
    bindTexts(label, [label, text] { label->setText(text()); });
    label->setObjectName(QStringLiteral("snackBarText"));
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setFont(UiScale::instance().font(look.textStyle));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(cssColor(look.foreground)));
    return label;
  };
}

SnackBarTheme snackBarThemeOf(const Theme& theme) {
  const ColorScheme& s = theme.colorScheme;
  SnackBarTheme result;
  result.background = s.surface;
  result.shape = RoundedShape{CornerRadii::circular(8), BorderSide{withOpacity(s.outline, 30), 1.0}};
  result.closeIconColor = s.outlineVariant;
  result.insetPadding = QMarginsF(16, 16, 16, 16);
  result.contentStyle = theme.textTheme.bodyMedium;
  return result;
}

namespace {

// What the queue knows of each snack bar besides its item: the page of the
// view that asked for it and whether it is an error (screen_messages.h).
struct SnackBarOwner {
  bool hasPage = false;
  QPointer<QWidget> page;
  bool error = false;
};

int errorScopes = 0;

QHash<const SnackBarQueue*, QHash<SnackBarId, SnackBarOwner>>& ownersOfQueues() {
  static QHash<const SnackBarQueue*, QHash<SnackBarId, SnackBarOwner>> owners;
  return owners;
}

// Takes away the waiting snack bars, errors aside, whose page has gone or is
// no longer shown: the merchant has left the screen they were about.
void dropLeftScreens(QList<SnackBarItem>& queue, QHash<SnackBarId, SnackBarOwner>& owners, qsizetype from) {
  for (qsizetype i = from; i < queue.size();) {
    const SnackBarOwner owner = owners.value(queue[i].id);
    if (owner.hasPage && !owner.error && (!owner.page || !owner.page->isVisible())) {
      owners.remove(queue[i].id);
      queue.removeAt(i);
    } else {
      ++i;
    }
  }
}

}  // namespace

ErrorSnackBarScope::ErrorSnackBarScope() { ++errorScopes; }
ErrorSnackBarScope::~ErrorSnackBarScope() { --errorScopes; }
bool ErrorSnackBarScope::active() { return errorScopes > 0; }

SnackBarQueue::SnackBarQueue(QObject* parent) : QObject(parent) {}

SnackBarQueue::~SnackBarQueue() {
  clear();
  ownersOfQueues().remove(this);
}

SnackBarQueue& SnackBarQueue::instance() {
  static auto* queue = new SnackBarQueue;  // lives until the process ends
  return *queue;
}

SnackBarView* SnackBarQueue::current() const { return static_cast<SnackBarView*>(current_.data()); }

SnackBarId SnackBarQueue::enqueue(QWidget* context, SnackBarItem item) {
  // The layer of the busy period went (its window closed) and took the
  // snack bar on screen with it, whose exit will never come: the period is
  // over, and what waited behind it shows in this context.
  if (showing_ && !current_) {
    if (!queue_.isEmpty()) ownersOfQueues()[this].remove(queue_.takeFirst().id);
    dropLeftScreens(queue_, ownersOfQueues()[this], 0);
    showing_ = false;
  }
  SnackBarOwner owner;
  owner.page = screenPageOf(context);
  owner.hasPage = owner.page != nullptr;
  owner.error = ErrorSnackBarScope::active();
  auto& owners = ownersOfQueues()[this];
  if (showing_) {
    item.id = nextId_++;
    const SnackBarId id = item.id;
    owners.insert(id, owner);
    if (!owner.error || queue_.isEmpty()) {
      queue_.append(std::move(item));
      return id;
    }
    // An error goes ahead of what waits (after the errors already waiting);
    // the one on screen keeps its time.
    qsizetype at = 1;
    while (at < queue_.size() && owners.value(queue_[at].id).error) ++at;
    queue_.insert(at, std::move(item));
    return id;
  }
  QWidget* overlay = overlayLayerOf(context);  // throws before anything changes
  overlay_ = overlay;
  showing_ = true;
  item.id = nextId_++;
  owners.insert(item.id, owner);
  queue_.append(std::move(item));
  insert(overlay, queue_.first());
  return queue_.first().id;
}

void SnackBarQueue::close(SnackBarId id) {
  for (qsizetype i = 0; i < queue_.size(); ++i) {
    if (queue_[i].id != id) continue;
    // The head is the one on screen; its exit ends in onDismissed, which
    // takes it off the queue and shows the next.
    if (i == 0 && showing_) {
      if (auto* view = current()) view->startExit();
    } else {
      ownersOfQueues()[this].remove(id);
      queue_.removeAt(i);
    }
    return;
  }
}

void SnackBarQueue::insert(QWidget* overlay, const SnackBarItem& item) {
  auto* view = new SnackBarView(overlay, item, currentTheme(), [this](SnackBarView* v) { onDismissed(v); });
  current_ = view;
  emit snackBarShown(view);
}

void SnackBarQueue::onDismissed(SnackBarView* view) {
  view->hide();
  view->deleteLater();
  current_ = nullptr;
  if (!queue_.isEmpty()) ownersOfQueues()[this].remove(queue_.takeFirst().id);
  emit snackBarDismissed();
  dropLeftScreens(queue_, ownersOfQueues()[this], 0);
  if (!queue_.isEmpty() && overlay_) {
    insert(overlay_, queue_.first());
  } else {
    showing_ = false;
    emit becameIdle();
  }
}

void SnackBarQueue::clear() {
  if (current_) {
    current_->hide();
    current_->deleteLater();
  }
  current_ = nullptr;
  queue_.clear();
  ownersOfQueues().remove(this);
  showing_ = false;
  overlay_ = nullptr;
}

}  // namespace ravureda

#include "moc_snack_bar_queue.cpp"
