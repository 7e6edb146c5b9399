/*
 * Puts a picture editor together from widgets stacked in a single grid cell of the card, where the
 * stacking order decides what covers what, and turns presses on its bars into steps of the model's
 * undo stack. A tool runs between openTool, which begins a model session and builds the tool's
 * bar, and either finishTool, which commits, or closeTool, which discards; both end in leaveTool.
 * Changes of the stack come back through signals to refresh, which works out from tool_, ownBars_
 * and the model which parts are shown. The canvas and the bars hold on to the model, so they have
 * to be deleted before it is replaced or destroyed. The result leaves as the finished signal, sent
 * before the page is dismissed, and the coroutines at the end wait for the closing to hand it to
 * their caller.
 */
#include "quelva_ravureda/src/image_editor/image_editor_page.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_app_image_editor.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/network_image_cache.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/emoji_picker_page.h"
#include "quelva_ravureda/src/image_editor/frosted_glass_pane.h"
#include "quelva_ravureda/src/image_editor/image_editor_canvas.h"
#include "quelva_ravureda/src/image_editor/image_editor_texts.h"
#include "quelva_ravureda/src/image_editor/image_renderer.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/icon_dialog.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QButtonGroup>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace ravureda {

namespace {

// The editor's palette: the dark surfaces, and the light-blue accent of its sliders.
QString imagePageStyleSheet() {
  // The arg calls fill the lowest markers still open, so their order is the mapping: the three
  // strings take %1 to %3, then the sizes take %4, %5 and %6, and so on up to %10. A new marker in
  // the middle shifts those after it.
  const SurfacePalette dark = darkSurfacePalette();
  // An alpha of 215 out of 255 leaves the bars about 84 percent opaque, so the picture stays
  // faintly visible behind them.
  const QColor bar = QColor(dark.surface.red(), dark.surface.green(), dark.surface.blue(), 215);
  const QColor accent(material::blue);
  const UiScale& scale = UiScale::instance();
  return QStringLiteral(
             "QWidget#imageEditorBar { background: %1; }"
             "QWidget#imageEditorBar QPushButton { color: %2; background: transparent; border: none;"
             "  padding: %4px %5px; border-radius: %6px; min-width: 0; min-height: 0; }"
             "QWidget#imageEditorBar QPushButton:checked { background: %7; }"
             "QWidget#imageEditorBar QPushButton:disabled { color: %8; }"
             "QWidget#imageEditorBar QLabel { color: %2; }"
             "QWidget#imageEditorBar QLineEdit { color: %2; background: %7; border: none; padding: %4px; }"
             "QSlider::groove:horizontal { height: %4px; background: %7; border-radius: 2px; }"
             "QSlider::groove:vertical { width: %4px; background: %7; border-radius: 2px; }"
             "QSlider::sub-page:horizontal { background: %3; border-radius: 2px; }"
             "QSlider::add-page:vertical { background: %3; border-radius: 2px; }"
             "QSlider::handle { background: %3; width: %9px; height: %9px; margin: -%10px; border-radius: %10px; }")
      .arg(bar.name(QColor::HexArgb), dark.onSurface.name(), accent.lighter(130).name())
      .arg(scale.px(4))
      .arg(scale.px(10))
      .arg(scale.px(8))
      .arg(QColor(255, 255, 255, 40).name(QColor::HexArgb),
           QColor(dark.onSurface.red(), dark.onSurface.green(), dark.onSurface.blue(), 90).name(QColor::HexArgb))
      .arg(scale.px(14))
      .arg(scale.px(5));
}

// The object name is what ties a bar to the imageEditorBar rules of the style sheet; a bar under
// another name loses its background and the look of its buttons.
QWidget* imagePageBar(QWidget* parent) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QStringLiteral("imageEditorBar"));
  bar->setAttribute(Qt::WA_StyledBackground);
  return bar;
}

// A text of the editor, read again on every change of language.
using ImagePageText = std::function<QString()>;

// An empty text function leaves the button without a label, which is how the colour swatches are
// made. Otherwise the label is bound to the language and set again by the same function.
QPushButton* imagePageButton(const ImagePageText& text, const QString& name, QWidget* parent = nullptr) {
  auto* button = new QPushButton(parent);
  // A left-to-right mark first: labels such as "4*3" keep their order when the
  // application around the editor reads right to left.
  if (text) bindTexts(button, [button, text] { button->setText(QChar(0x200E) + text()); });
  button->setObjectName(name);
  button->setCursor(Qt::PointingHandCursor);
  // A press leaves the keyboard focus where it was, so choosing a style or a colour does not take
  // the cursor out of the text field.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QLabel* imagePageLabel(const ImagePageText& text) {
  auto* label = new QLabel;
  bindTexts(label, [label, text] { label->setText(text()); });
  return label;
}

// The value is set here, before a caller connects to valueChanged, so building a bar adds no step
// to the history.
QSlider* imagePageSlider(Qt::Orientation orientation, int from, int to, int value, const QString& name) {
  auto* slider = new QSlider(orientation);
  slider->setObjectName(name);
  // The range comes first, since setValue clamps to the range in force: with the slider's default
  // of 0 to 99, a starting value of -40 would become 0.
  slider->setRange(from, to);
  slider->setValue(value);
  return slider;
}

// A row of buttons that scrolls sideways when the window is narrow.
QScrollArea* imagePageStrip(QWidget* content) {
  // Never squeezed below its labels: a narrow window scrolls the row.
  content->setMinimumWidth(content->sizeHint().width());
  auto* area = new QScrollArea;
  area->setWidget(content);
  // The row grows with a wide window, while the minimum width set above stops it from shrinking,
  // so the surplus is scrolled instead.
  area->setWidgetResizable(true);
  area->setFrameShape(QFrame::NoFrame);
  // Scrolled by the wheel or a drag; a bar would cover the row.
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  // The height is fixed from the content's hint plus a few spare pixels, because a scroll area
  // would otherwise take height the bar does not have to give.
  area->setFixedHeight(content->sizeHint().height() + UiScale::instance().px(4));
  return area;
}

// A short row of choices that share the width: no scrolling, nothing hidden
// off the edge of a narrow window.
class ImagePageShareRow final : public QWidget {
 public:
  // Asks for its widest, and takes what the bar has up to that.
  [[nodiscard]] QSize sizeHint() const override { return {maximumWidth(), QWidget::sizeHint().height()}; }
};

// The caller is expected to set a maximum width afterwards: the row's size hint is that maximum,
// and without one it would ask for the largest width a widget can have.
QWidget* imagePageShareRow(const QList<QPushButton*>& buttons) {
  auto* row = new ImagePageShareRow;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const int padding = UiScale::instance().px(2);
  for (QPushButton* button : buttons) {
    // The button's own sheet wins over the card's for the left and right padding only; the
    // vertical padding and the colours still come from the bar's rules.
    button->setStyleSheet(QStringLiteral("padding-left: %1px; padding-right: %1px;").arg(padding));
    button->setMinimumWidth(0);
    // Ignored takes the label's width out of the reckoning, so the equal stretch alone divides the
    // row: seven buttons in 720 pixels get about 102 each, whatever the language.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(button, 1);
  }
  return row;
}

