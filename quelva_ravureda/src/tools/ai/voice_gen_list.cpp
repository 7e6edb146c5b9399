/*
 * Turns the studio's state into list rows, then paints them and reads the mouse on them. The model
 * flattens running tasks and history into one list and is refilled only when that set changes.
 * Playback position, loading and selection are not in the rows: the delegate reads them at paint
 * and click time through the state pointer given to setState. Painting and hit testing share one
 * left-to-right layout that is mirrored afterwards, so both must measure it with the same font and
 * scale. The delegate changes no state itself; clicks and drags leave it as signals.
 */
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"

#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/i18n/strings_voice_gen.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/widgets/data_text.h"

#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace ravureda {

namespace {

// The two prefixes keep the ids apart: a task whose id is "3" and the history entry at place 3
// would otherwise share one id.
const QString kVoiceGenTaskRowPrefix = QStringLiteral("task:");
const QString kVoiceGenEntryRowPrefix = QStringLiteral("entry:");

// The circle of a task's progress: a faint track and the done share.
void paintVoiceGenProgress(QPainter* painter, const QRectF& box, double fraction, const QColor& color) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // The pen is centred on its path, so the ring is inset by half the stroke to keep the whole line
  // inside the box.
  const double stroke = std::max(2.0, box.width() / 10);
  const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  QColor track = color;
  track.setAlphaF(0.2);
  painter->setPen(QPen(track, stroke));
  painter->drawEllipse(ring);
  painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. Starting at 90
  // degrees puts the start at the top, and the negative span runs clockwise: a fraction of 0.25
  // gives -1440, a quarter turn.
  painter->drawArc(ring, 90 * 16, -int(std::lround(fraction * 360 * 16)));
  painter->restore();
}

// A spinner's arc, turning with the clock.
void paintVoiceGenSpinner(QPainter* painter, const QRectF& box, const QColor& color) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow().time_since_epoch());
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const double stroke = std::max(2.0, box.width() / 9);
  painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
  // One turn a second: 250 ms into a second gives 90 degrees, negated below to turn clockwise. No
  // timer is started here, so the arc moves only when the row is painted again.
  const int start = int((ms.count() % 1000) * 360 / 1000);
  painter->drawArc(box.adjusted(stroke, stroke, -stroke, -stroke), -start * 16, 270 * 16);
  painter->restore();
}

}  // namespace

// Lays the row out from both ends and gives the text what is left between. At scale 1 with a
// content 400 wide from 0, play takes 0 to 47, share starts at 292, save at 328 and open at 364,
// and the text runs from 60 for 224 pixels. The line height must be that of the medium-weight
// title font in every call, or the click zones move away from what is painted.
VoiceGenRowLayout voiceGenRowLayout(const QRect& content, int lineHeight, double scale) {
  const auto px = [scale](double logical) { return int(std::lround(logical * scale)); };
  VoiceGenRowLayout layout;
  const int middle = content.center().y();
  layout.play = QRect(content.left(), middle - px(24), px(48), px(48));
  const int button = px(36);
  // QRect::right() is the last pixel inside the rectangle, so the 1 makes the button end exactly
  // on the content's edge.
  layout.open = QRect(content.right() - button + 1, middle - button / 2, button, button);
  layout.save = layout.open.translated(-button, 0);
  layout.share = layout.save.translated(-button, 0);
  const int textLeft = layout.play.right() + 1 + px(12);
  const int textRight = layout.share.left() - px(8);
  // On a card too narrow for the text the width stops at 0 instead of turning negative.
  layout.title = QRect(textLeft, middle - lineHeight - px(2), std::max(0, textRight - textLeft), lineHeight);
  layout.second = QRect(textLeft, middle + px(2), std::max(0, textRight - textLeft), lineHeight);
  return layout;
}

QList<VoiceGenListRow> voiceGenListRows(const VoiceGenState& state) {
  QList<VoiceGenListRow> rows;
  const QList<AiVoiceGenerationTaskEntry> active = state.activeTasksNewestFirst();
  rows.reserve(active.size() + state.history.size());
  for (const AiVoiceGenerationTaskEntry& task : active) rows.append({kVoiceGenTaskRowPrefix + task.id, task, {}});
  // An entry's id is its place counted from the oldest, so a newly appended voice-over leaves the
  // ids of the earlier ones as they were. A history of two gives "entry:1", then "entry:0".
  for (qsizetype i = state.history.size() - 1; i >= 0; --i)
    rows.append({kVoiceGenEntryRowPrefix + QString::number(i), {}, state.history.at(i)});
  return rows;
}

