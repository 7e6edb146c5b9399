/*
 * Shows one list entry as a card with a collapsible body, and lets the user drag entries to a new
 * place. The card filters the mouse events of its header and handle, sorts them into taps, long
 * presses and drags, and passes the drags to the reorder object it holds by reference. That object
 * follows a single drag from begin through move to release or cancel, marking the target gap with
 * a line. Neither changes the list itself: toggling, removing and moving are reported through
 * callbacks, and a card opens or closes only when setExpanded is called.
 */
#include "quelva_ravureda/src/stores/views/template_editor/array_item.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace ravureda {

namespace {

const auto& arrayItemTexts() { return LocaleSettings::instance().currentTranslations().templateEditor(); }

}  // namespace

TemplateArrayItemCard::TemplateArrayItemCard(TemplateItemCardSpec spec, TemplateItemReorder& reorder, QWidget* parent)
    : QFrame(parent),
      reorder_(reorder),
      index_(spec.index),
      key_(spec.key),
      expanded_(spec.expanded),
      onToggle_(std::move(spec.onToggle)) {
  setObjectName(QStringLiteral("templateItemCard"));
  setFrameShape(QFrame::StyledPanel);
  const ColorScheme& colors = currentTheme().colorScheme;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 8);
  column->setSpacing(4);

  header_ = new QWidget;
  header_->setObjectName(QStringLiteral("templateItemHeader"));
  header_->setCursor(Qt::PointingHandCursor);
  header_->installEventFilter(this);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(0, 0, 0, 0);
  toggle_ = new QToolButton;
  toggle_->setObjectName(QStringLiteral("templateItemToggle"));
  toggle_->setAutoRaise(true);
  toggle_->setArrowType(expanded_ ? Qt::UpArrow : Qt::DownArrow);
  // Passes on the wanted state only; expanded_ and the arrow stay as they are until setExpanded is
  // called.
  connect(toggle_, &QToolButton::clicked, this, [this] {
    if (onToggle_) onToggle_(!expanded_);
  });
  row->addWidget(toggle_);
  handle_ = new QLabel;
  handle_->setObjectName(QStringLiteral("templateItemHandle"));
  handle_->setPixmap(lineIcon(LineIcon::dragHandle, colors.onSurfaceVariant, 16).pixmap(16, 16));
  handle_->setCursor(Qt::OpenHandCursor);
  handle_->installEventFilter(this);
  row->addWidget(handle_);
  auto* title = new DataLabel(spec.title);
  title->setObjectName(QStringLiteral("templateItemTitle"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  placeDataTextAtStart(*title);
  // Presses on the title are the header's.
  title->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(title, 1);
  auto* remove = new QToolButton;
  remove->setObjectName(QStringLiteral("templateItemRemove"));
  remove->setAutoRaise(true);
  remove->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant, 16));
  remove->setToolTip(arrayItemTexts().remove());
  connect(remove, &QToolButton::clicked, this, [onRemove = std::move(spec.onRemove)] {
    if (onRemove) onRemove();
  });
  row->addWidget(remove);
  column->addWidget(header_);

  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  column->addWidget(divider);

  // The rest of the card uses body_ unchecked, so a spec without a body gets an empty widget.
  // Adding it to the layout makes it a child of the card.
  body_ = spec.body ? spec.body : new QWidget;
  body_->setObjectName(QStringLiteral("templateItemBody%1").arg(index_));
  fade_ = new QGraphicsOpacityEffect(body_);
  fade_->setOpacity(1);
  // Only while it fades: an effect draws its widget through a pixmap.
  fade_->setEnabled(false);
  body_->setGraphicsEffect(fade_);
  body_->setVisible(expanded_);
  column->addWidget(body_);

  openness_ = new AnimationController(kFade, this);
  // Set before valueChanged is connected, so building a card does not touch the fade. A collapsed
  // card therefore keeps opacity 1 on its hidden body until setExpanded applies the real value.
  openness_->setValue(expanded_ ? 1 : 0);
  connect(openness_, &AnimationController::valueChanged, this, [this](double value) { showOpenness(value); });
  // Reads expanded_ at the end of the run, so a card toggled again in mid-fade settles in its
  // latest state. A closing body is hidden only here, once it has faded out.
  connect(openness_, &AnimationController::finished, this, [this](AnimationController::Status) {
    fade_->setEnabled(false);
    body_->setVisible(expanded_);
  });
}

TemplateArrayItemCard::~TemplateArrayItemCard() = default;

QWidget* TemplateArrayItemCard::handle() const { return handle_; }

// Fades the body in or out from wherever the last fade got to; a call with the present state does
// nothing. The opacity is set before the body is shown, otherwise an opening card would flash at
// full strength first. When closing, the body stays visible so that there is something to fade.
void TemplateArrayItemCard::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  toggle_->setArrowType(expanded_ ? Qt::UpArrow : Qt::DownArrow);
  fade_->setEnabled(true);
  showOpenness(openness_->value());
  body_->setVisible(true);
  if (expanded_)
    openness_->forward();
  else
    openness_->reverse();
}

void TemplateArrayItemCard::showOpenness(double value) { fade_->setOpacity(std::clamp(value, 0.0, 1.0)); }

