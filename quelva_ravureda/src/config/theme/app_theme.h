#pragma once
// The visual theme of the application, built from one seed colour for the
// light or the dark appearance: colour roles, text styles, the surface
// palette and the shapes that screens use for their own cards, buttons and
// fields. ThemeController installs a theme (palette, font, style sheet).

#include "quelva_ravureda/src/config/theme/color_scheme.h"
#include "quelva_ravureda/src/core/text_style.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPalette>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace ravureda {

// The named colours the screens are drawn in ("red", "green shade 700"):
// fixed values, the same in both appearances. Views reach them through the
// theme's roles; only fixed palettes (the order statuses, the store colour
// swatches, a game's sprites) name them directly.
namespace material {
inline constexpr QRgb red = 0xFFF44336;
inline constexpr QRgb red700 = 0xFFD32F2F;
inline constexpr QRgb green = 0xFF4CAF50;
inline constexpr QRgb green600 = 0xFF43A047;
inline constexpr QRgb green700 = 0xFF388E3C;
inline constexpr QRgb orange = 0xFFFF9800;
inline constexpr QRgb orange600 = 0xFFFB8C00;
inline constexpr QRgb orange700 = 0xFFF57C00;
inline constexpr QRgb blue = 0xFF2196F3;
inline constexpr QRgb blueGrey = 0xFF607D8B;
inline constexpr QRgb teal = 0xFF009688;
inline constexpr QRgb purple = 0xFF9C27B0;
inline constexpr QRgb deepPurple = 0xFF673AB7;
inline constexpr QRgb amber = 0xFFFFC107;
inline constexpr QRgb grey = 0xFF9E9E9E;
inline constexpr QRgb grey800 = 0xFF424242;
}  // namespace material

// The marks of the carriers and services the integration cards show, in
// their owners' own colours: the same in both appearances, and only while
// the integration is active (an inactive mark takes `ThemeRoles::neutral`).
namespace brand {
inline constexpr QRgb yalidine = 0xFFF57C00;
inline constexpr QRgb ecotrack = 0xFF1976D2;
inline constexpr QRgb zrexpress = 0xFFD32F2F;
inline constexpr QRgb maystro = 0xFF1E88E5;
inline constexpr QRgb ecomanager = 0xFFFB8C00;
inline constexpr QRgb procolis = material::blueGrey;
inline constexpr QRgb noest = 0xFFE53935;
inline constexpr QRgb dispatcher = material::teal;
}  // namespace brand

// What a colour means on screen, beyond the generated scheme. Meanings the
// screens give a fixed colour keep it in both appearances; the others follow
// the appearance.
struct ThemeRoles {
  QColor success;          // done, connected, active: green
  QColor successStrong;    // text and icons on a success tint: green 700
  QColor warning;          // waiting, connecting, asking to confirm: orange
  QColor danger;           // failed, destructive, disconnected: red
  QColor dangerStrong;     // text and icons on a danger tint: red 700
  QColor info;             // neutral information, links in badges: blue
  QColor neutral;          // not yet known, inactive, handles: grey
  QColor successSnackBar;  // the success message's green before its blend
  QColor warningSnackBar;  // the warning message's orange before its blend
  QColor onAccent;         // text and icons on any of the colours above
  QColor mutedText;        // secondary text on surfaces and cards
  QColor divider;          // thin separating lines
  QColor rowTint;          // every other row of a list
  QColor skeleton;         // the bars that stand for text still loading
  QColor shadow;           // drop shadows under floating cards
  QColor veil;             // covers a page that is busy
  QColor notification;     // the app-wide notification bar
  QColor onNotification;
  // The series of a chart, in order; the first is the brand colour.
  std::array<QColor, 6> chartSeries;

  // `role` at `percent` % opacity: the tint of a card or chip of that meaning.
  [[nodiscard]] static QColor tint(const QColor& role, double percent);
};

// The page, card and surface colours that replace the generated ones.
struct SurfacePalette {
  QColor card;
  QColor scaffoldBackground;
  QColor surface;
  QColor onSurface;
  QColor surfaceBright;
  QColor surfaceDim;
  QColor surfaceTint;
  QColor containerFrom;
  QColor containerTo;
};

[[nodiscard]] SurfacePalette lightSurfacePalette();
[[nodiscard]] SurfacePalette darkSurfacePalette();

// Five colours from `from` to `to` at 0, 0.25, 0.5, 0.75 and 1, each channel
// interpolated on real values: surface container lowest .. highest.
[[nodiscard]] std::array<QColor, 5> surfaceContainerGradient(const QColor& from, const QColor& to);

struct TextTheme {
  TextStyle displayLarge, displayMedium, displaySmall;
  TextStyle headlineLarge, headlineMedium, headlineSmall;
  TextStyle titleLarge, titleMedium, titleSmall;
  TextStyle bodyLarge, bodyMedium, bodySmall;
  TextStyle labelLarge, labelMedium, labelSmall;
};

