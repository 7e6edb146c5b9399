#include "quelva_ravureda/src/integrations/widgets/carrier_wizard_frame.h"

#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

namespace ravureda {

namespace {

constexpr std::chrono::milliseconds kWizardStepMove{280};

// A widget that paints with the given function.
class WizardPainted final : public QWidget {
 public:
  explicit WizardPainted(std::function<void(QPainter&, const QRect&)> paint) : paint_(std::move(paint)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paint_(painter, rect());
  }

 private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

QColor wizardMix(const QColor& from, const QColor& to, double t) {
  return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                          from.blueF() + (to.blueF() - from.blueF()) * t,
                          from.alphaF() + (to.alphaF() - from.alphaF()) * t);
}

}  // namespace

CarrierWizardFrame::CarrierWizardFrame(int stepCount, QWidget* parent)
    : QWidget(parent), stepCount_(stepCount), move_(new AnimationController(kWizardStepMove, this)) {
  setObjectName(QStringLiteral("carrierWizard"));
  const UiScale& scale = UiScale::instance();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(scale.px(16), scale.px(16), scale.px(16), scale.px(16));
  column->setSpacing(scale.px(12));

  auto* head = new QHBoxLayout;
  head->setSpacing(scale.px(12));
  icon_ = new WizardPainted([this](QPainter& painter, const QRect& area) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(iconColor_, 15));
    painter.drawEllipse(area.adjusted(1, 1, -1, -1));
    painter.setPen(iconColor_);
    QFont font = painter.font();
    font.setPixelSize(area.height() / 2);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, glyph_);
  });
  icon_->setFixedSize(scale.px(44), scale.px(44));
  head->addWidget(icon_, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(scale.px(2));
  title_ = new QLabel;
  title_->setObjectName(QStringLiteral("carrierWizardTitle"));
  title_->setWordWrap(true);
  QFont big = title_->font();
  big.setPixelSize(scale.px(18));
  big.setBold(true);
  title_->setFont(big);
  subtitle_ = new QLabel;
  subtitle_->setObjectName(QStringLiteral("carrierWizardSubtitle"));
  subtitle_->setWordWrap(true);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  head->addLayout(texts, 1);
  pill_ = new QLabel;
  pill_->setObjectName(QStringLiteral("carrierWizardPill"));
  pill_->setAlignment(Qt::AlignCenter);
  pill_->setContentsMargins(scale.px(10), scale.px(4), scale.px(10), scale.px(4));
  head->addWidget(pill_, 0, Qt::AlignTop);
  column->addLayout(head);

  bars_ = new WizardPainted([this](QPainter& painter, const QRect& area) {
    const ColorScheme& scheme = currentTheme().colorScheme;
    const double t = move_->isAnimating() ? move_->value() : 1.0;
    const double gap = UiScale::instance().px(6);
    const double width = (area.width() - gap * (stepCount_ - 1)) / stepCount_;
    const QColor off = withOpacity(scheme.outline, 20);
    for (int i = 0; i < stepCount_; ++i) {
      const bool wasOn = i <= shownStep_;
      const bool on = i <= step_;
      const double fromHeight = i == shownStep_ ? 5 : 4;
      const double toHeight = i == step_ ? 5 : 4;
      const double height = UiScale::instance().px(fromHeight + (toHeight - fromHeight) * t);
      const QColor color = wizardMix(wasOn ? scheme.primary : off, on ? scheme.primary : off, t);
      QPainterPath bar;
      // The bars fill from the reading start.
      const double lead = i * (width + gap);
      const double x = layoutDirection() == Qt::RightToLeft ? area.width() - lead - width : lead;
      bar.addRoundedRect(QRectF(x, (area.height() - height) / 2, width, height), height / 2, height / 2);
      painter.fillPath(bar, color);
    }
  });
  bars_->setObjectName(QStringLiteral("carrierWizardBars"));
  bars_->setFixedHeight(scale.px(8));
  column->addWidget(bars_);
  connect(move_, &AnimationController::valueChanged, bars_, [this] { bars_->update(); });

  bodyHost_ = new QVBoxLayout;
  bodyHost_->setContentsMargins(0, 0, 0, 0);
  column->addLayout(bodyHost_, 1);

  auto* barBody = new QWidget;
  auto* bar = new QHBoxLayout(barBody);
  back_ = new QPushButton;
  back_->setObjectName(QStringLiteral("carrierWizardBack"));
  back_->setFlat(true);
  forward_ = new QPushButton;
  forward_->setObjectName(QStringLiteral("carrierWizardForward"));
  forward_->setDefault(true);
  bar->addWidget(back_);
  bar->addStretch();
  bar->addWidget(forward_);
  column->addWidget(new QuelvaCard(barBody));
}