// The colours offered for strokes and text.
const std::vector<QColor>& imagePageColours() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<QColor> colours{QColor(material::red),   QColor(Qt::white),        QColor(Qt::black),
                                           QColor(material::orange), QColor(material::amber), QColor(material::green),
                                           QColor(material::blue),  QColor(material::purple)};
  return colours;
}

// The swatches are named by their place in the list, name0, name1 and so on, and share an
// exclusive group. When the current colour is not in the list, no swatch starts out checked.
QWidget* imagePageColourRow(const QString& name, std::function<void(QColor)> chosen, const QColor& current) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(row);
  const UiScale& scale = UiScale::instance();
  int index = 0;
  for (const QColor& colour : imagePageColours()) {
    auto* swatch = imagePageButton({}, name + QString::number(index++));
    swatch->setCheckable(true);
    swatch->setChecked(colour == current);
    // The side is 22 and the radius below is 11, half of it, which makes the square button a
    // circle.
    swatch->setFixedSize(scale.size(22, 22));
    swatch->setStyleSheet(QStringLiteral("QPushButton { background: %1; border-radius: %2px; border: 2px solid %3;"
                                         "  min-width: 0; min-height: 0; padding: 0; }"
                                         "QPushButton:checked { border-color: %4; }")
                              .arg(colour.name())
                              .arg(scale.px(11))
                              .arg(QColor(255, 255, 255, 60).name(QColor::HexArgb), QColor(material::blue).name()));
    group->addButton(swatch);
    // Connected to clicked and not to toggled, so marking the current colour above does not call
    // chosen. The colour and the callback are copied, since the handler outlives this call.
    QObject::connect(swatch, &QPushButton::clicked, row, [chosen, colour] { chosen(colour); });
    layout->addWidget(swatch);
  }
  layout->addStretch(1);
  return row;
}

// Buttons call this again after a change of language, so it returns the text of the moment. A
// value outside the enumeration gives an empty label.
QString imageFilterLabel(ImageFilter filter) {
  const auto& filters = imageEditorTexts().filters();
  switch (filter) {
    case ImageFilter::none: return filters.none();
    case ImageFilter::mono: return filters.mono();
    case ImageFilter::sepia: return filters.sepia();
    case ImageFilter::cool: return filters.cool();
    case ImageFilter::warm: return filters.warm();
    case ImageFilter::vivid: return filters.vivid();
    case ImageFilter::fade: return filters.fade();
  }
  return {};
}


// The ratios' own spellings ("4*3") are the same in every language.
QString imageCropRatioText(CropRatio ratio) {
  if (ratio == CropRatio::free) return imageEditorTexts().page().ratioFree();
  if (ratio == CropRatio::original) return imageEditorTexts().page().ratioOriginal();
  return cropRatioLabel(ratio);
}

// Covers the canvas: the text page's darkening, the loading veil. It takes
// the pointer so that nothing below reacts while it is up.
class ImagePageVeil final : public QWidget {
 public:
  // Only a veil with the loading text listens for language changes, as it is the one that draws a
  // translated string itself.
  ImagePageVeil(QWidget* parent, qreal opacity, bool spinnerText)
      : QWidget(parent), opacity_(opacity), spinnerText_(spinnerText) {
    if (spinnerText_) onLanguageChange(this, [this] { update(); });
  }
  // Drawn over the darkening: the text page's draft.
  std::function<void(QPainter&)> content;

 protected:
  // The darkening goes first, then the content, then the loading text, so neither of the latter
  // two is dimmed.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The opacity runs from 0 to 1 and is cut to a whole alpha: 0.26 gives 66 of 255 and 0.6 gives
    // 153.
    painter.fillRect(rect(), QColor(0, 0, 0, int(255 * opacity_)));
    if (content) content(painter);
    if (!spinnerText_) return;
    painter.setPen(darkSurfacePalette().onSurface);
    painter.drawText(rect(), Qt::AlignCenter, imageEditorTexts().page().loading());
  }

 private:
  qreal opacity_;
  bool spinnerText_;
};

}  // namespace

// Serves three places: the title in the top bar, the labels of the tool buttons except crop, and
// the name given to the tool's session. No tool means an empty title.
QString imageToolTitle(ImageEditorPage::Tool tool) {
  const auto& page = imageEditorTexts().page();
  switch (tool) {
    case ImageEditorPage::Tool::none: return {};
    case ImageEditorPage::Tool::paint: return page.paint();
    case ImageEditorPage::Tool::text: return page.textTool();
    case ImageEditorPage::Tool::cropRotate: return page.cropRotate();
    case ImageEditorPage::Tool::tune: return page.tune();
    case ImageEditorPage::Tool::filter: return page.filter();
    case ImageEditorPage::Tool::blur: return page.blur();
  }
  return {};
}

// For a picture still on its way. The page is built on an empty document, because the canvas needs
// a model from the start, and stays under the loading veil until setDocument brings the real one.
ImageEditorPage::ImageEditorPage(QWidget* context) : ImageEditorPage(context, ImageDocument{}) { setLoading(true); }

// The model is made before the body runs, since build hands the canvas a reference to it.
ImageEditorPage::ImageEditorPage(QWidget* context, ImageDocument document)
    : ModalOverlay(context, false), model_(std::make_unique<ImageEditorModel>(std::move(document))) {
  setObjectName(QStringLiteral("imageEditorPage"));
  // It shows no title: its steps not yet done are named as the picture.
  nameDraftAs(&TranslationsAppDesktopUpdateUnsavedOnQuitAr::picture);
  setPlacement(Placement::fill);
  setPaintsCardSurface(false);
  setBarrierColor(darkSurfacePalette().scaffoldBackground);
  // The editor reads left to right in every language.
  setLayoutDirection(Qt::LeftToRight);
  build();
  // The open tool's title is set by refresh.
  onLanguageChange(this, [this] { refresh(); });
}

ImageEditorPage::~ImageEditorPage() {
  // The canvas and its bars hold the model: they go before it does, and the
  // stack's last signals find no page to refresh.
  disconnect(&model_->undoStack(), nullptr, this, nullptr);
  // Left to the base class, the card would be deleted only after this class's members, model_
  // among them, were already gone.
  delete card();
}