QString voiceGenFormatTimeAgo(const quelva::DateTime& time, const quelva::DateTime& now, const Translations& texts) {
  const auto& ago = texts.voiceGen().timeAgo();
  // A time to come gives a negative number, which the first branch below also takes as "now".
  const qint64 seconds = (now.microsecondsSinceEpoch() - time.microsecondsSinceEpoch()) / 1'000'000;
  if (seconds < 60) return ago.now();
  const qint64 minutes = seconds / 60;
  if (minutes < 60) return fillTextMarkers(ago.minutes(), {{u"mins", QString::number(minutes)}});
  const qint64 hours = minutes / 60;
  if (hours < 24) return fillTextMarkers(ago.hours(), {{u"hours", QString::number(hours)}});
  const qint64 days = hours / 24;
  if (days < 7) return fillTextMarkers(ago.days(), {{u"days", QString::number(days)}});
  // Tested before the weeks, which have no upper limit of their own. 29 days read as 4 weeks, 30
  // days as 1 month and 65 days as 2 months, since the division drops the rest.
  if (days >= 30) return fillTextMarkers(ago.months(), {{u"months", QString::number(days / 30)}});
  return fillTextMarkers(ago.weeks(), {{u"weeks", QString::number(days / 7)}});
}

VoiceGenListModel::VoiceGenListModel(QObject* parent) : RecordListModel<VoiceGenListRow>(parent) {
  setDisplayText([](const VoiceGenListRow& row) {
    return row.task ? row.task->shortLabel() : row.entry ? row.entry->shortLabel() : QString();
  });
}

// Compares the ids of the sending tasks and the size of the history, not the entries themselves,
// so the history is expected to change by growing or shrinking. A progress tick or a new playback
// position ends at the early return.
void VoiceGenListModel::show(const VoiceGenState& state) {
  QList<QString> active;
  for (const AiVoiceGenerationTaskEntry& task : state.tasks)
    if (task.status == VoiceGenerationTaskStatus::sending) active.append(task.id);
  // The count starts at -1, so the first call fills the model even for an empty state.
  if (active == activeIds_ && state.history.size() == entries_) return;
  activeIds_ = std::move(active);
  entries_ = state.history.size();
  setRecords(voiceGenListRows(state));
}

namespace {
constexpr RecordCardDelegateBase::Metrics kVoiceGenRowMetrics{84, 6, 12};
}  // namespace

VoiceGenRowDelegate::VoiceGenRowDelegate(QObject* parent)
    : RecordCardDelegate<VoiceGenListRow>(kVoiceGenRowMetrics, parent) {}

// Hit testing gets no RecordCardPaint, so the content box is worked out again from the row's
// rectangle: the gap to the next card comes off the bottom, then the padding off each side.
QRect VoiceGenRowDelegate::contentOf(const QStyleOptionViewItem& option) const {
  const UiScale& scale = UiScale::instance();
  const QRect card = option.rect.adjusted(0, 0, 0, -scale.px(kVoiceGenRowMetrics.gap));
  const int padding = scale.px(kVoiceGenRowMetrics.padding);
  return card.adjusted(padding, padding, -padding, -padding);
}

// Lays the row out as paintEntry does and tests the parts from the smallest to the whole row. It
// does not look at the state: the second line is reported as the slider even while it shows the
// age, and the caller has to tell the two apart.
VoiceGenRowDelegate::Part VoiceGenRowDelegate::partAt(const QStyleOptionViewItem& option, const QPoint& point) const {
  const QRect content = contentOf(option);
  QFont titleFont = option.font;
  // Must stay the weight that paintEntry measures with, as the line height places the title and
  // the second line.
  titleFont.setWeight(QFont::Medium);
  const VoiceGenRowLayout layout =
      voiceGenRowLayout(content, QFontMetrics(titleFont).height(), UiScale::instance().scaled(1.0));
  // The layout is left to right; visualRect mirrors it inside the content for a right-to-left row,
  // so the point is compared with what is on the screen.
  const auto hit = [&](const QRect& logical) {
    return QStyle::visualRect(option.direction, content, logical).contains(point);
  };
  if (hit(layout.play)) return Part::play;
  if (hit(layout.share)) return Part::share;
  if (hit(layout.save)) return Part::save;
  if (hit(layout.open)) return Part::open;
  // The line is grown by 4 pixels above and below to make the thin track easier to catch.
  if (hit(layout.second.adjusted(0, -4, 0, 4))) return Part::slider;
  return option.rect.contains(point) ? Part::row : Part::none;
}

