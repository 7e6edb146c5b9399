/*
 * Builds the lock panel as a vertically centred column of icon, message and button, and reports a
 * click on the button without unlocking anything itself. Sizes and texts are set in callbacks
 * bound to the UI scale and to the locale, so the constructor lays out the structure and the
 * callbacks fill it in.
 */
#include "quelva_ravureda/src/app/lock_panel_widget.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

// Unscaled sizes; UiScale turns them into the pixels used.
constexpr double kIconSize = 100;
constexpr double kGap = 20;

// The padlock, in a thinner stroke than the icons of buttons since it is
// shown large.
class LockIcon final : public QWidget {
 public:
  explicit LockIcon(QWidget* parent) : QWidget(parent) {
    UiScale::instance().bind(this, [this] { setFixedSize(UiScale::instance().size(kIconSize, kIconSize)); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    paintLineIcon(painter, QRectF(rect()), LineIcon::lock, currentTheme().colorScheme.onSurface, 1.2);
  }
};

}  // namespace

LockPanelWidget::LockPanelWidget(QWidget* parent)
    : QWidget(parent), icon_(new LockIcon(this)), message_(new QLabel(this)), confirm_(new QPushButton(this)) {
  setObjectName(QStringLiteral("lockPanel"));
  setAttribute(Qt::WA_TranslucentBackground);
  message_->setObjectName(QStringLiteral("lockMessage"));
  message_->setAlignment(Qt::AlignCenter);
  // The texts carry their own line breaks; a line longer than a narrow
  // window breaks again rather than holding the window wide.
  message_->setWordWrap(true);
  confirm_->setObjectName(QStringLiteral("lockConfirm"));
  setThemeRole(confirm_, ThemeRole::filledButton);
  // A click is only passed on as the panel's own signal; whoever owns the panel connects it to the
  // unlock routine.
  connect(confirm_, &QPushButton::clicked, this, &LockPanelWidget::confirmClicked);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addStretch(1);
  column->addWidget(icon_, 0, Qt::AlignHCenter);
  // The stretch is item 0 and the icon item 1, so this is 2. The message then takes 3 and the
  // second spacer 4, which is firstGap + 2 below. An item added between them shifts these indexes,
  // and spacerItem() gives null for an item that is no spacer.
  const int firstGap = column->count();
  column->addSpacing(0);
  column->addWidget(message_);
  column->addSpacing(0);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(confirm_);
  row->addStretch(1);
  column->addLayout(row);
  column->addStretch(1);
  UiScale::instance().bind(this, [column, firstGap] {
    const int gap = UiScale::instance().px(kGap);
    column->itemAt(firstGap)->spacerItem()->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->itemAt(firstGap + 2)->spacerItem()->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer's changeSize does not make the layout recompute by itself; without this the old
    // gaps could stay.
    column->invalidate();
  });
  bindTexts(this, [this] { retranslate(LocaleSettings::instance().currentTranslations()); });
}

void LockPanelWidget::retranslate(const Translations& texts) {
  message_->setText(texts.app().general().useLocalAuthenticationHide());
  confirm_->setText(texts.app().general().confirm());
}

}  // namespace ravureda

#include "moc_lock_panel_widget.cpp"