// Runs at construction and again from setDocument, so the connections to the model and the canvas
// are made here and not in the constructor. Widgets made later lie above earlier ones: canvas,
// backdrop, size slider, top bar, bottom bar, veil.
void ImageEditorPage::build() {
  card()->setStyleSheet(imagePageStyleSheet());
  auto* grid = new QGridLayout(card());
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  canvas_ = new ImageEditorCanvas(*model_, card());
  grid->addWidget(canvas_, 0, 0);
  auto* backdrop = new ImagePageVeil(card(), 0.26, false);
  backdrop->content = [this](QPainter& painter) {
    if (tool_ != Tool::text) return;
    // The draft where the layer will land, at the size the canvas shows it.
    EditorLayer draft;
    // The draft is a layer made up for this painting alone; the model sees the text only when
    // finishTool runs.
    draft.kind = LayerKind::text;
    draft.text = textDraft_;
    // An existing layer lends its own transform, so the draft shows with the place, scale and turn
    // it will keep. A new text has no layer yet and takes the centre, as addLayer will do: an
    // output of 800 by 600 gives (400, 300).
    const int index = model_->document().layerIndex(textLayer_);
    if (index >= 0) {
      draft.transform = model_->document().layers[size_t(index)].transform;
    } else {
      const QSize size = model_->document().outputSize();
      draft.transform.position = QPointF(size.width() / 2.0, size.height() / 2.0);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Combined with the painter's own transform, not put in its place. From here on coordinates
    // are those of the document, until restore brings back the widget's for what is painted next.
    painter.setTransform(canvas_->documentToWidget(), true);
    paintImageLayer(painter, draft);
    painter.restore();
  };
  backdrop_ = backdrop;
  backdrop_->setObjectName(QStringLiteral("imageEditorTextBackdrop"));
  backdrop_->hide();
  grid->addWidget(backdrop_, 0, 0);
  // The text page's size slider, 56 below the top, along the left edge.
  textSizeBox_ = new QWidget(card());
  auto* sizeColumn = new QVBoxLayout(textSizeBox_);
  sizeColumn->setContentsMargins(UiScale::instance().margins(12, 56, 0, 0));
  // These are the limits of the slider, not of the text: openTool sets the handle for the layer at
  // hand, and 32 is just the start.
  textSize_ = imagePageSlider(Qt::Vertical, 12, 160, 32, QStringLiteral("imageEditorTextSize"));
  sizeColumn->addWidget(textSize_);
  textSizeBox_->hide();
  grid->addWidget(textSizeBox_, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  topBar_ = buildTopBar();
  grid->addWidget(topBar_, 0, 0, Qt::AlignTop);
  bottomBar_ = buildMainBottomBar();
  grid->addWidget(bottomBar_, 0, 0, Qt::AlignBottom);
  loadingOverlay_ = new ImagePageVeil(card(), 0.6, true);
  loadingOverlay_->setObjectName(QStringLiteral("imageEditorLoading"));
  loadingOverlay_->hide();
  grid->addWidget(loadingOverlay_, 0, 0);

  // One push can raise several of these signals. That does no harm, because refresh works
  // everything out from the present state and changes nothing in the document.
  const auto changed = [this] { refresh(); };
  connect(&model_->undoStack(), &QUndoStack::indexChanged, this, changed);
  connect(&model_->undoStack(), &QUndoStack::canUndoChanged, this, changed);
  connect(&model_->undoStack(), &QUndoStack::canRedoChanged, this, changed);
  // A step of the picture's history is the merchant's edit on the canvas, a
  // control of its own: the watch learns of it here.
  connect(&model_->undoStack(), &QUndoStack::indexChanged, this, [this] {
    // Undoing back to the clean point moves the index too, but leaves nothing edited to report.
    if (!model_->undoStack().isClean()) markEdited(canvas_);
  });
  // The paint page's top bar, its own or the caller's, steps aside while a stroke is drawn.
  connect(canvas_, &ImageEditorCanvas::drawingChanged, this, [this] {
    if (tool_ == Tool::paint) refresh();
  });
  connect(canvas_, &ImageEditorCanvas::selectionChanged, this, changed);
  // A layer of another kind, or an id no longer in the document, does nothing here; text layers
  // open the text page on themselves.
  connect(canvas_, &ImageEditorCanvas::layerActivated, this, [this](int id) {
    const int index = model_->document().layerIndex(id);
    if (index < 0 || model_->document().layers[size_t(index)].kind != LayerKind::text) return;
    // Set before openTool, which looks the layer up by this id to fill the draft.
    textLayer_ = id;
    openTool(Tool::text);
  });
  // The canvas' gestures tell the page when a transform starts and ends.
  canvas_->installEventFilter(this);
  refresh();
}

// One bar serves both the main page and the tools. The undo pair and the tool's title share the
// middle, and refresh shows one or the other.
QWidget* ImageEditorPage::buildTopBar() {
  auto* bar = imagePageBar(card());
  auto* row = new QHBoxLayout(bar);
  const UiScale& scale = UiScale::instance();
  row->setContentsMargins(scale.margins(8, 6, 8, 6));
  auto* close = imagePageButton([] { return imageEditorTexts().page().close(); }, QStringLiteral("imageEditorClose"));
  toolTitle_ = new QLabel;
  toolTitle_->setObjectName(QStringLiteral("imageEditorToolTitle"));
  undo_ = imagePageButton([] { return imageEditorTexts().page().undo(); }, QStringLiteral("imageEditorUndo"));
  redo_ = imagePageButton([] { return imageEditorTexts().page().redo(); }, QStringLiteral("imageEditorRedo"));
  done_ = imagePageButton([] { return imageEditorTexts().page().done(); }, QStringLiteral("imageEditorDone"));
  QFont bold = done_->font();
  bold.setBold(true);
  done_->setFont(bold);
  toolTitle_->setFont(bold);
  row->addWidget(close);
  row->addStretch(1);
  row->addWidget(toolTitle_);
  row->addWidget(undo_);
  row->addWidget(redo_);
  row->addStretch(1);
  row->addWidget(done_);
  toolTopBar_ = bar;
  // With no tool open this leaves the whole page; otherwise it drops only the tool's changes. The
  // explicit this is needed because the local button named close hides the method.
  connect(close, &QPushButton::clicked, this, [this] { tool_ == Tool::none ? this->close() : closeTool(); });
  // Done works on the same two levels: it exports the picture from the main page, and inside a
  // tool it merely keeps that tool's changes.
  connect(done_, &QPushButton::clicked, this, [this] { tool_ == Tool::none ? done() : finishTool(); });
  connect(undo_, &QPushButton::clicked, this, &ImageEditorPage::undo);
  connect(redo_, &QPushButton::clicked, this, &ImageEditorPage::redo);
  return bar;
}

QWidget* ImageEditorPage::buildMainBottomBar() {
  auto* bar = imagePageBar(card());
  auto* column = new QVBoxLayout(bar);
  column->setContentsMargins(UiScale::instance().margins(4, 8, 4, 8));
  // The plain strings end up in the object names of the buttons and are not shown; the labels come
  // from the translations.
  const std::pair<Tool, const char*> tools[] = {{Tool::paint, "paint"}, {Tool::text, "text"},
                                                 {Tool::cropRotate, "crop"}, {Tool::tune, "tune"},
                                                 {Tool::filter, "filter"}, {Tool::blur, "blur"}};
  QList<QPushButton*> buttons;
  for (const auto& [tool, name] : tools) {
    // The crop button has a shorter label of its own, while the tool's title names cropping and
    // rotating together.
    auto* button = imagePageButton([tool = tool] { return tool == Tool::cropRotate ? imageEditorTexts().page().crop() : imageToolTitle(tool); },
                                   QStringLiteral("imageEditorTool_") + QString::fromLatin1(name));
    // The tool is copied into the handler, because the loop's name for it refers into the local
    // array, which is gone by the time of a click.
    connect(button, &QPushButton::clicked, this, [this, tool = tool] { openTool(tool); });
    buttons.append(button);
  }
  auto* emoji = imagePageButton([] { return imageEditorTexts().page().emoji(); }, QStringLiteral("imageEditorTool_emoji"));
  connect(emoji, &QPushButton::clicked, this, &ImageEditorPage::openStickerPage);
  buttons.append(emoji);
  auto* row = imagePageShareRow(buttons);
  row->setMaximumWidth(UiScale::instance().px(720));
  column->addWidget(row, 0, Qt::AlignHCenter);
  return bar;
}

// The tool and the brush are kept by the canvas, not by the bar. Reopening the page therefore
// shows the last choice, although the bar itself is deleted each time a tool is left.
QWidget* ImageEditorPage::buildPaintBar() {
  auto* bar = imagePageBar(card());
  auto* column = new QVBoxLayout(bar);
  const UiScale& scale = UiScale::instance();
  column->setContentsMargins(scale.margins(8, 6, 8, 8));
  auto* strip = new QWidget;
  auto* modes = new QHBoxLayout(strip);
  modes->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(bar);
  for (PaintTool tool : paintTools()) {
    auto* button = imagePageButton([tool] { return paintToolLabel(tool); }, QStringLiteral("imagePaintMode_%1").arg(int(tool)));
    button->setCheckable(true);
    button->setChecked(tool == canvas_->paintTool());
    group->addButton(button);
    connect(button, &QPushButton::clicked, this, [this, tool] { canvas_->setPaintTool(tool); });
    modes->addWidget(button);
  }
  column->addWidget(imagePageStrip(strip));
  auto* row = new QHBoxLayout;
  // The brush is set as a whole, so the colour row passes the current width along, and the width
  // slider below passes the current colour. Leaving that out would reset the other half.
  row->addWidget(imagePageColourRow(
      QStringLiteral("imagePaintColour"),
      [this](QColor colour) { canvas_->setBrush(colour, canvas_->brush().width); }, canvas_->brush().color), 1);
  auto* width = imagePageSlider(Qt::Horizontal, 1, 40, int(canvas_->brush().width), QStringLiteral("imagePaintWidth"));
  width->setFixedWidth(scale.px(96));
  connect(width, &QSlider::valueChanged, this, [this](int value) { canvas_->setBrush(canvas_->brush().color, value); });
  row->addWidget(width);
  column->addLayout(row);
  return bar;
}

// The controls write to textDraft_ and repaint the backdrop; the document is untouched until
// finishTool. The draft has to be filled before this runs, as the field and the checked buttons
// start from it.
QWidget* ImageEditorPage::buildTextBar() {
  auto* bar = imagePageBar(card());
  auto* column = new QVBoxLayout(bar);
  column->setContentsMargins(UiScale::instance().margins(8, 6, 8, 8));
  textField_ = new QLineEdit(textDraft_.text);
  textField_->setObjectName(QStringLiteral("imageTextField"));
  // The pointer is copied rather than read through the page, whose textField_ is set to null when
  // the tool is left.
  bindTexts(textField_, [field = textField_] { field->setPlaceholderText(imageEditorTexts().page().enterText()); });
  connect(textField_, &QLineEdit::textChanged, this, [this](const QString& text) {
    textDraft_.text = text;
    backdrop_->update();
  });
  column->addWidget(textField_);
  auto* row = new QHBoxLayout;
  row->addWidget(imagePageColourRow(
      QStringLiteral("imageTextColour"),
      [this](QColor colour) {
        textDraft_.color = colour;
        backdrop_->update();
      },
      textDraft_.color), 1);
  auto* styles = new QButtonGroup(bar);
  using PageTexts = TranslationsAppImageEditorPageAr;
  // The labels are kept as pointers to the translation methods and not as strings, so that a
  // change of language can read them again.
  const std::pair<TextFontStyle, QString (PageTexts::*)() const> choices[] = {
      {TextFontStyle::regular, &PageTexts::regular},
      {TextFontStyle::bold, &PageTexts::bold},
      {TextFontStyle::italic, &PageTexts::italic},
      {TextFontStyle::serif, &PageTexts::serif}};
  for (const auto& [style, label] : choices) {
    auto* button = imagePageButton([label = label] { return (imageEditorTexts().page().*label)(); },
                                   QStringLiteral("imageTextStyle_%1").arg(int(style)));
    button->setCheckable(true);
    button->setChecked(style == textDraft_.fontStyle);
    styles->addButton(button);
    connect(button, &QPushButton::clicked, this, [this, style = style] {
      textDraft_.fontStyle = style;
      backdrop_->update();
    });
    row->addWidget(button);
  }
  column->addLayout(row);
  return bar;
}

QWidget* ImageEditorPage::buildCropBar() {
  auto* bar = imagePageBar(card());
  auto* column = new QVBoxLayout(bar);
  column->setContentsMargins(UiScale::instance().margins(8, 6, 8, 8));
  auto* group = new QButtonGroup(bar);
  QList<QPushButton*> ratios;
  for (CropRatio ratio : cropRatios()) {
    auto* button = imagePageButton([ratio] { return imageCropRatioText(ratio); },
                                   QStringLiteral("imageCropRatio_") + cropRatioLabel(ratio));
    button->setCheckable(true);
    // A new bar starts at free, in step with the free aspect that openTool gives the canvas.
    button->setChecked(ratio == CropRatio::free);
    group->addButton(button);
    connect(button, &QPushButton::clicked, this, [this, ratio] {
      // The ratio is applied to the document first, as a step of the session; what follows only
      // tells the canvas how its handles should behave.
      model_->setCropRatio(ratio);
      // The corner handles keep the chosen ratio; free leaves them free.
      const QRect shown = model_->document().picture
                              ? cropRectForRatio(orientedSize(model_->document().picture->size(),
                                                              model_->document().orientation.quarterTurnsLeft),
                                                 ratio)
                              : QRect();
      // The aspect is measured on the crop rectangle itself, which also covers the original ratio:
      // 1600 by 900 gives about 1.78. Zero stands for free handles, and is used as well when there
      // is no picture, which avoids a division by zero.
      canvas_->setCropAspect(ratio == CropRatio::free || shown.isEmpty() ? 0 : qreal(shown.width()) / shown.height());
    });
    ratios.append(button);
  }
  auto* ratioRow = imagePageShareRow(ratios);
  ratioRow->setMaximumWidth(UiScale::instance().px(640));
  column->addWidget(ratioRow, 0, Qt::AlignHCenter);
  auto* row = new QHBoxLayout;
  auto* rotate = imagePageButton([] { return imageEditorTexts().page().rotate(); }, QStringLiteral("imageCropRotate"));
  auto* flip = imagePageButton([] { return imageEditorTexts().page().flip(); }, QStringLiteral("imageCropFlip"));
  auto* reset = imagePageButton([] { return imageEditorTexts().page().reset(); }, QStringLiteral("imageCropReset"));
  connect(rotate, &QPushButton::clicked, this, [this] {
    model_->rotateLeft();
    // A locked ratio turns with the picture: 16*9 stands as 9*16 after a quarter turn.
    if (canvas_->cropAspect() > 0) canvas_->setCropAspect(1 / canvas_->cropAspect());
  });
  connect(flip, &QPushButton::clicked, this, [this] { model_->flip(); });
  connect(reset, &QPushButton::clicked, this, [this, group] {
    model_->resetOrientation();
    canvas_->setCropAspect(0);
    // Checking a button from code emits no clicked signal, so the reset is not followed by a step
    // for the ratio.
    group->buttons().constFirst()->setChecked(true);
  });
  row->addStretch(1);
  row->addWidget(rotate);
  row->addWidget(flip);
  row->addWidget(reset);
  row->addStretch(1);
  column->addLayout(row);
  return bar;
}

QWidget* ImageEditorPage::buildTuneBar() {
  auto* bar = imagePageBar(card());
  auto* grid = new QGridLayout(bar);
  grid->setContentsMargins(UiScale::instance().margins(12, 8, 12, 8));
  using PageTexts = TranslationsAppImageEditorPageAr;
  // Ties a slider to its value and its label through pointers to members, so one loop can build
  // all the rows.
  struct TuneField {
    qreal TuneValues::*field;
    QString (PageTexts::*label)() const;
    const char* name;
  };
  const TuneField fields[] = {{&TuneValues::brightness, &PageTexts::brightness, "brightness"},
                              {&TuneValues::contrast, &PageTexts::contrast, "contrast"},
                              {&TuneValues::saturation, &PageTexts::saturation, "saturation"},
                              {&TuneValues::warmth, &PageTexts::warmth, "warmth"}};
  int line = 0;
  for (const auto& [field, label, name] : fields) {
    grid->addWidget(imagePageLabel([label = label] { return (imageEditorTexts().page().*label)(); }), line, 0);
    // The slider counts in hundredths, so 35 stands for 0.35. Rounding matters on the way back:
    // 0.29 times 100 comes out just below 29 in floating point, and a plain cast would show 28.
    auto* slider = imagePageSlider(Qt::Horizontal, -100, 100,
                                   int(std::lround(model_->document().adjustments.tune.*field * 100)),
                                   QStringLiteral("imageTune_") + QLatin1String(name));
    connect(slider, &QSlider::valueChanged, this, [this, field = field](int value) {
      // Reads the present values and changes one field, so moving one slider keeps what the others
      // have set.
      TuneValues tune = model_->document().adjustments.tune;
      tune.*field = value / 100.0;
      model_->setTune(tune);
    });
    grid->addWidget(slider, line++, 1);
  }
  return bar;
}

QWidget* ImageEditorPage::buildFilterBar() {
  auto* bar = imagePageBar(card());
  auto* column = new QVBoxLayout(bar);
  const UiScale& scale = UiScale::instance();
  column->setContentsMargins(scale.margins(8, 6, 8, 8));
  auto* strip = new QWidget;
  auto* row = new QHBoxLayout(strip);
  row->setContentsMargins(0, 0, 0, 0);
  auto* group = new QButtonGroup(bar);
  // Each choice shows the picture under its filter, made small once.
  const int side = scale.px(56);
  // A copy, so trying out filters leaves the document alone. Strokes and layers are dropped
  // because the previews show the background only, while its crop, turns and tuning stay in.
  ImageDocument sample = model_->document();
  sample.strokes.clear();
  sample.layers.clear();
  ImageRenderer previews;
  for (ImageFilter filter : {ImageFilter::none, ImageFilter::mono, ImageFilter::sepia, ImageFilter::cool,
                             ImageFilter::warm, ImageFilter::vivid, ImageFilter::fade}) {
    auto* button = imagePageButton([filter] { return imageFilterLabel(filter); },
                                   QStringLiteral("imageFilter_%1").arg(int(filter)));
    sample.adjustments.filter = filter;
    // The previews show the filter in full, even when the document uses it at a lower strength.
    sample.adjustments.filterStrength = 1;
    if (sample.picture) {
      // A very flat picture can lose a side here: 4000 by 40 scaled into a square of 56 gives a
      // height of 0. Such a size is replaced below by a single pixel.
      const QSize size = sample.outputSize().scaled(side, side, Qt::KeepAspectRatio);
      const SharedPicture preview = previews.adjustedBackground(sample, size.isEmpty() ? QSize(1, 1) : size);
      if (preview) button->setIcon(QIcon(QPixmap::fromImage(*preview)));
      button->setIconSize(QSize(side, side));
    }
    button->setCheckable(true);
    button->setChecked(filter == model_->document().adjustments.filter);
    group->addButton(button);
    connect(button, &QPushButton::clicked, this, [this, filter] {
      // The filter and its strength are set together, so the buttons hand over the current
      // strength and the slider further down hands over the current filter.
      model_->setFilter(filter, model_->document().adjustments.filterStrength);
    });
    row->addWidget(button);
  }
  column->addWidget(imagePageStrip(strip));
  auto* line = new QHBoxLayout;
  line->addWidget(imagePageLabel([] { return imageEditorTexts().page().strength(); }));
  auto* strength = imagePageSlider(Qt::Horizontal, 0, 100,
                                   int(std::lround(model_->document().adjustments.filterStrength * 100)),
                                   QStringLiteral("imageFilterStrength"));
  connect(strength, &QSlider::valueChanged, this, [this](int value) {
    model_->setFilter(model_->document().adjustments.filter, value / 100.0);
  });
  line->addWidget(strength, 1);
  column->addLayout(line);
  return bar;
}

QWidget* ImageEditorPage::buildBlurBar() {
  auto* bar = imagePageBar(card());
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(UiScale::instance().margins(12, 10, 12, 10));
  row->addWidget(imagePageLabel([] { return imageEditorTexts().page().blur(); }));
  // The slider runs in hundredths of the blur amount, with its upper end taken from the shared
  // limit, so raising that constant widens the slider as well.
  auto* slider = imagePageSlider(Qt::Horizontal, 0, int(kImageEditorMaxBlur * 100),
                                 int(std::lround(model_->document().adjustments.blur * 100)),
                                 QStringLiteral("imageBlurAmount"));
  connect(slider, &QSlider::valueChanged, this, [this](int value) { model_->setBlur(value / 100.0); });
  row->addWidget(slider, 1);
  return bar;
}

// Ignored while another tool is open, since the page holds one session and one tool bar at a time,
// and also while the picture loads or the page is on its way out.
void ImageEditorPage::openTool(Tool tool) {
  if (tool == Tool::none || tool_ != Tool::none || finishing_ || loading()) return;
  tool_ = tool;
  // The session begins before the bar exists, so no control can change the document outside it.
  model_->beginToolSession(imageToolTitle(tool));
  canvas_->setMode(tool == Tool::paint        ? ImageEditorCanvas::Mode::paint
                   : tool == Tool::cropRotate ? ImageEditorCanvas::Mode::crop
                                              : ImageEditorCanvas::Mode::view);
  canvas_->setCropAspect(0);
  if (tool == Tool::text) {
    const int index = model_->document().layerIndex(textLayer_);
    // The draft is a copy, which is why closing the tool needs no repair of the layer.
    textDraft_ = index >= 0 ? model_->document().layers[size_t(index)].text : TextLayerContent{};
    // An id whose layer is gone counts as a new text; otherwise finishTool would try to edit a
    // layer that is not there.
    if (index < 0) textLayer_ = 0;
    // The slider is not yet connected to the draft, so a font size outside 12 to 160 moves the
    // handle to the nearest end and leaves the draft's own size as it was.
    textSize_->setValue(int(textDraft_.fontSize));
  }
  // The builders read the draft, the canvas and the document for their starting values, so they
  // come after all of these have been prepared.
  switch (tool) {
    case Tool::none: break;
    case Tool::paint: toolBar_ = buildPaintBar(); break;
    case Tool::text: toolBar_ = buildTextBar(); break;
    case Tool::cropRotate: toolBar_ = buildCropBar(); break;
    case Tool::tune: toolBar_ = buildTuneBar(); break;
    case Tool::filter: toolBar_ = buildFilterBar(); break;
    case Tool::blur: toolBar_ = buildBlurBar(); break;
  }
  if (!ownBars_) {
    // With the caller's frosted action bar the tool's bar is frosted glass too.
    auto* glass = new FrostedGlassPane(canvas_, card());
    // Named before the bar moves in: its buttons take their style from it.
    glass->setObjectName(QStringLiteral("imageEditorBar"));
    glass->setRadius(0);
    auto* glassColumn = new QVBoxLayout(glass);
    glassColumn->setContentsMargins(0, 0, 0, 0);
    // Under this name the content no longer matches the sheet's bar background, which would cover
    // the glass. Its buttons still match, through the glass pane around them.
    toolBar_->setObjectName(QStringLiteral("imageEditorToolContent"));
    glassColumn->addWidget(toolBar_);
    toolBar_ = glass;
  }
  toolBar_->setObjectName(QStringLiteral("imageEditorBar"));
  auto* grid = static_cast<QGridLayout*>(card()->layout());
  grid->addWidget(toolBar_, 0, 0, Qt::AlignBottom);
  toolBar_->show();
  // The backdrop and the size slider lie under the bars.
  if (tool == Tool::text) {
    backdrop_->show();
    textSizeBox_->show();
    textSizeBox_->raise();
    // A third of the page's height but not less than 160: a page 900 high gives 300, one 360 high
    // gives 160, before the interface scale.
    textSize_->setFixedHeight(std::max(UiScale::instance().px(160), height() / 3));
    // The tool bar is the context of this connection, so it ends when the bar is deleted. The
    // slider outlives the bar, and would otherwise gain another connection with each opening.
    connect(textSize_, &QSlider::valueChanged, toolBar_, [this](int value) {
      textDraft_.fontSize = value;
      backdrop_->update();
    });
    textField_->setFocus();
  }
  // Raised in this order because the backdrop and the slider have just come up; the caller's
  // overlays follow and lie above both bars.
  topBar_->raise();
  toolBar_->raise();
  raiseOverlays();
  refresh();
}

// Does nothing when no tool is open, so setDocument can call it without asking first.
void ImageEditorPage::closeTool() {
  if (tool_ == Tool::none) return;
  model_->discardToolSession();
  leaveTool();
}

// The common end of a tool, for changes kept and changes dropped alike. The model's session must
// already be closed, because the refresh at the end shows undo and redo as for the main page.
void ImageEditorPage::leaveTool() {
  tool_ = Tool::none;
  textLayer_ = 0;
  // The member is cleared before the widget is destroyed, so code that runs during the deletion
  // finds null and not a half-dead bar.
  delete std::exchange(toolBar_, nullptr);
  // The field was a child of the bar and went with it.
  textField_ = nullptr;
  backdrop_->hide();
  textSizeBox_->hide();
  toolTopBar_->setVisible(ownBars_);
  canvas_->setMode(ImageEditorCanvas::Mode::layers);
  refresh();
}

// An existing text left blank is removed, an existing text with content is edited, and a new one
// is added unless it is blank. A new text of two spaces thus leaves no layer.
void ImageEditorPage::finishTool() {
  if (tool_ == Tool::none) return;
  if (tool_ == Tool::text) {
    // Trimmed for the test only; the layer gets the draft with its spaces as typed.
    const QString text = textDraft_.text.trimmed();
    if (textLayer_ && text.isEmpty()) {
      model_->removeLayer(textLayer_);
    } else if (textLayer_) {
      model_->editText(textLayer_, textDraft_);
    } else if (!text.isEmpty()) {
      EditorLayer layer;
      layer.kind = LayerKind::text;
      layer.text = textDraft_;
      addLayer(layer);
    }
  }
  // Follows the layer's change, so that adding, editing or removing it belongs to the tool's one
  // step.
  model_->commitToolSession();
  leaveTool();
}

bool ImageEditorPage::canUndo() const { return tool_ == Tool::none && model_->canUndo(); }
bool ImageEditorPage::canRedo() const { return tool_ == Tool::none && model_->canRedo(); }
bool ImageEditorPage::layersBeingTransformed() const { return model_->layersBeingTransformed(); }
bool ImageEditorPage::strokeBeingDrawn() const { return tool_ == Tool::paint && canvas_->drawing(); }

// Asked again here because the keyboard shortcuts arrive without passing the buttons, whose
// disabled state would not stop them.
void ImageEditorPage::undo() {
  if (canUndo()) model_->undo();
}

void ImageEditorPage::redo() {
  if (canRedo()) model_->redo();
}

// Sets visibility, enabled state and title from the present state alone, so it can be called at
// any moment and repeatedly. Whatever changes tool_, ownBars_ or the overlays has to call it
// afterwards.
void ImageEditorPage::refresh() {
  const bool main = tool_ == Tool::none;
  topBar_->setVisible(ownBars_ && (main || !canvas_->drawing()));
  undo_->setVisible(main);
  redo_->setVisible(main);
  undo_->setEnabled(canUndo());
  redo_->setEnabled(canRedo());
  toolTitle_->setVisible(!main);
  toolTitle_->setText(imageToolTitle(tool_));
  const bool transforming = model_->layersBeingTransformed();
  // The bottom bar belongs to the main page and makes room while layers are dragged, as do the
  // caller's overlays.
  bottomBar_->setVisible(ownBars_ && main && !transforming);
  // With a tool open, only overlays meant for all pages stay. An overlay whose widget is gone
  // keeps its entry in the list and is passed over.
  for (const Overlay& overlay : std::as_const(overlays_))
    if (overlay.widget) presentOverlay(overlay, !transforming && (main || overlay.scope == OverlayScope::everyPage));
  fitCanvas();
  emit editorStateChanged();
}

void ImageEditorPage::fitCanvas() {
  // The picture sits clear of the bars; it does not jump while a drag hides them.
  QWidget* bottom = tool_ == Tool::none ? bottomBar_ : toolBar_;
  // Size hints are used because the bars may be hidden or not laid out yet. A tool is marked open
  // before its bar is built, so the bar can still be null here and then counts as 0.
  canvas_->setInsets(topBar_->sizeHint().height(), bottom ? bottom->sizeHint().height() : 0);
}

// A resize that comes before build has made the canvas has nothing to fit.
void ImageEditorPage::resizeEvent(QResizeEvent* event) {
  ModalOverlay::resizeEvent(event);
  if (canvas_) fitCanvas();
}

// Watches presses and releases without swallowing them. The refresh is queued with the page as its
// context, so it is dropped if the page is destroyed first.
bool ImageEditorPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == canvas_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
    // After the canvas has handled it: whether a transform runs is known then.
    QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
  }
  return ModalOverlay::eventFilter(watched, event);
}

