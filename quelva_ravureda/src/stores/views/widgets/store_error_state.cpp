/*
 * Draws a page inside a curved frame, and offers a centred failure message with a retry button.
 * The mask computes one box path and uses it twice: to fill the background and to place and cut
 * the page, so both keep the same shape. Resizes and direction changes go through the same
 * placement step. The failure view holds no state of its own: it reads the message from the bloc,
 * and retry only adds an event to it.
 */
#include "quelva_ravureda/src/stores/views/widgets/store_error_state.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_stores.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace ravureda {

namespace {
// Shared by the box and the outline, so that their curves match.
constexpr double kMaskRadius = 18;
}

// Builds three separate open pieces, to be stroked and not filled: the top edge, the side edge and
// the corner arc. For a 100 by 50 frame with radius 18, left to right, the top runs from (18, 0)
// to (100, 0), the side from (0, 18) to (0, 50), and the arc joins (18, 0) to (0, 18).
QPainterPath topStartBorderPath(const QSizeF& size, double radius, Qt::LayoutDirection direction) {
  const double w = size.width();
  const double h = size.height();
  const double r = radius;
  QPainterPath path;
  if (direction == Qt::LeftToRight) {
    path.moveTo(r, 0);
    path.lineTo(w, 0);
    path.moveTo(0, r);
    path.lineTo(0, h);
    path.moveTo(r, 0);
    path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 90, 90);
  } else {
    path.moveTo(w - r, 0);
    path.lineTo(0, 0);
    path.moveTo(w, r);
    path.lineTo(w, h);
    path.moveTo(w - r, 0);
    // Qt counts angles counter-clockwise from three o'clock, so 90 is the top of the circle and a
    // sweep of -90 goes clockwise to its right side, where the side edge begins.
    path.arcTo(QRectF(w - 2 * r, 0, 2 * r, 2 * r), 90, -90);
  }
  return path;
}

AppContentMask::AppContentMask(QWidget* page, QWidget* parent) : QWidget(parent), page_(page) {
  setObjectName(QStringLiteral("appContentMask"));
  // The page becomes a child and is owned from here on. It is in no layout, so placePage alone
  // gives it its geometry. It must not be null.
  page_->setParent(this);
}

// Measures the top-level window and not this widget, so a narrow mask in a wide window still has
// its outline. At 600 the outline is drawn; at 599 it is not, and both top corners curve.
bool AppContentMask::drawsOutline() const { return window()->width() >= 600; }

QPainterPath AppContentMask::boxPath() const {
  // Inset 1 at the start and the top for the frame, and 1 more for the box.
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // In an 800 by 600 widget the box spans x 2 to 800 left to right, or 0 to 798 right to left, and
  // y 2 to 600 in both. The end side and the bottom have no inset.
  const QRectF box = rtl ? QRectF(0, 2, width() - 2, height() - 2) : QRectF(2, 2, width() - 2, height() - 2);
  const bool bothCurved = !drawsOutline();
  QPainterPath path;
  const double r = kMaskRadius;
  const bool curveLeft = !rtl || bothCurved;
  const bool curveRight = rtl || bothCurved;
  // The outline of the box runs clockwise from the top left; a corner without a curve starts or
  // ends exactly at the box's corner.
  path.moveTo(box.left() + (curveLeft ? r : 0), box.top());
  path.lineTo(box.right() - (curveRight ? r : 0), box.top());
  if (curveRight) path.arcTo(QRectF(box.right() - 2 * r, box.top(), 2 * r, 2 * r), 90, -90);
  path.lineTo(box.right(), box.bottom());
  path.lineTo(box.left(), box.bottom());
  path.lineTo(box.left(), box.top() + (curveLeft ? r : 0));
  // From 180, the left of the circle, a sweep of -90 ends at its top, which is the point the path
  // started from.
  if (curveLeft) path.arcTo(QRectF(box.left(), box.top(), 2 * r, 2 * r), 180, -90);
  path.closeSubpath();
  return path;
}

void AppContentMask::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePage();
}

void AppContentMask::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The inset is on the start side: a new direction moves the page.
  if (event->type() == QEvent::LayoutDirectionChange) {
    // A direction change need not bring a resize, so the page is placed here as well.
    placePage();
    update();
  }
}

void AppContentMask::placePage() {
  const QRectF bounds = boxPath().boundingRect();
  page_->setGeometry(bounds.toAlignedRect());
  // A mask is in the page's own coordinates, so the path is first moved to start at the origin.
  // The mask limits mouse input as well as painting, so a click on a cut corner does not reach the
  // page.
  page_->setMask(QRegion(boxPath().translated(-bounds.topLeft()).toFillPolygon().toPolygon()));
}

void AppContentMask::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme theme = currentTheme();
  painter.fillPath(boxPath(), theme.scaffoldBackgroundColor);
  if (!drawsOutline()) return;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The frame lies one pixel outside the box at the start and top: (1, 1) against (2, 2) when left
  // to right.
  const QRectF frame = rtl ? QRectF(0, 1, width() - 1, height() - 1) : QRectF(1, 1, width() - 1, height() - 1);
  QPen pen(theme.colorScheme.outline, 1);
  painter.setPen(pen);
  // The path is built from the origin and then moved to the frame's corner; it has to use the same
  // direction as the frame.
  painter.drawPath(topStartBorderPath(frame.size(), kMaskRadius, layoutDirection()).translated(frame.topLeft()));
}

StoreErrorState::StoreErrorState(ReravuzaStoresBloc& stores, const QString& storeId, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("storeErrorState"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(16);
  // Equal stretches above and below keep the content in the vertical middle.
  column->addStretch(1);
  column->addWidget(new LineIconWidget(LineIcon::errorOutline, currentTheme().roles.dangerStrong, 48), 0, Qt::AlignHCenter);
  auto* text = new QLabel;
  // The platform's message: text, never markup.
  text->setTextFormat(Qt::PlainText);
  // Both lambdas below can run after the bloc is gone. The guarded pointer then reads as null: the
  // label falls back to the general text and retry does nothing.
  QPointer<ReravuzaStoresBloc> holder(&stores);
  bindTexts(text, [text, holder] {
    const Translations& texts = LocaleSettings::instance().currentTranslations();
    // No bloc, or a state without an error message, gives no value, and the general wording is
    // used.
    const std::optional<QString> failure = holder ? holder->state().errorMessage(texts) : std::nullopt;
    text->setText(failure.value_or(texts.app().stores().views().failedToLoadStore()));
  });
  text->setObjectName(QStringLiteral("storeErrorMessage"));
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(storeViewFont(16, 500));
  column->addWidget(text);
  auto* retry = new QPushButton(lineIcon(LineIcon::systemUpdate, Qt::white, 18),
                                LocaleSettings::instance().currentTranslations().app().general().retry());
  retry->setObjectName(QStringLiteral("storeRetry"));
  retry->setProperty("filled", true);
  connect(retry, &QPushButton::clicked, this, [holder, storeId] {
    if (holder) holder->add(stores_event::Find{storeId});
  });
  column->addWidget(retry, 0, Qt::AlignHCenter);
  column->addStretch(1);
}

}  // namespace ravureda

#include "moc_store_error_state.cpp"