// Maps the first pixel of the slider to 0 and the last to the full duration. With a slider 201
// pixels wide and 60000 ms, a point 50 pixels from its left edge gives 50 / 200 = 0.25, so 15000
// ms; right to left it gives 45000. A point beyond either end is clamped, so a drag may leave the
// track.
qint64 VoiceGenRowDelegate::sliderValueAt(const QStyleOptionViewItem& option, int x, qint64 durationMs) const {
  const QRect content = contentOf(option);
  QFont titleFont = option.font;
  titleFont.setWeight(QFont::Medium);
  const VoiceGenRowLayout layout =
      voiceGenRowLayout(content, QFontMetrics(titleFont).height(), UiScale::instance().scaled(1.0));
  const QRect slider = QStyle::visualRect(option.direction, content, layout.second);
  // A slider of one pixel would make the divisor below zero.
  if (slider.width() <= 1 || durationMs <= 0) return 0;
  double fraction = double(x - slider.left()) / double(slider.width() - 1);
  if (option.direction == Qt::RightToLeft) fraction = 1 - fraction;
  return std::llround(std::clamp(fraction, 0.0, 1.0) * double(durationMs));
}

// A press on the slider seeks and begins a drag, moves go on seeking, and the release either ends
// the drag or carries out the part under the pointer. Task rows take no mouse input. Returning
// false leaves the event to the view.
bool VoiceGenRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const VoiceGenListRow*>();
  if (!row || !row->entry || !state_) return false;
  const AiVoiceHistoryEntry& entry = *row->entry;
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint point = mouse->position().toPoint();
  // The duration is dereferenced further down only where this is true.
  const bool progress = state_->showsProgress(entry.audioUrl);
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    if (progress && partAt(option, point) == Part::slider) {
      // A persistent index follows its row when others are inserted and turns invalid when the row
      // goes, which also ends the drag.
      dragging_ = index;
      emit seekRequested(sliderValueAt(option, point.x(), *state_->durationMs));
      return true;
    }
    // Buttons and the row act on release, so a press on them is not taken here.
    return false;
  }
  if (type == QEvent::MouseMove) {
    // Only the row where the drag began follows the pointer. The height inside the row does not
    // matter, since just x is turned into a position.
    if (dragging_.isValid() && dragging_ == index && progress && (mouse->buttons() & Qt::LeftButton)) {
      emit seekRequested(sliderValueAt(option, point.x(), *state_->durationMs));
      return true;
    }
    return false;
  }
  if (mouse->button() != Qt::LeftButton) return false;
  // The release that ends a drag is used up wherever it lands, so letting go above a button does
  // not press it.
  if (dragging_.isValid()) {
    dragging_ = QPersistentModelIndex();
    return true;
  }
  switch (partAt(option, point)) {
    case Part::play:
      // While its audio loads the button is disabled.
      if (state_->isLoading(entry.audioUrl)) return true;
      if (state_->isPlaying(entry.audioUrl)) {
        emit pausePressed();
      } else {
        emit playPressed(entry.audioUrl);
      }
      return true;
    case Part::share: emit sharePressed(entry.audioUrl, entry.text); return true;
    case Part::save: emit savePressed(entry.audioUrl, entry.text); return true;
    case Part::open: emit openPressed(entry.audioUrl); return true;
    case Part::slider:
      // The seek was already sent on the press. Without progress this line shows the age, and a
      // click on it counts as a click on the row.
      if (progress) return true;
      [[fallthrough]];
    case Part::row: emit rowTapped(entry.audioUrl, entry.text); return true;
    case Part::none: return false;
  }
  return false;
}