// The overlay becomes a child of the card and not of the canvas or a bar, which is why it survives
// when setDocument makes those anew. A fade of zero means it is shown and hidden at once.
void ImageEditorPage::addMainOverlay(QWidget* overlay, OverlayScope scope, std::chrono::milliseconds fade) {
  overlay->setParent(card());
  static_cast<QGridLayout*>(card()->layout())->addWidget(overlay, 0, 0);
  Overlay entry{overlay, scope};
  if (fade.count() > 0) {
    entry.fade = new AnimationController(fade, overlay);
    // Starts at full presence and before the opacity effect is connected, so a new overlay appears
    // straight away instead of fading in.
    entry.fade->setValue(1);
    auto* opacity = new QGraphicsOpacityEffect(overlay);
    opacity->setOpacity(1);
    overlay->setGraphicsEffect(opacity);
    connect(entry.fade, &AnimationController::valueChanged, opacity, &QGraphicsOpacityEffect::setOpacity);
    // A fade-out ends here: the widget stays visible while it fades and is hidden once the
    // animation is dismissed.
    connect(entry.fade, &AnimationController::finished, overlay, [overlay](AnimationController::Status status) {
      if (status == AnimationController::Status::dismissed) overlay->hide();
    });
  }
  overlays_.append(entry);
  overlay->show();
  raiseOverlays();
  refresh();
}

