/*
 * Lays two bars of frosted glass over the image editor's page and passes their buttons' presses on
 * to it. The constructor builds both bars once and connects editorStateChanged to render(), which
 * reads the page's state into the buttons, starts the pill's move between its two widths and ends
 * in place(). place() also runs on a resize, on a change of the labels and on each step of the
 * move; it works out sizes, positions and the mask afresh from current values, so it may be called
 * again at any time once the bars are built. editor_ is a QPointer, tested before use because the
 * page may be gone first.
 */
#include "quelva_ravureda/src/image_editor/custom_frosted_glass_action_bar.h"

#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings_app_image_editor.h"
#include "quelva_ravureda/i18n/strings_app_pos.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/image_editor/frosted_glass_pane.h"
#include "quelva_ravureda/src/image_editor/image_editor_page.h"
#include "quelva_ravureda/src/image_editor/image_editor_texts.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/ink_ripple.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegion>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace ravureda {

namespace {

using ActionBarTexts = TranslationsAppImageEditorActionBarAr;

// White when it can be pressed, 30 % white when it cannot.
QIcon actionBarIcon(LineIcon icon, int size, int enabledAlpha = 255) {
  QIcon result = lineIcon(icon, QColor(255, 255, 255, enabledAlpha), size);
  const QIcon dimmed = lineIcon(icon, QColor(255, 255, 255, 77), size);
  // The dimmed picture goes into the same icon under the Disabled mode, so setEnabled(false) is
  // all that render() needs to dim undo or redo. Without it Qt would derive a disabled look of its
  // own from the normal picture.
  for (const QSize& available : dimmed.availableSizes())
    result.addPixmap(dimmed.pixmap(available), QIcon::Disabled);
  return result;
}

// The button comes without a parent: the caller puts it in a layout, and the layout's widget then
// owns it. With NoFocus a press leaves the keyboard focus where it was.
QToolButton* actionBarButton(const QString& name, LineIcon icon, int iconSize, int enabledAlpha = 255) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  button->setIcon(actionBarIcon(icon, iconSize, enabledAlpha));
  button->setIconSize(QSize(iconSize, iconSize));
  return button;
}

// The shared-element move of the top bar's pill between the main page and a tool page.
constexpr std::chrono::milliseconds kActionBarToolPageMove{300};

// A round glass button: the plain one (close) dark with a slightly dimmed
// icon, the emphasised one (done) light with a fully white icon.
QWidget* actionBarCircle(const FrostedGlassPane::CanvasSource& canvas, QToolButton* button, FrostedGlassPane::Look look) {
  auto* pane = new FrostedGlassPane(canvas);
  pane->setLook(look);
  pane->setRadius(-1);
  const UiScale& scale = UiScale::instance();
  pane->setFixedSize(scale.size(44, 44));
  auto* layout = new QHBoxLayout(pane);
  layout->setContentsMargins(0, 0, 0, 0);
  // As large as the pane, so that the whole 44 by 44 glass takes the tap and not just the 20 or 22
  // px icon in it.
  button->setFixedSize(scale.size(44, 44));
  layout->addWidget(button);
  return pane;
}

// Set once on the whole widget, from where it reaches the tool buttons of both bars. The colour
// here is that of the labels; the icons carry their own alpha.
const QString kActionBarButtonStyle = QStringLiteral(
    "QToolButton { background: transparent; border: none; color: rgba(255, 255, 255, 170); padding: 0; }"
    "QToolButton:pressed { background: rgba(255, 255, 255, 36); }");

}  // namespace

// One row of the bottom bar's table. Label and tooltip are pointers to the getters, not finished
// strings, so the words can be asked for again after a language switch. The name ends the button's
// object name: "crop" gives "imageEditorAction_crop".
struct CustomFrostedGlassActionBar::EditorAction {
  const char* name;
  QString (ActionBarTexts::*label)() const;
  QString (ActionBarTexts::*tooltip)() const;
  LineIcon icon;
  std::function<void()> onTap;
};

