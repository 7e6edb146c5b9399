/*
 * Draws the three steps of the product image wizard and its label and settings dialogs from the
 * state of a ProductImagePromptWizardBloc. Taps, typed text and chosen options call the bloc, and
 * a step changes its looks when render() is given a state. The customize and apply steps keep what
 * they last drew in shown_, return early when nothing they show differs, and otherwise empty their
 * column and build it anew. The template step instead leaves its tiles in place and flips their
 * selected mark. Pictures load in a coroutine that outlives no widget's trust: it checks that the
 * picture still exists before touching it.
 */
#include "quelva_ravureda/src/stores/views/product/widgets/product_image_prompt_wizard/product_image_prompt_steps.h"

#include "quelva/image_prompt_templates/image_prompt_template.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_image_prompt_wizard.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/config/theme/theme_style_sheet.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_panel.h"
#include "quelva_ravureda/src/tools/ai/image_gen/image_studio_view.h"
#include "quelva_ravureda/src/tools/ai/widgets/image_generation_output_settings.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/for_screen.h"
#include "quelva_ravureda/src/widgets/landing_page_template_card.h"
#include "quelva_ravureda/src/widgets/layout_kit.h"
#include "quelva_ravureda/src/widgets/modal_overlay.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/quelva_card.h"
#include "quelva_ravureda/src/widgets/resource_view.h"
#include "quelva_ravureda/src/widgets/toggle_controls.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

#include <algorithm>

namespace ravureda {
namespace {

int promptStepPx(double logical) { return UiScale::instance().px(logical); }
// Callbacks that may run long after a widget was built call this again instead of keeping a texts
// reference, so they speak the language of the moment they run.
const Translations& promptStepTexts() { return LocaleSettings::instance().currentTranslations(); }

// The colour is read from the widget's palette when the icon is made, so a button gets its theme
// role before its icon. With onPrimary the palette is not read at all and the icon takes the
// colour meant for filled buttons.
QIcon promptStepIcon(LineIcon icon, const QWidget* on, bool onPrimary = false) {
  const QColor color = onPrimary ? currentTheme().colorScheme.onPrimary : on->palette().color(QPalette::ButtonText);
  return lineIcon(icon, color, promptStepPx(18));
}

QLabel* promptStepHeading(const QString& text, double scale, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font = scaledFont(font, scale);
  font.setWeight(QFont::DemiBold);
  label->setFont(font);
  label->setWordWrap(true);
  return label;
}

// Takes items from the front until none is left and deletes their widgets at once, not later in
// the event loop. Pointers a step keeps to those widgets dangle afterwards, so each caller resets
// its own (cards_, choose_, retry_, download_, share_) right after this call.
void clearPromptStepLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) delete widget;
    if (QLayout* inner = item->layout()) {
      clearPromptStepLayout(inner);
      delete inner;
    }
    delete item;
  }
}

QPushButton* promptFilledButton(const QString& text, LineIcon icon, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  setThemeRole(button, ThemeRole::filledButton);
  button->setIcon(promptStepIcon(icon, button, true));
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

// The round check of a selected picture card: a child of the card above its
// picture, so the picture never covers it.
class PromptSourceSelectedBadge final : public QWidget {
 public:
  explicit PromptSourceSelectedBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("promptSourceSelectedBadge"));
    // The badge lies over the card, so it lets the mouse through: a click on the check still
    // reaches the card and toggles the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(promptStepPx(24), promptStepPx(24));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Theme& theme = currentTheme();
    const QRectF badge(rect());
    // A ring of the card's colour parts the badge from the picture.
    painter.setPen(QPen(theme.cardColor, promptStepPx(2)));
    // The outline is drawn half inside and half outside the ellipse. At scale 1 the ring is 2
    // wide, and pulling the ellipse in by 1 on each side keeps its outer half within the widget.
    painter.setBrush(theme.colorScheme.primary);
    painter.drawEllipse(badge.adjusted(1, 1, -1, -1));
    // The check keeps 22% of the badge free on each side: a badge 24 wide has an inset of 5.28 and
    // leaves 13.44 for the icon.
    const double inset = badge.width() * 0.22;
    paintLineIcon(painter, badge.adjusted(inset, inset, -inset, -inset), LineIcon::check, theme.colorScheme.onPrimary);
  }
};

}  // namespace

// Picks 2 to 6 columns by screen class, or 2 when no class gives a value. The width is a logical
// one: callers divide their pixel width by the zoom first, so zooming in gives fewer, larger
// columns instead of the same number squeezed. The skeleton row and the real grid both ask here,
// so they agree on the columns.
int promptTemplateGridColumns(double width) {
  return forScreen<int>(width, ScreenValues<int>{2, 3, 4, 5, 6}).value_or(2);
}

