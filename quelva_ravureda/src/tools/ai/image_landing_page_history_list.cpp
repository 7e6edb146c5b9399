/*
 * Turns generation tasks and stored generations into the rows of the history list, then sizes,
 * paints and hit-tests them as cards. The model compares new rows with those it holds, so a
 * refresh touches just what changed. Apart from a cache of scaled pictures, the delegate keeps
 * nothing per card: it derives a face from the row, the texts and the shared state_ when needed,
 * and that face decides drawing and clicks alike. Geometry is worked out left to right and
 * mirrored as the last step, with one layout function serving both painting and hits. Clicks leave
 * as signals carrying the record's id without its row prefix.
 */
#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view.h"

#include "quelva_ravureda/src/tools/ai/image_landing_page_gen_view_parts.h"

#include "quelva/ai/ai_calculator.h"
#include "quelva/configs/app_config.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_app_wallet.h"
#include "quelva_ravureda/i18n/strings_image_landing_page_gen.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_templates.h"
#include "quelva_ravureda/i18n/strings_voice_gen.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/file_share_service.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/resource/resource_controller_impl.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/pos/pos_pictures.h"
#include "quelva_ravureda/src/remote_config/config_provider.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/tools/ai/ai_generation_choices.h"
#include "quelva_ravureda/src/tools/ai/attachments/attachment_presets.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_state.h"
#include "quelva_ravureda/src/tools/ai/landing_page_templates.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_landing_page_generation_options_panel.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_list.h"
#include "quelva_ravureda/src/tools/ai/voice_gen_state.h"
#include "quelva_ravureda/src/uploader/cubit/widgets/image_editor_integration.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/tools/ai/widgets/composer_field.h"
#include "quelva_ravureda/src/widgets/ai_price_badge.h"
#include "quelva_ravureda/src/widgets/copy_action.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/side_panel.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/upload_bloc.h"
#include "quelva_ravureda/src/widgets/upload_zone.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>
#include <QPushButton>
#include <QResizeEvent>
#include <QEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>

