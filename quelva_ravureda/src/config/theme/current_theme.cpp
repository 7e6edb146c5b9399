#include "quelva_ravureda/src/config/theme/current_theme.h"

#include <QWidget>

namespace ravureda {
namespace {

struct CurrentThemeSlot {
  // Built once: building a scheme from its seed is costly, and views read
  // the theme while they paint.
  Theme theme = getTheme(Brightness::light, QColor::fromRgba(kBrandSeedColor));
  const void* owner = nullptr;
};

CurrentThemeSlot& currentThemeSlot() {
  static auto* slot = new CurrentThemeSlot;  // lives until the process ends
  return *slot;
}

}  // namespace

const Theme& currentTheme() { return currentThemeSlot().theme; }

ThemeChanges& ThemeChanges::instance() {
  static auto* changes = new ThemeChanges;  // lives until the process ends
  return *changes;
}

void onThemeChanged(QObject* context, std::function<void()> apply) {
  QObject::connect(&ThemeChanges::instance(), &ThemeChanges::changed, context, [apply = std::move(apply)] { apply(); });
}

void bindTheme(QWidget* widget, std::function<void()> apply) {
  apply();
  onThemeChanged(widget, std::move(apply));
}

void holdCurrentTheme(const void* owner, const Theme& theme) {
  CurrentThemeSlot& slot = currentThemeSlot();
  slot.owner = owner;
  // Assigned in place, so references handed out earlier see the new theme.
  slot.theme = theme;
}

void releaseCurrentTheme(const void* owner) {
  CurrentThemeSlot& slot = currentThemeSlot();
  if (slot.owner != owner) return;
  slot.owner = nullptr;
  slot.theme = getTheme(Brightness::light, QColor::fromRgba(kBrandSeedColor));
  emit ThemeChanges::instance().changed();
}

}  // namespace ravureda

#include "moc_current_theme.cpp"
