/*
 * Supplies building blocks for settings pages: an add row, an empty state, an error state and a
 * searchable list with the panel that shows it. Texts come in as callbacks and are set through
 * bindTexts(), so a label can be asked for again instead of being fixed at construction. The list
 * works with indexes into the caller's `searchTexts`: filtering changes which rows are visible,
 * never their index, and showSettingsSearchableListPanel() returns that same index, or nothing if
 * the panel closes without a pick.
 */
#include "quelva_ravureda/src/store_settings/widgets/shared_settings_widgets.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/store_settings/regional_settings.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/side_panel.h"

#include <QCoro/QCoroSignal>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace ravureda {

namespace {

// Style sheets take the alpha as 0 to 255 here, which is what QColor::alpha() gives. A tint of
// 0.12 comes out near 30, one of 0.5 near 127.
QString settingsRgba(const QColor& color) {
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

// Sets the alpha outright instead of scaling the one the colour had. The colour is a copy, so the
// theme's own stays as it is.
QColor settingsTint(QColor color, double alpha) {
  color.setAlphaF(alpha);
  return color;
}

// A round tinted badge holding an icon.
QWidget* settingsIconBadge(LineIcon icon, const QColor& color, double diameter, double iconSize, bool round) {
  auto* badge = new QWidget;
  badge->setObjectName(QStringLiteral("settingsIconBadge"));
  badge->setFixedSize(int(diameter), int(diameter));
  auto* layout = new QHBoxLayout(badge);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new LineIconWidget(icon, color, iconSize), 0, Qt::AlignCenter);
  // Half the side makes a circle: 64 pixels give a radius of 32. The square variant has a fixed 8
  // whatever its size.
  const double radius = round ? diameter / 2 : 8;
  bindTheme(badge, [badge, color, radius] {
    badge->setStyleSheet(QStringLiteral("#settingsIconBadge{background:%1;border-radius:%2px;}")
                             .arg(settingsRgba(settingsTint(color, 0.12)))
                             .arg(radius));
  });
  return badge;
}

// `onPressed` is called unchecked, so an empty one must not get here; SettingsEmptyState tests for
// that before it makes the button.
QPushButton* settingsFilledButton(LineIcon icon, SettingsText label, std::function<void()> onPressed) {
  auto* button = new QPushButton;
  button->setProperty("filled", true);
  button->setIcon(lineIcon(icon, currentTheme().colorScheme.onPrimary, 18));
  bindTexts(button, [button, label] { button->setText(label()); });
  QObject::connect(button, &QPushButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
  return button;
}

QLabel* settingsCentredText(SettingsText text) {
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  bindTexts(label, [label, text] { label->setText(text()); });
  return label;
}

}  // namespace

SettingsAddButton::SettingsAddButton(SettingsText label, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("settingsAddButton"));
  // Without an action the row stays visible but inert: plain cursor here, and no call on release.
  setCursor(onTap_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  row->addWidget(settingsIconBadge(LineIcon::plus, currentTheme().colorScheme.primary, 32, 18, false));
  label_ = new QLabel;
  label_->setTextFormat(Qt::PlainText);
  row->addWidget(label_, 1);
  bindTexts(label_, [this, label] { label_->setText(label()); });
  bindTheme(label_, [this] {
    label_->setStyleSheet(
        QStringLiteral("color:%1;font-weight:500;").arg(settingsRgba(currentTheme().colorScheme.primary)));
  });
}

QString SettingsAddButton::label() const { return label_->text(); }

// A tap counts on release, and only with the left button inside the row, so pressing and then
// dragging off cancels it. onTap_ comes last and nothing of the widget is used after it, as the
// action may remove the row.
void SettingsAddButton::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

SettingsEmptyState::SettingsEmptyState(LineIcon icon, SettingsText message, SettingsText actionLabel,
                                       std::function<void()> onAction, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("settingsEmptyState"));
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 32, 24, 32);
  column->setSpacing(16);
  column->addWidget(settingsIconBadge(icon, currentTheme().colorScheme.primary, 64, 32, true), 0, Qt::AlignHCenter);
  QLabel* text = settingsCentredText(std::move(message));
  text->setObjectName(QStringLiteral("settingsEmptyMessage"));
  column->addWidget(text);
  // Both parts are needed; a label without an action, or the reverse, gives no button.
  if (actionLabel && onAction) {
    action_ = settingsFilledButton(LineIcon::plus, std::move(actionLabel), std::move(onAction));
    column->addWidget(action_, 0, Qt::AlignHCenter);
  }
  bindTheme(this, [this, text] {
    const auto& scheme = currentTheme().colorScheme;
    setStyleSheet(QStringLiteral("#settingsEmptyState{border:1px solid %1;border-radius:16px;}")
                      .arg(settingsRgba(scheme.outlineVariant)));
    text->setStyleSheet(QStringLiteral("color:%1;").arg(settingsRgba(scheme.onSurfaceVariant)));
  });
}