namespace ravureda {

using namespace landing_view_parts;

// ---- the history list -------------------------------------------------------

QList<ImageLandingHistoryRow> imageLandingHistoryRows(const QList<AiImageLandingPageGenerationTaskEntry>& tasks,
                                                      const QList<ImageGeneration>& generations) {
  // The prefixes keep a task and a generation apart even when their own ids are equal: id 7 gives
  // "task:7" and "gen:7". The extra place reserved lets one further row be appended without a
  // reallocation.
  QList<ImageLandingHistoryRow> rows;
  rows.reserve(tasks.size() + generations.size() + 1);
  // Tasks are walked from the back, so a, b, c becomes c, b, a, while the generations after them
  // keep their given order. The index is signed: an empty list starts at -1 and adds nothing.
  for (qsizetype i = tasks.size() - 1; i >= 0; --i)
    rows.append({kImageLandingTaskRowPrefix + tasks.at(i).id, tasks.at(i), {}});
  for (const ImageGeneration& g : generations) rows.append({kImageLandingGenerationRowPrefix + g.id, {}, g});
  return rows;
}

// Three cases come out of the status and the picture's url. While processing there is a running
// badge, no menu and no tap; with a picture there is a ready badge, a menu and a tap; finished
// without a picture there is no badge and no menu, but the card still takes a tap.
ImageLandingHistoryCardFace imageLandingHistoryCardFace(const ImageGeneration& generation,
                                                        const std::optional<QString>& selectedKey,
                                                        const quelva::DateTime& now, const Translations& texts) {
  ImageLandingHistoryCardFace face;
  const QString url = generation.generatedImageUrl.value_or(QString());
  const bool processing = generation.isProcessing();
  face.title = landingCutTitle(generation.displayTitle(), 60);
  if (processing) {
    face.badge = ImageLandingHistoryCardFace::Badge::running;
    // isProcessing() covers more than the literal "processing" status; whatever else it accepts is
    // worded as pending.
    face.badgeText = generation.status == QLatin1String("processing") ? texts.voiceGen().status().processing()
                                                                        : texts.imageLandingPageGen().status().pending();
  } else if (!url.isEmpty()) {
    face.badge = ImageLandingHistoryCardFace::Badge::ready;
    face.badgeText = texts.imageLandingPageGen().status().ready();
  }
  // A generation without a creation time is given now, so its age comes out as zero.
  face.age = voiceGenFormatTimeAgo(generation.createdAt.value_or(now), now, texts);
  // The selected key may hold either the picture's url or the generation's id. The url is compared
  // only when it isn't empty, else an empty key would highlight every card that has no picture
  // yet.
  face.highlighted = selectedKey && ((!url.isEmpty() && *selectedKey == url) || *selectedKey == generation.id);
  face.menu = !processing && !url.isEmpty();
  face.tappable = !processing;
  return face;
}

// The error text is the task's own failure words when it has them, then the short start-failed
// text for a failed task, and empty for a running one. An empty error later means that no reason
// box is measured or painted.
ImageLandingTaskCardFace imageLandingTaskCardFace(const AiImageLandingPageGenerationTaskEntry& task,
                                                  std::chrono::milliseconds elapsed, const Translations& texts) {
  ImageLandingTaskCardFace face;
  face.failed = task.status == ImageLandingPageGenerationTaskStatus::failed;
  face.label = task.shortLabel(texts.imageLandingPageGen().screenTitle());
  face.badgeText = face.failed ? texts.voiceGen().status().failed() : texts.voiceGen().status().processing();
  // The time stays hidden during the first second and on failed tasks.
  if (!face.failed && elapsed >= std::chrono::seconds(1)) face.elapsed = voiceGenFormatDuration(elapsed);
  face.error = task.failureWords(texts).value_or(face.failed ? texts.imageLandingPageGen().errors().startFailedShort() : QString());
  // The painter takes this as a share of one: 0.25 draws a quarter of the circle and a quarter of
  // the bar.
  face.progress = face.failed ? 0 : landingPageProgressPercentage(elapsed);
  return face;
}

ImageLandingHistoryModel::ImageLandingHistoryModel(QObject* parent)
    : RecordListModel<ImageLandingHistoryRow>(parent) {
  // A row with neither a task nor a generation has an empty display text.
  setDisplayText([](const ImageLandingHistoryRow& row) {
    if (row.task) return row.task->prompt;
    return row.generation ? row.generation->displayTitle() : QString();
  });
}

// Replaces the whole list only when the ids or their order differ; otherwise just the changed rows
// are updated. With "task:1", "gen:2" shown and only the second one's content new, a single row
// goes to updateMany. The same ids in another order count as a different list.
void ImageLandingHistoryModel::show(QList<ImageLandingHistoryRow> rows) {
  bool sameRows = rows.size() == rowCount();
  // The size check comes first and stops the loop at once when it fails, so idAt is not asked for
  // a row beyond the model's end.
  for (qsizetype i = 0; sameRows && i < rows.size(); ++i) sameRows = idAt(int(i)) == rows.at(i).id;
  if (!sameRows) {
    setRecords(std::move(rows));
    return;
  }
  QList<ImageLandingHistoryRow> changed;
  // Both lists have equal length and matching ids here, so position i means the same record in
  // each. A row is moved out only after its own comparison, and no later step reads it again.
  for (qsizetype i = 0; i < rows.size(); ++i)
    if (!(recordAt(int(i)) == rows.at(i))) changed.append(std::move(rows[i]));
  if (!changed.isEmpty()) updateMany(std::move(changed));
}

namespace {

// Unscaled sizes, as are the two below; landingPx or card.px turns them into pixels where they are
// used.
constexpr RecordCardDelegateBase::Metrics kImageLandingCardMetrics{96, 8, 8};
constexpr double kImageLandingButton = 36;
constexpr double kImageLandingThumb = 80;

// Where the parts of a card lie inside its content, as if left to right.
struct ImageLandingCardLayout {
  QRect picture;
  QRect button;
  QRect text;
};

// Splits the content into picture, text and an optional button at the top right. At scale 1 with
// content from 0 and 300 wide, the picture covers 0 to 79, the button starts at 264 and the text
// runs from 92 up to 260, 168 wide. Without the button the text is 208 wide. The +1 terms are
// there because QRect::right() is the last pixel inside, not the edge after it.
ImageLandingCardLayout imageLandingCardLayout(const QRect& content, bool button) {
  const auto px = [](double logical) { return landingPx(logical); };
  ImageLandingCardLayout layout;
  layout.picture = QRect(content.left(), content.top(), px(kImageLandingThumb), px(kImageLandingThumb));
  if (button)
    layout.button = QRect(content.right() - px(kImageLandingButton) + 1, content.top(), px(kImageLandingButton),
                          px(kImageLandingButton));
  const int left = layout.picture.right() + 1 + px(12);
  const int right = button ? layout.button.left() - px(4) : content.right() + 1;
  // A very narrow card would give a negative width, which is held at zero.
  layout.text = QRect(left, content.top(), std::max(0, right - left), content.height());
  return layout;
}

QFont imageLandingTitleFont(const QFont& base) {
  QFont font = base;
  font.setWeight(QFont::DemiBold);
  return font;
}

QFont imageLandingBadgeFont(const QFont& base) { return scaledFont(base, 0.85); }

// A small pill at the start of `line` (a visual rectangle), its text from the
// texts' tables; gives its width.
int paintImageLandingBadge(QPainter* painter, const RecordCardPaint& card, const QRect& logical, const QString& text,
                           const QColor& fill, const QColor& ink) {
  painter->save();
  painter->setFont(imageLandingBadgeFont(card.font));
  // The width returned is the one the text wants, even when the pill itself is cut to the line.
  // Callers subtract it from the line's width, so they must clamp the rest at zero.
  const int width = painter->fontMetrics().horizontalAdvance(text) + card.px(16);
  const QRect pill = card.visual(QRect(logical.left(), logical.top(), std::min(width, logical.width()), logical.height()));
  painter->setPen(Qt::NoPen);
  painter->setBrush(fill);
  painter->drawRoundedRect(pill, card.px(8), card.px(8));
  painter->setPen(ink);
  painter->drawText(pill, Qt::AlignCenter, text);
  // The caller's font, pen and brush come back here, so it has to set its own font for whatever
  // follows the pill.
  painter->restore();
  return width;
}

// A progress circle: a faint track and the share done; none: a turning arc.
void paintImageLandingCircle(QPainter* painter, const QRectF& box, std::optional<double> fraction, const QColor& color) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const double stroke = std::max(2.0, box.width() / 10);
  // The pen is centred on the path, so the ring is drawn in by half its width to keep the stroke
  // inside the box.
  const QRectF ring = box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  if (fraction) {
    painter->setPen(QPen(withOpacity(color, 20), stroke));
    painter->drawEllipse(ring);
    painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The start at 90
    // degrees is the top and the negative span runs clockwise: a fraction of 0.25 gives a span of
    // -1440, ending at three o'clock.
    painter->drawArc(ring, 90 * 16, -int(std::lround(*fraction * 360 * 16)));
  } else {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timing::clock().steadyNow().time_since_epoch());
    painter->setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap));
    // The angle comes straight from the clock, one turn a second, so no animation state is kept:
    // 250 ms into a second the arc starts at -90 degrees. It moves only as far as the card is
    // repainted.
    painter->drawArc(ring, -int((ms.count() % 1000) * 360 / 1000) * 16, 270 * 16);
  }
  painter->restore();
}

