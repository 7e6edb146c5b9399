/*
 * Checks whether a return-risk request can be made, opens its panel and fills it when the reply
 * arrives. checkReturnRisk gathers the phones and tests the store; its panel builder then creates
 * the content widget. That widget's constructor shows the "no data" notice and starts
 * fetchReturnRisk, which ends in showScores, where the result area is built anew. On each card the
 * percentage decides the level, and the level decides badge text and colour.
 */
#include "quelva_ravureda/src/orders/risk/return_risk_check.h"

#include "quelva/orders/order.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_orders_view.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

namespace {

// Looked up at each call, so a panel opened after a language change has the new words; labels
// already built keep theirs.
const Translations& riskTexts() { return LocaleSettings::instance().currentTranslations(); }

QColor riskLowColor() { return currentTheme().roles.success; }
QColor riskMediumColor() { return currentTheme().roles.warning; }
QColor riskHighColor() { return currentTheme().roles.danger; }

QString countText(const QString& text, qsizetype count) {
  return fillTextMarkers(text, {{u"count", QString::number(count)}});
}

// `alpha` runs from 0 to 255, so the 26 used here is about 10 %. The HexArgb form is needed
// because the plain colour name drops the alpha.
QString tintOf(const QColor& color, int alpha) {
  QColor tint = color;
  tint.setAlpha(alpha);
  return tint.name(QColor::HexArgb);
}

QWidget* riskFigure(const QString& figure, const QString& caption, const QColor& color, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* value = new QLabel(figure, box);
  value->setAlignment(Qt::AlignCenter);
  value->setStyleSheet(QStringLiteral("font-weight:700;font-size:16px;color:%1;").arg(color.name()));
  auto* label = new QLabel(caption, box);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("font-size:11px;color:%1;").arg(cssColor(currentTheme().roles.neutral)));
  column->addWidget(value);
  column->addWidget(label);
  return box;
}

QWidget* riskCard(const QString& phone, const quelva::EcotrackScore& score, QWidget* parent) {
  const auto& texts = riskTexts().ordersView().returnRisk();
  // Worked out once for the badge and the last figure, so the two agree: 3 delivered and 1 failed
  // give 25, which is medium.
  const int percentage = returnRiskPercentage(score);
  const ReturnRiskLevel level = returnRiskLevel(percentage);
  const QColor color = returnRiskColor(level);
  auto* card = new QFrame(parent);
  card->setObjectName(QStringLiteral("riskCard"));
  // The object name in the selector keeps the border on the card itself. QLabel is a QFrame too,
  // so a bare QFrame rule would also draw a box around the labels inside.
  card->setStyleSheet(QStringLiteral("QFrame#riskCard{border:1px solid %1;border-radius:12px;}").arg(cssColor(currentTheme().roles.divider)));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(12, 12, 12, 12);
  auto* head = new QHBoxLayout;
  auto* number = new QLabel(QStringLiteral("\u260E  ") + phone, card);
  number->setStyleSheet(QStringLiteral("font-weight:700;"));
  auto* badge = new QLabel(returnRiskText(level), card);
  badge->setObjectName(QStringLiteral("riskBadge"));
  // %1 occurs twice, for the text and the border, and both get the level colour; %2 is the same
  // colour as a faint tint.
  badge->setStyleSheet(QStringLiteral("color:%1;background:%2;border:1px solid %1;border-radius:8px;padding:2px 8px;")
                           .arg(color.name(), tintOf(color, 26)));
  head->addWidget(number, 1);
  head->addWidget(badge);
  column->addLayout(head);
  auto* figures = new QGridLayout;
  const QColor plain = currentTheme().colorScheme.onSurface;
  figures->addWidget(riskFigure(QString::number(score.delivered), texts.delivered(), riskLowColor(), card), 0, 0);
  figures->addWidget(riskFigure(QString::number(score.failed), texts.failedDelivery(), riskHighColor(), card), 0, 1);
  // The same sum that returnRiskPercentage divides by.
  figures->addWidget(riskFigure(QString::number(score.delivered + score.failed), texts.totalOrders(), plain, card), 0, 2);
  figures->addWidget(riskFigure(QString::number(percentage) + QLatin1Char('%'), texts.riskPercentage(), color, card), 0, 3);
  for (int c = 0; c < 4; ++c) figures->setColumnStretch(c, 1);
  column->addLayout(figures);
  return card;
}

