/*
 * Makes the small building blocks of the integration forms: coloured text lines, muted notes and
 * switch rows. Each comes in two kinds, one with a fixed text and one with a wording that is
 * called again when the language changes. The worded kind builds the fixed one with empty texts
 * and lets bindTexts fill them. Widgets are returned without a parent, so the caller must place
 * them in a layout or own them.
 */
#include "quelva_ravureda/src/integrations/dialogs/integration_form_rows.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace ravureda {
namespace {

// The texts of a switch row: a press on them turns the switch.
class IntegrationSwitchTexts final : public QWidget {
 public:
  explicit IntegrationSwitchTexts(ToggleSwitch* toggle) : toggle_(toggle) {}

 protected:
  // The labels on top let the mouse through to this widget. The turn comes on release and inside
  // the texts, so a press dragged away and let go elsewhere changes nothing.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) toggle_->click();
  }

 private:
  // Not owned: switchRow puts the switch in the same row as these texts.
  ToggleSwitch* toggle_;
};

}  // namespace

QLabel* integrationTextLine(const QString& text, const TextStyle& style, const QColor& color) {
  auto* label = new QLabel(text);
  // Names from outside may hold angle brackets; plain text shows them as they are instead of
  // reading them as markup.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // A brand's name ("Meta Business") starts where its row does.
  placeDataTextAtStart(*label);
  label->setFont(UiScale::instance().font(style));
  label->setStyleSheet(QStringLiteral("color:%1; background: transparent;").arg(cssColor(color)));
  return label;
}

QLabel* integrationTextLine(Wording text, const TextStyle& style, const QColor& color) {
  QLabel* label = integrationTextLine(QString(), style, color);
  bindTexts(label, [label, text = std::move(text)] { label->setText(text()); });
  return label;
}

QLabel* integrationFormNote(const QString& text) {
  auto* note = new QLabel(text);
  note->setTextFormat(Qt::PlainText);
  note->setWordWrap(true);
  note->setFont(UiScale::instance().font(currentTheme().textTheme.bodyMedium));
  // The label's own palette is copied and one role changed, so its other colours stay.
  QPalette muted = note->palette();
  muted.setColor(QPalette::WindowText, currentTheme().roles.mutedText);
  note->setPalette(muted);
  return note;
}

QLabel* integrationFormNote(Wording text) {
  QLabel* note = integrationFormNote(QString());
  bindTexts(note, [note, text = std::move(text)] { note->setText(text()); });
  return note;
}

namespace {

// Borrowed pointers into one widget tree: heading and line are descendants of row and go with it.
// line is null in a row without a subtitle.
struct SwitchRow {
  QWidget* row;
  QLabel* heading;
  QLabel* line;
};

// `withLine` is separate from `subtitle` because the worded row passes an empty text and still
// needs the line, to be filled later.
SwitchRow switchRow(ToggleSwitch* toggle, const QString& title, const QString& subtitle, bool withLine) {
  const UiScale& scale = UiScale::instance();
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(scale.px(12));
  auto* texts = new IntegrationSwitchTexts(toggle);
  auto* column = new QVBoxLayout(texts);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(scale.px(2));
  auto* heading = new QLabel(title);
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setFont(scale.font(currentTheme().textTheme.bodyLarge));
  column->addWidget(heading);
  QLabel* line = nullptr;
  if (withLine) {
    line = integrationFormNote(subtitle);
    // Replaces the note's usual bodyMedium font; the muted colour stays.
    line->setFont(scale.font(currentTheme().textTheme.bodySmall));
    column->addWidget(line);
  }
  layout->addWidget(texts, 1);
  layout->addWidget(toggle, 0, Qt::AlignVCenter);
  return {row, heading, line};
}

}  // namespace

QWidget* integrationSwitchRow(ToggleSwitch* toggle, const QString& title, const QString& subtitle) {
  return switchRow(toggle, title, subtitle, !subtitle.isEmpty()).row;
}

QWidget* integrationSwitchRow(ToggleSwitch* toggle, Wording title, Wording subtitle) {
  // No subtitle: no line under the title, as with an empty worded one.
  const SwitchRow row = switchRow(toggle, QString(), QString(), static_cast<bool>(subtitle));
  // Bound to the row, whose labels live as long as it does, so the copied pointers hold whenever
  // the binding runs. The test on line also keeps an absent subtitle wording from being called.
  bindTexts(row.row, [row, title = std::move(title), subtitle = std::move(subtitle)] {
    row.heading->setText(title());
    if (row.line) row.line->setText(subtitle());
  });
  return row.row;
}

}  // namespace ravureda