QString VoiceGenRowDelegate::toolTipOf(Part part, const AiVoiceHistoryEntry& entry) const {
  const auto& texts = LocaleSettings::instance().currentTranslations().voiceGen();
  switch (part) {
    case Part::play:
      // Loading is asked first, as in editorEvent, where the button does nothing until the audio
      // has loaded.
      if (state_ && state_->isLoading(entry.audioUrl)) return texts.player().buffering();
      return state_ && state_->isPlaying(entry.audioUrl) ? texts.fixed().pause() : texts.fixed().play();
    case Part::share: return texts.fixed().share();
    case Part::save: return texts.actions().save();
    case Part::open: return texts.actions().openUrl();
    case Part::slider:
    case Part::row:
    case Part::none: break;
  }
  return {};
}

bool VoiceGenRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return RecordCardDelegate::helpEvent(event, view, option, index);
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const VoiceGenListRow*>();
  // Task rows and the parts that are no button end up with an empty tip.
  const QString tip = row && row->entry ? toolTipOf(partAt(option, event->pos()), *row->entry) : QString();
  return showPartToolTip(event, view, tip);
}

void VoiceGenRowDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card, const VoiceGenListRow& row) const {
  // voiceGenListRows fills just one of the two, so one of these calls paints the row.
  if (row.task) paintTask(painter, card, *row.task);
  if (row.entry) paintEntry(painter, card, *row.entry);
}

