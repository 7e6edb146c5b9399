#pragma once
// The layout audit's checks over one window as it stands: every text it
// paints (labels, buttons, tabs, menus, and what delegates and custom paint
// draw), read from a paint record, and the layouts of its shown widgets.
// A text is judged by what its parents let show of it, not by its own box;
// a tab bar's labels, which the style paints with no clip of their own, by
// their tabs (QTabBar::tabRect) and what the bar's parents show of each.

#include <QString>

#include <vector>

class QWidget;

namespace layout_audit {

class InterfaceTexts;

// What is found, one line each.
namespace finding_kind {
inline constexpr const char* cutText = "cut-text";            // wider or taller than what shows of it, not elided
inline constexpr const char* pastEdge = "text-past-edge";      // beyond the window or a box around it
inline constexpr const char* covered = "covered-text";         // partly under another widget
inline constexpr const char* rtlAlignment = "rtl-alignment";   // in Arabic, set at the left of its room
inline constexpr const char* rtlIconSide = "rtl-icon-side";    // a button's icon after its Arabic label
inline constexpr const char* rtlRow = "rtl-row-not-mirrored";  // a row laid out left to right in Arabic
inline constexpr const char* arabicText = "arabic-in-latin";   // Arabic-script interface text in English or French
inline constexpr const char* otherLanguage = "other-language"; // a text of another language's tables
inline constexpr const char* contrast = "low-contrast";       // text too close to what is painted behind it
inline constexpr const char* squeezed = "squeezed-control";    // a control shown narrower than its content
inline constexpr const char* unpainted = "unpainted-shape";     // a declared shape showing only the ground around it
inline constexpr const char* rawKey = "raw-key";               // a wire value or key instead of a text
inline constexpr const char* amountForm = "amount-form";       // an amount in no recognised form
inline constexpr const char* noScreen = "screen-failed";       // the screen did not open
}  // namespace finding_kind

struct AuditFinding {
  QString kind;
  QString route;
  QString language;
  int width = 0;
  QString widget;  // the widget's path in the window
  QString text;
  QString detail;

  // Tab-separated: kind, route, language, width, widget, text, detail.
  [[nodiscard]] QString line() const;
};

struct AuditScope {
  QString route;     // the screen, as findings name it
  QString language;  // "ar", "en" or "fr"
  int width = 0;
  const InterfaceTexts* texts = nullptr;
};

// The findings on `window` and on the menus open over it.
[[nodiscard]] std::vector<AuditFinding> auditWindow(QWidget& window, const AuditScope& scope);

// The widget's place in its window: its named ancestors and those of the
// program's own classes, then itself, as Class#objectName.
[[nodiscard]] QString widgetPath(const QWidget& widget);

}  // namespace layout_audit
