#include "quelva_ravureda/src/integrations/widgets/ecotrack_summary_card.h"

#include "quelva/core/quelva.h"
#include "quelva/integrations/ecotrack/ecotrack_delivery_integration_api.h"
#include "quelva/integrations/store_integrations.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/integrations/carrier_card_kit.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

#include <cmath>

namespace ravureda {

QString ecotrackSummaryFigure(double figure) { return QString::number(static_cast<qint64>(std::trunc(figure))); }

QString ecotrackRatioText(double part, double whole) {
  const double ratio = whole == 0 ? 0.0 : part / whole;
  return QString::number(ratio * 100, 'f', 1) + QLatin1Char('%');
}

namespace {

const Translations& ecoSummaryTexts() { return LocaleSettings::instance().currentTranslations(); }

// The two shares' bar: green then orange, in proportion, or "—" when both are 0.
class EcotrackDistributionBar final : public QWidget {
 public:
  EcotrackDistributionBar(double a, double b) : a_(a), b_(b) { setFixedHeight(UiScale::instance().px(10)); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeRoles& roles = currentTheme().roles;
    const double sum = a_ + b_;
    const double share = sum == 0 ? 0 : std::round(a_ / sum * 1000) / 1000;
    const double other = sum == 0 ? 0 : std::round(b_ / sum * 1000) / 1000;
    const QRectF all = rect();
    QPainterPath clip;
    clip.addRoundedRect(all, all.height() / 2, all.height() / 2);
    painter.setClipPath(clip);
    painter.fillRect(all, withOpacity(currentTheme().colorScheme.outline, 12));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double first = all.width() * share;
    const double second = all.width() * other;
    QRectF green(rtl ? all.right() - first : all.left(), all.top(), first, all.height());
    QRectF orange(rtl ? green.left() - second : green.right(), all.top(), second, all.height());
    painter.fillRect(green, withOpacity(roles.success, 85));
    painter.fillRect(orange, withOpacity(roles.warning, 85));
  }