// Runs on each refresh, often with the same answer, so it starts an animation only when the
// overlay is not already there or on its way. Without these checks a fade would be started over by
// any signal in between.
void ImageEditorPage::presentOverlay(const Overlay& overlay, bool shown) {
  if (!overlay.fade) {
    overlay.widget->setVisible(shown);
    return;
  }
  using Status = AnimationController::Status;
  const Status status = overlay.fade->status();
  if (shown) {
    // Shown before the fade starts, since a hidden widget would play it unseen. One caught halfway
    // through fading out is still visible and is merely sent forward again.
    overlay.widget->show();
    if (status != Status::forward && status != Status::completed && overlay.fade->value() < 1) overlay.fade->forward();
  } else if (overlay.widget->isVisibleTo(overlay.widget->parentWidget()) && status != Status::reverse) {
    // Hidden once the fade has run out.
    overlay.fade->reverse();
  }
}

// Gives 1 for an overlay standing without a fade, the fade's value for one that has it, and 0 for
// one that is hidden or was not added here. Visibility is asked relative to the card, so it holds
// even before the page itself is on screen.
double ImageEditorPage::overlayPresence(const QWidget* overlay) const {
  for (const Overlay& entry : overlays_)
    if (entry.widget == overlay) {
      if (!entry.widget->isVisibleTo(entry.widget->parentWidget())) return 0;
      return entry.fade ? entry.fade->value() : 1;
    }
  return 0;
}