QRect imageLandingCentred(const QRect& box, int side) {
  // QRect::center() rounds down for even sizes and the +1 makes up for it: a side of 24 in a box
  // from 0 to 79 starts at 39 - 12 + 1 = 28, leaving 28 pixels on both sides.
  return QRect(box.center().x() - side / 2 + 1, box.center().y() - side / 2 + 1, side, side);
}

}  // namespace

ImageLandingHistoryDelegate::ImageLandingHistoryDelegate(PosPictures& thumbnails, QObject* parent)
    : RecordCardDelegate<ImageLandingHistoryRow>(kImageLandingCardMetrics, parent), thumbnails_(thumbnails) {}

// Empty for rows that hold no generation, so callers check the row before they dereference the
// result. Without a state nothing is highlighted.
std::optional<ImageLandingHistoryCardFace> ImageLandingHistoryDelegate::cardFace(const QModelIndex& index) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row || !row->generation) return std::nullopt;
  return imageLandingHistoryCardFace(*row->generation, state_ ? state_->selectedHistoryKey : std::nullopt,
                                     quelva::DateTime::now(), landingTexts());
}

std::optional<ImageLandingTaskCardFace> ImageLandingHistoryDelegate::taskFace(const QModelIndex& index) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row || !row->task) return std::nullopt;
  // The elapsed time belongs to the shared state and not to the task, so running tasks in the list
  // all show the same time and progress.
  return imageLandingTaskCardFace(*row->task, state_ ? state_->elapsed : std::chrono::milliseconds(0), landingTexts());
}

