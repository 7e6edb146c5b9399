/*
 * Shows one state of the report at a time on a stack of four pages, and fills the panels of the
 * report page. The constructor builds the pages once; render() then picks one and writes its texts
 * and figures from the holder's state. Control runs in a circle: presses and slider moves call the
 * holder, its stateChanged signal runs render(), and render() hands the period, the playing flag
 * and the report back to the panels. The last function registers a page builder that gives each
 * view a holder of its own.
 */
#include "quelva_ravureda/src/stores/views/product_report_dialog.h"

#include "quelva/products/product_repository.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_products_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/stores/bloc/product_report_bloc.h"
#include "quelva_ravureda/src/stores/views/product_report_panels.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

// Widgets made here without a parent (the logo, the failed page, the panels) get one when a layout
// or the stack takes them in below. The failed page is created before the error label and the
// retry button, which are its children.
ProductReportView::ProductReportView(ProductReportBloc* bloc, QWidget* parent)
    : QWidget(parent),
      bloc_(bloc),
      title_(new QLabel(this)),
      reload_(new QToolButton(this)),
      forms_(new QStackedWidget(this)),
      logo_(new QuelvaAnimatedLogo),
      failed_(new QWidget),
      error_(new QLabel(failed_)),
      retry_(new QPushButton(failed_)),
      empty_(new QLabel),
      panels_(new QScrollArea),
      timeline_(new TimelineController),
      summary_(new SummaryStatsWidget),
      distribution_(new StateDistributionWidget) {
  // As a child of the view the holder is deleted with it, so nothing else may delete it.
  bloc_->setParent(this);
  const UiScale& scale = UiScale::instance();
  const ColorScheme& scheme = currentTheme().colorScheme;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(scale.margins(16, 12, 16, 12));
  QFont titleFont = title_->font();
  titleFont.setPixelSize(scale.px(20));
  titleFont.setBold(true);
  title_->setFont(titleFont);
  // The title can carry the product's id, which plain text keeps from being read as markup.
  title_->setTextFormat(Qt::PlainText);
  bar->addWidget(title_, 1);
  reload_->setIcon(lineIcon(LineIcon::refresh, scheme.onSurface, scale.px(20)));
  // The member is held as a QAbstractButton, which has no auto-raise; the cast rests on the
  // initialiser list creating a QToolButton.
  static_cast<QToolButton*>(reload_)->setAutoRaise(true);
  reload_->setObjectName(QStringLiteral("reportReload"));
  bar->addWidget(reload_);
  column->addLayout(bar);
  column->addWidget(forms_, 1);

  // Loading: the logo, centred.
  auto* loading = new QWidget;
  auto* loadingLayout = new QVBoxLayout(loading);
  loadingLayout->addWidget(logo_, 0, Qt::AlignCenter);
  // Must be the first page added: render() reaches it by index 0, as no member points to it.
  forms_->addWidget(loading);

  // Failed: the error glyph, the text and "Retry".
  auto* failedLayout = new QVBoxLayout(failed_);
  failedLayout->addStretch(1);
  failedLayout->addWidget(new LineIconWidget(LineIcon::errorOutline, scheme.error, 48, failed_), 0, Qt::AlignHCenter);
  error_->setAlignment(Qt::AlignCenter);
  error_->setWordWrap(true);
  error_->setTextFormat(Qt::PlainText);
  failedLayout->addWidget(error_);
  retry_->setIcon(lineIcon(LineIcon::refresh, scheme.primary, scale.px(18)));
  retry_->setObjectName(QStringLiteral("reportRetry"));
  failedLayout->addWidget(retry_, 0, Qt::AlignHCenter);
  failedLayout->addStretch(1);
  forms_->addWidget(failed_);

  empty_->setAlignment(Qt::AlignCenter);
  forms_->addWidget(empty_);

  // The report: the three panels in a scrolling column, 16 apart.
  auto* content = new QWidget;
  auto* panelsColumn = new QVBoxLayout(content);
  panelsColumn->setContentsMargins(scale.margins(16));
  panelsColumn->setSpacing(scale.px(16));
  panelsColumn->addWidget(timeline_);
  panelsColumn->addWidget(summary_);
  panelsColumn->addWidget(distribution_);
  panelsColumn->addStretch(1);
  panels_->setWidget(content);
  // The content follows the width of the scroll area, so the summary cards get resize events and
  // can change their number of columns.
  panels_->setWidgetResizable(true);
  panels_->setFrameShape(QFrame::NoFrame);
  forms_->addWidget(panels_);

  connect(reload_, &QAbstractButton::clicked, bloc_, &ProductReportBloc::reload);
  connect(retry_, &QAbstractButton::clicked, bloc_, &ProductReportBloc::reload);
  // The control only asks; the new period or playing state comes back to it through render().
  connect(timeline_, &TimelineController::periodChanged, bloc_, &ProductReportBloc::selectPeriod);
  connect(timeline_, &TimelineController::startRequested, bloc_, &ProductReportBloc::startPlayback);
  connect(timeline_, &TimelineController::stopRequested, bloc_, &ProductReportBloc::stopPlayback);
  connect(bloc_, &BlocBase::stateChanged, this, &ProductReportView::render);
  // Comes last because render() touches every page and panel built above.
  bindTexts(this, [this] { render(); });
}

ProductReportView::~ProductReportView() = default;

QString ProductReportView::title() const { return title_->text(); }

QWidget* ProductReportView::currentForm() const { return forms_->currentWidget(); }

// Writes the whole screen anew from the state, so it can run after any change of state or texts,
// in any order.
void ProductReportView::render() {
  const ProductReportState& state = bloc_->state();
  const auto& texts = LocaleSettings::instance().currentTranslations().productsView().report();
  retry_->setText(texts.retry());
  reload_->setToolTip(texts.reload());
  empty_->setText(texts.noData());
  // A report still held during a reload or after a failure does not count: the title and the
  // reload button go by the same order of cases as the page below.
  const bool shown = !state.loading && !state.error && state.report;
  title_->setText(shown ? texts.titleOf(isolatedText(bloc_->productId())) : texts.title());
  reload_->setVisible(shown);
  // Loading wins over an error, and an error over a missing report.
  if (state.loading) {
    forms_->setCurrentIndex(0);
  } else if (state.error) {
    error_->setText(texts.loadFailed(failureText(*state.error, LocaleSettings::instance().currentTranslations())));
    forms_->setCurrentWidget(failed_);
  } else if (!state.report) {
    forms_->setCurrentWidget(empty_);
  } else {
    // Sets the slider without a periodChanged signal, so drawing the state does not call the
    // holder again.
    timeline_->setPeriod(state.period);
    timeline_->setPlaying(state.playing);
    summary_->setData(*state.report, state.period);
    distribution_->setData(*state.report, state.period);
    forms_->setCurrentWidget(panels_);
  }
}

void registerProductReportPage(PageRegistry& pages, quelva::ProductRepository& products) {
  // The builder keeps a reference to the repository, which must therefore outlive the registered
  // page.
  pages.registerPage(QStringLiteral("ProductReportView"), [&products](const PageRequest& request) -> QWidget* {
    const QString productId = request.arguments.value(QStringLiteral("productId")).toString();
    const QString storeId = request.arguments.value(QStringLiteral("storeId")).toString();
    // The holder is created without a parent; the view's constructor adopts it.
    return new ProductReportView(new ProductReportBloc(products, productId, storeId), request.parent);
  });
}

}  // namespace ravureda

#include "moc_product_report_dialog.cpp"
