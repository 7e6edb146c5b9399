/*
 * Builds the language menu from one table of code, flag and label, which also supplies the flags
 * for the glyph warm-up. The button keeps no language of its own: a chosen row only sends an event
 * to the settings holder, and the button changes when a state or language change makes it render
 * again. Each render reads the current locale code and translations and rebuilds the face and the
 * rows from them.
 */
#include "quelva_ravureda/src/widgets/first_start/languge_menu_button.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_app_bar_actions.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/settings/settings_bloc.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ravureda {
namespace {

struct MenuLanguage {
  const char* code;
  QString flag;
  QString label;
};

// In the menu's order; the labels are those of the interface language.
std::vector<MenuLanguage> menuLanguages() {
  // Read afresh on each call, so a render after a language change gets the new labels.
  const auto& texts = LocaleSettings::instance().currentTranslations().appBarActions().language();
  return {{"ar", QStringLiteral("🇵🇸"), texts.arabic()},
          {"en", QStringLiteral("🇺🇸"), texts.english()},
          {"fr", QStringLiteral("🇫🇷"), texts.french()}};
}

// The flag as a picture, for the menu rows: an emoji drawn at `size` pixels.
QIcon flagIcon(const QString& flag, const QFont& base, int size) {
  // The pixmap holds size times ratio device pixels but is painted in logical ones: size 22 at
  // ratio 2 gives 44 by 44 pixels, still drawn in a 22 by 22 rectangle.
  const qreal ratio = qApp->devicePixelRatio();
  QPixmap picture(QSize(size, size) * ratio);
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  QFont font = base;
  font.setPixelSize(size * 4 / 5);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, flag);
  return QIcon(picture);
}

}  // namespace

// The two sizes must stay those of render() and flagIcon(): when px(22) gives 22, the button's
// text uses 22 and the row pictures 22 * 4 / 5 = 17 in whole numbers.
void prepareFlagGlyphs() {
  QString flags;
  for (const MenuLanguage& language : menuLanguages()) flags += language.flag;
  QFont font = QApplication::font("QToolButton");
  const int size = UiScale::instance().px(22);
  for (const int pixels : {size, size * 4 / 5}) {
    font.setPixelSize(pixels);
    // Only the measuring matters, as it makes Qt look up a font for the flags; the rectangle is
    // dropped.
    static_cast<void>(QFontMetrics(font).boundingRect(flags));
  }
}

LangugeMenuButton::LangugeMenuButton(SettingsBloc& settings, QWidget* parent)
    : QToolButton(parent), settings_(settings), menu_(new QMenu(this)) {
  setObjectName(QStringLiteral("langugeMenuButton"));
  setAutoRaise(true);
  setPopupMode(QToolButton::InstantPopup);
  setMenu(menu_);
  // An icon button: the flag alone, no menu arrow.
  setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
  connect(&settings_, &SettingsBloc::stateChanged, this, &LangugeMenuButton::render);
  // The tooltip and labels come from the translations, not from the settings state, so they need
  // their own trigger.
  onLanguageChange(this, [this] { render(); });
  render();
}

void LangugeMenuButton::render() {
  const QString current = settings_.state().localeCode();
  const std::vector<MenuLanguage> languages = menuLanguages();
  // A code of none of the three shows the Arabic flag and marks no row.
  const auto found = std::find_if(languages.begin(), languages.end(),
                                  [&](const MenuLanguage& language) { return current == QLatin1String(language.code); });
  QFont flagFont = font();
  flagFont.setPixelSize(UiScale::instance().px(22));
  setFont(flagFont);
  setText(found != languages.end() ? found->flag : languages.front().flag);
  setToolTip(LocaleSettings::instance().currentTranslations().appBarActions().language().language());

  // Clearing deletes the actions the menu owns, so no pointer to a row may be kept across renders.
  menu_->clear();
  const int flagSize = UiScale::instance().px(22);
  for (const MenuLanguage& language : languages) {
    QAction* action = menu_->addAction(flagIcon(language.flag, font(), flagSize), language.label);
    action->setData(QString::fromLatin1(language.code));
    action->setCheckable(true);
    action->setChecked(current == QLatin1String(language.code));
    // Sending at once could run render() and delete this action while its signal is still being
    // delivered. The code is captured by value because the list ends with this call.
    connect(action, &QAction::triggered, this, [this, code = QString::fromLatin1(language.code)] {
      // After the menu has closed; the same language is sent again too.
      QTimer::singleShot(0, this, [this, code] { settings_.add(settings_event::SetLocale{code}); });
    });
  }
}

}  // namespace ravureda

#include "moc_languge_menu_button.cpp"
