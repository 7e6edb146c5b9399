/*
 * Draws one store's report as a small clickable sparkline. The first show asks the shared activity
 * bloc for the report, and each later change of the bloc is reduced to this store's entry. A
 * change in status or report is stored, repainted and, once loading has ended, signalled. Painting
 * and the panel use the report only in the loaded state.
 */
#include "quelva_ravureda/src/stores/views/widgets/store_lor_chart.h"

#include "quelva_ravureda/src/stores/views/widgets/lor_analytics_panel.h"
#include "quelva_ravureda/src/stores/views/widgets/lor_chart.h"

#include "quelva_ravureda/src/stores/bloc/store_activity_bloc.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>

namespace ravureda {

StoreLorChart::StoreLorChart(StoreActivityBloc& activity, QString storeId, QString storeName, QString storeSlug,
                             QWidget* parent)
    : QAbstractButton(parent),
      activity_(activity),
      storeId_(std::move(storeId)),
      storeName_(std::move(storeName)),
      storeSlug_(std::move(storeSlug)) {
  setObjectName(QStringLiteral("storeLorChart"));
  // Days run left to right in every language.
  setLayoutDirection(Qt::LeftToRight);
  setCursor(Qt::PointingHandCursor);
  // 40 high and 16/9 as wide.
  setFixedSize(UiScale::instance().px(71.11), UiScale::instance().px(40));
  setAccessibleName(LocaleSettings::instance().currentTranslations().productsView().lorPanel().openChart());
  setToolTip(accessibleName());
  connect(this, &QAbstractButton::clicked, this, &StoreLorChart::openPanel);
  connect(&activity_, &BlocBase::stateChanged, this, &StoreLorChart::follow);
}

void StoreLorChart::showEvent(QShowEvent* event) {
  QAbstractButton::showEvent(event);
  // Only the first show asks; hiding and showing again keeps what is held, also after a failure.
  if (status_ != Status::idle) return;
  // Set before the event is added, because follow ignores changes while the status is idle.
  status_ = Status::loading;
  activity_.add(activity_event::Fetch{storeId_});
  // The bloc may already hold an entry for this store, and then no further change need come to
  // announce it.
  follow();
}

void StoreLorChart::follow() {
  if (status_ == Status::idle) return;
  const auto found = activity_.state().stores.constFind(storeId_);
  if (found == activity_.state().stores.cend()) return;
  // A status other than loaded or failed counts as loading.
  Status next = Status::loading;
  if (found->status == StoreActivity::Status::loaded) next = Status::loaded;
  if (found->status == StoreActivity::Status::failed) next = Status::failed;
  // The bloc serves several stores, so a change for another one ends here without a repaint or
  // signal. Going from loading to loaded signals once, the same report again does not, and a
  // different report does.
  if (next == status_ && found->report == report_) return;
  const bool settled = next != Status::loading;
  status_ = next;
  report_ = found->report;
  update();
  // Sent last, so that listeners read the new status and report.
  if (settled) emit reportSettled();
}

void StoreLorChart::openPanel() {
  std::optional<quelva::LiteOrdersReport> held;
  // Stays empty unless loaded, so the panel is never handed the default or a failed report as if
  // it were data.
  if (status_ == Status::loaded) held = report_;
  showLorAnalyticsPanel(this, held, activityReportLoader(activity_, storeId_), storeName_);
}

void StoreLorChart::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  paintLorSparkline(painter, QRectF(rect()), UiScale::instance().scaled(18), status_ == Status::loaded ? &report_ : nullptr);
}

void paintLorSparkline(QPainter& painter, const QRectF& box, double radius, const quelva::LiteOrdersReport* report) {
  painter.save();
  QPainterPath clip;
  clip.addRoundedRect(box, radius, radius);
  // Intersecting keeps a clip the caller has already set, such as a table cell's; save and restore
  // confine the new clip to this call.
  painter.setClipPath(clip, Qt::IntersectClip);
  paintLorChart(painter, box, report, currentTheme().colorScheme.onSurface);
  painter.restore();
}

}  // namespace ravureda

#include "moc_store_lor_chart.cpp"