void ImageEditorPage::setOwnBarsShown(bool shown) {
  ownBars_ = shown;
  refresh();
}

// Raising in list order puts overlays added later on top of earlier ones; the veil then covers
// them all, until the loading case below lifts a few parts back over it.
void ImageEditorPage::raiseOverlays() {
  for (const Overlay& overlay : std::as_const(overlays_))
    if (overlay.widget) overlay.widget->raise();
  loadingOverlay_->raise();
  // While the picture loads, leaving stays at hand above the veil.
  if (loading()) {
    topBar_->raise();
    for (const Overlay& overlay : std::as_const(overlays_))
      if (overlay.widget && overlay.scope == OverlayScope::everyPage) overlay.widget->raise();
  }
}

// Swaps the picture under an open page. An open tool is closed first, with its changes dropped,
// because its bar and session belong to the old model.
void ImageEditorPage::setDocument(ImageDocument document) {
  if (finishing_) return;
  closeTool();
  // The canvas and the bars are bound to the model: they are made anew for
  // it; the caller's overlays stay.
  disconnect(&model_->undoStack(), nullptr, this, nullptr);
  for (QWidget* part : std::initializer_list<QWidget*>{canvas_, backdrop_, textSizeBox_, topBar_, bottomBar_, loadingOverlay_}) delete part;
  // The card can hold one layout at a time, so the old one must go before build makes its own.
  // Deleting a layout leaves its widgets alive, which the overlays depend on.
  delete card()->layout();
  model_ = std::make_unique<ImageEditorModel>(std::move(document));
  build();
  auto* grid = static_cast<QGridLayout*>(card()->layout());
  for (const Overlay& overlay : std::as_const(overlays_))
    if (overlay.widget) grid->addWidget(overlay.widget, 0, 0);
  // Also puts the stacking right: the parts just built are younger than the overlays and would
  // cover them until raiseOverlays runs.
  setLoading(false);
}

