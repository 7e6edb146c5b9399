#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"
#include "quelva_ravureda/src/widgets/screen_messages.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace ravureda {

ModalOverlay::ModalOverlay(QWidget* context, bool dismissOnTapOutside)
    : QWidget(overlayLayerOf(context)),
      card_(new QFrame(this)),
      grid_(new QGridLayout(this)),
      dismissOnTapOutside_(dismissOnTapOutside) {
  setObjectName(QStringLiteral("modalOverlay"));
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);
  card_->setObjectName(QStringLiteral("modalCard"));
  card_->setAttribute(Qt::WA_TranslucentBackground);
  card_->setFrameShape(QFrame::NoFrame);
  grid_->addWidget(card_, 0, 0, Qt::AlignCenter);
  UiScale::instance().bind(this, [this] {
    applyPlacement();
    card_->setStyleSheet(QStringLiteral("QFrame#modalCard { border-radius: %1px; }").arg(UiScale::instance().px(19)));
  });
  page_ = screenPageOf(context);
  // Closed once the loop turns, not from inside the page's destructor: what
  // waits for the overlay to close goes on outside it.
  if (page_) connect(page_, &QObject::destroyed, this, &ModalOverlay::dismiss, Qt::QueuedConnection);
  // What the merchant types or chooses in it is a draft until it closes,
  // unless what it shows answers for itself (open_drafts.h). The overlay, or
  // whoever makes it, names the draft (nameDraft) or says it holds none
  // (holdsNoDraft); the general line stands only until then.
  OpenDrafts::instance().watch(this, this, [] {
    return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().untitledForm();
  });
  parentWidget()->installEventFilter(this);
  cover();
  show();
  raise();
  setFocus();
}

void ModalOverlay::setPlacement(Placement placement) {
  placement_ = placement;
  applyPlacement();
}

void ModalOverlay::applyPlacement() {
  // Qt mirrors left and right of layout alignments in right-to-left text.
  static constexpr Qt::Alignment kAlignments[] = {Qt::AlignCenter, Qt::AlignRight, Qt::AlignBottom, {}};
  grid_->setAlignment(card_, kAlignments[static_cast<int>(placement_)]);
  const int edge = placement_ == Placement::centre ? UiScale::instance().px(40) : 0;
  grid_->setContentsMargins(edge, edge, edge, edge);
}

QString ModalOverlay::draftLineTitled(const QString& title) {
  const auto& texts = LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit();
  const QString shown = title.trimmed();
  return shown.isEmpty() ? texts.untitledForm() : texts.changesIn(isolatedText(shown));
}

void ModalOverlay::nameDraft(std::function<QString()> title) {
  OpenDrafts::instance().watch(this, this, [title = std::move(title)] {
    return draftLineTitled(title ? title() : QString());
  });
}

void ModalOverlay::nameDraft(const QLabel* title) {
  nameDraft([shown = QPointer<const QLabel>(title)] { return shown ? shown->text() : QString(); });
}

void ModalOverlay::nameDraftAs(QString (TranslationsAppDesktopUpdateUnsavedOnQuitAr::*line)() const) {
  OpenDrafts::instance().watch(this, this, [line] {
    return (LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().*line)();
  });
}

void ModalOverlay::holdsNoDraft() { OpenDrafts::instance().unwatch(this); }

void ModalOverlay::setBarrierColor(const QColor& color) {
  barrier_ = color;
  update();
}

void ModalOverlay::setPaintsCardSurface(bool paints) {
  paintsCardSurface_ = paints;
  update();
}

void ModalOverlay::cover() { setGeometry(parentWidget()->rect()); }

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) cover();
  return QWidget::eventFilter(watched, event);
}

void ModalOverlay::dismissWith(QVariant result) {
  if (closed_) return;
  result_ = std::move(result);
  dismiss();
}

void ModalOverlay::dismiss() {
  if (closed_) return;
  closed_ = true;
  OpenDrafts::instance().unwatch(this);
  parentWidget()->removeEventFilter(this);
  hide();
  emit closed();
  // Deleted only once what closed() queued has run: a caller awaiting it
  // resumes on a later turn through a call queued on this overlay, which the
  // deletion would drop, leaving the caller waiting for ever, whenever the
  // deferred deletions are run ahead of the other posted events.
  QMetaObject::invokeMethod(this, &QObject::deleteLater, Qt::QueuedConnection);
}

void ModalOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), barrier_);
  if (!paintsCardSurface_) return;
  // The card's own rounded surface, behind its children.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(card_->palette().color(QPalette::Window));
  const double radius = UiScale::instance().px(19);
  painter.drawRoundedRect(QRectF(card_->geometry()), radius, radius);
}

void ModalOverlay::mousePressEvent(QMouseEvent* event) {
  if (dismissOnTapOutside_ && !card_->geometry().contains(event->position().toPoint())) dismiss();
  event->accept();
}

void ModalOverlay::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && dismissOnTapOutside_) {
    dismiss();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ravureda

namespace ravureda {

QWidget* screenPageOf(QWidget* context) {
  for (QWidget* at = context; at != nullptr; at = at->parentWidget()) {
    // A dialog belongs to the page it was opened from.
    if (const auto* below = qobject_cast<const ModalOverlay*>(at)) return below->page();
    if (isPageRoot(at)) return at;
  }
  return nullptr;
}

}  // namespace ravureda

#include "moc_modal_overlay.cpp"