// Adds up the same heights and gaps that paintTask lays out, so a change in one must be made in
// the other. At scale 1, with title lines of 20, text lines of 18 and a badge of 20, the base is
// 66. The bar makes that 76, raised to the tile's 80; a failed task with a reason needs 66 + 6 +
// 36 + 12 = 120.
int ImageLandingHistoryDelegate::taskCardHeight(const QFont& font, const ImageLandingTaskCardFace& face) const {
  // The label's two lines, the badge, then the bar or the reason's box.
  const int line = QFontMetrics(font).height();
  const int titleLine = QFontMetrics(imageLandingTitleFont(font)).height();
  const int badge = QFontMetrics(imageLandingBadgeFont(font)).height() + landingPx(4);
  int column = 2 * titleLine + landingPx(6) + badge;
  if (!face.failed) column += landingPx(6) + landingPx(4);
  if (!face.error.isEmpty()) column += landingPx(6) + 2 * line + landingPx(12);
  return std::max(column, landingPx(kImageLandingThumb));
}

QSize ImageLandingHistoryDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  // A row with neither record, such as the one that stands for further pages, has a fixed height
  // and no card frame.
  if (row && !row->task && !row->generation) return {0, landingPx(48)};
  // The padding counts above and below, but the gap once, as partRect takes it off the bottom
  // only: 24 at scale 1.
  const int frame = 2 * landingPx(kImageLandingCardMetrics.padding) + landingPx(kImageLandingCardMetrics.gap);
  if (!row || !row->task) {
    // The thumbnail, or the title's two lines over the state line.
    const int titleLine = QFontMetrics(imageLandingTitleFont(option.font)).height();
    const int badge = QFontMetrics(imageLandingBadgeFont(option.font)).height() + landingPx(4);
    return {0, std::max(landingPx(kImageLandingThumb), landingPx(2) + 2 * titleLine + landingPx(6) + badge) + frame};
  }
  // Zero elapsed time is enough here: the time shares the badge's line and the bar's height is
  // fixed, so the height doesn't depend on it.
  const ImageLandingTaskCardFace face = imageLandingTaskCardFace(*row->task, std::chrono::milliseconds(0), landingTexts());
  return {0, taskCardHeight(option.font, face) + frame};
}

// Gives an empty rectangle for a part the row doesn't have, which contains no point and so can't
// be hit.
QRect ImageLandingHistoryDelegate::partRect(const QStyleOptionViewItem& option, const QModelIndex& index, Part part) const {
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row || (!row->task && !row->generation) || part == Part::none) return {};
  const QRect card = option.rect.adjusted(0, 0, 0, -landingPx(kImageLandingCardMetrics.gap));
  if (part == Part::card) return card;
  const bool button = row->generation ? cardFace(index)->menu : taskFace(index)->failed;
  // Menu and remove share one place on the card: menu belongs to generations and remove to tasks,
  // so asking for the other kind's button gives nothing.
  if (!button || (part == Part::menu) != bool(row->generation)) return {};
  const int padding = landingPx(kImageLandingCardMetrics.padding);
  const QRect content = card.adjusted(padding, padding, -padding, -padding);
  // Mirrored within the content for right-to-left layouts, to match where the painter puts the
  // icon.
  return QStyle::visualRect(option.direction, content, imageLandingCardLayout(content, true).button);
}

