/*
 * Writes a theme at a given zoom out as one Qt style sheet, and marks widgets so that its rules
 * find them. A Sheet lives for one call: its small helpers turn lengths, colours, fonts and
 * pictures into style sheet text, and build() strings the rules together. Widgets opt in through
 * dynamic properties: setThemeRole stores a role name that the sheet's attribute selectors look
 * for, and setFieldError a flag that switches a field's border. Qt does not match those selectors
 * again when a property changes, so both setters polish the widget anew. Colours and pixel sizes
 * are fixed in the text, so another theme or zoom needs a new sheet.
 */
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"

#include "quelva_ravureda/src/config/theme/app_theme.h"

#include <QStyle>
#include <QWidget>

#include <cmath>

namespace ravureda {

namespace {

QString css(const QColor& c) { return cssColor(c); }

// `overlay` laid over `base` at `amount` (0..1): the hover and press layers.
QColor blend(const QColor& base, const QColor& overlay, double amount) {
  // Moves a channel from base towards overlay: 200 under an overlay of 100 at 0.08 becomes 192.
  // The alpha stays that of the base, so a solid button remains solid under the pointer.
  const auto mix = [amount](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * amount)); };
  return QColor(mix(base.red(), overlay.red()), mix(base.green(), overlay.green()), mix(base.blue(), overlay.blue()),
                base.alpha());
}

// Keeps a reference to the theme, so it must not outlive the theme it was given; themeStyleSheet
// uses it up within one expression.
class Sheet {
 public:
  Sheet(const Theme& theme, double zoom, const QString& images) : theme_(theme), zoom_(zoom), images_(images) {}

  // Lengths in whole pixels at the zoom, never below one for a non-zero length.
  QString px(double logical) const {
    if (logical == 0) return QStringLiteral("0px");
    // 13 at zoom 1.25 is 16.25 and gives 16px. A 2-wide border at zoom 0.2 would round to 0 and
    // vanish, so it stays at 1px.
    return QStringLiteral("%1px").arg(std::max(1L, std::lround(logical * zoom_)));
  }
  // Both this selector and setThemeRole take the name from themeRoleName, so they cannot drift
  // apart. The property name itself is spelled out here and has to equal kThemeRoleProperty.
  QString role(ThemeRole r) const { return QStringLiteral("[themeRole=\"%1\"]").arg(themeRoleName(r)); }
  // The file names are those that ThemeController draws its pictures under, in colours of the
  // theme, so the folder has to be the one made for this same theme.
  QString image(const char* name) const { return QStringLiteral("url(%1/%2)").arg(images_, QLatin1String(name)); }
  QString font(const TextStyle& s) const {
    return QStringLiteral("font-weight: %1; font-size: %2;").arg(s.weight).arg(px(s.size));
  }

  QString build() const;

 private:
  const Theme& theme_;
  double zoom_;
  QString images_;
};