CarrierWizardFrame::~CarrierWizardFrame() = default;

void CarrierWizardFrame::setHeader(const QString& glyph, const QColor& color, const QString& title,
                                   const QString& subtitle, int step) {
  glyph_ = glyph;
  iconColor_ = color;
  icon_->update();
  title_->setText(title);
  subtitle_->setText(subtitle);
  const QColor muted = currentTheme().roles.mutedText;
  subtitle_->setStyleSheet(QStringLiteral("color: %1;").arg(muted.name(QColor::HexArgb)));
  const QColor primary = currentTheme().colorScheme.primary;
  pill_->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; font-weight: bold;")
                           .arg(withOpacity(primary, 12).name(QColor::HexArgb), primary.name(QColor::HexArgb)));
  if (step != step_) {
    shownStep_ = step_;
    step_ = step;
    move_->setValue(0);
    move_->forward();
  }
  pill_->setText(pillText());
  bars_->update();
}

QString CarrierWizardFrame::pillText() const { return QStringLiteral("%1/%2").arg(step_ + 1).arg(stepCount_); }

void CarrierWizardFrame::setBody(QWidget* body) {
  if (body_) {
    body_->hide();
    body_->deleteLater();
  }
  body_ = body;
  bodyHost_->addWidget(body);
}

QPushButton* carrierWizardTile(const QString& objectName, const QString& text, bool selected, int minimumHeight) {
  auto* tile = new QPushButton(text);
  tile->setObjectName(objectName);
  tile->setCheckable(true);
  tile->setChecked(selected);
  tile->setMinimumHeight(UiScale::instance().px(minimumHeight));
  const QColor primary = currentTheme().colorScheme.primary;
  const QColor outline = withOpacity(currentTheme().colorScheme.outline, 40);
  tile->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 8px 12px; border-radius: 12px; border: 1px "
                                     "solid %1; } QPushButton:checked { border: 2px solid %2; background: %3; "
                                     "font-weight: bold; }")
                          .arg(outline.name(QColor::HexArgb), primary.name(QColor::HexArgb),
                               withOpacity(primary, 8).name(QColor::HexArgb)));
  return tile;
}

void showCarrierPanel(QWidget* context, const std::function<QWidget*(PanelRoute& route)>& body) {
  QPointer<QWidget> opener(context);
  showPanel(context, [opener, body](PanelRoute& route) -> QWidget* {
    StandardPanelContent::Options options;
    options.width = opener && opener->window()->width() >= UiScale::instance().px(500) ? 520 : 400;
    return new StandardPanelContent(route, body(route), options);
  });
}

void reopenOnStoredStore(PanelRoute* route, QWidget* opener, ReravuzaStoresBloc& holder,
                         std::function<void(QWidget* opener, ReravuzaStoresBloc& holder)> open) {
  QPointer<QWidget> guard(opener);
  ReravuzaStoresBloc* holderPtr = &holder;
  if (route) route->dismiss();
  QTimer::singleShot(0, &holder, [guard, holderPtr, open = std::move(open)] {
    if (!guard || !holderPtr->state().store) return;
    open(guard, *holderPtr);
  });
}

}  // namespace ravureda