 private:
  double a_, b_;
};

QLabel* ecoSummaryLine(const QString& text, const QColor& color, int pixels, bool bold) {
  auto* label = carrierTextLine(text);
  QFont font = label->font();
  font.setPixelSize(UiScale::instance().px(pixels));
  font.setBold(bold);
  label->setFont(font);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
  return label;
}

QWidget* ecoMetricTile(const QString& name, const QString& label, double figure, const QColor& color) {
  auto* body = new QWidget;
  body->setObjectName(name);
  auto* column = new QVBoxLayout(body);
  auto* head = ecoSummaryLine(label, currentTheme().roles.mutedText, 12, false);
  head->setWordWrap(false);
  column->addWidget(head);
  auto* value = ecoSummaryLine(ecotrackSummaryFigure(figure), color, 20, true);
  value->setObjectName(name + QStringLiteral("Value"));
  column->addWidget(value);
  return new QuelvaCard(body);
}

QWidget* ecoProgressTile(const QString& name, const QString& label, double part, double whole, const QColor& color) {
  auto* body = new QWidget;
  body->setObjectName(name);
  auto* column = new QVBoxLayout(body);
  column->addWidget(ecoSummaryLine(QStringLiteral("↗ ") + label, currentTheme().roles.mutedText, 12, false));
  auto* row = new QHBoxLayout;
  auto* bar = new QProgressBar;
  bar->setRange(0, 1000);
  const double ratio = whole == 0 ? 0 : part / whole;
  bar->setValue(static_cast<int>(std::min(1.0, std::max(0.0, ratio)) * 1000));
  bar->setTextVisible(false);
  bar->setMaximumHeight(UiScale::instance().px(6));
  row->addWidget(bar, 1);
  auto* value = ecoSummaryLine(ecotrackRatioText(part, whole), color, 18, true);
  value->setObjectName(name + QStringLiteral("Value"));
  row->addWidget(value);
  column->addLayout(row);
  return new QuelvaCard(body);
}

QWidget* ecoDistribution(const QString& aLabel, double a, const QString& bLabel, double b) {
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  auto* row = new QHBoxLayout;
  row->addWidget(new EcotrackDistributionBar(a, b), 1);
  auto* end = carrierTextLine(a + b == 0 ? QStringLiteral("—") : QStringLiteral("100%"));
  end->setObjectName(QStringLiteral("ecotrackDistributionEnd"));
  row->addWidget(end);
  column->addLayout(row);
  const ThemeRoles& roles = currentTheme().roles;
  auto* legend = new QHBoxLayout;
  legend->addWidget(ecoSummaryLine(QStringLiteral("● ") + aLabel + QLatin1Char(' ') + ecotrackRatioText(a, a + b),
                                   roles.success, 12, false));
  legend->addWidget(ecoSummaryLine(QStringLiteral("● ") + bLabel + QLatin1Char(' ') + ecotrackRatioText(b, a + b),
                                   roles.warning, 12, false));
  legend->addStretch();
  column->addLayout(legend);
  return body;
}

class EcotrackSummaryCard final : public QWidget {
 public:
  EcotrackSummaryCard(quelva::Store store, std::function<void(const QString&)> open)
      : store_(std::move(store)), open_(std::move(open)) {
    setObjectName(QStringLiteral("ecotrackSummaryCard"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    load();
  }

 private:
  void load() {
    loading_ = true;
    error_.reset();
    render();
    fetch(QPointer<EcotrackSummaryCard>(this), store_);
  }

  static QCoro::Task<void> fetch(QPointer<EcotrackSummaryCard> self, quelva::Store store) {
    std::optional<quelva::EcotrackFinanceData> finance;
    std::optional<quelva::EcotrackStatisticsData> stats;
    std::exception_ptr failure;
    try {
      quelva::EcotrackDeliveryIntegrationApi api(*store.integrations.ecotrack, store.id, quelva::qv().client());
      // Both asked at once; the card waits for the two.
      auto financeTask = api.getFinancialData();
      auto statsTask = api.getStatistics();
      finance = co_await std::move(financeTask);
      stats = co_await std::move(statsTask);
    } catch (...) {
      failure = std::current_exception();
    }
    if (!self) co_return;
    self->loading_ = false;
    if (failure) {
      qWarning().noquote() << "Ecotrack summary: load failed:" << errorLogText(failure);
      self->error_ = errorText(failure);
    } else {
      self->finance_ = finance;
      self->stats_ = stats;
    }
    self->render();
  }

  void clear() {
    while (QLayoutItem* item = column_->takeAt(0)) {
      if (QWidget* widget = item->widget()) {
        widget->hide();
        widget->deleteLater();
      }
      delete item;
    }
  }

  QWidget* stateBox(int height, QWidget* content) {
    auto* box = new QWidget;
    auto* inner = new QVBoxLayout(box);
    inner->addStretch();
    inner->addWidget(content, 0, Qt::AlignCenter);
    inner->addStretch();
    box->setMinimumHeight(UiScale::instance().px(height));
    return new QuelvaCard(box);
  }

  void render() {
    clear();
    const auto& f = ecoSummaryTexts().app().integrations().ecotrack().finance();
    const ThemeRoles& roles = currentTheme().roles;
    if (loading_) {
      auto* text = ecoSummaryLine(f.loadingFinancialData(), roles.mutedText, 13, false);
      text->setObjectName(QStringLiteral("ecotrackSummaryLoading"));
      column_->addWidget(stateBox(140, text));
      return;
    }
    if (error_) {
      auto* content = new QWidget;
      auto* lines = new QVBoxLayout(content);
      lines->addWidget(ecoSummaryLine(QStringLiteral("⚠"), roles.warning, 24, false), 0, Qt::AlignCenter);
      auto* text = ecoSummaryLine(f.failedLoadFinancialData(), roles.danger, 13, false);
      text->setObjectName(QStringLiteral("ecotrackSummaryError"));
      lines->addWidget(text, 0, Qt::AlignCenter);
      auto* refresh = new QPushButton(QStringLiteral("⟳ ") + f.refresh());
      refresh->setObjectName(QStringLiteral("ecotrackSummaryRefresh"));
      refresh->setFlat(true);
      connect(refresh, &QPushButton::clicked, this, [this] { load(); });
      lines->addWidget(refresh, 0, Qt::AlignCenter);
      column_->addWidget(stateBox(140, content));
      return;
    }
    if (!finance_ || !stats_) {
      column_->addWidget(stateBox(120, ecoSummaryLine(f.noFinancialDataAvailable(), roles.mutedText, 13, false)));
      return;
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setSpacing(UiScale::instance().px(10));
    column->addLayout(header());
    column->addLayout(toggle());
    column->addWidget(showingStats_ ? statsSection() : financeSection());
    auto* card = new QuelvaCard(body);
    card->setObjectName(QStringLiteral("ecotrackSummaryFigures"));
    column_->addWidget(card);
  }

  QHBoxLayout* header() {
    const auto& f = ecoSummaryTexts().app().integrations().ecotrack().finance();
    auto* row = new QHBoxLayout;
    auto* badge = new QPushButton(QStringLiteral("E"));
    badge->setFixedSize(UiScale::instance().px(40), UiScale::instance().px(40));
    const QColor primary = currentTheme().colorScheme.primary;
    badge->setStyleSheet(QStringLiteral("border-radius: %1px; padding: 0; min-width: 0; color: %2; font-weight: bold; background: "
                                        "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %3, stop:1 %4);")
                             .arg(UiScale::instance().px(20))
                             .arg(currentTheme().roles.onAccent.name(), currentTheme().roles.info.name(),
                                  primary.name()));
    row->addWidget(badge);
    auto* titles = new QVBoxLayout;
    auto* title = ecoSummaryLine(ecoSummaryTexts().app().integrations().ecotrack().ecotrack(),
                                 currentTheme().colorScheme.onSurface, 17, true);
    titles->addWidget(title);
    titles->addWidget(ecoSummaryLine(f.financialSummary(), currentTheme().roles.mutedText, 12, false));
    row->addLayout(titles, 1);
    auto* go = new QPushButton(QStringLiteral("⧉"));
    go->setObjectName(QStringLiteral("ecotrackSummaryOpen"));
    go->setFlat(true);
    auto openIntegrations = [this] {
      if (open_) open_(QStringLiteral("/stores/") + store_.id + QStringLiteral("/integrations"));
    };
    connect(go, &QPushButton::clicked, this, openIntegrations);
    connect(badge, &QPushButton::clicked, this, openIntegrations);
    row->addWidget(go);
    return row;
  }

  QHBoxLayout* toggle() {
    const auto& t = ecoSummaryTexts().app().integrations().ecotrack();
    auto* row = new QHBoxLayout;
    auto segment = [this, row](const QString& name, const QString& label, bool stats) {
      auto* button = new QPushButton(label);
      button->setObjectName(name);
      button->setCheckable(true);
      button->setChecked(showingStats_ == stats);
      connect(button, &QPushButton::clicked, this, [this, stats] {
        showingStats_ = stats;
        render();
      });
      row->addWidget(button, 1);
    };
    segment(QStringLiteral("ecotrackSummaryFinanceTab"), t.finance().financialSummary(), false);
    segment(QStringLiteral("ecotrackSummaryStatsTab"), t.statistics().statistics(), true);
    return row;
  }

  QWidget* financeSection() {
    const auto& f = ecoSummaryTexts().app().integrations().ecotrack().finance();
    const ThemeRoles& roles = currentTheme().roles;
    const quelva::EcotrackFinanceData& d = *finance_;
    auto* section = new QWidget;
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    // The two tiles of a row share it equally.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackCollected"), f.totalCollected(), d.encaissed, roles.success), 0, 0);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackNotCollected"), f.notCollected(), d.notEncaissed, roles.warning), 0, 1);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackReceived"), f.receivedFunds(), d.paymentReady, roles.info), 1, 0);
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackCollectionRate"), f.collectionRate(), d.amountsEncaissed,
                                    d.amountsEncaissed + d.amountsNotEncaissed, currentTheme().colorScheme.tertiary),
                    1, 1);
    grid->addWidget(ecoDistribution(f.totalCollected(), d.amountsEncaissed, f.notCollected(), d.amountsNotEncaissed), 2,
                    0, 1, 2);
    return section;
  }

  QWidget* statsSection() {
    const auto& t = ecoSummaryTexts().app().integrations().ecotrack();
    const ThemeRoles& roles = currentTheme().roles;
    const quelva::EcotrackGlobalStats& g = stats_->global;
    const quelva::EcotrackTodayActivity& today = stats_->todayAct;
    auto* section = new QWidget;
    auto* grid = new QGridLayout(section);
    grid->setContentsMargins(0, 0, 0, 0);
    // The two tiles of a row share it equally.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    const double total = double(g.total);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackTotal"), t.statistics().total(), total, roles.info), 0, 0);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackDelivered"), t.statistics().delivered(), double(g.livred),
                                  roles.success), 0, 1);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackReturns"), t.statistics().returns(), double(g.retours),
                                  roles.warning), 1, 0);
    grid->addWidget(ecoMetricTile(QStringLiteral("ecotrackProcessing"), t.statistics().processing(),
                                  double(g.enTraitement), currentTheme().colorScheme.tertiary), 1, 1);
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackDeliveryRate"), t.finance().deliveryRate(), double(g.livred),
                                    total, currentTheme().colorScheme.primary), 2, 0);
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackReturnRate"), t.finance().returnRate(), double(g.retours),
                                    total, roles.danger), 2, 1);
    grid->addWidget(ecoProgressTile(QStringLiteral("ecotrackTodaySuccess"), t.finance().todaySuccess(),
                                    double(today.delivered), double(today.expedie), roles.info), 3, 0, 1, 2);
    grid->addWidget(ecoDistribution(t.statistics().delivered(), double(g.livred), t.statistics().returns(),
                                    double(g.retours)), 4, 0, 1, 2);
    return section;
  }

  quelva::Store store_;
  std::function<void(const QString&)> open_;
  QVBoxLayout* column_;
  std::optional<quelva::EcotrackFinanceData> finance_;
  std::optional<quelva::EcotrackStatisticsData> stats_;
  std::optional<QString> error_;
  bool loading_ = false;
  bool showingStats_ = false;
};

}  // namespace

QWidget* ecotrackSummaryCard(const std::optional<quelva::Store>& store, std::function<void(const QString&)> open) {
  if (!store || !store->integrations.ecotrack) {
    auto* none = new QWidget;
    none->setObjectName(QStringLiteral("ecotrackSummaryNone"));
    none->setFixedSize(0, 0);
    return none;
  }
  return new EcotrackSummaryCard(*store, std::move(open));
}

}  // namespace ravureda