QWidget* riskNotice(const QString& title, const QString& detail, const QColor& color, LineIcon icon, QWidget* parent) {
  auto* box = new QFrame(parent);
  box->setObjectName(QStringLiteral("riskNotice"));
  box->setStyleSheet(QStringLiteral("QFrame#riskNotice{background:%1;border-radius:12px;}").arg(tintOf(color, 26)));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 16, 16, 16);
  column->addWidget(new LineIconWidget(icon, color, 40, box), 0, Qt::AlignHCenter);
  auto* heading = new QLabel(title, box);
  heading->setObjectName(QStringLiteral("riskNoticeTitle"));
  heading->setAlignment(Qt::AlignCenter);
  heading->setStyleSheet(QStringLiteral("font-weight:600;color:%1;").arg(color.name()));
  auto* text = new QLabel(detail, box);
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(currentTheme().roles.neutral)));
  column->addWidget(heading);
  column->addWidget(text);
  return box;
}

// The parameters are taken by value because the coroutine outlives the call that starts it: its
// frame keeps `scoring` and `phones` alive while the request runs, where references could dangle.
QCoro::Task<void> fetchReturnRisk(QPointer<ReturnRiskPanelContent> panel, EcotrackScoring scoring, QStringList phones) {
  const QMap<QString, quelva::EcotrackScore> scores = co_await scoring(phones);
  // The panel may have been closed during the wait; the QPointer is then null and the reply is
  // dropped.
  if (panel) panel->showScores(scores);
}

}  // namespace

int returnRiskPercentage(const quelva::EcotrackScore& score) {
  const qint64 total = score.delivered + score.failed;
  // Avoids dividing by zero; the 0 then reads as low risk.
  if (total < 1) return 0;
  // 7 failed of 8 is 87.5 and becomes 88.
  return static_cast<int>(std::lround(static_cast<double>(score.failed) * 100.0 / static_cast<double>(total)));
}

ReturnRiskLevel returnRiskLevel(int percentage) {
  // The percentage arrives already rounded, so 99 failed of 200 (49.5) comes in as 50 and is high.
  if (percentage >= 50) return ReturnRiskLevel::high;
  if (percentage < 25) return ReturnRiskLevel::low;
  return ReturnRiskLevel::medium;
}

QColor returnRiskColor(ReturnRiskLevel level) {
  switch (level) {
    case ReturnRiskLevel::high: return riskHighColor();
    case ReturnRiskLevel::medium: return riskMediumColor();
    case ReturnRiskLevel::low: break;
  }
  return riskLowColor();
}

QString returnRiskText(ReturnRiskLevel level) {
  const auto& texts = riskTexts().ordersView().returnRisk();
  switch (level) {
    case ReturnRiskLevel::high: return texts.highRisk();
    case ReturnRiskLevel::medium: return texts.mediumRisk();
    case ReturnRiskLevel::low: break;
  }
  return texts.lowRisk();
}

QStringList returnRiskPhones(const quelva::Order& menuOrder, const QList<quelva::Order>& selected) {
  const QList<quelva::Order> checked = selected.isEmpty() ? QList<quelva::Order>{menuOrder} : selected;
  QStringList phones;
  for (const quelva::Order& order : checked) {
    const QString phone = order.customerPhone.value_or(QString());
    // Phones are compared as stored, character by character, so one number written with and
    // without spaces stays two entries.
    if (!phone.isEmpty() && !phones.contains(phone)) phones.append(phone);
  }
  return phones;
}