// The message comes as a function, not as a string, so that the words can be asked for again
// through bindTexts. The function must therefore look up the current texts itself and must not
// hold a reference to anything that dies before the label.
QWidget* makePromptWizardEmptyState(LineIcon icon, std::function<QString()> message, QWidget* parent) {
  auto* box = new QWidget(parent);
  box->setObjectName(QStringLiteral("promptWizardEmptyState"));
  auto* column = new QVBoxLayout(box);
  column->setAlignment(Qt::AlignCenter);
  column->addWidget(new LineIconWidget(icon, currentTheme().roles.mutedText, 48, box), 0, Qt::AlignHCenter);
  auto* text = new QLabel(box);
  bindTexts(text, [text, message = std::move(message)] { text->setText(message()); });
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  column->addWidget(text);
  return box;
}

// ---- picture -----------------------------------------------------------------

PromptWizardPicture::PromptWizardPicture(const QString& url, double radius, QWidget* parent)
    : QWidget(parent), radius_(radius) {
  spinner_ = new ProgressSpinner(promptStepPx(24), this);
  // Starts the load and does not wait for it. The spinner has to exist by now, because the
  // coroutine hides it when the picture arrives.
  load(url);
}

// The address is taken by value so that the coroutine owns its copy while it is suspended; a
// reference could point to a string that is gone by then.
QCoro::Task<void> PromptWizardPicture::load(QString url) {
  QPointer<PromptWizardPicture> self(this);
  auto loading = NetworkImageCache::instance().load(QUrl(url));
  const QImage image = co_await std::move(loading);
  // The widget can be deleted while the picture loads, for instance when a step rebuilds its
  // column. The guarded pointer was taken before the wait and is null then, so no member may be
  // used above this check.
  if (!self) co_return;
  image_ = image;
  // Cleared for a failed load too: a null image with loading_ false is what makes paintEvent draw
  // the broken picture icon instead of the bare placeholder.
  loading_ = false;
  spinner_->hide();
  update();
}

void PromptWizardPicture::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The spinner is in no layout, so it is centred by hand on each resize: in a picture 300 wide, a
  // spinner 24 wide goes to x = 138.
  spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

// Shows one of three looks over a rounded placeholder: the picture, the broken picture icon once a
// load ended without one, or the placeholder alone while the spinner turns. The clip is set first,
// so the picture gets the rounded corners as well.
void PromptWizardPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath clip;
  clip.addRoundedRect(QRectF(rect()), promptStepPx(radius_), promptStepPx(radius_));
  painter.setClipPath(clip);
  const Theme& theme = currentTheme();
  painter.fillPath(clip, theme.pictures.placeholder);
  if (!image_.isNull()) {
    // Cover: scaled to fill, the overflow cropped evenly.
    const QSizeF target = QSizeF(image_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // The offsets turn negative on the side that overflows. A 400 x 200 image in a 300 x 300 box
    // scales to 600 x 300 and starts at x = -150, so 150 is cropped at the left and 150 at the
    // right.
    const QRectF box((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(), target.height());
    painter.drawImage(box, image_);
  } else if (!loading_) {
    // The icon takes 30% of the shorter side, so it fits wide and tall pictures alike: 90 in a 300
    // x 300 box.
    const double side = std::min(width(), height()) * 0.3;
    paintLineIcon(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side), LineIcon::brokenImage,
                  theme.pictures.onPlaceholder);
  }
}

// ---- template step -------------------------------------------------------------

