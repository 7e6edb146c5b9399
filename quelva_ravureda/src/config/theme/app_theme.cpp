#include "quelva_ravureda/src/config/theme/app_theme.h"

#include "quelva_ravureda/src/config/theme/text_color.h"

#include <QHash>

#include <cmath>
#include <mutex>

namespace ravureda {

namespace {

// The families the machine ships: the Arabic face first; Latin letters,
// which it lacks, come from its Latin companion; signs (the theme's sun and
// moon) from the sans face that has them, and pictographs (the bell, the
// languages' flags) from the emoji face. Named here, the toolkit finds each
// sign in the third or fourth face it tries; left to the system's list of
// fallbacks, where the emoji face comes some 150 faces down, each size of
// each face looked through all of them first (some 40 ms of the first page).
QStringList textFamilies() {
  return {QStringLiteral("Noto Sans Arabic"), QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans"),
          QStringLiteral("Noto Color Emoji")};
}

TextStyle style(int weight, double size) { return {textFamilies(), weight, size}; }

}  // namespace

QColor contrastForeground(const QColor& background) {
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const double luminance =
      0.2126 * linear(background.redF()) + 0.7152 * linear(background.greenF()) + 0.0722 * linear(background.blueF());
  return luminance > 0.5 ? QColor::fromRgba(0xFF000000) : QColor::fromRgba(0xFFFFFFFF);
}

double contrastRatio(const QColor& a, const QColor& b) {
  const double la = relativeLuminance(a);
  const double lb = relativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor laidOver(const QColor& top, const QColor& below) {
  // At the 8-bit opacity the painter paints with (10 % is 26 of 255), so
  // that a colour taken readable on a tint reads on the tint as painted.
  const double a = top.alpha() / 255.0;
  const double kept = below.alpha() / 255.0 * (1 - a);
  const double total = a + kept;
  if (total <= 0) return QColor::fromRgbF(0, 0, 0, 0);
  const auto mix = [&](float t, float b) { return static_cast<float>((t * a + b * kept) / total); };
  return QColor::fromRgbF(mix(top.redF(), below.redF()), mix(top.greenF(), below.greenF()),
                          mix(top.blueF(), below.blueF()), static_cast<float>(total));
}

QColor readableOn(const QColor& ink, const QColor& ground, double ratio) {
  const QColor drawn = laidOver(ink, QColor(ground.red(), ground.green(), ground.blue())).toRgb();
  if (contrastRatio(drawn, ground) >= ratio) return drawn;
  // Black stands 21 to 1 against white and white against black: the ground
  // chooses whichever reads more on it.
  const QColor end = contrastRatio(ground, Qt::black) >= contrastRatio(ground, Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
  const auto toward = [&](double t) {
    const auto mix = [t](float from, float to) { return static_cast<float>(from + (to - from) * t); };
    return QColor::fromRgbF(mix(drawn.redF(), end.redF()), mix(drawn.greenF(), end.greenF()), mix(drawn.blueF(), end.blueF()));
  };
  // The contrast grows with the step: the least one that reads, to 1/256.
  double low = 0, high = 1;
  for (int i = 0; i < 8; ++i) {
    const double middle = (low + high) / 2;
    (contrastRatio(toward(middle), ground) >= ratio ? high : low) = middle;
  }
  const QColor chosen = toward(high);
  // Rounded to 8-bit channels, which may fall a hair short: one more step.
  const QColor rounded(chosen.red(), chosen.green(), chosen.blue());
  return contrastRatio(rounded, ground) >= ratio ? rounded : toward(std::min(1.0, high + 1.0 / 256)).toRgb();
}

QColor withOpacity(const QColor& color, double percent) {
  QColor result = color;
  result.setAlphaF(std::clamp(percent / 100.0, 0.0, 1.0));
  return result;
}

QString cssColor(const QColor& c) {
  return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

QColor ThemeRoles::tint(const QColor& role, double percent) { return withOpacity(role, percent); }

QColor withAlpha(const QColor& color, int alpha) {
  QColor result = color;
  result.setAlpha(std::clamp(alpha, 0, 255));
  return result;
}

SurfacePalette lightSurfacePalette() {
  return {QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFF5F5F5), QColor::fromRgba(0xFFEBEBEB),
          QColor::fromRgba(0xFF1B1B1B), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFFFFFFF),
          QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFFC8C8C8)};
}

SurfacePalette darkSurfacePalette() {
  return {QColor::fromRgba(0xFF222222), QColor::fromRgba(0xFF181818), QColor::fromRgba(0xFF1C1C1C),
          QColor::fromRgba(0xFFFFFFFF), QColor::fromRgba(0xFF373737), QColor::fromRgba(0xFF191919),
          QColor::fromRgba(0xFF2D2D2D), QColor::fromRgba(0xFF1A1A1A), QColor::fromRgba(0xFF323232)};
}

std::array<QColor, 5> surfaceContainerGradient(const QColor& from, const QColor& to) {
  std::array<QColor, 5> ramp;
  for (int i = 0; i < 5; ++i) {
    const float t = static_cast<float>(i) / 4.0f;
    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    // Real-valued channels: the light ramp's middle colours fall between
    // 8-bit steps (241.25, 227.5, 213.75 of 255).
    ramp[i] = QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                               mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
  }
  return ramp;
}

QPainterPath RoundedShape::path(const QRectF& rect) const {
  // Each radius is limited to half the shorter side, as a rounded rectangle
  // would draw it.
  const double limit = std::min(rect.width(), rect.height()) / 2.0;
  const double tl = std::min(radii.topLeft, limit);
  const double tr = std::min(radii.topRight, limit);
  const double br = std::min(radii.bottomRight, limit);
  const double bl = std::min(radii.bottomLeft, limit);
  QPainterPath p;
  p.moveTo(rect.left() + tl, rect.top());
  p.lineTo(rect.right() - tr, rect.top());
  p.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
  p.lineTo(rect.right(), rect.bottom() - br);
  p.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
  p.lineTo(rect.left() + bl, rect.bottom());
  p.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
  p.lineTo(rect.left(), rect.top() + tl);
  p.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
  p.closeSubpath();
  return p;
}

RoundedShape superellipseShape(std::optional<double> radius, std::optional<BorderSide> side) {
  return {CornerRadii::circular(radius.value_or(kCardBorderRadius)), side};
}

RoundedShape superEllipseShap(std::optional<double> radius, std::optional<BorderSide> side) {
  return superellipseShape(radius, side);
}

FieldBorder getBorder(const QColor& color, std::optional<CornerRadii> radii, std::optional<double> width) {
  return {radii.value_or(CornerRadii::circular(kBorderRadius.topLeft / 2.0)), {color, width.value_or(1.0)}};
}

namespace {

Theme buildTheme(Brightness brightness, const QColor& seed) {
  const bool dark = brightness == Brightness::dark;
  const SurfacePalette surfaces = dark ? darkSurfacePalette() : lightSurfacePalette();

  ColorScheme scheme = ColorScheme::fromSeed(seed, brightness);
  const QColor white = QColor::fromRgba(0xFFFFFFFF);
  const QColor black = QColor::fromRgba(0xFF000000);
  if (dark && relativeLuminance(seed) < 0.2) {
    // A very dark seed would vanish on dark surfaces: accents turn white.
    scheme.primary = white;
    scheme.onPrimary = black;
    scheme.primaryContainer = withAlpha(white, 51);
    scheme.onPrimaryContainer = white;
    scheme.secondary = white;
    scheme.onSecondary = black;
    scheme.secondaryContainer = withAlpha(white, 51);
    scheme.onSecondaryContainer = white;
    scheme.tertiary = white;
    scheme.onTertiary = black;
    scheme.tertiaryContainer = withAlpha(white, 38);
    scheme.onTertiaryContainer = white;
  } else {
    // The brand colour itself, not its generated tone, and its text the
    // readable colour on it: the dark scheme's generated text tone is made
    // for a light primary and stands at 4.4:1 on the seed.
    scheme.primary = seed;
    if (dark) scheme.onPrimary = textColor(seed);
    scheme.secondary = seed;
    scheme.onSecondary = black;
    scheme.secondaryContainer = withAlpha(seed, 51);
    scheme.onSecondaryContainer = seed;
  }
  const std::array<QColor, 5> ramp = surfaceContainerGradient(surfaces.containerFrom, surfaces.containerTo);
  scheme.surface = surfaces.surface;
  scheme.onSurface = surfaces.onSurface;
  scheme.surfaceBright = surfaces.surfaceBright;
  scheme.surfaceDim = surfaces.surfaceDim;
  scheme.surfaceTint = surfaces.surfaceTint;
  scheme.surfaceContainerLowest = ramp[0];
  scheme.surfaceContainerLow = ramp[1];
  scheme.surfaceContainer = ramp[2];
  scheme.surfaceContainerHigh = ramp[3];
  scheme.surfaceContainerHighest = ramp[4];
  scheme.outline = withAlpha(ramp[4], 150);
  scheme.outlineVariant = withAlpha(ramp[4], 200);

  Theme theme;
  theme.brightness = brightness;
  theme.seed = seed;
  theme.colorScheme = scheme;
  theme.cardColor = surfaces.card;
  theme.scaffoldBackgroundColor = surfaces.scaffoldBackground;
  theme.dividerColor = withOpacity(scheme.outline, 25);
  theme.pictures = {QColor::fromRgba(0xFFE0E0E0), QColor::fromRgba(0xFFEEEEEE), QColor::fromRgba(0xFF9E9E9E),
                    withOpacity(black, 70), white};
  theme.fontFamilies = textFamilies();

  ThemeRoles& roles = theme.roles;
  const auto fixed = [](QRgb rgba) { return QColor::fromRgba(rgba); };
  roles.success = fixed(material::green);
  roles.successStrong = fixed(material::green700);
  roles.warning = fixed(material::orange);
  roles.danger = fixed(material::red);
  roles.dangerStrong = fixed(material::red700);
  roles.info = fixed(material::blue);
  roles.neutral = fixed(material::grey);
  roles.successSnackBar = fixed(dark ? material::green700 : material::green600);
  roles.warningSnackBar = fixed(dark ? material::orange700 : material::orange600);
  roles.onAccent = white;
  roles.mutedText = theme.readable(withOpacity(scheme.onSurface, 55));
  roles.divider = theme.dividerColor;
  roles.rowTint = withOpacity(roles.neutral, 10);
  roles.skeleton = withAlpha(roles.neutral, 51);
  roles.shadow = withAlpha(black, 51);
  roles.veil = withAlpha(black, 66);  // 26 %
  roles.notification = fixed(material::grey800);
  roles.onNotification = white;
  roles.chartSeries = {seed, fixed(material::blue), fixed(material::orange), fixed(material::purple),
                       fixed(material::teal), fixed(material::amber)};

  TextTheme& text = theme.textTheme;
  text.displayLarge = style(300, 16);
  text.displayMedium = style(300, 14);
  text.displaySmall = style(300, 12);
  // Not set by the theme: the toolkit's own sizes in the theme's family.
  text.headlineLarge = style(400, 32);
  text.headlineMedium = style(400, 28);
  text.headlineSmall = style(400, 24);
  text.titleLarge = style(600, 18);
  text.titleMedium = style(500, 16);
  text.titleSmall = style(500, 14);
  text.bodyLarge = style(300, 16);
  text.bodyMedium = style(300, 14);
  text.bodySmall = style(300, 12);
  text.labelLarge = style(300, 16);
  text.labelMedium = style(300, 14);
  text.labelSmall = style(300, 12);

  InputDecorationTheme& input = theme.inputDecoration;
  input.fillColor = withOpacity(scheme.outlineVariant, 12);
  input.enabledBorder = getBorder(withOpacity(scheme.outlineVariant, 50));
  input.focusedBorder = getBorder(seed, std::nullopt, 2);
  input.errorBorder = getBorder(scheme.error);
  input.focusedErrorBorder = getBorder(scheme.error, std::nullopt, 2);
  input.disabledBorder = getBorder(withOpacity(scheme.outlineVariant, 30));
  input.errorStyle = style(300, 12);
  return theme;
}

}  // namespace

Theme getTheme(Brightness brightness, const QColor& seed) {
  // The colour science of a seed gives the same theme every time: each seed
  // and brightness is worked out once and kept for the run.
  static std::mutex guard;
  static QHash<QPair<int, QRgb>, Theme> kept;
  const QPair<int, QRgb> key{static_cast<int>(brightness), seed.rgba()};
  {
    const std::lock_guard lock(guard);
    if (const auto found = kept.constFind(key); found != kept.cend()) return *found;
  }
  Theme theme = buildTheme(brightness, seed);
  const std::lock_guard lock(guard);
  kept.insert(key, theme);
  return theme;
}

QColor Theme::readable(const QColor& ink) const { return readable(ink, Qt::transparent); }

QColor Theme::readable(const QColor& ink, const QColor& ground) const {
  if (ground.alpha() == 255) return readableOn(ink, ground);
  // A see-through ground (a tint) lies on the page, a card or the surface.
  const auto laidOn = [&ground](const QColor& below) { return laidOver(ground, below); };
  // The one farthest from the grounds reads on all of them.
  const bool light = brightness == Brightness::light;
  std::optional<QColor> chosen;
  for (const QColor& below : {scaffoldBackgroundColor, cardColor, colorScheme.surface}) {
    const QColor one = readableOn(ink, laidOn(below));
    const bool farther = !chosen || (light ? relativeLuminance(one) < relativeLuminance(*chosen)
                                           : relativeLuminance(one) > relativeLuminance(*chosen));
    if (farther) chosen = one;
  }
  return *chosen;
}

QPalette Theme::palette() const {
  const ColorScheme& s = colorScheme;
  QPalette p;
  const auto set = [&p](QPalette::ColorRole role, const QColor& color) { p.setColor(role, color); };
  set(QPalette::Window, scaffoldBackgroundColor);
  set(QPalette::WindowText, s.onSurface);
  set(QPalette::Base, cardColor);
  set(QPalette::AlternateBase, s.surfaceContainerLow);
  set(QPalette::Text, s.onSurface);
  set(QPalette::PlaceholderText, roles.mutedText);
  set(QPalette::Button, s.surfaceContainerLow);
  set(QPalette::ButtonText, s.onSurface);
  set(QPalette::BrightText, s.error);
  set(QPalette::Highlight, s.primary);
  set(QPalette::HighlightedText, s.onPrimary);
  set(QPalette::Link, s.primary);
  set(QPalette::LinkVisited, s.primary);
  set(QPalette::ToolTipBase, s.inverseSurface);
  set(QPalette::ToolTipText, s.onInverseSurface);
  set(QPalette::Light, s.surfaceContainerLowest);
  set(QPalette::Midlight, s.surfaceContainerLow);
  set(QPalette::Mid, s.surfaceContainerHigh);
  set(QPalette::Dark, s.surfaceContainerHighest);
  set(QPalette::Shadow, s.shadow);
  // Disabled content is the text colour at 38 %.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, withOpacity(s.onSurface, 38));
  }
  p.setColor(QPalette::Disabled, QPalette::Highlight, withOpacity(s.onSurface, 12));
  return p;
}

}  // namespace ravureda