QString Sheet::build() const {
  const ColorScheme& s = theme_.colorScheme;
  // Decides the fill of menus and combo box lists: surface in the dark appearance, surfaceBright
  // in the light one.
  const bool dark = theme_.brightness == Brightness::dark;
  const InputDecorationTheme& input = theme_.inputDecoration;
  const TextTheme& text = theme_.textTheme;
  QString out;
  // Rules land in the sheet in the order of the calls, and between selectors of equal weight the
  // later one wins. Several states below count on that, so moving a rule can change how a widget
  // looks.
  const auto rule = [&out](const QString& selector, const QString& body) {
    out += selector + QStringLiteral(" { ") + body + QStringLiteral(" }\n");
  };
  // One radius serves all four corners, taken from the top left. The width goes through px(), so a
  // thin border does not disappear at a small zoom.
  const auto border = [this](const FieldBorder& b) {
    return QStringLiteral("border: %1 solid %2; border-radius: %3;")
        .arg(px(b.side.width), css(b.side.color), px(b.radii.topLeft));
  };

  // Menus
  rule(QStringLiteral("QMenu"), QStringLiteral("background-color: %1; padding: %2; border-radius: %3; border: none;")
                                    .arg(css(dark ? s.surface : s.surfaceBright), px(4), px(13)));
  // Rows have no fill of their own, so the menu's background shows through until a row is
  // selected.
  rule(QStringLiteral("QMenu::item"), QStringLiteral("border-radius: %1; padding: %2 %3; color: %4; background: transparent;")
                                          .arg(px(10), px(8), px(12), css(s.onSurface)));
  rule(QStringLiteral("QMenu::item:selected"), QStringLiteral("background-color: %1;").arg(css(withOpacity(s.onSurface, 8))));
  rule(QStringLiteral("QMenu::item:disabled"), QStringLiteral("color: %1;").arg(css(withOpacity(s.onSurface, 38))));
  rule(QStringLiteral("QMenu::separator"),
       QStringLiteral("height: 1px; background: %1; margin: %2 0;").arg(css(theme_.dividerColor), px(4)));

  // Push buttons lay out their icon and text through the style sheet's own
  // label placement: the toolkit's default placement leaves the text at the
  // left end in right-to-left text, away from an icon drawn in the middle.
  rule(QStringLiteral("QPushButton"), QStringLiteral("text-align: center;"));

  // Icon buttons
  rule(QStringLiteral("QToolButton") + role(ThemeRole::iconButton),
       QStringLiteral("padding: 0; border: none; border-radius: %1; min-width: %2; max-width: %2; min-height: %2; "
                      "max-height: %2; background: transparent; color: %3;")
           .arg(px(19), px(38), css(s.onSurface)));
  // The fill follows the button's shape: a radius of 19 on a side of 38 makes it a circle at zoom
  // 1.
  rule(QStringLiteral("QToolButton") + role(ThemeRole::iconButton) + QStringLiteral(":hover"),
       QStringLiteral("background-color: %1;").arg(css(withOpacity(s.onSurface, 8))));
  // Comes after the hover rule because a button pressed with the mouse matches both, with equal
  // weight, and the stronger layer has to win.
  rule(QStringLiteral("QToolButton") + role(ThemeRole::iconButton) + QStringLiteral(":pressed"),
       QStringLiteral("background-color: %1;").arg(css(withOpacity(s.onSurface, 12))));

  // Check boxes: one step denser than the standard 18-pixel box.
  rule(QStringLiteral("QCheckBox"), QStringLiteral("spacing: %1;").arg(px(8)));
  rule(QStringLiteral("QCheckBox::indicator"),
       QStringLiteral("width: %1; height: %1; border-radius: %2; border: %3 solid %4; background: transparent;")
           .arg(px(16), px(6), px(2), css(s.surfaceContainerHighest)));
  rule(QStringLiteral("QCheckBox::indicator:hover"), QStringLiteral("border-color: %1;").arg(css(s.primary)));
  // Follows the hover rule, so a checked box keeps its fill and mark under the pointer. The fill
  // is primary and the mark is drawn in on-primary, which keeps the two apart.
  rule(QStringLiteral("QCheckBox::indicator:checked"),
       QStringLiteral("background-color: %1; border-color: %1; image: %2;").arg(css(s.primary), image("check.png")));
  // Changes the border alone, so a disabled box that is checked still shows its fill and its mark.
  rule(QStringLiteral("QCheckBox::indicator:disabled"),
       QStringLiteral("border-color: %1;").arg(css(withOpacity(s.onSurface, 38))));

  // Input fields
  const QString fields = QStringLiteral(
      "QLineEdit, QTextEdit, QPlainTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit, QDateTimeEdit, "
      "QComboBox");
  // A suffix written after a selector list would bind to the last selector alone. This puts it on
  // every entry: "QLineEdit, QTextEdit" with ":focus" becomes "QLineEdit:focus, QTextEdit:focus".
  // It splits at a comma and one space, so the list has to be written that way.
  const auto each = [](const QString& list, const QString& suffix) {
    QStringList parts = list.split(QStringLiteral(", "));
    for (QString& part : parts) part += suffix;
    return parts.join(QStringLiteral(", "));
  };
  // The text colour comes from the palette, not from here: a colour in the
  // sheet would make the hints that colour at half opacity (about 3.4:1 on
  // the field's fill), where the palette's hint colour reads.
  rule(fields, QStringLiteral("background-color: %1; %2 padding: 0 %3; min-height: %4; "
                              "selection-background-color: %5; selection-color: %6;")
                   .arg(css(input.fillColor), border(input.enabledBorder), px(10), px(36),
                        css(withOpacity(theme_.seed, 35)), css(s.onSurface)));
  // One pixel less padding while the border is one pixel wider, so the text
  // does not move when the field takes focus.
  rule(each(fields, QStringLiteral(":focus")),
       border(input.focusedBorder) + QStringLiteral(" padding: 0 %1;").arg(px(9)));
  // Weighs the same as the focus rule and comes after it, so the error border wins. The flag is
  // the boolean that setFieldError stores, which Qt compares as the text "true".
  rule(each(fields, QStringLiteral("[fieldError=\"true\"]")), border(input.errorBorder));
  // Names both conditions and so outweighs either one alone. It sets no padding, which leaves the
  // narrower padding of the focus rule in force.
  rule(each(fields, QStringLiteral("[fieldError=\"true\"]:focus")), border(input.focusedErrorBorder));
  // Later than the plain error rule, so a disabled field drops its error border. Here the sheet
  // does set the text colour, for as long as the field is disabled.
  rule(each(fields, QStringLiteral(":disabled")),
       border(input.disabledBorder) + QStringLiteral(" color: %1;").arg(css(withOpacity(s.onSurface, 38))));
  rule(QStringLiteral("QTextEdit, QPlainTextEdit"), QStringLiteral("padding: %1;").arg(px(6)));
  // Qt mirrors the drop-down to the left for right-to-left layouts.
  rule(QStringLiteral("QComboBox::drop-down"),
       QStringLiteral("border: none; width: %1; subcontrol-origin: padding; subcontrol-position: top right;").arg(px(28)));
  rule(QStringLiteral("QComboBox::down-arrow"),
       QStringLiteral("image: %1; width: %2; height: %2;").arg(image("arrow-down.png"), px(14)));
  // The pop-up list is a view of its own inside the combo box, so it needs its own fill and
  // selection colours; they match those of the menus.
  rule(QStringLiteral("QComboBox QAbstractItemView"),
       QStringLiteral("background-color: %1; border: none; padding: %2; selection-background-color: %3; "
                      "selection-color: %4; outline: 0;")
           .arg(css(dark ? s.surface : s.surfaceBright), px(4), css(withOpacity(s.onSurface, 8)), css(s.onSurface)));
  rule(QStringLiteral("QLabel") + role(ThemeRole::fieldErrorText),
       QStringLiteral("color: %1; %2").arg(css(s.error), font(input.errorStyle)));

  // Search bars
  rule(QStringLiteral("QLineEdit") + role(ThemeRole::searchBar),
       QStringLiteral("background-color: %1; border: none; border-radius: %2; min-height: %3; padding: 0 %4;")
           .arg(css(withOpacity(s.surface, 60)), px(10), px(38), px(12)));

  // Scroll bars: the thumb only, no track and no arrows.
  for (const char* orientation : {"vertical", "horizontal"}) {
    const QString bar = QStringLiteral("QScrollBar:") + QLatin1String(orientation);
    // The first letter tells the two apart: a vertical bar has its thickness set as width and its
    // thumb's least length as min-height, and a horizontal bar the other way round.
    const bool vertical = orientation[0] == 'v';
    rule(bar, QStringLiteral("background: transparent; border: none; margin: 0; %1: %2;")
                  .arg(vertical ? QStringLiteral("width") : QStringLiteral("height"), px(10)));
    const QString handle = QStringLiteral("QScrollBar::handle:") + QLatin1String(orientation);
    // Margins of 2 on both sides leave a thumb 6 across in a bar of 10. The least length of 24
    // keeps it large enough to grab when the content is very long.
    rule(handle, QStringLiteral("background-color: %1; border-radius: %2; margin: %3; %4: %5;")
                     .arg(css(withAlpha(s.tertiary, 50)), px(4), px(2),
                          vertical ? QStringLiteral("min-height") : QStringLiteral("min-width"), px(24)));
    rule(handle + QStringLiteral(":hover"), QStringLiteral("background-color: %1;").arg(css(s.primary)));
  }
  // No orientation is named, so this one rule removes the arrow buttons of vertical and horizontal
  // bars alike.
  rule(QStringLiteral("QScrollBar::add-line, QScrollBar::sub-line"),
       QStringLiteral("width: 0; height: 0; border: none; background: none;"));
  rule(QStringLiteral("QScrollBar::add-page, QScrollBar::sub-page"), QStringLiteral("background: none;"));

  // Snack bars
  rule(QStringLiteral("QFrame") + role(ThemeRole::snackBar),
       QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: %3;")
           .arg(css(s.surface), css(withOpacity(s.outline, 30)), px(8)));
  // Reaches labels at any depth inside the bar and lets the bar's own fill show behind them.
  rule(QStringLiteral("QFrame") + role(ThemeRole::snackBar) + QStringLiteral(" QLabel"),
       QStringLiteral("border: none; background: transparent; color: %1; %2").arg(css(s.onSurface), font(text.bodyMedium)));
  rule(QStringLiteral("QFrame") + role(ThemeRole::snackBar) + QStringLiteral(" QToolButton"),
       QStringLiteral("border: none; background: transparent; color: %1;").arg(css(s.outlineVariant)));

  // Cards and expansion tiles
  rule(QStringLiteral("QFrame") + role(ThemeRole::card),
       QStringLiteral("background-color: %1; border: 1px solid %2; border-radius: %3;")
           .arg(css(theme_.cardColor), css(withOpacity(s.outlineVariant, 40)), px(kCardBorderRadius)));
  // Sets no text colour, so labels on a card keep the colour they would have elsewhere.
  rule(QStringLiteral("QFrame") + role(ThemeRole::card) + QStringLiteral(" QLabel"),
       QStringLiteral("border: none; background: transparent;"));
  rule(QStringLiteral("QWidget") + role(ThemeRole::expansionTile),
       QStringLiteral("background-color: %1; border-radius: %2; padding: 0 %3; color: %4;")
           .arg(css(theme_.cardColor), px(19), px(14), css(s.onSurface)));

  // App bars
  rule(QStringLiteral("QToolBar, QWidget") + role(ThemeRole::appBar),
       QStringLiteral("background: transparent; border: none; color: %1;").arg(css(s.onSurface)));

  // Dividers (horizontal and vertical lines)
  rule(QStringLiteral("QFrame[frameShape=\"4\"]"),
       QStringLiteral("border: none; background-color: %1; min-height: 1px; max-height: 1px;").arg(css(theme_.dividerColor)));
  // Fixes the width and leaves the height free, the reverse of the horizontal line. The single
  // pixel does not pass through px(), so it stays one pixel at every zoom.
  rule(QStringLiteral("QFrame[frameShape=\"5\"]"),
       QStringLiteral("border: none; background-color: %1; min-width: 1px; max-width: 1px;").arg(css(theme_.dividerColor)));

  // Buttons: at least 64 by 48 less one density step (4 pixels each way).
  // Qt draws square corners when a radius exceeds half the height, so the
  // 28-pixel corners of the rounder kinds stop at half the least height.
  const double pillRadius = std::min(kBorderRadius.topLeft, 44.0 / 2.0);
  const QString buttonBox =
      QStringLiteral("min-width: %1; min-height: %2; padding: 0 %3;").arg(px(60), px(44), px(16));
  const QColor elevated = s.surfaceContainerLow;
  // The base of all push buttons. The elevated role has no rule of its own and looks like this;
  // the other button roles below override parts of it and inherit the rest, such as the least
  // size.
  rule(QStringLiteral("QPushButton"), buttonBox + QStringLiteral(" border: none; border-radius: %1; background-color: %2; "
                                                                 "color: %3; font-weight: 500;")
                                                      .arg(px(19), css(elevated), css(s.primary)));
  // The hover colour is mixed into a solid one, since a translucent fill would replace the
  // button's background and let the window show through.
  rule(QStringLiteral("QPushButton:hover"), QStringLiteral("background-color: %1;").arg(css(blend(elevated, s.primary, 0.08))));
  rule(QStringLiteral("QPushButton:pressed"), QStringLiteral("background-color: %1;").arg(css(blend(elevated, s.primary, 0.12))));
  // As heavy as the role rules that follow, which would win over it; buttons with a role therefore
  // get their own disabled rule after those.
  rule(QStringLiteral("QPushButton:disabled"), QStringLiteral("background-color: %1; color: %2;")
                                                   .arg(css(withOpacity(s.onSurface, 12)), css(withOpacity(s.onSurface, 38))));

  const QString filled = QStringLiteral("QPushButton") + role(ThemeRole::filledButton);
  const QColor onFilled = filledButtonForeground(theme_);
  rule(filled, QStringLiteral("border-radius: %1; background-color: %2; color: %3;").arg(px(pillRadius), css(s.primary), css(onFilled)));
  // The text colour is laid over the fill, so the change stays visible whether the accent is light
  // or dark.
  rule(filled + QStringLiteral(":hover"), QStringLiteral("background-color: %1;").arg(css(blend(s.primary, onFilled, 0.08))));
  rule(filled + QStringLiteral(":pressed"), QStringLiteral("background-color: %1;").arg(css(blend(s.primary, onFilled, 0.12))));

  const QString outlined = QStringLiteral("QPushButton") + role(ThemeRole::outlinedButton);
  rule(outlined, QStringLiteral("border-radius: %1; border: 1px solid %2; background-color: %3; color: %4;")
                     .arg(px(pillRadius), css(withOpacity(s.outlineVariant, 50)), css(withAlpha(s.surface, 100)), css(s.primary)));
  // Replaces the resting fill with a thin layer of primary over whatever lies behind the button.
  rule(outlined + QStringLiteral(":hover"), QStringLiteral("background-color: %1;").arg(css(withOpacity(s.primary, 8))));
  rule(outlined + QStringLiteral(":pressed"), QStringLiteral("background-color: %1;").arg(css(withOpacity(s.primary, 12))));

  const QString textButton = QStringLiteral("QPushButton") + role(ThemeRole::textButton);
  // Narrows the side padding from 16 to 12; the least width and height still come from the base
  // rule.
  rule(textButton, QStringLiteral("border-radius: %1; background: transparent; color: %2; padding: 0 %3;")
                       .arg(px(pillRadius), css(s.primary), px(12)));
  rule(textButton + QStringLiteral(":hover"), QStringLiteral("background-color: %1;").arg(css(withOpacity(s.primary, 8))));
  rule(textButton + QStringLiteral(":pressed"), QStringLiteral("background-color: %1;").arg(css(withOpacity(s.primary, 12))));

  const QString plain = QStringLiteral("QPushButton") + role(ThemeRole::plainButton);
  // Text colour as the toolkit estimates it for this fill: dark text on a
  // fill that reads as light.
  const double l = relativeLuminance(theme_.seed);
  // The test turns at a luminance of about 0.337, lower than the 0.5 of textColor. The brand
  // colour has about 0.30, and 0.35 squared is 0.12, so it gets white text; at 0.4 the result is
  // 0.2025 and the text is black.
  const QColor plainText = (l + 0.05) * (l + 0.05) > 0.15 ? QColor(Qt::black) : QColor(Qt::white);
  // Outweighs the general hover and press rules by coming later, and has no such rules of its own,
  // so this fill does not change under the pointer.
  rule(plain, QStringLiteral("border-radius: %1; background-color: %2; color: %3;").arg(px(19), css(theme_.seed), css(plainText)));
  // Matches whatever role is set. With two conditions it outweighs the resting role rules, and it
  // comes after their hover and press rules, so no accent is left on a disabled button. The border
  // colour matters to the outlined kind, which draws a border.
  rule(QStringLiteral("QPushButton[themeRole]:disabled"), QStringLiteral("background-color: %1; color: %2; border-color: %1;")
                                                              .arg(css(withOpacity(s.onSurface, 12)), css(withOpacity(s.onSurface, 38))));

  // Tabs
  rule(QStringLiteral("QTabWidget::pane"), QStringLiteral("border: none;"));
  // The transparent bottom border holds the room for the selected tab's line, so selecting a tab
  // just colours it and does not add to the height.
  rule(QStringLiteral("QTabBar::tab"), QStringLiteral("background: transparent; border: none; border-bottom: %1 solid transparent; "
                                                      "padding: %2 %3; color: %4; %5")
                                           .arg(px(2), px(8), px(16), css(s.onSurface), font(text.bodyMedium)));
  // Takes size 16 and weight 600 in place of the body font, so the selected tab's text can need
  // more width than at rest.
  rule(QStringLiteral("QTabBar::tab:selected"),
       QStringLiteral("color: %1; border-bottom-color: %1; font-weight: 600; font-size: %2;").arg(css(s.primary), px(16)));

  // Lists: square rows.
  rule(QStringLiteral("QListView::item, QTreeView::item"), QStringLiteral("border-radius: 0;"));

  // Progress bars
  rule(QStringLiteral("QProgressBar"), QStringLiteral("min-height: %1; border: none; border-radius: %2; background-color: %3; "
                                                      "text-align: center; color: %4;")
                                           .arg(px(3), px(10), css(s.surfaceContainerHighest), css(s.onSurface)));
  rule(QStringLiteral("QProgressBar::chunk"), QStringLiteral("background-color: %1; border-radius: %2;").arg(css(s.primary), px(10)));

  // Tool tips
  rule(QStringLiteral("QToolTip"), QStringLiteral("background-color: %1; color: %2; border: none; padding: %3 %4; border-radius: %5;")
                                       .arg(css(s.inverseSurface), css(s.onInverseSurface), px(4), px(8), px(4)));
  return out;
}

}  // namespace