ProductImagePromptTemplateStep::ProductImagePromptTemplateStep(PromptWizardTemplates& templates,
                                                               ProductImagePromptWizardBloc& bloc,
                                                               std::function<int()> width, QWidget* parent)
    : QWidget(parent), bloc_(bloc) {
  // The heading is bound to the language, while the list below it is a resource view over
  // `templates` that calls the builders set up here. The builders ask `width` each time they run,
  // because the room is not known yet in the constructor and can change between two builds.
  setObjectName(QStringLiteral("promptWizardTemplateStep"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(promptStepPx(8));
  QLabel* heading = promptStepHeading(QString(), 1.5, this);
  column->addWidget(heading);
  auto* line = new QLabel(this);
  line->setWordWrap(true);
  column->addWidget(line);
  bindTexts(this, [heading, line] {
    const auto& texts = promptStepTexts().imagePromptWizard().templateStep();
    heading->setText(texts.chooseTemplate());
    line->setText(texts.chooseTemplateDescription());
  });
  column->addSpacing(promptStepPx(12));
  ResourceViewConfig<PromptWizardTemplates, quelva::ImagePromptTemplate> config;
  // Before the first page: one row of template-shaped boxes, as many as the
  // grid has columns.
  config.loadingBuilder = [width]() -> QWidget* {
    // The width may still be 0 before the first layout; the lower bound of 1 here and for the card
    // width keeps the sizes positive.
    const int available = std::max(1, width());
    const int columns = promptTemplateGridColumns(available / UiScale::instance().zoom());
    const int spacing = promptStepPx(12);
    // The gaps are taken off before dividing: 800 wide with 4 columns and gaps of 12 gives (800 -
    // 36) / 4 = 191. The list builder below uses the same sum, so the boxes match the cards that
    // replace them; a change to one belongs in both.
    const int cardWidth = std::max(1, (available - (columns - 1) * spacing) / columns);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("promptWizardTemplateSkeleton"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    const ColorScheme& scheme = currentTheme().colorScheme;
    for (int i = 0; i < columns; ++i) {
      auto* box = new QWidget;
      box->setAttribute(Qt::WA_StyledBackground);
      box->setStyleSheet(QStringLiteral("background: %1;").arg(scheme.surfaceContainerHighest.name(QColor::HexArgb)));
      QuelvaCard::Options options;
      options.clip = ClipBehavior::antiAlias;
      auto* card = new QuelvaCard(box, options, row);
      card->setObjectName(QStringLiteral("promptWizardTemplateSkeletonCard"));
      // 0.5625 is 9 / 16, width over height, so a card 191 wide becomes 339 tall, the fraction cut
      // off.
      card->setFixedSize(cardWidth, int(cardWidth / 0.5625));
      line->addWidget(card);
    }
    // The division drops a remainder, and the boxes have a fixed width; the stretch takes up what
    // is left, so the gaps between them stay even.
    line->addStretch(1);
    return row;
  };
  config.listBuilder = [this, width](const SharedRecordList<quelva::ImagePromptTemplate>& all,
                                     PromptWizardTemplates& controller) -> QWidget* {
        // The map still points at the tiles of the previous build. It is emptied before the early
        // return as well, so that render() never reaches for a tile that an empty list no longer
        // shows.
        cards_.clear();
        if (all.isEmpty())
          return makePromptWizardEmptyState(
              LineIcon::image, [] { return promptStepTexts().imagePromptWizard().templateStep().noTemplates(); });
        const int available = std::max(1, width());
        columns_ = promptTemplateGridColumns(available / UiScale::instance().zoom());
        const int spacing = promptStepPx(12);
        const int cardWidth = std::max(1, (available - (columns_ - 1) * spacing) / columns_);
        // The selection is read while building because tiles can appear after a template was
        // chosen, for example when another page arrives; render() alone would mark only the tiles
        // that existed when it ran.
        const std::optional<QString> selectedId =
            bloc_.state().selectedTemplate ? std::optional<QString>(bloc_.state().selectedTemplate->id) : std::nullopt;
        QList<QWidget*> tiles;
        for (const quelva::ImagePromptTemplate& promptTemplate : all) {
          LandingPageTemplateCard::Options card;
          card.name = promptTemplate.name;
          card.previewImageUrl = promptTemplate.previewImageUrl.value_or(QString());
          card.selected = selectedId == promptTemplate.id;
          card.aspectRatio = 0.5625;
          // The tap keeps its own copy of the template, since the list passed to this builder is
          // only a reference and the tile outlives the call.
          card.onTap = [this, promptTemplate] { bloc_.selectTemplate(promptTemplate); };
          auto* tile = new LandingPageTemplateCard(std::move(card));
          tile->setObjectName(QStringLiteral("promptWizardTemplate_") + promptTemplate.id);
          tile->setFixedSize(cardWidth, int(cardWidth / 0.5625));
          // Keyed by id so that render() can find the selected tile. Were two templates to share
          // an id, the map would hold the later tile only, and the earlier one would keep the mark
          // it was built with.
          cards_.insert(promptTemplate.id, tile);
          tiles.append(tile);
        }
        auto* box = new QWidget;
        auto* stack = new QVBoxLayout(box);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(new FlexGrid(columns_, 12, tiles, std::nullopt, std::nullopt, box));
        // Marks a further page on its way, below the tiles already there. An empty list has
        // returned above, so this ring never stands alone.
        if (controller.state().hasMore() && controller.state().status == ResourceStatus::loading) {
          auto* ring = new ProgressSpinner(promptStepPx(24), box);
          ring->setObjectName(QStringLiteral("promptWizardMoreTemplates"));
          stack->addWidget(ring, 0, Qt::AlignHCenter);
        }
        return box;
      };
  list_ = makeResourceView<PromptWizardTemplates, quelva::ImagePromptTemplate>(templates, std::move(config), this);
  // The grid lines up with the title: the step's own insets are the list's.
  list_->layout()->setContentsMargins(0, 0, 0, 0);
  // The step shows no search: the field and its label stay hidden.
  if (QLineEdit* search = list_->searchField()) {
    search->hide();
    for (QLabel* label : list_->findChildren<QLabel*>())
      if (label->buddy() == search) label->hide();
  }
  column->addWidget(list_);
}

// Moves the mark without building anything, so the tiles and the scroll position stay as they are.
// Before the list has been built the map is empty and nothing happens; the builder reads the
// selection itself later.
void ProductImagePromptTemplateStep::render(const ProductImagePromptWizardState& state) {
  const QString selectedId = state.selectedTemplate ? state.selectedTemplate->id : QString();
  for (auto it = cards_.cbegin(); it != cards_.cend(); ++it) it.value()->setSelected(it.key() == selectedId);
}

// ---- customize step -------------------------------------------------------------

PromptSourceCard::PromptSourceCard(const ProductImagePromptSource& source, bool selected, const QString& label,
                                   std::function<void()> onTap, std::function<void()> onLabel, QWidget* parent)
    : QWidget(parent), selected_(selected), label_(label), onTap_(std::move(onTap)) {
  // A card is drawn for one fixed state: the selected mark, label and width are set here and not
  // changed afterwards. A new selection or label reaches the screen when the customize step builds
  // new cards.
  setObjectName(QStringLiteral("promptSourceCard_") + source.id);
  setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(this);
  const int rim = promptStepPx(8);
  column->setContentsMargins(rim, rim, rim, rim);
  column->setSpacing(promptStepPx(6));
  auto* picture = new PromptWizardPicture(source.url, 12, this);
  picture->setFixedHeight(promptStepPx(134));
  // The picture passes mouse events on, so the card handles a click anywhere but on the label
  // button.
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(picture);
  auto* row = new QHBoxLayout;
  row->setSpacing(promptStepPx(6));
  // The label as data: isolated, cut to its room, set at the row's reading
  // side whatever its first letter (a label that starts with a digit or a
  // Latin word still starts at the right in Arabic).
  auto* text = new DataLabel(QString(), 1, this);
  text->setObjectName(QStringLiteral("promptSourceLabel"));
  // Applies the style sheet's font now. Without it the width below would be measured in the font
  // the label had before styling, and the card could come out too narrow.
  text->ensurePolished();
  // The card is 150 wide, and wider for a label that needs it, up to a
  // bound: the labels the wizard gives show whole ("Gallery image 2": the
  // number is what tells two gallery pictures apart); a longer one of the
  // merchant's ends in an ellipsis at the bound.
  const int labelRoom = std::clamp(text->fontMetrics().horizontalAdvance(isolatedText(label)) + 1, promptStepPx(100),
                                   promptStepPx(160));
  // At scale 1 the narrowest card is 2 * 8 + 100 + 6 + 28 = 150 and the widest 2 * 8 + 160 + 6 +
  // 28 = 210. A label measuring 120 gets 121 of room and a card of 171.
  setFixedWidth(2 * rim + labelRoom + row->spacing() + promptStepPx(28));
  text->setDataParts({label});
  row->addWidget(text, 1);
  labelButton_ = new QToolButton(this);
  labelButton_->setObjectName(QStringLiteral("promptSourceLabelButton"));
  labelButton_->setAutoRaise(true);
  labelButton_->setFixedSize(promptStepPx(28), promptStepPx(28));
  labelButton_->setIcon(promptStepIcon(LineIcon::edit, labelButton_));
  labelButton_->setToolTip(promptStepTexts().imagePromptWizard().customizeStep().setImageLabel());
  // The button takes the click for itself, so editing a label does not also toggle the picture
  // underneath.
  connect(labelButton_, &QToolButton::clicked, this, [onLabel = std::move(onLabel)] {
    if (onLabel) onLabel();
  });
  row->addWidget(labelButton_);
  column->addLayout(row);
  if (selected_) {
    // At the top right corner of the picture, over it.
    auto* badge = new PromptSourceSelectedBadge(this);
    // Needs the fixed width set above, since no layout has run yet: on a card 150 wide the badge
    // of 24 goes to x = 114. It is placed by hand, so it stays at the right in right-to-left
    // languages too.
    badge->move(width() - badge->width() - promptStepPx(12), promptStepPx(12));
    badge->raise();
  }
}

void PromptSourceCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const Theme& theme = currentTheme();
  const double border = selected_ ? promptStepPx(3) : promptStepPx(1);
  // The outline is centred on the box's edge, so the box shrinks by half its width: 1.5 on each
  // side for the selected outline of 3, 0.5 for the plain one. Otherwise the widget's edge would
  // cut the outer half.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  painter.setPen(QPen(selected_ ? theme.colorScheme.primary : theme.colorScheme.outlineVariant, border));
  painter.setBrush(theme.cardColor);
  painter.drawRoundedRect(box, promptStepPx(16), promptStepPx(16));
}

void PromptSourceCard::mouseReleaseEvent(QMouseEvent* event) {
  // The tap counts on release and only inside the card, so the merchant can press, drag away and
  // let go without changing the selection. Other buttons go on to the base class.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) {
    onTap_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

ProductImagePromptCustomizeStep::ProductImagePromptCustomizeStep(ProductImagePromptWizardBloc& bloc,
                                                                 std::function<void()> onChooseImage,
                                                                 std::function<void(QString)> onLabel, QWidget* parent)
    : QWidget(parent), bloc_(bloc), onChooseImage_(std::move(onChooseImage)), onLabel_(std::move(onLabel)) {
  setObjectName(QStringLiteral("promptWizardCustomizeStep"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(promptStepPx(12));
  // It holds nothing typed: built again in the new words.
  onLanguageChange(this, [this] {
    if (!shown_) return;
    // render() returns early for a state it has already drawn, and a new language does not alter
    // the state. Forgetting the last one forces the rebuild. Before the first render there is
    // nothing to translate, hence the check above.
    shown_.reset();
    render(bloc_.state());
  });
}

// Shows one of three contents: a hint to choose a template first, a large button when there are no
// pictures, or the row of cards with a smaller button. The template counts only by being there or
// not, since nothing of it is drawn here. Anything new that this step shows must join the
// comparison, or its changes will not appear.
void ProductImagePromptCustomizeStep::render(const ProductImagePromptWizardState& state) {
  // Built again only when what the step shows changed.
  if (shown_ && shown_->sources == state.sources && shown_->selectedSources == state.selectedSources &&
      shown_->labels == state.labels && shown_->selectedTemplate.has_value() == state.selectedTemplate.has_value())
    return;
  shown_ = state;
  clearPromptStepLayout(column_);
  cards_.clear();
  choose_ = nullptr;
  const auto& texts = promptStepTexts().imagePromptWizard();
  if (!state.selectedTemplate) {
    column_->addWidget(makePromptWizardEmptyState(
        LineIcon::image, [] { return promptStepTexts().imagePromptWizard().templateStep().selectTemplateFirst(); },
        this));
    // Leaves choose_ null: this content has no button, and the shared set-up at the end must not
    // run for it.
    return;
  }
  const auto chooseAction = [this] {
    if (onChooseImage_) onChooseImage_();
  };
  if (state.sources.isEmpty()) {
    column_->addStretch(1);
    column_->addWidget(new LineIconWidget(LineIcon::image, currentTheme().roles.mutedText, 64, this), 0,
                       Qt::AlignHCenter);
    auto* heading = promptStepHeading(texts.customizeStep().selectMedia(), 1.3, this);
    heading->setAlignment(Qt::AlignCenter);
    column_->addWidget(heading);
    choose_ = promptFilledButton(texts.actions().chooseImage(), LineIcon::add, this);
    column_->addWidget(choose_, 0, Qt::AlignHCenter);
    column_->addStretch(1);
  } else {
    auto* heading = promptStepHeading(texts.customizeStep().selectMedia(), 1.3, this);
    heading->setAlignment(Qt::AlignCenter);
    column_->addWidget(heading);
    auto* row = new QWidget;
    auto* cards = new QHBoxLayout(row);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(promptStepPx(12));
    for (const ProductImagePromptSource& source : state.sources) {
      // The callbacks carry the id alone, not a reference into the state's list, which may be
      // replaced while the card is still on screen.
      const QString id = source.id;
      auto* card = new PromptSourceCard(
          source, state.isSelected(id), promptSourceLabel(source, state.labels), [this, id] { bloc_.toggleSource(id); },
          [this, id] {
            if (onLabel_) onLabel_(id);
          },
          row);
      cards_.insert(id, card);
      cards->addWidget(card);
    }
    cards->addStretch(1);
    auto* scroller = new ScrollableArea(row, Qt::Horizontal, this);
    // The height comes from the row's size hint, so it is read after all cards are in the row;
    // read earlier it would miss them.
    scroller->setFixedHeight(row->sizeHint().height() + promptStepPx(16));
    column_->addWidget(scroller);
    choose_ = new QPushButton(texts.actions().chooseImage(), this);
    setThemeRole(choose_, ThemeRole::textButton);
    choose_->setIcon(promptStepIcon(LineIcon::add, choose_));
    column_->addWidget(choose_, 0, Qt::AlignHCenter);
  }
  // Both contents with a button end here, so the button has one name and one action whichever way
  // it was made.
  choose_->setObjectName(QStringLiteral("promptWizardChooseImage"));
  connect(choose_, &QPushButton::clicked, this, chooseAction);
}

// ---- apply step -----------------------------------------------------------------

ProductImagePromptApplyStep::ProductImagePromptApplyStep(ProductImagePromptWizardBloc& bloc, QWidget* parent)
    : QWidget(parent), bloc_(bloc) {
  setObjectName(QStringLiteral("promptWizardApplyStep"));
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setAlignment(Qt::AlignCenter);
  // Built again in the new words, the failure worded anew.
  onLanguageChange(this, [this] {
    if (!shown_) return;
    // The stored state must be forgotten, or render() would find it unchanged and keep the old
    // words. The failure is held as a kind or reason, not as finished text, which is why it can be
    // worded again.
    shown_.reset();
    render(bloc_.state());
  });
}

// Reduces the state to the four values this step depends on, then shows the first that applies: a
// running generation, a failure, no picture yet, or the picture. The order matters, since a retry
// may run while an older failure or picture is still in the state.
void ProductImagePromptApplyStep::render(const ProductImagePromptWizardState& state) {
  const Shown now{state.isGenerating, state.generationFailure, state.generatedImageUrl, state.isExporting};
  if (shown_ == now) return;
  // Only the buttons change with the export: the picture keeps its load.
  if (shown_ && download_ && shown_->url == now.url && shown_->generating == now.generating &&
      shown_->failure == now.failure) {
    // download_ is set only while the picture is shown, and share_ is set together with it, so
    // both can be used here. Any other content has download_ null and takes the full rebuild.
    shown_ = now;
    download_->setEnabled(!now.exporting);
    share_->setEnabled(!now.exporting);
    download_->setIcon(promptStepIcon(now.exporting ? LineIcon::refresh : LineIcon::download, download_));
    return;
  }
  shown_ = now;
  clearPromptStepLayout(column_);
  // The old buttons were deleted with the column. Null pointers keep the shortcut above from
  // touching them when the next content has no such buttons.
  retry_ = download_ = share_ = nullptr;
  const auto& texts = promptStepTexts().imagePromptWizard();
  if (now.generating) {
    auto* ring = new ProgressSpinner(promptStepPx(40), this);
    ring->setObjectName(QStringLiteral("promptWizardGenerating"));
    column_->addWidget(ring, 0, Qt::AlignCenter);
    return;
  }
  if (now.failure) {
    auto* card = new QuelvaCard(nullptr, this);
    card->setObjectName(QStringLiteral("promptWizardErrorCard"));
    card->setMaximumWidth(promptStepPx(460));
    QVBoxLayout* inside = card->contentLayout();
    const int pad = promptStepPx(20);
    inside->setContentsMargins(pad, pad, pad, pad);
    inside->setSpacing(promptStepPx(12));
    inside->addWidget(promptStepHeading(texts.previewStep().failed(), 1.2, card));
    auto* message = new QLabel(isolatedText(_generationFailureText(*now.failure, promptStepTexts())), card);
    message->setObjectName(QStringLiteral("promptWizardErrorMessage"));
    // The message can hold the server's own words. Plain text keeps a label from reading them as
    // markup, so angle brackets appear as written.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    inside->addWidget(message);
    retry_ = promptFilledButton(texts.actions().retry(), LineIcon::refresh, card);
    retry_->setObjectName(QStringLiteral("promptWizardRetry"));
    // The bloc is the receiver, so the connection ends with the bloc or with the button, whichever
    // goes first.
    connect(retry_, &QPushButton::clicked, &bloc_, [this] { bloc_.generatePreview(); });
    inside->addWidget(retry_);
    column_->addWidget(card, 0, Qt::AlignCenter);
    return;
  }
  // Neither running, failed nor finished: the step shows the words for a running generation with a
  // still icon instead of the spinner.
  if (!now.url) {
    column_->addWidget(makePromptWizardEmptyState(
        LineIcon::sparkle, [] { return promptStepTexts().imagePromptWizard().previewStep().generating(); }, this));
    return;
  }
  auto* picture = new PromptWizardPicture(*now.url, 16, this);
  picture->setObjectName(QStringLiteral("promptWizardResult"));
  // The picture fills whatever size it is given, so a square crops other shapes: a 9:16 result
  // scales to 300 x 533 here and loses about 117 at the top and at the bottom.
  picture->setFixedSize(promptStepPx(300), promptStepPx(300));
  column_->addWidget(picture, 0, Qt::AlignCenter);
  auto* row = new QHBoxLayout;
  row->setSpacing(promptStepPx(12));
  row->addStretch(1);
  download_ = new QPushButton(texts.actions().download(), this);
  setThemeRole(download_, ThemeRole::outlinedButton);
  download_->setObjectName(QStringLiteral("promptWizardDownload"));
  // The icon and the enabled state follow the same rules as in the shortcut above and must change
  // together with them. They are set here as well because a rebuild, such as one for a new
  // language, can fall in the middle of an export.
  download_->setIcon(promptStepIcon(now.exporting ? LineIcon::refresh : LineIcon::download, download_));
  download_->setEnabled(!now.exporting);
  connect(download_, &QPushButton::clicked, &bloc_, [this] { bloc_.downloadGeneratedImage(); });
  row->addWidget(download_);
  share_ = promptFilledButton(texts.actions().share(), LineIcon::openInNew, this);
  share_->setObjectName(QStringLiteral("promptWizardShare"));
  share_->setEnabled(!now.exporting);
  connect(share_, &QPushButton::clicked, &bloc_, [this] { bloc_.shareGeneratedImage(); });
  row->addWidget(share_);
  row->addStretch(1);
  column_->addSpacing(promptStepPx(16));
  column_->addLayout(row);
}

// ---- dialogs ---------------------------------------------------------------------

QCoro::Task<std::optional<QString>> showPromptLabelDialog(QWidget* context, QString current) {
  const auto& texts = promptStepTexts();
  QPointer<ModalOverlay> dialog = new ModalOverlay(context, true);
  dialog->setObjectName(QStringLiteral("promptWizardLabelDialog"));
  auto* column = new QVBoxLayout(dialog->card());
  const int pad = promptStepPx(20);
  column->setContentsMargins(pad, pad, pad, pad);
  column->setSpacing(promptStepPx(12));
  QLabel* heading = promptStepHeading(texts.imagePromptWizard().customizeStep().setImageLabel(), 1.2, dialog->card());
  dialog->nameDraft(heading);
  column->addWidget(heading);
  auto* field = new QLineEdit(current, dialog->card());
  field->setObjectName(QStringLiteral("promptWizardLabelField"));
  field->setPlaceholderText(texts.imagePromptWizard().customizeStep().imageLabelHint());
  field->setMinimumWidth(promptStepPx(320));
  column->addWidget(field);
  auto* actions = new QHBoxLayout;
  actions->addStretch(1);
  auto* cancel = new QPushButton(texts.g().cancel(), dialog->card());
  cancel->setObjectName(QStringLiteral("promptWizardLabelCancel"));
  setThemeRole(cancel, ThemeRole::textButton);
  auto* save = new QPushButton(texts.g().save(), dialog->card());
  save->setObjectName(QStringLiteral("promptWizardLabelSave"));
  setThemeRole(save, ThemeRole::filledButton);
  actions->addWidget(cancel);
  actions->addWidget(save);
  column->addLayout(actions);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  QObject::connect(save, &QPushButton::clicked, dialog, [dialog, field] {
    if (dialog) dialog->dismissWith(field->text().trimmed());
  });
  // Enter does the same as Save; a change to how the text is handed over belongs in both.
  QObject::connect(field, &QLineEdit::returnPressed, dialog, [dialog, field] {
    if (dialog) dialog->dismissWith(field->text().trimmed());
  });
  dialog->show();
  field->setFocus();
  co_await qCoro(dialog.data(), &ModalOverlay::closed);
  // The overlay may have been deleted during the wait, which the guarded pointer shows. That
  // counts as a cancel, just like closing without a result.
  if (!dialog || !dialog->result()) co_return std::nullopt;
  co_return dialog->result()->toString();
}

// Returns as soon as the dialog is shown. Each change goes straight to the bloc, so closing has
// nothing to save and takes nothing back. Without a chosen template there is nothing to set: no
// dialog opens and the result is null.
ModalOverlay* showPromptSettingsDialog(QWidget* context, ProductImagePromptWizardBloc& bloc) {
  if (!bloc.state().selectedTemplate) return nullptr;
  const auto& texts = promptStepTexts().imagePromptWizard().customizeStep();
  auto* dialog = new ModalOverlay(context, true);
  dialog->setObjectName(QStringLiteral("promptWizardSettingsDialog"));
  auto* outer = new QVBoxLayout(dialog->card());
  const int pad = promptStepPx(20);
  outer->setContentsMargins(pad, pad, pad, pad);
  QLabel* heading = promptStepHeading(texts.generationSettings(), 1.2, dialog->card());
  dialog->nameDraft(heading);
  outer->addWidget(heading);
  auto* scroll = new FittingScrollArea(dialog->card());
  scroll->setWidgetResizable(true);
  auto* body = new QWidget;
  body->setMinimumWidth(promptStepPx(380));
  auto* column = new QVBoxLayout(body);
  column->setSpacing(promptStepPx(12));
  // The fields take their starting values from here. Each signal is connected after its field has
  // been filled, so building the dialog does not write those values back to the bloc.
  const ProductImagePromptWizardState& now = bloc.state();

  column->addWidget(new QLabel(texts.customPrompt(), body));
  auto* prompt = new QPlainTextEdit(now.customPrompt, body);
  prompt->setObjectName(QStringLiteral("promptWizardCustomPrompt"));
  prompt->setPlaceholderText(texts.customPromptDescription());
  prompt->setFixedHeight(prompt->fontMetrics().lineSpacing() * 3 + promptStepPx(16));
  QObject::connect(prompt, &QPlainTextEdit::textChanged, &bloc,
                   [&bloc, prompt] { bloc.setCustomPrompt(prompt->toPlainText()); });
  column->addWidget(prompt);

  column->addWidget(new QLabel(texts.aspectRatio(), body));
  auto* ratio = new QComboBox(body);
  ratio->setObjectName(QStringLiteral("promptWizardAspectRatio"));
  ratio->addItems(productImagePromptAspectRatios());
  // A ratio that is not in the list leaves the box on its first entry, while the bloc keeps its
  // own value until the merchant picks one.
  ratio->setCurrentText(now.aspectRatio);
  // activated fires for the merchant's choice only, not when code sets the box, and also when the
  // same entry is picked again.
  QObject::connect(ratio, &QComboBox::activated, &bloc,
                   [&bloc, ratio](int index) { bloc.setAspectRatio(ratio->itemText(index)); });
  column->addWidget(ratio);

  ImageGenerationOutputSettings output;
  output.imageSize = now.outputImageSize;
  output.resolution = now.referenceResolution;
  output.onImageSizeChanged = [&bloc](const QString& size) { bloc.setOutputImageSize(size); };
  output.onResolutionChanged = [&bloc](const QString& resolution) { bloc.setReferenceResolution(resolution); };
  output.imageSizeLabel = texts.imageSize();
  output.resolutionLabel = texts.referenceResolution();
  output.imageSizeItemLabel = [](const QString& value) {
    const auto& t = promptStepTexts().imagePromptWizard().customizeStep();
    // Any value other than 1K and 2K is worded as 4K, so a new size needs a branch of its own
    // here.
    return value == u"1K" ? t.size1k() : value == u"2K" ? t.size2k() : t.size4k();
  };
  output.resolutionItemLabel = [](const QString& value) {
    const auto& t = promptStepTexts().imagePromptWizard().customizeStep();
    // The same pattern: whatever is neither low nor medium is worded as high.
    return value == u"MEDIA_RESOLUTION_LOW"      ? t.resolutionLow()
           : value == u"MEDIA_RESOLUTION_MEDIUM" ? t.resolutionMedium()
                                                 : t.resolutionHigh();
  };
  auto* outputForm = new ImageGenerationOutputSettingsForm(std::move(output), body);
  outputForm->setObjectName(QStringLiteral("promptWizardOutputSettings"));
  column->addWidget(outputForm);

  auto* advanced = new QWidget(body);
  auto* advancedRow = new QHBoxLayout(advanced);
  advancedRow->setContentsMargins(0, 0, 0, 0);
  auto* advancedTexts = new QVBoxLayout;
  advancedTexts->addWidget(new QLabel(texts.advancedOptions(), advanced));
  auto* advancedLine = new QLabel(texts.advancedOptionsDescription(), advanced);
  advancedLine->setWordWrap(true);
  advancedTexts->addWidget(advancedLine);
  advancedRow->addLayout(advancedTexts, 1);
  auto* toggle = new ToggleSwitch(advanced);
  toggle->setObjectName(QStringLiteral("promptWizardAdvanced"));
  toggle->setChecked(now.showAdvanced);
  advancedRow->addWidget(toggle);
  column->addWidget(advanced);

  // The variables' form, built once for the template and kept while shown so
  // that typing in it keeps its caret.
  auto* variables = new QWidget(body);
  variables->setObjectName(QStringLiteral("promptWizardVariables"));
  auto* variablesColumn = new QVBoxLayout(variables);
  variablesColumn->setContentsMargins(0, 0, 0, 0);
  // A template without variables gets a hint in place of the form, under the same switch, so
  // turning on the advanced options never opens a blank area.
  if (now.selectedTemplate->propsSchema.size() == 0) {
    variablesColumn->addWidget(makePromptWizardEmptyState(
        LineIcon::tune, [] { return promptStepTexts().imagePromptWizard().customizeStep().noAdvancedOptions(); },
        variables));
  } else {
    variablesColumn->addWidget(new SchemaPropsForm(
        now.selectedTemplate->propsSchema, now.props,
        [&bloc](const QString& key, const quelva::Json& value) { bloc.setProp(key, value); }, variables));
  }
  // The first visibility is set directly, because the switch was checked before its signal was
  // connected.
  variables->setVisible(now.showAdvanced);
  QObject::connect(toggle, &QAbstractButton::toggled, &bloc, [&bloc, variables](bool on) {
    bloc.setShowAdvanced(on);
    // Hiding keeps the form alive, so what was typed is still there when the switch is turned on
    // again.
    variables->setVisible(on);
  });
  column->addWidget(variables);
  column->addStretch(1);
  // The body had no parent until now; the scroll area takes it over and deletes it with the
  // dialog.
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);

  auto* close = new QPushButton(promptStepTexts().g().close(), dialog->card());
  close->setObjectName(QStringLiteral("promptWizardSettingsClose"));
  setThemeRole(close, ThemeRole::textButton);
  QObject::connect(close, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  outer->addWidget(close, 0, Qt::AlignRight);
  dialog->show();
  return dialog;
}

}  // namespace ravureda

#include "moc_product_image_prompt_steps.cpp"
