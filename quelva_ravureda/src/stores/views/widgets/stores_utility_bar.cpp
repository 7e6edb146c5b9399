/*
 * Builds the buttons for profile, language, notifications and theme, and arranges them as a
 * vertical bar or as a top bar row. The theme toggle sends an event to the settings bloc and
 * redraws itself from the state that comes back. The glyph buttons share one styling function,
 * which the glyph preparation also uses so that it measures with the same font. Both arrangements
 * leave out the language and theme buttons when the context has no settings.
 */
#include "quelva_ravureda/src/stores/views/widgets/stores_utility_bar.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/widgets/first_start/languge_menu_button.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"
#include "quelva_ravureda/src/stores/views/store_shell_context.h"
#include "quelva_ravureda/src/stores/views/stores_view_kit.h"
#include "quelva_ravureda/src/stores/views/widgets/profile_icon_button.h"
#include "quelva_ravureda/src/widgets/menu.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/snack_bar_queue.h"

#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ravureda {
namespace {

const Translations& utilityTexts() { return LocaleSettings::instance().currentTranslations(); }

// Glyphs of the text font: a moon, a half-filled disc, a sun.
QString themeModeGlyph(ThemeMode mode) {
  // There is no default case, so a compiler can warn when a mode is added without a glyph. A value
  // outside the enum gives an empty string.
  switch (mode) {
    case ThemeMode::dark: return QStringLiteral("\u263E");
    case ThemeMode::system: return QStringLiteral("\u25D0");
    case ThemeMode::light: return QStringLiteral("\u2600");
  }
  return {};
}

QString themeModeTooltip(ThemeMode mode) {
  const auto& theme = utilityTexts().appBarActions().theme();
  switch (mode) {
    case ThemeMode::dark: return theme.dark();
    case ThemeMode::system: return theme.system();
    case ThemeMode::light: return theme.light();
  }
  return {};
}

// Sets the size and font of the glyph buttons. A font change made here also reaches the probe in
// prepareUtilityGlyphs.
void styleUtilityIconButton(QToolButton& button) {
  button.setAutoRaise(true);
  button.setFixedSize(40, 40);
  button.setCursor(Qt::PointingHandCursor);
  QFont font = button.font();
  font.setPixelSize(18);
  button.setFont(font);
}

// This character lies outside the 16-bit range, so it takes two QChars: the string's length is 2
// for one visible glyph.
const QString kBellGlyph = QStringLiteral("\U0001F514");

}  // namespace

// Measures every glyph of the theme and bell buttons once, which makes Qt look up the fonts that
// hold them before the buttons are first shown. It creates a widget, so it needs a running
// QApplication and the GUI thread.
void prepareUtilityGlyphs() {
  // A button styled as the utility buttons are, so that its font is theirs.
  QToolButton probe;
  styleUtilityIconButton(probe);
  QString glyphs = kBellGlyph;
  for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark, ThemeMode::system}) glyphs += themeModeGlyph(mode);
  // The measured rectangle is dropped on purpose; only the font lookup it causes matters.
  static_cast<void>(QFontMetrics(probe.font()).boundingRect(glyphs));
}

StoresThemeToggle::StoresThemeToggle(SettingsBloc& settings, QWidget* parent)
    : QToolButton(parent), settings_(settings) {
  setObjectName(QStringLiteral("storesThemeToggle"));
  styleUtilityIconButton(*this);
  // The click changes nothing on the button itself. The glyph follows when the bloc reports its
  // new state, so it does not show a mode the settings have not taken.
  connect(this, &QToolButton::clicked, this, [this] { settings_.add(settings_event::ToggleThemeMode{}); });
  connect(&settings_, &SettingsBloc::stateChanged, this, &StoresThemeToggle::render);
  // Just the tooltip depends on the language; the glyph is set again to the same value.
  onLanguageChange(this, [this] { render(); });
  // No signal has come yet, so the first glyph and tooltip are set here.
  render();
}