// Watches the header and the handle. Qt keeps sending moves and the release to the widget that was
// pressed, so a drag is followed from here even when the pointer is over other cards.
bool TemplateArrayItemCard::eventFilter(QObject* watched, QEvent* event) {
  const bool onHandle = watched == handle_;
  if (!onHandle && watched != header_) return QFrame::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      if (onHandle) {
        // The handle drags at once.
        reorder_.begin(this);
        return true;
      }
      headerPressed_ = true;
      pressAt_ = mouse->globalPosition().toPoint();
      QPointer<TemplateArrayItemCard> self(this);
      // The press becomes a drag if it is still held, without much movement, after kLongPress.
      // Clearing headerPressed_ before the drag begins keeps the later release from counting as a
      // tap, also when Escape has ended the drag in between.
      longPress_ = timing::clock().singleShot(kLongPress, this, [self] {
        if (!self || !self->headerPressed_) return;
        self->headerPressed_ = false;
        self->reorder_.begin(self);
      });
      return true;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QPoint global = mouse->globalPosition().toPoint();
      if (reorder_.dragging()) {
        reorder_.move(global);
        return true;
      }
      // A press that moves is no tap and no long press.
      if (headerPressed_ && (global - pressAt_).manhattanLength() >= QApplication::startDragDistance()) {
        headerPressed_ = false;
        longPress_.cancel();
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      longPress_.cancel();
      if (reorder_.dragging()) {
        reorder_.release();
        return true;
      }
      // A tap must be released inside the header. The position is relative to the watched widget,
      // so it fits the header's rect only when the event is not the handle's.
      const bool tapped = headerPressed_ && !onHandle && header_->rect().contains(mouse->position().toPoint());
      headerPressed_ = false;
      if (tapped && onToggle_) {
        // The toggle may rebuild the list that holds this card.
        const std::function<void(bool)> toggle = onToggle_;
        toggle(!expanded_);
      }
      return true;
    }
    default:
      break;
  }
  return QFrame::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

TemplateItemReorder::TemplateItemReorder(QWidget* list, std::function<void(int, int)> onMove)
    : QObject(list), list_(list), onMove_(std::move(onMove)) {
  indicator_ = new QFrame(list);
  indicator_->setObjectName(QStringLiteral("templateItemDropLine"));
  indicator_->setAttribute(Qt::WA_TransparentForMouseEvents);
  indicator_->hide();
}

TemplateItemReorder::~TemplateItemReorder() { qApp->removeEventFilter(this); }

QList<TemplateArrayItemCard*> TemplateItemReorder::cards() const {
  QList<TemplateArrayItemCard*> out;
  if (!list_) return out;
  // Cards nested deeper, inside another card's body, are left out. In a hidden list no child
  // counts as visible, so there the visibility test is skipped. The sort below is needed because
  // children come in child order, not by index.
  for (auto* card : list_->findChildren<TemplateArrayItemCard*>(Qt::FindDirectChildrenOnly))
    if (card->isVisible() || !list_->isVisible()) out.append(card);
  std::sort(out.begin(), out.end(),
            [](const TemplateArrayItemCard* a, const TemplateArrayItemCard* b) { return a->index() < b->index(); });
  return out;
}

// Starts a drag unless one is running. The drop place starts as the card's own index, so a release
// without any move changes nothing.
void TemplateItemReorder::begin(TemplateArrayItemCard* card) {
  if (dragged_ || !card || !list_) return;
  dragged_ = card;
  dropIndex_ = card->index();
  auto* dim = new QGraphicsOpacityEffect(card);
  dim->setOpacity(0.5);
  card->setGraphicsEffect(dim);
  indicator_->setStyleSheet(
      QStringLiteral("background: %1; border: none;").arg(currentTheme().colorScheme.primary.name()));
  // Installed on the application so that Escape is seen whichever widget has the focus; end()
  // takes it off again.
  qApp->installEventFilter(this);
}

// Finds the gap under the pointer by counting the cards whose centre lies above it. With centres
// at 20, 60 and 100, a pointer at 70 gives 2, the gap between the second and third card. The
// dragged card is counted too.
void TemplateItemReorder::move(QPoint global) {
  if (!dragged_ || !list_) return;
  const int y = list_->mapFromGlobal(global).y();
  const QList<TemplateArrayItemCard*> all = cards();
  int place = 0;
  for (const TemplateArrayItemCard* card : all)
    if (card->geometry().center().y() < y) ++place;
  dropIndex_ = place;
  // The line sits in the gap before the card at `place`, or after the last.
  int lineY = 0;
  if (all.isEmpty()) {
    lineY = 0;
  } else if (place < all.size()) {
    lineY = all.at(place)->geometry().top() - 4;
  } else {
    lineY = all.last()->geometry().bottom() + 3;
  }
  // The first card's line could fall above the list, so it is held at 0.
  indicator_->setGeometry(0, std::max(0, lineY), list_->width(), 2);
  indicator_->show();
  indicator_->raise();
}

// Reports the card's index and the target gap, counted with the card still in its old place. Of
// three cards, the first dropped below the last gives 0 and 3, not 2. For card 1, gaps 1 and 2
// both mean no move. This relies on indexes matching the cards' positions.
void TemplateItemReorder::release() {
  if (!dragged_) return;
  const int from = dragged_->index();
  const int to = dropIndex_;
  // Ends the drag before the callback runs, so a callback that rebuilds the list finds none in
  // progress; end() also resets both values, hence the copies above.
  end();
  // Before or after itself is where it already is.
  if (to != from && to != from + 1 && onMove_) onMove_(from, to);
}

void TemplateItemReorder::cancel() { end(); }

void TemplateItemReorder::end() {
  qApp->removeEventFilter(this);
  // Removing the effect also deletes it, as the widget owns it.
  if (dragged_) dragged_->setGraphicsEffect(nullptr);
  dragged_ = nullptr;
  dropIndex_ = -1;
  indicator_->hide();
}

// Escape is swallowed during a drag, so it cancels the drag without also reaching the focused
// widget.
bool TemplateItemReorder::eventFilter(QObject* watched, QEvent* event) {
  if (dragged_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    cancel();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ravureda

#include "moc_array_item.cpp"