ReturnRiskPanelContent::ReturnRiskPanelContent(QStringList phones, EcotrackScoring scoring, QWidget* parent)
    : QWidget(parent), phones_(std::move(phones)) {
  const auto& texts = riskTexts().ordersView().returnRisk();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 16, 16, 16);
  auto* head = new QHBoxLayout;
  head->addWidget(new LineIconWidget(LineIcon::warning, riskMediumColor(), 24, this));
  // Counts phones_, since the parameter `phones` was moved from in the initialiser list.
  auto* title = new QLabel(countText(texts.titleWithCount(), phones_.size()), this);
  title->setObjectName(QStringLiteral("riskTitle"));
  title->setStyleSheet(QStringLiteral("font-weight:600;font-size:16px;"));
  head->addWidget(title, 1);
  outer->addLayout(head);
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Needs no parent: the scroll area takes ownership in setWidget.
  auto* body = new QWidget;
  results_ = new QVBoxLayout(body);
  results_->setContentsMargins(0, 8, 0, 0);
  results_->setSpacing(8);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  // Must come after results_ is set, as showScores fills that layout, and before the request: a
  // scoring call that finishes at once shows its scores right here, and this notice would replace
  // them.
  showScores({});
  // The task is not awaited; its result comes back through showScores. Without a scoring function
  // the notice simply stays, as calling an empty std::function would throw.
  if (scoring) fetchReturnRisk(QPointer<ReturnRiskPanelContent>(this), std::move(scoring), phones_);
}

void ReturnRiskPanelContent::showScores(const QMap<QString, quelva::EcotrackScore>& scores) {
  // Empties the layout, the closing stretch included, whose item has no widget. takeAt hands the
  // item over, so it is deleted here, while its widget goes once control is back in the event
  // loop.
  while (QLayoutItem* item = results_->takeAt(0)) {
    if (QWidget* widget = item->widget()) widget->deleteLater();
    delete item;
  }
  const auto& texts = riskTexts().ordersView().returnRisk();
  QWidget* body = results_->parentWidget();
  hasResults_ = !scores.isEmpty();
  if (!hasResults_) {
    // Waiting and an empty (or failed) reply look alike: the scoring call
    // never fails.
    results_->addWidget(riskNotice(texts.noData(), texts.noInformationFound(), riskMediumColor(), LineIcon::infoOutline, body));
  } else {
    // The two counts can differ: with 3 phones asked and 2 in the reply, the title counts 3 and
    // the detail 2.
    results_->addWidget(riskNotice(countText(texts.checkedNumbers(), phones_.size()),
                                   countText(texts.foundDataForNumbers(), scores.size()), riskLowColor(),
                                   LineIcon::checkCircleOutline, body));
    // Goes through phones_, not the map, so cards keep the order of the request and a number the
    // reply lacks still gets one, with a default-made score.
    for (const QString& phone : phones_) results_->addWidget(riskCard(phone, scores.value(phone), body));
  }
  // Takes the spare height, so notice and cards stay together at the top; added last on every
  // rebuild.
  results_->addStretch();
}

ReturnRiskStart checkReturnRisk(QWidget* context, const quelva::Order& menuOrder,
                                const QList<quelva::Order>& selected, const quelva::Store* store,
                                EcotrackScoring scoring) {
  const auto& view = riskTexts().ordersView();
  const QStringList phones = returnRiskPhones(menuOrder, selected);
  // Tested before the store, so when both are missing the merchant is told about the numbers.
  if (phones.isEmpty()) {
    SnackbarContextX::showSnackBar(context, view.returnRisk().noPhoneNumbers());
    return ReturnRiskStart::noPhoneNumbers;
  }
  // The order matters: each test guards the dereference in the next one.
  if (!store || !store->integrations.ecotrack || !store->integrations.ecotrack->active) {
    SnackbarContextX::showSnackBar(context, view.deliveryServices().ecotrackNotAvailable());
    return ReturnRiskStart::ecotrackNotAvailable;
  }
  // Taken out here so that the builder below copies one string; naming `view` inside it would
  // capture a copy of the whole object.
  const QString closeText = view.close();
  showPanel(
      context,
      [=](PanelRoute& route) -> QWidget* {
        // The customer's return risk, to read.
        route.holdsNoDraft();
        auto* content = new ReturnRiskPanelContent(phones, scoring);
        auto* close = new QPushButton(closeText);
        // The click comes later, when the route may be gone; the pointer is then null and nothing
        // is dismissed.
        QPointer<PanelRoute> shown(&route);
        QObject::connect(close, &QPushButton::clicked, close, [shown] {
          if (shown) shown->dismiss();
        });
        StandardPanelContent::Options options;
        options.actions = {close};
        return new StandardPanelContent(route, content, options);
      },
      PanelMode::automatic);
  return ReturnRiskStart::opened;
}

}  // namespace ravureda

#include "moc_return_risk_check.cpp"
