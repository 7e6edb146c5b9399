/*
 * Builds the parentless widgets that the regional editors put into their layouts; nothing is
 * stored here, so a changed selection means building new tiles. Callers make a badge and a names
 * block first and hand both to regionalTile() or regionalCandidateRow(), whose layout takes them
 * over. Theme colours in style sheets are worked out in bindTheme() callbacks, while icons take
 * their colour once at building. Clicks go straight to the callbacks passed in.
 */
#include "quelva_ravureda/src/store_settings/widgets/regional_tiles.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

// The third placeholder takes one font rule or the other, so a `large` badge isn't bold. With
// `strong` false and `large` true, for example, the result is the primary container colour with
// 22-pixel text.
QLabel* regionalBadge(const QString& text, bool strong, bool large) {
  auto* badge = new QLabel(text);
  badge->setObjectName(QStringLiteral("regionalBadge"));
  badge->setTextFormat(Qt::PlainText);
  badge->setAlignment(Qt::AlignCenter);
  badge->setFixedSize(40, 40);
  bindTheme(badge, [badge, strong, large] {
    const auto& scheme = currentTheme().colorScheme;
    badge->setStyleSheet(QStringLiteral("#regionalBadge{background:%1;color:%2;border-radius:8px;%3}")
                             .arg(cssColor(strong ? scheme.primary : scheme.primaryContainer))
                             .arg(cssColor(strong ? scheme.onPrimary : scheme.onPrimaryContainer))
                             .arg(large ? QStringLiteral("font-size:22px;") : QStringLiteral("font-weight:bold;")));
  });
  return badge;
}

QWidget* regionalNames(const QString& title, const QString& subtitle, bool rtlBadge) {
  auto* names = new QWidget;
  auto* column = new QVBoxLayout(names);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  auto* top = new QLabel(isolatedText(title));
  top->setObjectName(QStringLiteral("regionalTitle"));
  top->setTextFormat(Qt::PlainText);
  placeDataTextAtStart(*top);
  QFont medium = top->font();
  medium.setWeight(QFont::Medium);
  top->setFont(medium);
  column->addWidget(top);
  auto* line = new QHBoxLayout;
  line->setSpacing(6);
  auto* below = new QLabel(isolatedText(subtitle));
  below->setObjectName(QStringLiteral("regionalSubtitle"));
  below->setTextFormat(Qt::PlainText);
  line->addWidget(below);
  if (rtlBadge) {
    auto* rtl = new QLabel(QStringLiteral("RTL"));
    rtl->setObjectName(QStringLiteral("languageRtlBadge"));
    rtl->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    bindTheme(rtl, [rtl] {
      rtl->setStyleSheet(QStringLiteral("#languageRtlBadge{background:%1;border-radius:6px;padding:0 6px;font-size:10px;}")
                             .arg(cssColor(currentTheme().colorScheme.secondaryContainer)));
    });
    line->addWidget(rtl);
  }
  // Takes up the spare width, so the RTL badge stays right after the subtitle instead of drifting
  // to the far edge.
  line->addStretch(1);
  column->addLayout(line);
  return names;
}

QWidget* regionalTile(const QString& objectName, QWidget* badge, QWidget* names, const RegionalTileOptions& options) {
  auto* tile = new QWidget;
  tile->setObjectName(objectName);
  tile->setAttribute(Qt::WA_StyledBackground);
  // Other tiles get no style sheet at all, so they have neither tint nor outline. `objectName`
  // goes into a `#` selector and must therefore be a plain identifier, without spaces or dots.
  if (options.isDefault)
    bindTheme(tile, [tile, objectName] {
      const auto& scheme = currentTheme().colorScheme;
      tile->setStyleSheet(QStringLiteral("#%1{background:%2;border:1px solid %3;border-radius:12px;}")
                              .arg(objectName, cssColor(scheme.primaryContainer), cssColor(scheme.primary)));
    });
  auto* row = new QHBoxLayout(tile);
  row->setContentsMargins(12, 8, 8, 8);
  row->setSpacing(12);
  row->addWidget(badge);
  row->addWidget(names, 1);
  const auto& texts = LocaleSettings::instance().currentTranslations();
  if (options.isDefault) {
    auto* chip = new QLabel(QStringLiteral("★ ") + texts.settingsView().currencies().default_());
    chip->setObjectName(QStringLiteral("regionalDefaultChip"));
    row->addWidget(chip);
  }
  auto* more = new QToolButton;
  more->setObjectName(QStringLiteral("regionalMenuButton"));
  more->setIcon(lineIcon(LineIcon::moreVertical, currentTheme().colorScheme.onSurfaceVariant, 20));
  more->setAutoRaise(true);
  // The tile itself doesn't watch the save; the editor has to build it again with `saving` changed
  // to enable the menu.
  more->setEnabled(!options.saving);
  more->setPopupMode(QToolButton::InstantPopup);
  more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator{image:none;}"));
  // setMenu() doesn't take ownership, so the button is made the parent and the menu dies with the
  // tile.
  auto* menu = new QMenu(more);
  if (!options.isDefault && options.onSetDefault) {
    QAction* star = menu->addAction(lineIcon(LineIcon::star, currentTheme().colorScheme.onSurface, 18),
                                    options.setDefaultText);
    star->setData(QStringLiteral("set_default"));
    // The callback is copied, since `options` is a reference that may be gone long before the
    // entry is chosen.
    QObject::connect(star, &QAction::triggered, more, [run = options.onSetDefault] { run(); });
  }
  if (options.onRemove) {
    QAction* remove =
        menu->addAction(lineIcon(LineIcon::trash, currentTheme().colorScheme.error, 18), texts.app().general().delete_());
    remove->setData(QStringLiteral("delete"));
    QObject::connect(remove, &QAction::triggered, more, [run = options.onRemove] { run(); });
  }
  more->setMenu(menu);
  row->addWidget(more);
  return tile;
}

// Only the button picks; a click elsewhere on the row does nothing. `select` has to be callable,
// because it is run without a check, unlike the optional callbacks of regionalTile().
QWidget* regionalCandidateRow(const QString& objectName, QWidget* badge, QWidget* names, std::function<void()> select) {
  auto* row = new QWidget;
  row->setObjectName(objectName);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->addWidget(badge);
  layout->addWidget(names, 1);
  auto* add = new QPushButton(lineIcon(LineIcon::plus, currentTheme().colorScheme.onPrimary, 16),
                              LocaleSettings::instance().currentTranslations().app().general().add());
  add->setProperty("filled", true);
  QObject::connect(add, &QPushButton::clicked, add, [select = std::move(select)] { select(); });
  layout->addWidget(add);
  return row;
}

QWidget* regionalSavingBar(const QString& objectName) {
  auto* busy = new QProgressBar;
  busy->setObjectName(objectName);
  // A minimum and maximum of 0 put QProgressBar into its busy state, as the length of a save is
  // unknown.
  busy->setRange(0, 0);
  busy->setTextVisible(false);
  busy->setMaximumHeight(4);
  return busy;
}

}  // namespace ravureda