// The veil is switched first, because raiseOverlays asks loading, which reads the veil's state.
// The close button stays enabled, so a slow download can be left.
void ImageEditorPage::setLoading(bool loading) {
  loadingOverlay_->setVisible(loading);
  undo_->setEnabled(!loading && canUndo());
  done_->setEnabled(!loading);
  raiseOverlays();
}

// Returns at once with the page under its veil; the picture, or the failure, comes later.
ImageEditorPage* ImageEditorPage::openAddress(QWidget* context, const QUrl& address) {
  auto* page = new ImageEditorPage(context);
  // Runs on by itself; it holds the page only by a guarded pointer.
  loadAddress(QPointer<ImageEditorPage>(page), address);
  return page;
}

// Both parameters are taken by value. The coroutine goes on after openAddress has returned, when a
// reference to the caller's address might no longer hold.
QCoro::Task<void> ImageEditorPage::loadAddress(QPointer<ImageEditorPage> page, QUrl address) {
  auto loading = NetworkImageCache::instance().load(address);
  const QImage picture = co_await std::move(loading);
  // During the wait the page may have been deleted, closed or told to leave; the pointer is tested
  // first, as the other two questions need a living page.
  if (!page || page->isClosed() || page->finishing_) co_return;
  const Translations& texts = LocaleSettings::instance().currentTranslations();
  try {
    // Bytes that came but are no picture are not a failed download.
    if (picture.isNull() && NetworkImageCache::instance().unreadable(address)) {
      throw LocalizedFailure([](const Translations& tables) {
        return tables.app().imageEditor().failedToOpen(tables.app().imageEditor().pictureUnreadable());
      });
    }
    ImageDocument document = imageDocumentFromPicture(picture, texts);
    page->setDocument(std::move(document));
  } catch (const LocalizedFailure& failure) {
    // Shown on the page's parent, since the page itself is about to go.
    SnackbarContextX::showErrorSnackBar(page->parentWidget(), failure.text());
    // Leaving sends no finished signal, so a caller waiting for the outcome gets no picture.
    page->leave();
  }
}

// Asks isHidden and not isVisible: the veil counts as up even before the page is on screen, when
// isVisible would still say no.
bool ImageEditorPage::loading() const { return !loadingOverlay_->isHidden(); }