ImageLandingHistoryDelegate::Part ImageLandingHistoryDelegate::partAt(const QStyleOptionViewItem& option,
                                                                      const QModelIndex& index, const QPoint& point) const {
  // The buttons lie inside the card, so they must be tried before it, or the card would take their
  // clicks. The gap below a card belongs to no part.
  for (const Part part : {Part::menu, Part::remove, Part::card})
    if (partRect(option, index, part).contains(point)) return part;
  return Part::none;
}

// Acts on the release of the left button only. A release on a card counts as handled even when it
// sends no signal, as on one still processing.
bool ImageLandingHistoryDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) {
  if (event->type() != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (mouse->button() != Qt::LeftButton) return false;
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  if (!row) return false;
  const Part part = partAt(option, index, mouse->position().toPoint());
  if (row->task) {
    // After a signal only the local part is read: a receiver may change the model, and row and
    // index may then no longer hold.
    if (part == Part::remove) emit removePressed(row->task->id);
    return part != Part::none;
  }
  if (!row->generation) return false;
  if (part == Part::menu) {
    emit menuPressed(row->generation->id, partRect(option, index, Part::menu));
  } else if (part == Part::card && cardFace(index)->tappable) {
    emit cardTapped(row->generation->id);
  }
  return part != Part::none;
}

bool ImageLandingHistoryDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip) return RecordCardDelegate::helpEvent(event, view, option, index);
  const auto* row = index.data(RecordListModelBase::RecordRole).value<const ImageLandingHistoryRow*>();
  QString tip;
  const Part part = partAt(option, index, event->pos());
  if (row && row->task && part == Part::remove) {
    tip = landingTexts().voiceGen().actions().remove();
  } else if (row && row->generation && part == Part::card) {
    // A title cut on the card shows whole.
    const QString title = row->generation->displayTitle();
    // The tip appears only when the face's title differs from the whole one; otherwise tip stays
    // empty.
    if (cardFace(index)->title != title) tip = dataToolTip(title);
  }
  return showPartToolTip(event, view, tip);
}

void ImageLandingHistoryDelegate::paintRecord(QPainter* painter, const RecordCardPaint& card,
                                              const ImageLandingHistoryRow& row) const {
  // A row with neither record draws nothing here.
  if (row.task) paintTask(painter, card, *row.task);
  if (row.generation) paintGeneration(painter, card, *row.generation);
}