// The names are the contract between the sheet and the widgets. A new role needs a case here, or
// its name is empty and no rule finds the widget.
QString themeRoleName(ThemeRole role) {
  switch (role) {
    case ThemeRole::card: return QStringLiteral("card");
    case ThemeRole::iconButton: return QStringLiteral("iconButton");
    case ThemeRole::searchBar: return QStringLiteral("searchBar");
    case ThemeRole::snackBar: return QStringLiteral("snackBar");
    case ThemeRole::expansionTile: return QStringLiteral("expansionTile");
    case ThemeRole::appBar: return QStringLiteral("appBar");
    case ThemeRole::elevatedButton: return QStringLiteral("elevatedButton");
    case ThemeRole::filledButton: return QStringLiteral("filledButton");
    case ThemeRole::outlinedButton: return QStringLiteral("outlinedButton");
    case ThemeRole::textButton: return QStringLiteral("textButton");
    case ThemeRole::plainButton: return QStringLiteral("plainButton");
    case ThemeRole::fieldErrorText: return QStringLiteral("fieldErrorText");
  }
  // Reached for a value that none of the cases names.
  return {};
}

QColor filledButtonForeground(const Theme& theme) {
  // The accent is the brand colour itself in both appearances, not the
  // generated tone the scheme's on-primary was made for (a dark tone in the
  // dark appearance); only an accent turned white keeps its on-primary.
  const ColorScheme& s = theme.colorScheme;
  // When the accent equals the colour meant to lie on it, the text would vanish into the fill.
  // With both white, the result is the scheme's on-primary; otherwise it is onAccent.
  return s.primary == theme.roles.onAccent ? s.onPrimary : theme.roles.onAccent;
}

void setThemeRole(QWidget* widget, ThemeRole role) {
  widget->setProperty(kThemeRoleProperty, themeRoleName(role));
  // A widget not yet polished reads the property when it first is (before
  // it shows); polishing it now would only be done again then.
  if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
  // The old rules have to be taken off before the new ones are matched, so unpolish comes first.
  // The widget must not be null.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

void setFieldError(QWidget* field, bool hasError) {
  // A property never set reads as false, so a first call with false changes nothing. Repeated
  // calls with the same state, as from a check on each keystroke, skip the costly polishing.
  if (field->property(kFieldErrorProperty).toBool() == hasError) return;
  field->setProperty(kFieldErrorProperty, hasError);
  field->style()->unpolish(field);
  field->style()->polish(field);
  // Asks for a repaint, so the new border shows even where polishing leaves the size unchanged.
  field->update();
}

// The text returned holds no link to the theme, which may change or go afterwards. The folder is
// written in as given; the pictures have to be there by the time Qt loads them.
QString themeStyleSheet(const Theme& theme, double zoom, const QString& imageFolder) {
  return Sheet(theme, zoom, imageFolder).build();
}

}  // namespace ravureda