SettingsErrorState::SettingsErrorState(SettingsText message, std::function<void()> onRetry, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("settingsErrorState"));
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(12);
  column->addWidget(new LineIconWidget(LineIcon::errorOutline, currentTheme().colorScheme.error, 40), 0,
                    Qt::AlignHCenter);
  QLabel* text = settingsCentredText(std::move(message));
  column->addWidget(text);
  retry_ = settingsFilledButton(LineIcon::refresh,
                                [] { return LocaleSettings::instance().currentTranslations().app().general().retry(); },
                                std::move(onRetry));
  column->addWidget(retry_, 0, Qt::AlignHCenter);
  bindTheme(this, [this, text] {
    const auto& scheme = currentTheme().colorScheme;
    setStyleSheet(QStringLiteral("#settingsErrorState{background:%1;border-radius:16px;}")
                      .arg(settingsRgba(settingsTint(scheme.errorContainer, 0.5))));
    text->setStyleSheet(QStringLiteral("color:%1;").arg(settingsRgba(scheme.onErrorContainer)));
  });
}

SettingsSearchableListContent::SettingsSearchableListContent(SettingsText title, QStringList searchTexts,
                                                             SettingsItemBuilder build,
                                                             std::function<void(qsizetype index)> onSelect,
                                                             QWidget* parent)
    : QWidget(parent), searchTexts_(std::move(searchTexts)), build_(std::move(build)), onSelect_(std::move(onSelect)) {
  setObjectName(QStringLiteral("settingsSearchableList"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* heading = new QLabel;
  heading->setTextFormat(Qt::PlainText);
  QFont headingFont = heading->font();
  headingFont = scaledFont(headingFont, 1.4);
  headingFont.setBold(true);
  heading->setFont(headingFont);
  bindTexts(heading, [heading, title] { heading->setText(title()); });
  column->addWidget(heading);

  search_ = new QLineEdit;
  search_->setObjectName(QStringLiteral("settingsSearchField"));
  search_->addAction(lineIcon(LineIcon::search, currentTheme().colorScheme.onSurfaceVariant, 18),
                     QLineEdit::LeadingPosition);
  bindTexts(search_, [this] {
    search_->setPlaceholderText(LocaleSettings::instance().currentTranslations().app().general().search());
  });
  bindTheme(search_, [this] {
    search_->setStyleSheet(QStringLiteral("#settingsSearchField{background:%1;border:none;border-radius:12px;"
                                          "padding:10px 8px;}")
                               .arg(settingsRgba(currentTheme().colorScheme.surfaceContainerHigh)));
  });
  column->addWidget(search_);

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_ = new QWidget;
  rows_ = new QVBoxLayout(list_);
  rows_->setContentsMargins(0, 0, 0, 0);
  rows_->setSpacing(8);
  // The stretch stays the last item: it keeps a few rows at the top of a tall view, and rebuild()
  // inserts in front of it.
  rows_->addStretch(1);
  scroll->setWidget(list_);
  column->addWidget(scroll, 1);

  noResults_ = new QWidget;
  auto* empty = new QVBoxLayout(noResults_);
  empty->addStretch(1);
  empty->addWidget(new LineIconWidget(LineIcon::searchOff, currentTheme().colorScheme.onSurfaceVariant, 48), 0,
                   Qt::AlignHCenter);
  QLabel* none = settingsCentredText(
      [] { return LocaleSettings::instance().currentTranslations().app().general().noResultsFound(); });
  none->setObjectName(QStringLiteral("settingsNoResults"));
  bindTheme(none, [none] {
    none->setStyleSheet(QStringLiteral("color:%1;").arg(settingsRgba(currentTheme().colorScheme.onSurfaceVariant)));
  });
  empty->addWidget(none);
  empty->addStretch(1);
  // Shares the column with the scroll area at equal stretch; rebuild() shows one and hides the
  // other, so the visible one fills the space.
  column->addWidget(noResults_, 1);

  // The whole text is the query, neither trimmed nor split.
  connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
  // Run once by hand, since no textChanged comes for the initial empty field. The rows' layout,
  // the search field and noResults_ must all exist by now.
  rebuild();
}

// `shownRow` counts visible rows only. With shown_ holding 2 and 5, row 1 is the widget of item 5,
// while -1 and 2 give null.
QWidget* SettingsSearchableListContent::itemWidget(qsizetype shownRow) const {
  return shownRow >= 0 && shownRow < shown_.size() ? rowWidgets_[shown_[shownRow]] : nullptr;
}

void SettingsSearchableListContent::rebuild() {
  // Every item's row is built once, on the first pass; a keystroke only
  // shows and hides rows, which keeps a long list within one frame.
  if (rowWidgets_.isEmpty() && !searchTexts_.isEmpty()) {
    for (qsizetype index = 0; index < searchTexts_.size(); ++index) {
      // The row reports its place in `searchTexts`, not its place on screen, so a filter can't
      // shift what a pick means.
      QWidget* row = build_(index, [this, index] { onSelect_(index); });
      // count() - 1 is the slot before the closing stretch: with 3 rows in place the count is 4
      // and the new row goes in at 3.
      rows_->insertWidget(rows_->count() - 1, row);
      rowWidgets_.append(row);
    }
  }
  const QList<qsizetype> matches = settingsSearchMatches(searchTexts_, search_->text());
  // shownOnce_ lets the first pass through even when nothing matches, as shown_ starts empty and
  // would equal the result, leaving noResults_ and the scroll area unset.
  if (matches == shown_ && !rowWidgets_.isEmpty() && shownOnce_) return;
  shownOnce_ = true;
  list_->setUpdatesEnabled(false);
  qsizetype next = 0;
  // One walk over both lists, which relies on `matches` being in ascending order. Of four rows
  // with matches 1 and 3, row 0 is hidden, 1 is kept and moves `next` on, 2 is hidden and 3 is
  // kept. An out-of-order match would be passed over and its row would stay hidden.
  for (qsizetype index = 0; index < rowWidgets_.size(); ++index) {
    const bool keep = next < matches.size() && matches[next] == index;
    if (keep) ++next;
    rowWidgets_[index]->setVisible(keep);
  }
  list_->setUpdatesEnabled(true);
  shown_ = matches;
  // list_ sits in the scroll area's viewport, so two parents up is the scroll area itself. Another
  // wrapper in between would make this hide the wrong widget.
  list_->parentWidget()->parentWidget()->setVisible(!shown_.isEmpty());
  noResults_->setVisible(shown_.isEmpty());
}

QCoro::Task<std::optional<qsizetype>> showSettingsSearchableListPanel(QWidget* context, SettingsText title,
                                                                      QStringList searchTexts,
                                                                      SettingsItemBuilder build) {
  // Shared, since the click handler living in the panel writes it and this coroutine reads it
  // after the panel has closed.
  auto picked = std::make_shared<std::optional<qsizetype>>();
  StandardPanelContent::Options frame;
  frame.mode = PanelMode::automatic;
  frame.showCloseButton = true;
  QPointer<PanelRoute> route = showPanel(context, [&](PanelRoute& panel) {
    QPointer<PanelRoute> self(&panel);
    auto* content = new SettingsSearchableListContent(title, searchTexts, build, [self, picked](qsizetype index) {
      if (!self || self->isClosed()) return;
      *picked = index;
      self->dismissWith(QVariant::fromValue(index));
    });
    return new StandardPanelContent(panel, content, frame);
  });
  // A pick applies at once and its search is no draft.
  if (route) route->holdsNoDraft();
  // Waiting for `closed` on a route that has closed already would never end, so the state is asked
  // first. A null route falls through to the result below.
  if (route && !route->isClosed()) co_await qCoro(route.data(), &ModalOverlay::closed);
  std::optional<qsizetype> result = *picked;
  co_return result;
}

}  // namespace ravureda

#include "moc_shared_settings_widgets.cpp"
