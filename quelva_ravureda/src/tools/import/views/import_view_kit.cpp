/*
 * Supplies the widgets that the importer pages share and the cycle that keeps such a page up to
 * date. ImportStepsView::start hands the page to importStartPage, which lays the page column, ties
 * render to the provider's changes and build to the language. A page's build first asks
 * importNeedsBuild, then importFillPage empties the column and puts in the title bar, the stack of
 * steps and the bottom bar. Its render moves that stack with importShowStep and refreshes the main
 * button with importShowAction. Sizes come from UiScale and colours from currentTheme when a piece
 * is made; the frame of importCard is styled again through bindTheme.
 */
#include "quelva_ravureda/src/tools/import/views/import_view_kit.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/widgets/integration_card.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/tools/import/providers/product_import_provider.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>

#include <algorithm>
#include <chrono>

namespace ravureda {

QLabel* importViewLabel(const QString& text, const TextStyle& style, int weight) {
  QLabel* label = storesLabel(text, style, weight);
  label->setWordWrap(true);
  // Appended rather than set, so what storesLabel wrote stays in force. The join needs that text
  // to be plain declarations ending in a semicolon, not rules with selectors.
  label->setStyleSheet(label->styleSheet() + QStringLiteral("background:transparent;border:none;"));
  return label;
}

// The stretches 1, 100 and 1 give the content nearly the whole row until it reaches maxWidth; what
// is left then goes half to each side. With a maxWidth of 600, a row of 1000 leaves about 200 on
// either side. maxWidth is in real pixels, so callers scale it first.
QWidget* importCentered(QWidget* content, int maxWidth) {
  auto* holder = new QWidget;
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->addStretch(1);
  content->setMaximumWidth(maxWidth);
  row->addWidget(content, 100);
  row->addStretch(1);
  return holder;
}

QLabel* importCentredLabel(const QString& text, const TextStyle& style, int weight) {
  QLabel* label = importViewLabel(text, style, weight);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// lastStep is an index, not a count: 1 stands for a page of two steps. Nothing is built here,
// since build and render are pure virtual and the derived part does not exist yet.
ImportStepsView::ImportStepsView(ProductImportPageServices services, int lastStep, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), lastStep_(lastStep) {}

// Belongs in the constructor of the derived class, after its own members are set, because build
// runs before this returns.
void ImportStepsView::start(ProductImportProvider& provider) {
  importStartPage(this, provider, [this] { render(); }, [this] { build(); });
}

void ImportStepsView::setStep(int step) {
  // With a lastStep_ of 1, a step of -1 becomes 0 and a step of 2 becomes 1, so callers may step
  // past either end. lastStep_ must not be negative, as std::clamp needs its bounds in order. The
  // page is drawn again even when the step stays the same.
  step_ = std::clamp(step, 0, lastStep_);
  render();
}

void importStartPage(QWidget* view, ProductImportProvider& provider, std::function<void()> render,
                     std::function<void()> build) {
  // The column has to be in place before bindTexts, whose first build already fills it through
  // importFillPage.
  auto* page = new QVBoxLayout(view);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  // Having view as the context ends the connection with the view, so a render that captured the
  // page is not called after the page is gone.
  QObject::connect(&provider, &ProductImportProvider::changed, view, std::move(render));
  bindTexts(view, std::move(build));
}

bool importNeedsBuild(std::optional<AppLocale>& built) {
  const AppLocale locale = LocaleSettings::instance().currentTranslations().locale();
  // An empty optional equals no locale, so the first call answers true. The locale is noted before
  // the caller has built anything: ask once per build, for a second call answers false.
  if (built == locale) return false;
  built = locale;
  return true;
}

QStackedWidget* importFillPage(QWidget* view, const QString& title, const QList<QWidget*>& steps, QWidget* bar) {
  clearStoresLayout(view);
  // Relies on importStartPage having given the view a QVBoxLayout; the cast does not check it.
  auto* page = static_cast<QVBoxLayout*>(view->layout());
  page->addWidget(importTitleBar(title));
  auto* stack = new QStackedWidget;
  stack->setObjectName(QStringLiteral("importSteps"));
  // The place in the list becomes the page index, which importShowStep takes as the step number.
  for (QWidget* step : steps) stack->addWidget(step);
  page->addWidget(stack, 1);
  page->addWidget(bar);
  return stack;
}

QVBoxLayout* importAddCentredCard(QVBoxLayout* column, const QString& objectName, int stretchBelow) {
  const UiScale& scale = UiScale::instance();
  // The stretches share out the spare height: with a stretchBelow of 2 and 300 pixels to spare,
  // 100 go above the card and 200 below.
  column->addStretch(1);
  QFrame* card = importCard(objectName);
  auto* inner = new QVBoxLayout(card);
  inner->setContentsMargins(scale.margins(24));
  inner->setSpacing(scale.px(12));
  column->addWidget(importCentered(card, scale.px(600)));
  column->addStretch(stretchBelow);
  return inner;
}

QWidget* importLoadingPage(const QList<QWidget*>& lines, int stretchBelow) {
  auto* holder = new QWidget;
  QVBoxLayout* inner = importAddCentredCard(new QVBoxLayout(holder), QStringLiteral("importLoadingCard"), stretchBelow);
  auto* logo = new QuelvaAnimatedLogo;
  logo->setFixedSize(UiScale::instance().size(64, 64));
  inner->addWidget(logo, 0, Qt::AlignHCenter);
  for (QWidget* line : lines) inner->addWidget(line);
  return holder;
}

void importAddHeading(QHBoxLayout* row, LineIcon icon, int side, QLabel* title, QLabel* text) {
  row->addWidget(importIcon(lineIcon(icon, currentTheme().colorScheme.primary, side), side), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(title);
  texts->addWidget(text);
  row->addLayout(texts, 1);
}

void importReplaceError(QVBoxLayout* slot, QString& shown, const std::optional<QString>& error) {
  const QString wanted = error.value_or(QString());
  // No error and an empty error count as the same. The slot and shown must start afresh together:
  // if a new, empty slot met a shown that still held the old text, this would return early and the
  // box would be missing.
  if (wanted == shown) return;
  shown = wanted;
  // takeAt only takes the item out of the layout; the widget and the item must each be deleted.
  // Both go at once, so this must not be called from a signal of a widget inside the slot.
  while (QLayoutItem* item = slot->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  if (!wanted.isEmpty()) slot->addWidget(importErrorBox(wanted));
}

namespace {

// The picture of the step that was shown, over the new one, fading out.
class ImportStepFade final : public QWidget {
 public:
  // Starts to fade as soon as it is made and removes itself at the end. It uses deleteLater
  // because finished comes from fade_, a member that a direct delete would destroy in the middle
  // of its own signal.
  ImportStepFade(QPixmap from, QWidget* parent)
      : QWidget(parent), from_(std::move(from)), fade_(std::chrono::milliseconds(kImportStepFadeMs), this) {
    setObjectName(QStringLiteral("importStepFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QObject::connect(&fade_, &AnimationController::valueChanged, this, [this] { update(); });
    QObject::connect(&fade_, &AnimationController::finished, this, [this] {
      hide();
      deleteLater();
    });
    fade_.forward();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The picture's strength is what the curve leaves over: a curve value of 0.25 paints the old
    // step at 0.75 above the new one.
    painter.setOpacity(1.0 - easeInOutCurve().valueForProgress(fade_.value()));
    painter.drawPixmap(0, 0, from_);
  }

 private:
  QPixmap from_;
  AnimationController fade_;
};

}  // namespace

void importShowStep(QStackedWidget* steps, int index) {
  // render calls this on every change of the provider, so an unchanged index must neither start a
  // fade nor cut one short.
  if (steps->currentIndex() == index) return;
  // A fade under way ends where it stands: the new one starts from what shows.
  const QList<QWidget*> running =
      steps->findChildren<QWidget*>(QStringLiteral("importStepFade"), Qt::FindDirectChildrenOnly);
  if (!steps->isVisible() || steps->size().isEmpty()) {
    qDeleteAll(running);
    steps->setCurrentIndex(index);
    return;
  }
  // The order counts: the picture is taken before the running fades go, so that it includes them,
  // and before the switch, after which the old page no longer shows.
  const QPixmap from = steps->grab();
  // This also finds a fade that has finished and waits for its deleteLater; deleting it here drops
  // the pending event.
  qDeleteAll(running);
  steps->setCurrentIndex(index);
  auto* fade = new ImportStepFade(from, steps);
  fade->setGeometry(steps->rect());
  // A child added to a parent already on screen stays hidden until it is shown.
  fade->show();
  fade->raise();
}

QLabel* importFieldMessage(const QString& objectName) {
  auto* line = new QLabel;
  line->setObjectName(objectName);
  // Plain text, so that characters which look like markup appear as they are.
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  setThemeRole(line, ThemeRole::fieldErrorText);
  line->setStyleSheet(QStringLiteral("color:%1;").arg(cssColor(currentTheme().colorScheme.error)));
  line->hide();
  return line;
}

// Visibility follows whether there is a message, not whether it has text: an empty string still
// shows a blank line. The line must already sit in a page, since showing a label without a parent
// opens it as a window.
void importShowFieldMessage(QLabel* line, const std::optional<QString>& message) {
  if (!line) return;
  line->setText(message.value_or(QString()));
  line->setVisible(message.has_value());
}

QScrollArea* importScroll(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the content follow the width of the view, so that long labels wrap instead of running out
  // sideways.
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  return scroll;
}

ImportActionParts importActionParts(QPushButton* button) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  button->setMinimumHeight(scale.px(44));
  // The layout sits on the button itself, which therefore must not have one yet.
  auto* inside = new QHBoxLayout(button);
  // The button is never narrower than its contents: the label's font is
  // set when the style reaches it, after the first measure.
  inside->setSizeConstraint(QLayout::SetMinimumSize);
  inside->setContentsMargins(scale.margins(16, 4, 16, 4));
  inside->setSpacing(scale.px(8));
  inside->addStretch(1);
  ImportActionParts parts{new QuelvaAnimatedLogo, new QLabel, new QLabel};
  parts.logo->setFixedSize(scale.size(24, 24));
  parts.logo->setColor(theme.colorScheme.onPrimary);
  parts.logo->hide();
  inside->addWidget(parts.logo);
  // Presses on the icon, and on the label below, reach the button underneath.
  parts.icon->setAttribute(Qt::WA_TransparentForMouseEvents);
  inside->addWidget(parts.icon);
  parts.label->setAttribute(Qt::WA_TransparentForMouseEvents);
  parts.label->setStyleSheet(QStringLiteral("color:%1;background:transparent;font-weight:600;")
                                 .arg(cssColor(theme.colorScheme.onPrimary)));
  inside->addWidget(parts.label);
  inside->addStretch(1);
  return parts;
}

void importSetActionIcon(QLabel* place, LineIcon icon) {
  const int side = UiScale::instance().px(18);
  place->setPixmap(lineIcon(icon, currentTheme().colorScheme.onPrimary, 18).pixmap(side, side));
}

ImportAction importAction(const QString& objectName, const QString& labelName) {
  ImportAction action;
  // The button's own text stays empty because the label inside carries the words; importShowAction
  // passes them on as the accessible name, which would otherwise be missing.
  action.button = storesFilledButton(QString());
  action.button->setObjectName(objectName);
  action.parts = importActionParts(action.button);
  if (!labelName.isEmpty()) action.parts.label->setObjectName(labelName);
  return action;
}

// busy only swaps the icon for the logo. It does not disable the button, so a caller that wants no
// second press must also pass enabled as false.
void importShowAction(const ImportAction& action, const QString& label, bool enabled, bool busy) {
  action.parts.label->setText(label);
  action.button->setAccessibleName(label);
  action.button->setEnabled(enabled);
  action.parts.logo->setVisible(busy);
  action.parts.icon->setVisible(!busy);
}

QPushButton* importBackButton(const QString& text, const QString& objectName) {
  QPushButton* back = storesOutlinedButton(text);
  back->setObjectName(objectName);
  // The arrow's direction is settled here; a change of reading direction shows only once the
  // button is made again.
  back->setIcon(importBackIcon(currentTheme().colorScheme.primary));
  return back;
}

QWidget* importBottomBar() {
  auto* frame = new QWidget;
  frame->setObjectName(QStringLiteral("importBottomBar"));
  // Makes the plain widget paint the box from its style sheet, without which the dividing line may
  // not appear.
  frame->setAttribute(Qt::WA_StyledBackground);
  frame->setStyleSheet(
      QStringLiteral("#importBottomBar{border-top:1px solid %1;}").arg(cssColor(currentTheme().dividerColor)));
  return frame;
}

QWidget* importTitleBar(const QString& title) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("importTitleBar"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(scale.margins(16, 12, 16, 12));
  QLabel* label = storesLabel(title, theme.textTheme.titleLarge, 600);
  label->setObjectName(QStringLiteral("importTitle"));
  row->addWidget(label);
  row->addStretch(1);
  return bar;
}

QFrame* importCard(const QString& objectName) {
  auto* card = new QFrame;
  card->setObjectName(objectName);
  // Its ground follows the theme while the page stays open.
  bindTheme(card, [card, objectName] {
    const Theme& theme = currentTheme();
    // The selector names the card, which keeps the border and ground off the labels inside.
    // objectName must therefore be usable as a style sheet id.
    card->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:%4px;}")
                            .arg(objectName, cssColor(theme.cardColor), cssColor(theme.dividerColor),
                                 QString::number(UiScale::instance().px(16))));
  });
  return card;
}

QLabel* importIcon(const QIcon& icon, double side) {
  const int px = UiScale::instance().px(side);
  auto* label = new QLabel;
  label->setPixmap(icon.pixmap(px, px));
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("border:none;background:transparent;"));
  return label;
}

QWidget* importErrorBox(const QString& text) {
  const Theme& theme = currentTheme();
  const UiScale& scale = UiScale::instance();
  auto* box = new QFrame;
  box->setObjectName(QStringLiteral("importErrorBox"));
  box->setStyleSheet(QStringLiteral("#importErrorBox{background:%1;border-radius:%2px;}")
                         .arg(cssColor(theme.colorScheme.errorContainer), QString::number(scale.px(10))));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(scale.margins(12));
  row->setSpacing(scale.px(8));
  row->addWidget(importIcon(lineIcon(LineIcon::errorOutline, theme.colorScheme.error, 20), 20), 0, Qt::AlignTop);
  QLabel* message = storesLabel(text, theme.textTheme.bodyMedium);
  message->setObjectName(QStringLiteral("importErrorText"));
  message->setWordWrap(true);
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);
  message->setStyleSheet(QStringLiteral("color:%1;background:transparent;").arg(cssColor(theme.colorScheme.onErrorContainer)));
  row->addWidget(message, 1);
  return box;
}

namespace {

// An arrow pointing right, or left, on the page.
QIcon importArrowIcon(const QColor& color, bool right) {
  const int side = UiScale::instance().px(18);
  // Twice the pixels at a ratio of 2 keeps the lines sharp, while drawing still counts in units of
  // side: for a side of 18 the picture has 36 pixels and the coordinates run from 0 to 18.
  QPixmap arrow(side * 2, side * 2);
  arrow.setDevicePixelRatio(2);
  arrow.fill(Qt::transparent);
  QPainter painter(&arrow);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Here this means that the arrow points left, whatever the direction of the application.
  const bool rtl = !right;
  const double s = side;
  // For a side of 18 pointing right, the shaft runs from 3.6 to 14.4 and the head starts at 9.9;
  // pointing left, these become 14.4, 3.6 and 8.1.
  const double tip = rtl ? s * 0.2 : s * 0.8;
  const double tail = rtl ? s * 0.8 : s * 0.2;
  const double back = rtl ? s * 0.45 : s * 0.55;
  painter.drawLine(QPointF(tail, s / 2), QPointF(tip, s / 2));
  painter.drawLine(QPointF(back, s * 0.25), QPointF(tip, s / 2));
  painter.drawLine(QPointF(back, s * 0.75), QPointF(tip, s / 2));
  return QIcon(arrow);
}

}  // namespace

// Forward points right when reading left to right and left otherwise; importBackIcon turns the
// test round, so the two arrows are always opposite.
QIcon importForwardIcon(const QColor& color) {
  return importArrowIcon(color, QApplication::layoutDirection() != Qt::RightToLeft);
}

QIcon importBackIcon(const QColor& color) {
  return importArrowIcon(color, QApplication::layoutDirection() == Qt::RightToLeft);
}

QPixmap importPlatformMark(ImportPlatform platform, int side) {
  // Whatever is not wooCommerce is drawn as YouCan, so a further ImportPlatform value needs a
  // branch of its own here.
  const bool woo = platform == ImportPlatform::wooCommerce;
  return carrierMarkPixmap(woo ? QStringLiteral("WooCommerce") : QStringLiteral("YouCan"),
                           QColor::fromRgba(woo ? 0xFF96588A : 0xFF6366F1), side);
}

}  // namespace ravureda

#include "moc_import_view_kit.cpp"
