#include "quelva_ravureda/src/widgets/unreadable_records_view.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_failures.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {

const Translations& texts() { return LocaleSettings::instance().currentTranslations(); }

// The record as the merchant knows it: its name, else its id.
QString shownName(const quelva::UnreadableRecord& record, const Translations& texts) {
  const QString name = record.name.trimmed().isEmpty() ? record.id.trimmed() : record.name.trimmed();
  return name.isEmpty() ? texts.app().failures().unreadableRecord().unnamed() : isolatedText(name);
}

// Where the reader stopped, or the record's own kind when it said nothing.
QString shownPlace(const quelva::UnreadableRecord& record) {
  return isolatedText(record.path.isEmpty() ? QStringLiteral("?") : record.path);
}

}  // namespace

QString unreadableRecordLine(const quelva::UnreadableRecord& record, const Translations& texts) {
  const auto& t = texts.app().failures().unreadableRecord();
  const QString name = shownName(record, texts);
  return record.value.isEmpty() ? t.rowWithoutValue(name) : t.row(name, isolatedText(record.value));
}

QString unreadableRecordExplanation(const quelva::UnreadableRecord& record, const Translations& texts) {
  const auto& t = texts.app().failures().unreadableRecord();
  return record.value.isEmpty() ? t.explanationWithoutValue(shownPlace(record))
                                : t.explanation(isolatedText(record.value), shownPlace(record));
}

UnreadableRecordsView::UnreadableRecordsView(QWidget* parent) : QWidget(parent), rows_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("unreadableRecords"));
  const UiScale& scale = UiScale::instance();
  rows_->setContentsMargins(scale.px(12), scale.px(8), scale.px(12), scale.px(8));
  rows_->setSpacing(scale.px(4));
  hide();
  onLanguageChange(this, [this] { render(); });
}

void UnreadableRecordsView::setRecords(const QList<quelva::UnreadableRecord>& records) {
  if (records == records_) return;
  records_ = records;
  render();
}

QWidget* UnreadableRecordsView::row(qsizetype index) const {
  QLayoutItem* item = index >= 0 && index < rows_->count() ? rows_->itemAt(static_cast<int>(index)) : nullptr;
  return item ? item->widget() : nullptr;
}

void UnreadableRecordsView::explain(qsizetype index) {
  if (index < 0 || index >= records_.size()) return;
  const Translations& t = texts();
  const QColor orange = currentTheme().roles.warning;
  const UiScale& scale = UiScale::instance();
  auto* title = new QWidget;
  auto* titleRow = new QHBoxLayout(title);
  titleRow->setContentsMargins(0, 0, 0, 0);
  titleRow->setSpacing(scale.px(8));
  auto* icon = new QLabel;
  icon->setPixmap(lineIcon(LineIcon::warning, orange, 24).pixmap(scale.size(24, 24)));
  titleRow->addWidget(icon);
  auto* heading = new QLabel(t.app().failures().unreadableRecord().title());
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  titleRow->addWidget(heading, 1);
  auto* content = new QWidget;
  auto* lines = new QVBoxLayout(content);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(scale.px(8));
  auto* named = new QLabel(unreadableRecordLine(records_.at(index), t));
  auto* explained = new QLabel(unreadableRecordExplanation(records_.at(index), t));
  explained->setObjectName(QStringLiteral("unreadableRecordExplanation"));
  for (QLabel* label : {named, explained}) {
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    lines->addWidget(label);
  }
  auto* close = new QPushButton(t.app().general().close());
  close->setObjectName(QStringLiteral("unreadableRecordClose"));
  setThemeRole(close, ThemeRole::textButton);
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, content, {close});
  dialog->setObjectName(QStringLiteral("unreadableRecordDialog"));
  connect(close, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
}

void UnreadableRecordsView::render() {
  while (QLayoutItem* item = rows_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  const Translations& t = texts();
  const QColor orange = currentTheme().roles.warning;
  for (qsizetype i = 0; i < records_.size(); ++i) {
    auto* row = new QPushButton(this);
    row->setObjectName(QStringLiteral("unreadableRecord"));
    setThemeRole(row, ThemeRole::textButton);
    // The icon and the line sit in the row's own layout, in the interface's
    // direction; a long name wraps in the label, the button only frames it.
    const UiScale& scale = UiScale::instance();
    auto* icon = new QLabel(row);
    icon->setPixmap(lineIcon(LineIcon::warning, orange, 18).pixmap(scale.size(18, 18)));
    auto* label = new QLabel(unreadableRecordLine(records_.at(i), t), row);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    for (QLabel* part : {icon, label}) part->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inside = new QHBoxLayout(row);
    inside->setContentsMargins(scale.px(8), scale.px(6), scale.px(8), scale.px(6));
    inside->setSpacing(scale.px(8));
    inside->addWidget(icon, 0, Qt::AlignTop);
    inside->addWidget(label, 1);
    row->setAccessibleName(label->text());
    row->setMinimumHeight(scale.px(36));
    connect(row, &QPushButton::clicked, this, [this, i] { explain(i); });
    rows_->addWidget(row);
  }
  setVisible(!records_.isEmpty());
}

}  // namespace ravureda

#include "moc_unreadable_records_view.cpp"
