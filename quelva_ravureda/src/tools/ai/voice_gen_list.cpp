#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ravureda {

namespace {

const QString kVoiceGenTaskRowPrefix = QStringLiteral("task:");
const QString kVoiceGenEntryRowPrefix = QStringLiteral("entry:");

// The circle of a task's progress: a faint track and the done share.
void paintVoiceGenProgress(QPainter* painter, const QRectF& box, double fraction, const QColor& color) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const double stroke = std::max(2.0, box.width() / 10);
  const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  QColor track = color;
  track.setAlphaF(0.2);
  painter->setPen(QPen(track, stroke));
  painter->drawEllipse(ring);
  painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
  painter->drawArc(ring, 90 * 16, -int(std::lround(fraction * 360 * 16)));
  painter->restore();
}

}  // namespace

QList<VoiceGenListRow> voiceGenListRows(const VoiceGenState& state) {
  QList<VoiceGenListRow> rows;
  const QList<AiVoiceGenerationTaskEntry> active = state.activeTasksNewestFirst();
  rows.reserve(active.size() + state.history.size());
  for (const AiVoiceGenerationTaskEntry& task : active) rows.append({kVoiceGenTaskRowPrefix + task.id, task, {}});
  for (qsizetype i = state.history.size() - 1; i >= 0; --i)
    rows.append({kVoiceGenEntryRowPrefix + QString::number(i), {}, state.history.at(i)});
  return rows;
}

QString voiceGenFormatTimeAgo(const quelva::DateTime& time, const quelva::DateTime& now, const Translations& texts) {
  const auto& ago = texts.voiceGen().timeAgo();
  const qint64 seconds = (now.microsecondsSinceEpoch() - time.microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 60) return ago.now();
  const qint64 minutes = seconds / 60;
  if (minutes < 60) return fillTextMarkers(ago.minutes(), {{u"mins", QString::number(minutes)}});
  const qint64 hours = minutes / 60;
  if (hours < 24) return fillTextMarkers(ago.hours(), {{u"hours", QString::number(hours)}});
  const qint64 days = hours / 24;
  if (days < 7) return fillTextMarkers(ago.days(), {{u"days", QString::number(days)}});
  if (days >= 30) return fillTextMarkers(ago.months(), {{u"months", QString::number(days / 30)}});
  return fillTextMarkers(ago.weeks(), {{u"weeks", QString::number(days / 7)}});
}

VoiceGenListModel::VoiceGenListModel(QObject* parent) : RecordListModel<VoiceGenListRow>(parent) {
  setDisplayText([](const VoiceGenListRow& row) {
    return row.task ? row.task->shortLabel() : row.entry ? row.entry->shortLabel() : QString();
  });
}

void VoiceGenListModel::show(const VoiceGenState& state) {
  QList<QString> active;
  for (const AiVoiceGenerationTaskEntry& task : state.tasks)
    if (task.status == VoiceGenerationTaskStatus::sending) active.append(task.id);
  if (active == activeIds_ && state.history.size() == entries_) return;
  activeIds_ = std::move(active);
  entries_ = state.history.size();
  setRecords(voiceGenListRows(state));
}

VoiceGenRowDelegate::VoiceGenRowDelegate(QObject* parent)
    : RecordCardDelegate<VoiceGenListRow>(Metrics{72, 6, 12}, parent) {}

void VoiceGenRowDelegate::paintSurface(QPainter* painter, const RecordCardPaint& card) const {
  RecordCardDelegate<VoiceGenListRow>::paintSurface(painter, card);
}

void VoiceGenRowDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card, const VoiceGenListRow& row) const {
  if (row.task) paintTask(painter, card, *row.task);
  if (row.entry) paintEntry(painter, card, *row.entry);
}

void VoiceGenRowDelegate::paintTask(QPainter* painter, const RecordCardPaint& card,
                                    const AiVoiceGenerationTaskEntry& task) const {
  const Theme& theme = currentTheme();
  const QRect& content = card.content;
  const int spinner = card.px(24);
  const std::chrono::milliseconds elapsed = state_ ? state_->elapsed : std::chrono::milliseconds(0);
  const QRect progress = card.visual(QRect(content.left(), content.center().y() - spinner / 2, spinner, spinner));
  paintVoiceGenProgress(painter, progress, voiceGenProgressPercentage(elapsed), theme.colorScheme.primary);

  const int textLeft = content.left() + spinner + card.px(16);
  const int textWidth = content.right() - textLeft;
  QFont titleFont = card.font;
  titleFont.setWeight(QFont::Medium);
  painter->setFont(titleFont);
  painter->setPen(theme.colorScheme.onSurface);
  const int lineHeight = painter->fontMetrics().height();
  const QRect title(textLeft, content.top(), textWidth, content.height() - lineHeight - card.px(2));
  drawDataText(*painter, card.visual(title), int(Qt::AlignLeading | Qt::AlignBottom) | Qt::TextWordWrap, task.shortLabel());

  const auto& texts = LocaleSettings::instance().currentTranslations().voiceGen();
  painter->setFont(card.font);
  painter->setPen(theme.roles.mutedText);
  const QString processing = texts.status().processing();
  const QRect status(textLeft, content.bottom() - lineHeight, textWidth, lineHeight);
  const int processingWidth = painter->fontMetrics().horizontalAdvance(processing);
  painter->drawText(card.visual(status), int(Qt::AlignLeading | Qt::AlignVCenter), processing);
  if (elapsed >= std::chrono::seconds(1)) {
    QFont small = card.font;
    small.setPixelSize(card.px(12));
    small.setWeight(QFont::DemiBold);
    painter->setFont(small);
    painter->setPen(theme.colorScheme.primary);
    const QRect time(textLeft + processingWidth + card.px(8), status.top(), textWidth - processingWidth - card.px(8),
                     lineHeight);
    painter->drawText(card.visual(time), int(Qt::AlignLeading | Qt::AlignVCenter), voiceGenFormatDuration(elapsed));
  }
}

void VoiceGenRowDelegate::paintEntry(QPainter* painter, const RecordCardPaint& card,
                                     const AiVoiceHistoryEntry& entry) const {
  const Theme& theme = currentTheme();
  const QRect& content = card.content;
  QFont titleFont = card.font;
  titleFont.setWeight(QFont::Medium);
  painter->setFont(titleFont);
  painter->setPen(theme.colorScheme.onSurface);
  const int lineHeight = painter->fontMetrics().height();
  const int gap = card.px(4);
  const int top = content.center().y() - lineHeight - gap / 2;
  drawLine(painter, card, QRect(content.left(), top, content.width(), lineHeight), entry.shortLabel());
  painter->setFont(card.font);
  painter->setPen(theme.roles.mutedText);
  const QString age = voiceGenFormatTimeAgo(entry.createdAt, quelva::DateTime::now(),
                                            LocaleSettings::instance().currentTranslations());
  painter->drawText(card.visual(QRect(content.left(), top + lineHeight + gap, content.width(), lineHeight)),
                    int(Qt::AlignLeading | Qt::AlignVCenter), age);
}

}  // namespace ravureda

#include "moc_voice_gen_list.cpp"