void StoresThemeToggle::render() {
  // The button shows the mode now in use, not the one a click would lead to.
  const ThemeMode mode = settings_.state().themeMode();
  setText(themeModeGlyph(mode));
  setToolTip(themeModeTooltip(mode));
}

// One controller, owned by this widget, joins the two halves: the bell toggles it and the menu
// holding the card is built on it.
StoresNotificationsButton::StoresNotificationsButton(QWidget* parent)
    : QWidget(parent), controller_(new MenuController(this)) {
  setObjectName(QStringLiteral("storesNotifications"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bell = new QToolButton;
  bell->setObjectName(QStringLiteral("notificationsButton"));
  styleUtilityIconButton(*bell);
  bell->setText(kBellGlyph);
  bindTexts(bell, [bell] { bell->setToolTip(utilityTexts().app().appBarActions().notifications()); });
  connect(bell, &QToolButton::clicked, controller_, &MenuController::toggle);

  // Nothing on the platform sends the merchant notifications yet: the
  // popup says so plainly instead of the button doing nothing.
  auto* card = new QWidget;
  card->setObjectName(QStringLiteral("notificationsPopup"));
  card->setMinimumWidth(UiScale::instance().px(240));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(UiScale::instance().margins(16));
  column->setSpacing(UiScale::instance().px(6));
  const Theme theme = currentTheme();
  // Both labels start empty and get their words from the binding below, which keeps them in the
  // current language.
  QLabel* title = storesLabel(QString(), theme.textTheme.titleSmall, 600);
  title->setObjectName(QStringLiteral("notificationsEmptyTitle"));
  QLabel* hint = storesLabel(QString(), theme.textTheme.bodySmall, 0, 0, 0.7);
  hint->setObjectName(QStringLiteral("notificationsEmptyHint"));
  hint->setWordWrap(true);
  // One binding on the card fills both labels. They become children of the card when the column
  // takes them, so they live as long as the binding's owner does.
  bindTexts(card, [title, hint] {
    const auto& texts = utilityTexts().app().appBarActions();
    title->setText(texts.noNotifications());
    hint->setText(texts.noNotificationsHint());
  });
  column->addWidget(title);
  column->addWidget(hint);
  // The bar stands at the window's end side: the popup hangs towards the middle.
  layout->addWidget(new Menu(bell, card, controller_, MenuAlignment::bottomRight));
}

RightUtilityBar::RightUtilityBar(StoreShellContext& context, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("rightUtilityBar"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 16, 0, 16);
  auto* card = new QuelvaCard(nullptr, QuelvaCard::Options{.clip = ClipBehavior::antiAlias});
  // A 40 wide button centred in 64 has 12 free on each side.
  card->setFixedWidth(64);
  QVBoxLayout* column = card->contentLayout();
  column->setContentsMargins(0, 16, 0, 16);
  column->setSpacing(0);
  column->addWidget(new ProfileIconButton(context), 0, Qt::AlignHCenter);
  column->addSpacing(24);
  // The settings pointer may be null; the bar then holds just the profile and notification
  // buttons.
  if (context.settings) column->addWidget(new LangugeMenuButton(*context.settings), 0, Qt::AlignHCenter);
  column->addWidget(new StoresNotificationsButton, 0, Qt::AlignHCenter);
  // Pushes the theme toggle to the bottom of the card, apart from the group at the top.
  column->addStretch(1);
  if (context.settings) column->addWidget(new StoresThemeToggle(*context.settings), 0, Qt::AlignHCenter);
  outer->addWidget(card);
}

// The row for the top bar: it has no notifications button, and the profile button comes last
// instead of first.
StoresTopBarActions::StoresTopBarActions(StoreShellContext& context, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("storesTopBarActions"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  // Without settings the profile button stands alone in the row.
  if (context.settings) {
    row->addWidget(new LangugeMenuButton(*context.settings));
    row->addWidget(new StoresThemeToggle(*context.settings));
  }
  row->addWidget(new ProfileIconButton(context));
}

}  // namespace ravureda

#include "moc_stores_utility_bar.cpp"