struct BorderSide {
  QColor color;
  double width = 1.0;
  friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

struct CornerRadii {
  double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
  [[nodiscard]] static CornerRadii circular(double radius) { return {radius, radius, radius, radius}; }
  friend bool operator==(const CornerRadii&, const CornerRadii&) = default;
};

// Every corner circular with radius 28.
inline constexpr CornerRadii kBorderRadius{28, 28, 28, 28};
inline constexpr double kCardBorderRadius = 19;

// A rectangle with circular corners and an optional border line.
struct RoundedShape {
  CornerRadii radii;
  std::optional<BorderSide> side;
  // The outline inside `rect`, for painting and clipping.
  [[nodiscard]] QPainterPath path(const QRectF& rect) const;
  friend bool operator==(const RoundedShape&, const RoundedShape&) = default;
};

// Corners of `radius` (kCardBorderRadius when none) and the border `side`
// (no border when none).
[[nodiscard]] RoundedShape superellipseShape(std::optional<double> radius = std::nullopt,
                                             std::optional<BorderSide> side = std::nullopt);
[[nodiscard]] RoundedShape superEllipseShap(std::optional<double> radius = std::nullopt,
                                            std::optional<BorderSide> side = std::nullopt);

// The outline of an input field.
struct FieldBorder {
  CornerRadii radii;
  BorderSide side;
  friend bool operator==(const FieldBorder&, const FieldBorder&) = default;
};

// A field border in `color`: the corners given, else every corner of radius
// 14 (half of kBorderRadius); width 1 when none.
[[nodiscard]] FieldBorder getBorder(const QColor& color, std::optional<CornerRadii> radii = std::nullopt,
                                    std::optional<double> width = std::nullopt);

struct InputDecorationTheme {
  QColor fillColor;
  FieldBorder enabledBorder;
  FieldBorder focusedBorder;
  FieldBorder errorBorder;
  FieldBorder focusedErrorBorder;
  FieldBorder disabledBorder;
  TextStyle errorStyle;
};

// Colours around and over pictures (previews, thumbnails): the same in both
// appearances, since they frame a picture, sit on it or stand in for it.
struct PictureColors {
  QColor frame;          // a preview's border
  QColor placeholder;    // the box of a picture that is not there (yet)
  QColor onPlaceholder;  // its broken-picture icon
  QColor overlay;        // round buttons laid over a picture
  QColor onOverlay;      // their icons
};

struct Theme {
  Brightness brightness = Brightness::light;
  QColor seed;
  ColorScheme colorScheme;
  QColor cardColor;
  QColor scaffoldBackgroundColor;
  QColor dividerColor;
  // The base family; text styles name their own.
  QStringList fontFamilies;
  TextTheme textTheme;
  InputDecorationTheme inputDecoration;
  PictureColors pictures;
  ThemeRoles roles;

  // The Qt palette of this theme, for widgets that draw with palette roles.
  [[nodiscard]] QPalette palette() const;

  // `ink` as text on the page, on cards and on the surface (dialogs,
  // panels): drawn on each (its opacity blended in) and taken darker in the
  // light appearance, lighter in the dark one, just far enough to read at
  // kTextContrast to 1 on all of them. Muted, hint and tinted texts keep
  // their hue and stay lighter than the body text; what already reads comes
  // back as drawn. Opaque.
  [[nodiscard]] QColor readable(const QColor& ink) const;
  // The same on a ground of its own: an opaque one (a tile), or a
  // see-through tint, taken as laid on each of those grounds.
  [[nodiscard]] QColor readable(const QColor& ink, const QColor& ground) const;
};

// The theme of `brightness` from `seed`; built anew on each call.
[[nodiscard]] Theme getTheme(Brightness brightness, const QColor& seed);

// What text needs against its ground (WCAG AA): 4.5 to 1, and 3 to 1 for
// large text (24 px, or 18.66 px bold).
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLargeTextContrast = 3.0;
// The contrast of two colours, 1 to 21 (WCAG 2, on their opaque values).
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);
// `top` painted over `below` (source over): opaque when `below` is.
[[nodiscard]] QColor laidOver(const QColor& top, const QColor& below);
// `ink` drawn on the opaque `ground`, moved towards black on a light ground
// or towards white on a dark one (which keeps its hue) by the least step
// that stands `ratio` to 1 against it. Opaque.
[[nodiscard]] QColor readableOn(const QColor& ink, const QColor& ground, double ratio = kTextContrast);

// The readable text colour on `background`: black on colours whose
// relative luminance (sRGB, WCAG 2) exceeds 0.5, white otherwise.
[[nodiscard]] QColor contrastForeground(const QColor& background);
// `color` with its opacity replaced by `percent` %.
[[nodiscard]] QColor withOpacity(const QColor& color, double percent);
// `color` with its alpha replaced by `alpha` of 255.
[[nodiscard]] QColor withAlpha(const QColor& color, int alpha);
// "rgba(r, g, b, a)", for style sheets.
[[nodiscard]] QString cssColor(const QColor& color);

}  // namespace ravureda