void VoiceGenRowDelegate::paintTask(QPainter* painter, const RecordCardPaint& card,
                                    const AiVoiceGenerationTaskEntry& task) const {
  const Theme& theme = currentTheme();
  const QRect& content = card.content;
  const int spinner = card.px(24);
  // The state holds a single elapsed time, so all task rows show the same progress. Without a
  // state the ring is empty and no time is drawn.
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
  // The title gets all the height above the status line and is aligned to its bottom: a short
  // label sits right above the status, and a wrapped one grows upwards.
  const QRect title(textLeft, content.top(), textWidth, content.height() - lineHeight - card.px(2));
  drawDataText(*painter, card.visual(title), int(Qt::AlignLeading | Qt::AlignBottom) | Qt::TextWordWrap, task.shortLabel());

  const auto& texts = LocaleSettings::instance().currentTranslations().voiceGen();
  painter->setFont(card.font);
  painter->setPen(theme.roles.mutedText);
  const QString processing = texts.status().processing();
  const QRect status(textLeft, content.bottom() - lineHeight, textWidth, lineHeight);
  // Measured while the status font is still set, because the smaller font of the time would give
  // another width.
  const int processingWidth = painter->fontMetrics().horizontalAdvance(processing);
  painter->drawText(card.visual(status), int(Qt::AlignLeading | Qt::AlignVCenter), processing);
  // Left out during the first second, when it would read "0s".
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

// Paints a history row from the entry and the state's playback data. Without a state it is a plain
// row: not selected, a play icon and the age.
void VoiceGenRowDelegate::paintEntry(QPainter* painter, const RecordCardPaint& card,
                                     const AiVoiceHistoryEntry& entry) const {
  const Theme& theme = currentTheme();
  const QString& url = entry.audioUrl;
  const bool selected = state_ && state_->selectedHistoryAudioUrl == url;
  if (selected) {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card.card), card.px(12), card.px(12));
    painter->fillPath(shape, withOpacity(theme.colorScheme.primaryContainer, 30));
  }
  QFont titleFont = card.font;
  titleFont.setWeight(QFont::Medium);
  painter->setFont(titleFont);
  // Taken with the medium title font, the same measure that partAt and sliderValueAt use.
  const int lineHeight = painter->fontMetrics().height();
  const VoiceGenRowLayout layout = voiceGenRowLayout(card.content, lineHeight, card.scale->scaled(1.0));

  // The play button.
  const bool loading = state_ && state_->isLoading(url);
  const bool playing = state_ && state_->isPlaying(url);
  const QRect play = card.visual(layout.play);
  {
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(theme.colorScheme.primary, 12));
    painter->drawEllipse(play.adjusted(card.px(4), card.px(4), -card.px(4), -card.px(4)));
    painter->restore();
    const int side = card.px(24);
    // The centre of a rectangle with an even side is rounded towards the top left, and the 1 makes
    // up for it: in a box from 0 to 47 the centre is 23, so a side of 24 starts at 12 and leaves
    // 12 on both sides.
    const QRect inner(play.center().x() - side / 2 + 1, play.center().y() - side / 2 + 1, side, side);
    if (loading) {
      paintVoiceGenSpinner(painter, inner, theme.colorScheme.primary);
    } else {
      paintLineIcon(*painter, inner, playing ? LineIcon::pause : LineIcon::play, theme.colorScheme.primary);
    }
  }

  // The title, and the times while the row shows its progress.
  const bool progress = state_ && state_->showsProgress(url);
  QRect titleBox = layout.title;
  painter->setPen(theme.colorScheme.onSurface);
  if (progress) {
    // The font's digits are of one width, so the times do not shift.
    painter->save();
    painter->setFont(card.font);
    painter->setPen(theme.roles.mutedText);
    // Isolated left to right: "00:23 / 01:05" reads the same in Arabic.
    const QString times = QChar(0x2066) + voiceGenFormatPosition(std::chrono::milliseconds(state_->positionMs)) +
                          QStringLiteral(" / ") + voiceGenFormatPosition(std::chrono::milliseconds(*state_->durationMs)) +
                          QChar(0x2069);
    // The extra 8 is the space between the title and the times.
    const int width = painter->fontMetrics().horizontalAdvance(times) + card.px(8);
    const QRect timesBox(titleBox.right() - width + 1, titleBox.top(), width, titleBox.height());
    painter->drawText(card.visual(timesBox), int(Qt::AlignTrailing | Qt::AlignVCenter), times);
    // Brings back the title's font and pen for the label drawn below.
    painter->restore();
    // The title gives up the width of the times, so a long label does not run under them.
    titleBox.setRight(timesBox.left() - 1);
  }
  drawLine(painter, card, titleBox, entry.shortLabel());

  // The slider, or the age.
  if (progress) {
    const qint64 duration = *state_->durationMs;
    // A position past the duration, or below zero, is drawn at the end of the track it passed.
    const double fraction = std::clamp(double(std::clamp<qint64>(state_->positionMs, 0, duration)) / double(duration), 0.0, 1.0);
    const QRect track = layout.second;
    const int y = track.center().y();
    const QRect visualTrack = card.visual(QRect(track.left(), y - card.px(2), track.width(), card.px(4)));
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(theme.colorScheme.primary, 25));
    painter->drawRoundedRect(visualTrack, card.px(2), card.px(2));
    // The filled length is worked out left to right and mirrored with its box, so it grows from
    // the right in a right-to-left row. 15000 of 60000 ms on a track of 200 pixels fills 50.
    const int filled = int(std::lround(fraction * track.width()));
    painter->setBrush(theme.colorScheme.primary);
    painter->drawRoundedRect(card.visual(QRect(track.left(), y - card.px(2), filled, card.px(4))), card.px(2), card.px(2));
    const int knob = card.px(12);
    // The knob is centred on the end of the filled part, so at either end half of it reaches past
    // the track.
    painter->drawEllipse(card.visual(QRect(track.left() + filled - knob / 2, y - knob / 2, knob, knob)));
    painter->restore();
  } else {
    painter->setFont(card.font);
    painter->setPen(theme.roles.mutedText);
    // The age is worked out at each painting and not kept in the row, so it is as fresh as the
    // last repaint.
    const QString age = voiceGenFormatTimeAgo(entry.createdAt, quelva::DateTime::now(),
                                              LocaleSettings::instance().currentTranslations());
    painter->drawText(card.visual(layout.second), int(Qt::AlignLeading | Qt::AlignVCenter), age);
  }

  // Share, save, open.
  const int icon = card.px(20);
  // The glyphs are smaller than the boxes they are centred in; the whole box, 36 at scale 1, takes
  // the click.
  for (const auto& [box, glyph] : {std::pair{layout.share, LineIcon::send}, std::pair{layout.save, LineIcon::download},
                                   std::pair{layout.open, LineIcon::openInNew}}) {
    const QRect visual = card.visual(box);
    paintLineIcon(*painter, QRect(visual.center().x() - icon / 2 + 1, visual.center().y() - icon / 2 + 1, icon, icon), glyph,
                  theme.colorScheme.onSurfaceVariant);
  }
}

}  // namespace ravureda

#include "moc_voice_gen_list.cpp"