// A position of exactly (0, 0) counts as not given and becomes the centre of the output: 1200 by
// 800 gives (600, 400). The id of the new layer is returned.
int ImageEditorPage::addLayer(EditorLayer layer) {
  if (layer.transform.position.isNull()) {
    const QSize size = model_->document().outputSize();
    layer.transform.position = QPointF(size.width() / 2.0, size.height() / 2.0);
  }
  return model_->addLayer(std::move(layer));
}

// Opens no tool session: the sticker is added straight from the main page and is an undo step of
// its own.
void ImageEditorPage::openStickerPage() {
  if (tool_ != Tool::none || finishing_ || loading()) return;
  auto* page = new StickerPage(this);
  // Without a factory the page keeps the tabs it has by itself.
  if (stickerTab_) page->setStickerTab(stickerTab_);
  connect(page, &StickerPage::chosen, this, [this](EditorLayer layer) {
    // An emoji lands large enough to see; a view layer comes sized by its maker.
    if (layer.kind != LayerKind::view) layer.transform.scale = 5;
    // The scale is set before the layer is added, so it belongs to the same step. The returned id
    // selects the new layer, ready to be moved.
    canvas_->selectLayer(addLayer(std::move(layer)));
  });
}

// The changes of an open tool are dropped without a question, and the question that follows
// concerns only the steps already kept.
void ImageEditorPage::close() {
  if (finishing_ || isClosed()) return;
  if (tool_ != Tool::none) closeTool();
  // Nothing left to undo means nothing to lose, so the page leaves at once. That includes a
  // history undone all the way back, even though redo could still bring it forward.
  if (!model_->canUndo()) {
    leave();
    return;
  }
  auto* title = imagePageLabel([] { return imageEditorTexts().page().discardTitle(); });
  auto* content = imagePageLabel([] { return imageEditorTexts().page().discardBody(); });
  auto* keep = new QPushButton;
  bindTexts(keep, [keep] { keep->setText(imageEditorTexts().page().no()); });
  keep->setObjectName(QStringLiteral("imageEditorKeepEdits"));
  auto* discard = new QPushButton;
  bindTexts(discard, [discard] { discard->setText(imageEditorTexts().page().yes()); });
  discard->setObjectName(QStringLiteral("imageEditorDiscardEdits"));
  IconDialog* dialog = SnackbarContextX::showIconDialog(this, title, content, {keep, discard});
  dialog->setObjectName(QStringLiteral("imageEditorCloseConfirm"));
  // Keeping the edits closes just the dialog; the page and its history stay as they are.
  connect(keep, &QPushButton::clicked, dialog, &ModalOverlay::dismiss);
  connect(discard, &QPushButton::clicked, this, [this, dialog] {
    dialog->dismiss();
    leave();
  });
}

// The flag goes up before the dismissal, so a load finishing in the meantime, a second close or a
// late done finds the page already leaving. No finished signal is sent, which tells the caller
// there is no result.
void ImageEditorPage::leave() {
  finishing_ = true;
  dismiss();
}

void ImageEditorPage::done() {
  if (finishing_ || isClosed() || loading()) return;
  // An open tool is committed first, so the exported picture contains what is on screen, a text
  // draft included.
  if (tool_ != Tool::none) finishTool();
  // Raised before the export and the signal, so a handler of finished that calls done or close
  // again gets no second round.
  finishing_ = true;
  try {
    const QByteArray png = exportImagePng(model_->document(), LocaleSettings::instance().currentTranslations());
    // Sent before the dismissal, because the waiting coroutine reads the stored result as soon as
    // the page is closed.
    emit finished(png);
  } catch (const LocalizedFailure& failure) {
    // Nothing is handed over; the merchant keeps the picture to try again.
    finishing_ = false;
    SnackbarContextX::showErrorSnackBar(this, failure.text());
    return;
  }
  dismiss();
}

// Escape goes back one level: it drops an open tool, and on the main page it leaves, with a
// question if there are steps to lose. The undo and redo keys do nothing while a tool is open.
void ImageEditorPage::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    tool_ == Tool::none ? close() : closeTool();
    return;
  }
  if (event->matches(QKeySequence::Undo)) return undo();
  if (event->matches(QKeySequence::Redo)) return redo();
  QWidget::keyPressEvent(event);
}

namespace {

// What the page hands over before it closes: the PNG of done, or none.
QCoro::Task<std::optional<QByteArray>> imageEditorOutcome(QPointer<ImageEditorPage> page) {
  // Shared by the coroutine and the handler, since the handler belongs to the page and the two can
  // end at different times. It stays empty unless done has handed over a PNG.
  auto result = std::make_shared<std::optional<QByteArray>>();
  QObject::connect(page, &ImageEditorPage::finished, page, [result](const QByteArray& png) { *result = png; });
  // Waits for the closing and not for finished, which may never come when the page is left without
  // done.
  co_await qCoro(page.data(), &ModalOverlay::closed);
  const std::optional<QByteArray> edited = *result;
  co_return edited;
}

}  // namespace

namespace {
// Held in a function's static, so it exists by the first use no matter in which order the
// program's globals are set up.
ImageEditorPage::StickerTabFactory& defaultStickerTab() {
  static ImageEditorPage::StickerTabFactory factory;
  return factory;
}
}  // namespace

// Takes effect for later calls of editImage that bring no factory of their own; pages already open
// keep theirs.
void setDefaultStickerTab(ImageEditorPage::StickerTabFactory factory) { defaultStickerTab() = std::move(factory); }

// Gives the edited PNG, or nothing when the bytes could not be opened or the page was left without
// done. The bytes are taken by value, as a coroutine may outlive its caller's variables.
QCoro::Task<std::optional<QByteArray>> editImage(QWidget* context, QByteArray bytes,
                                                 ImageEditorPage::StickerTabFactory stickers) {
  if (!stickers) stickers = defaultStickerTab();
  ImageDocument document;
  try {
    // Opened before any page is made, so a failure is reported over the caller's own widget and no
    // empty editor flashes up.
    document = openImageDocument(bytes, LocaleSettings::instance().currentTranslations());
  } catch (const LocalizedFailure& failure) {
    SnackbarContextX::showErrorSnackBar(context, failure.text());
    co_return std::nullopt;
  }
  auto* page = new ImageEditorPage(context, std::move(document));
  if (stickers) page->setStickerTab(std::move(stickers));
  // The task runs up to its own wait as soon as it is called, so it is listening for finished
  // before the user can press anything.
  auto waiting = imageEditorOutcome(page);
  const std::optional<QByteArray> edited = co_await std::move(waiting);
  co_return edited;
}

// The page opens at once and loads behind its veil. A failed load is reported by the page itself
// and looks to the caller like an editor left without done.
QCoro::Task<std::optional<QByteArray>> editImageAt(QWidget* context, QUrl address) {
  ImageEditorPage* page = ImageEditorPage::openAddress(context, address);
  auto waiting = imageEditorOutcome(page);
  const std::optional<QByteArray> edited = co_await std::move(waiting);
  co_return edited;
}

}  // namespace ravureda

#include "moc_image_editor_page.cpp"