CustomFrostedGlassActionBar::CustomFrostedGlassActionBar(ImageEditorPage* editor,
                                                         std::function<void()> onOpenStickers,
                                                         std::function<void()> onPickImage, QWidget* parent)
    : QWidget(parent), editor_(editor) {
  setObjectName(QStringLiteral("customFrostedGlassActionBar"));
  setAttribute(Qt::WA_TranslucentBackground);
  // Keeps close on the left and done on the right in a right-to-left language too.
  setLayoutDirection(Qt::LeftToRight);
  setStyleSheet(kActionBarButtonStyle);
  const UiScale& scale = UiScale::instance();
  // Holds the page by QPointer and not through this, so a pane that asks after the page is
  // destroyed gets no canvas instead of a dangling one.
  const FrostedGlassPane::CanvasSource canvas = [page = QPointer<ImageEditorPage>(editor)]() -> ImageEditorCanvas* {
    return page ? page->canvas() : nullptr;
  };

  topBar_ = new QWidget(this);
  topBar_->setObjectName(QStringLiteral("imageEditorActionTopBar"));
  auto* top = new QHBoxLayout(topBar_);
  top->setContentsMargins(0, 0, 0, 0);
  auto* close = actionBarButton(QStringLiteral("imageEditorActionClose"), LineIcon::close, scale.px(20), 215);
  auto* done = actionBarButton(QStringLiteral("imageEditorActionDone"), LineIcon::check, scale.px(22));
  auto* pill = new FrostedGlassPane(canvas);
  pill_ = pill;
  pill->setObjectName(QStringLiteral("imageEditorActionPill"));
  pill->setRadius(-1);
  pill->setFixedHeight(scale.px(44));
  auto* pillRow = new QHBoxLayout(pill);
  pillRow->setContentsMargins(scale.margins(6, 0, 6, 0));
  pillRow->setSpacing(scale.px(2));
  undo_ = actionBarButton(QStringLiteral("imageEditorActionUndo"), LineIcon::undo, scale.px(20));
  redo_ = actionBarButton(QStringLiteral("imageEditorActionRedo"), LineIcon::redo, scale.px(20));
  for (QToolButton* button : {undo_, redo_}) {
    // These 40 px, the row's margins of 6 and its spacing of 2 are added up again in placePill()
    // as the pill's main width; change them together.
    button->setFixedSize(scale.size(40, 40));
    pillRow->addWidget(button);
    new InkRipple(button);
  }
  // On a tool page the pill names the tool instead.
  toolTitle_ = new QLabel;
  toolTitle_->setObjectName(QStringLiteral("imageEditorActionToolTitle"));
  toolTitle_->setAlignment(Qt::AlignCenter);
  toolTitle_->setStyleSheet(QStringLiteral("color: white; font-weight: 600;"));
  toolTitle_->hide();
  pillRow->addWidget(toolTitle_);
  new InkRipple(close);
  new InkRipple(done);
  toolPage_ = new AnimationController(kActionBarToolPageMove, this);
  // The full place() and not placePill() alone: a new pill width also changes the top bar's layout
  // and the mask cut from it.
  connect(toolPage_, &AnimationController::valueChanged, this, &CustomFrostedGlassActionBar::place);
  top->addWidget(actionBarCircle(canvas, close, FrostedGlassPane::Look::plain));
  // Equal stretches on both sides, between two circles of equal width, keep the pill centred
  // whatever its width.
  top->addStretch(1);
  top->addWidget(pill);
  top->addStretch(1);
  top->addWidget(actionBarCircle(canvas, done, FrostedGlassPane::Look::emphasised));
  // Whether the press goes to the tool or to the whole editor is decided at the click, so the
  // connection stays the same when a tool page opens or closes.
  connect(close, &QToolButton::clicked, this, [this] {
    if (editor_) editor_->subEditorOpen() ? editor_->closeTool() : editor_->close();
  });
  connect(done, &QToolButton::clicked, this, [this] {
    if (editor_) editor_->subEditorOpen() ? editor_->finishTool() : editor_->done();
  });
  connect(undo_, &QToolButton::clicked, this, [this] {
    if (editor_) editor_->undo();
  });
  connect(redo_, &QToolButton::clicked, this, [this] {
    if (editor_) editor_->redo();
  });
  bindTexts(topBar_, [close, done, this] {
    const auto& texts = imageEditorTexts().actionBar();
    close->setToolTip(texts.close());
    done->setToolTip(texts.done());
    undo_->setToolTip(texts.undo());
    redo_->setToolTip(texts.redo());
  });

  bottomBar_ = new FrostedGlassPane(canvas, this);
  bottomBar_->setObjectName(QStringLiteral("imageEditorActionBottomBar"));
  bottomBar_->setRadius(22);
  auto* bottom = new QVBoxLayout(bottomBar_);
  bottom->setContentsMargins(0, scale.px(4), 0, scale.px(4));
  actionsScroll_ = new QScrollArea;
  actionsScroll_->setFrameShape(QFrame::NoFrame);
  // The row is at least as wide as the view, so the stretches at its two ends centre the items
  // when there is room to spare.
  actionsScroll_->setWidgetResizable(true);
  actionsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  actionsScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  actionsScroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto* row = new QWidget;
  auto* items = new QHBoxLayout(row);
  items->setContentsMargins(0, 0, 0, 0);
  items->setSpacing(scale.px(2));
  items->addStretch(1);
  // Makes the click handler for one tool. The inner lambda copies this and the tool, since it
  // outlives both the constructor and this helper.
  const auto open = [this](ImageEditorPage::Tool tool) {
    return [this, tool] {
      if (editor_) editor_->openTool(tool);
    };
  };
  // Without a callback from the caller the button opens the editor's own sticker page.
  const std::function<void()> stickers = onOpenStickers ? std::move(onOpenStickers) : std::function<void()>([this] {
    if (editor_) editor_->openStickerPage();
  });
  // An empty std::function throws when it is called, so a missing callback becomes one that does
  // nothing.
  const std::function<void()> picture = onPickImage ? std::move(onPickImage) : std::function<void()>([] {});
  // The order here is the order on screen. A ninth row does not compile while kActionCount is 8,
  // but a missing row does and leaves null text getters behind, so change the constant with the
  // table. place() also uses it for the width at which labels appear.
  const EditorAction actions[kActionCount] = {
      {"paint", &ActionBarTexts::paint, &ActionBarTexts::paintTooltip, LineIcon::edit, open(ImageEditorPage::Tool::paint)},
      {"text", &ActionBarTexts::textTool, &ActionBarTexts::textTooltip, LineIcon::title, open(ImageEditorPage::Tool::text)},
      {"crop", &ActionBarTexts::crop, &ActionBarTexts::cropTooltip, LineIcon::cropRotate,
       open(ImageEditorPage::Tool::cropRotate)},
      {"tune", &ActionBarTexts::tune, &ActionBarTexts::tuneTooltip, LineIcon::tune, open(ImageEditorPage::Tool::tune)},
      {"filter", &ActionBarTexts::filter, &ActionBarTexts::filterTooltip, LineIcon::filter,
       open(ImageEditorPage::Tool::filter)},
      {"blur", &ActionBarTexts::blur, &ActionBarTexts::blurTooltip, LineIcon::blurDrop, open(ImageEditorPage::Tool::blur)},
      {"stickers", &ActionBarTexts::sticker, &ActionBarTexts::stickersTooltip, LineIcon::sticker, stickers},
      {"picture", &ActionBarTexts::picture, &ActionBarTexts::pictureTooltip, LineIcon::image, picture},
  };
  for (const EditorAction& action : actions) {
    auto* item = actionBarButton(QStringLiteral("imageEditorAction_") + QLatin1String(action.name), action.icon,
                                 scale.px(22), 235);
    QFont small = item->font();
    small.setPointSizeF(scale.scaled(10));
    item->setFont(small);
    connect(item, &QToolButton::clicked, this, action.onTap);
    // Label and tooltip are copied out of the action: the table ends with the constructor, while
    // this callback runs again later.
    bindTexts(item, [this, item, label = action.label, tooltip = action.tooltip] {
      const auto& texts = imageEditorTexts().actionBar();
      item->setText((texts.*label)());
      item->setToolTip((texts.*tooltip)());
      // New words (a language switch) take a width of their own.
      if (placed_) place();
    });
    items->addWidget(item);
    items_.push_back(item);
    new InkRipple(item, scale.px(12));
  }
  items->addStretch(1);
  actionsScroll_->setWidget(row);
  bottom->addWidget(actionsScroll_);

  connect(editor, &ImageEditorPage::editorStateChanged, this, &CustomFrostedGlassActionBar::render);
  // Set after the last item is in items_ and before the first render(). Until then a text callback
  // must not reach place(), which reads items_.front() and measures every label.
  placed_ = true;
  render();
}