void ImageLandingHistoryDelegate::paintGeneration(QPainter* painter, const RecordCardPaint& card,
                                                  const ImageGeneration& generation) const {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  const ImageLandingHistoryCardFace face = imageLandingHistoryCardFace(
      generation, state_ ? state_->selectedHistoryKey : std::nullopt, quelva::DateTime::now(), landingTexts());
  // The surface: tinted and outlined while highlighted.
  const QRectF surface = QRectF(card.card).adjusted(0.5, 0.5, -0.5, -0.5);
  // The surface is inset by half a pixel, so the one-pixel outline lies within the card instead of
  // straddling its edge.
  painter->setPen(face.highlighted ? QPen(colors.primary, 1) : Qt::NoPen);
  painter->setBrush(face.highlighted ? withOpacity(colors.primaryContainer, 30) : colors.surfaceContainerLow);
  painter->drawRoundedRect(surface, card.px(12), card.px(12));

  // The layout gets the same menu flag that partRect uses, so the text gives way exactly when the
  // button can be clicked.
  const ImageLandingCardLayout layout = imageLandingCardLayout(card.content, face.menu);
  // The thumbnail, cropped to fill; the picture icon while there is none.
  const QRect picture = card.visual(layout.picture);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(picture), card.px(10), card.px(10));
  painter->fillPath(tile, theme.pictures.placeholder);
  const QString url = generation.generatedImageUrl.value_or(QString());
  // A picture is asked for only once the generation is done and has a url. A null image leads to
  // the icon below.
  const QImage image = generation.isProcessing() || url.isEmpty() ? QImage() : thumbnails_.picture(url);
  if (generation.isProcessing()) {
    paintImageLandingCircle(painter, imageLandingCentred(picture, card.px(24)), std::nullopt, colors.primary);
  } else if (!image.isNull()) {
    // The width is mixed into the key so that the same picture at another tile size gets its own
    // scaled copy.
    const qint64 key = image.cacheKey() ^ (qint64(picture.width()) << 48);
    auto found = scaledThumbnails_.constFind(key);
    if (found == scaledThumbnails_.constEnd()) {
      // The cache is emptied as a whole once it has passed 256 entries. This happens before the
      // insert, so found points to an entry that stays.
      if (scaledThumbnails_.size() > 256) scaledThumbnails_.clear();
      found = scaledThumbnails_.insert(
          key, image.scaled(picture.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }
    const QImage& filled = *found;
    painter->save();
    painter->setClipPath(tile, Qt::IntersectClip);
    // Scaling has filled the tile and left one side too long; the source rectangle takes the
    // middle. A 1600 by 400 picture in an 80 by 80 tile becomes 320 by 80 and is drawn from x =
    // 120.
    painter->drawImage(picture, filled,
                       QRect((filled.width() - picture.width()) / 2, (filled.height() - picture.height()) / 2,
                             picture.width(), picture.height()));
    painter->restore();
  } else {
    paintLineIcon(*painter, imageLandingCentred(picture, card.px(28)), LineIcon::image, colors.onSurfaceVariant);
  }

  // The title on two lines at most, then the state line.
  painter->setFont(imageLandingTitleFont(card.font));
  painter->setPen(colors.onSurface);
  const int titleLine = painter->fontMetrics().height();
  const QRect titleBox(layout.text.left(), layout.text.top() + card.px(2), layout.text.width(), 2 * titleLine);
  const int lines = drawTwoLines(painter, card.visual(titleBox), face.title);
  const int badgeHeight = QFontMetrics(imageLandingBadgeFont(card.font)).height() + card.px(4);
  // The state line moves up under a one-line title, and an empty title still keeps one line's
  // room.
  const QRect state(layout.text.left(), titleBox.top() + std::max(1, lines) * titleLine + card.px(6), layout.text.width(),
                    badgeHeight);
  int used = 0;
  if (face.badge == ImageLandingHistoryCardFace::Badge::running) {
    used = paintImageLandingBadge(painter, card, state, face.badgeText, colors.primaryContainer, colors.onPrimaryContainer);
  } else if (face.badge == ImageLandingHistoryCardFace::Badge::ready) {
    used = paintImageLandingBadge(painter, card, state, face.badgeText, colors.tertiaryContainer, colors.onTertiaryContainer);
  }
  // The gap is added only after a badge; without one the age starts at the line's beginning.
  if (used > 0) used += card.px(8);
  painter->setFont(card.font);
  painter->setPen(theme.roles.mutedText);
  const QRect age(state.left() + used, state.top(), std::max(0, state.width() - used), state.height());
  painter->drawText(card.visual(age), int(Qt::AlignLeading | Qt::AlignVCenter), face.age);

  if (face.menu) {
    const QRect button = card.visual(layout.button);
    paintLineIcon(*painter, imageLandingCentred(button, card.px(20)), LineIcon::moreVertical, colors.onSurfaceVariant);
  }
}

void ImageLandingHistoryDelegate::paintTask(QPainter* painter, const RecordCardPaint& card,
                                            const AiImageLandingPageGenerationTaskEntry& task) const {
  const Theme& theme = currentTheme();
  const ColorScheme& colors = theme.colorScheme;
  const ImageLandingTaskCardFace face =
      imageLandingTaskCardFace(task, state_ ? state_->elapsed : std::chrono::milliseconds(0), landingTexts());
  const QColor family = face.failed ? colors.error : colors.primary;
  painter->setPen(Qt::NoPen);
  painter->setBrush(withOpacity(face.failed ? colors.errorContainer : colors.primaryContainer, 30));
  painter->drawRoundedRect(QRectF(card.card), card.px(12), card.px(12));

  // The button's place is kept for failed tasks only, the same condition under which partRect
  // offers remove.
  const ImageLandingCardLayout layout = imageLandingCardLayout(card.content, face.failed);
  // The tile: a diagonal gradient in the card's colours, the progress circle
  // or the error mark in its middle.
  const QRect tile = card.visual(layout.picture);
  QLinearGradient shade(tile.topLeft(), tile.bottomRight());
  shade.setColorAt(0, withOpacity(family, 25));
  shade.setColorAt(1, withOpacity(family, 8));
  painter->setBrush(shade);
  painter->drawRoundedRect(QRectF(tile), card.px(12), card.px(12));
  if (face.failed) {
    paintLineIcon(*painter, imageLandingCentred(tile, card.px(32)), LineIcon::errorOutline, family);
  } else {
    paintImageLandingCircle(painter, imageLandingCentred(tile, card.px(36)), face.progress, family);
  }

  painter->setFont(imageLandingTitleFont(card.font));
  painter->setPen(colors.onSurface);
  const int titleLine = painter->fontMetrics().height();
  const QRect labelBox(layout.text.left(), layout.text.top(), layout.text.width(), 2 * titleLine);
  const int lines = std::max(1, drawTwoLines(painter, card.visual(labelBox), face.label));
  const int badgeHeight = QFontMetrics(imageLandingBadgeFont(card.font)).height() + card.px(4);
  const QRect state(layout.text.left(), labelBox.top() + lines * titleLine + card.px(6), layout.text.width(), badgeHeight);
  const int badge = paintImageLandingBadge(painter, card, state, face.badgeText, withOpacity(family, 15), family);
  if (!face.elapsed.isEmpty()) {
    QFont bold = card.font;
    bold.setWeight(QFont::Bold);
    painter->setFont(bold);
    painter->setPen(colors.primary);
    const QRect time(state.left() + badge + card.px(10), state.top(), std::max(0, state.width() - badge - card.px(10)),
                     state.height());
    painter->drawText(card.visual(time), int(Qt::AlignLeading | Qt::AlignVCenter), face.elapsed);
  }
  // From here next holds the first free pixel below what has been drawn, so the reason box follows
  // the bar when there is one and the state line when there isn't.
  int next = state.bottom() + 1;
  if (!face.failed) {
    // The bar, with the same value as the circle.
    const QRect track(state.left(), next + card.px(6), state.width(), card.px(4));
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(family, 20));
    painter->drawRoundedRect(card.visual(track), card.px(2), card.px(2));
    painter->setBrush(family);
    // The filled part is laid out from the left and then mirrored, so it grows from the right in
    // right-to-left layouts. A progress of 0.4 on a track of 200 fills 80.
    painter->drawRoundedRect(card.visual(QRect(track.left(), track.top(), int(std::lround(face.progress * track.width())),
                                               track.height())),
                             card.px(2), card.px(2));
    next = track.bottom() + 1;
  }
  if (!face.error.isEmpty()) {
    painter->setFont(card.font);
    const int line = painter->fontMetrics().height();
    // The box is two lines high whatever the text's length, as taskCardHeight assumes.
    const QRect box(state.left(), next + card.px(6), state.width(), 2 * line + card.px(12));
    painter->setPen(Qt::NoPen);
    painter->setBrush(withOpacity(colors.error, 8));
    painter->drawRoundedRect(card.visual(box), card.px(8), card.px(8));
    const int icon = card.px(16);
    paintLineIcon(*painter, card.visual(QRect(box.left() + card.px(8), box.top() + card.px(6) + (line - icon) / 2, icon, icon)),
                  LineIcon::errorOutline, colors.error);
    const int textLeft = box.left() + card.px(8) + icon + card.px(8);
    QRect text(textLeft, box.top() + card.px(6), std::max(0, box.right() - card.px(8) - textLeft), 2 * line);
    painter->setPen(colors.onSurface);
    // One line sits in the box's middle.
    if (painter->fontMetrics().horizontalAdvance(face.error.simplified()) <= text.width())
      text = QRect(text.left(), box.top() + (box.height() - line) / 2, text.width(), line);
    // The reason gets two lines at most, in the text's own rectangle beside the icon.
    drawTwoLines(painter, card.visual(text), face.error);
  }
  if (face.failed) {
    const QRect button = card.visual(layout.button);
    paintLineIcon(*painter, imageLandingCentred(button, card.px(18)), LineIcon::close, family);
  }
}

}  // namespace ravureda
