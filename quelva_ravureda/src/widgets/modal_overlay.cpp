#include "quelva_ravureda/src/widgets/modal_overlay.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/overlay_layer.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace ravureda {

ModalOverlay::ModalOverlay(QWidget* context, bool dismissOnTapOutside)
    : QWidget(overlayLayerOf(context)), card_(new QFrame(this)), dismissOnTapOutside_(dismissOnTapOutside) {
  setObjectName(QStringLiteral("modalOverlay"));
  setAttribute(Qt::WA_NoMousePropagation);
  setFocusPolicy(Qt::StrongFocus);
  card_->setObjectName(QStringLiteral("modalCard"));
  card_->setAttribute(Qt::WA_TranslucentBackground);
  card_->setFrameShape(QFrame::NoFrame);
  auto* grid = new QGridLayout(this);
  grid->addWidget(card_, 0, 0, Qt::AlignCenter);
  UiScale::instance().bind(this, [this, grid] {
    const int edge = UiScale::instance().px(40);
    grid->setContentsMargins(edge, edge, edge, edge);
    card_->setStyleSheet(QStringLiteral("QFrame#modalCard { border-radius: %1px; }").arg(UiScale::instance().px(19)));
  });
  parentWidget()->installEventFilter(this);
  cover();
  show();
  raise();
  setFocus();
}

void ModalOverlay::cover() { setGeometry(parentWidget()->rect()); }

bool ModalOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) cover();
  return QWidget::eventFilter(watched, event);
}

void ModalOverlay::dismiss() {
  if (closed_) return;
  closed_ = true;
  parentWidget()->removeEventFilter(this);
  hide();
  emit closed();
  deleteLater();
}

void ModalOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 138));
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