QWidget* CustomFrostedGlassActionBar::bottomBar() const { return bottomBar_; }

// What the side gaps leave: at a scale of 1, a width of 400 gives 376. Below 24 it is 0, not
// negative.
int CustomFrostedGlassActionBar::availableRowWidth() const {
  return std::max(0, width() - 2 * UiScale::instance().px(kSideGap));
}

double CustomFrostedGlassActionBar::toolPageProgress() const { return toolPage_->value(); }

// The tool comes as an int because the header has ImageEditorPage as a forward declaration,
// through which its nested Tool cannot be named.
std::chrono::milliseconds CustomFrostedGlassActionBar::toolPageTransition(int tool) {
  using Tool = ImageEditorPage::Tool;
  switch (Tool(tool)) {
    // Tune opens without the shared-element move; text with a short one.
    case Tool::tune: return std::chrono::milliseconds(0);
    case Tool::text: return std::chrono::milliseconds(150);
    default: return kActionBarToolPageMove;
  }
}

void CustomFrostedGlassActionBar::render() {
  if (!editor_) return;
  undo_->setEnabled(editor_->canUndo());
  redo_->setEnabled(editor_->canRedo());
  bottomBar_->setVisible(!editor_->subEditorOpen());
  const bool toolPage = editor_->subEditorOpen();
  // Left alone on the way back to the main page, so the pill narrows from the width it had and
  // shows the old title until halfway.
  if (toolPage) toolTitle_->setText(imageToolTitle(editor_->openTool()));
  // The editor announces other changes too, such as a new undo state; only a real change of page
  // may start a move. Going straight from one tool to another changes the title without one.
  if (toolPage != onToolPage_) {
    onToolPage_ = toolPage;
    // Back to the main page the same way it came.
    const std::chrono::milliseconds transition = toolPageTransition(toolPage ? int(editor_->openTool()) : lastTool_);
    // Kept for the way back, when no tool is open to ask: text opens in 150 ms and so closes in
    // 150 ms.
    if (toolPage) lastTool_ = int(editor_->openTool());
    // No time means a jump to the end value instead of an animation.
    if (transition.count() == 0) {
      toolPage_->setValue(toolPage ? 1 : 0);
    } else {
      toolPage_->setDuration(transition);
      toolPage ? toolPage_->forward() : toolPage_->reverse();
    }
  }
  // On the paint page the top bar steps aside while a stroke is drawn.
  topBar_->setVisible(!editor_->strokeBeingDrawn());
  // Needed even when no move starts: a bar shown or hidden above changes the mask, and a new title
  // changes the pill's width.
  place();
}

void CustomFrostedGlassActionBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  place();
}

void CustomFrostedGlassActionBar::placePill() {
  // The pill's width moves from the undo and redo pair to the title; halfway
  // its content changes.
  const UiScale& scale = UiScale::instance();
  // The width follows the eased value, the change of content the raw one. The curve is symmetric,
  // so both reach the middle together.
  const double t = easeInOutCubicCurve().valueForProgress(toolPage_->value());
  const int mainWidth = scale.px(6 + 40 + 2 + 40 + 6);
  // Never narrower than the button pair: at a scale of 1 that is 94, so a title 40 wide (72 with
  // its padding) still gets 94.
  const int titleWidth = std::max(mainWidth, toolTitle_->sizeHint().width() + scale.px(32));
  // With a title 118 wide the pill goes from 94 to 150 and is 122 halfway.
  pill_->setFixedWidth(int(std::lround(mainWidth + (titleWidth - mainWidth) * t)));
  const bool title = toolPage_->value() >= 0.5;
  undo_->setVisible(!title);
  redo_->setVisible(!title);
  toolTitle_->setVisible(title);
}

void CustomFrostedGlassActionBar::place() {
  const UiScale& scale = UiScale::instance();
  const int gap = scale.px(kSideGap);
  // At a scale of 1 the row must have 64 * 8 = 512 px, which with the two gaps of 12 is a bar 536
  // wide.
  const bool labels = availableRowWidth() >= scale.px(kLabelWidthPerAction * kActionCount);
  labelsShown_ = labels;
  // Decided on every placing (a resize, a change of the labels' texts): with
  // its label the item is a little wider, and as wide as the longest label
  // of the language shown needs ("Autocollant"): the items keep one width.
  int wide = scale.px(60);
  for (QToolButton* item : items_) {
    item->setToolButtonStyle(labels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    if (labels) wide = std::max(wide, item->fontMetrics().horizontalAdvance(item->text()) + scale.px(8));
  }
  const QSize itemSize = labels ? QSize(wide, scale.px(52)) : scale.size(44, 44);
  // The items share one size, so the first stands for all. The minimum size is compared as well
  // because a matching size may not have been fixed yet. Skipping the work when nothing changed
  // matters: this runs on each step of the pill's move.
  if (items_.front()->size() != itemSize || items_.front()->minimumSize() != itemSize) {
    for (QToolButton* item : items_) item->setFixedSize(itemSize);
    actionsScroll_->widget()->adjustSize();
    // Comes before the bottom bar's size hint is read below, which is built on this height: items
    // 52 high with margins of 4 and 4 make a bar of 60.
    actionsScroll_->setFixedHeight(itemSize.height());
  }
  placePill();
  const int topHeight = topBar_->sizeHint().height();
  topBar_->setGeometry(gap, scale.px(8), std::max(0, width() - 2 * gap), topHeight);
  const int bottomHeight = bottomBar_->sizeHint().height();
  // Measured up from the lower edge: in a height of 800, a bar of 60 starts at 728.
  bottomBar_->setGeometry(gap, height() - scale.px(12) - bottomHeight, availableRowWidth(), bottomHeight);
  // The pointer reaches the canvas everywhere but on the bars' own parts.
  topBar_->layout()->activate();
  // The layout was activated just above so that the parts already have this pass's geometry; with
  // the previous one the mask would cut the pill at its old width.
  QRegion taken;
  // isVisibleTo asks whether the bar itself is hidden, not whether it is on screen, so the mask
  // also comes out right before the first show.
  if (topBar_->isVisibleTo(this)) {
    // The direct children are the two circles and the pill, so the gaps between them stay out of
    // the mask. Their geometry is relative to the top bar and is moved into this widget's
    // coordinates.
    for (const QWidget* part : topBar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      taken += part->geometry().translated(topBar_->pos());
  }
  if (bottomBar_->isVisibleTo(this)) taken += bottomBar_->geometry();
  setMask(taken);
}

}  // namespace ravureda

#include "moc_custom_frosted_glass_action_bar.cpp"
