/*
 * Shows the template editor's loading, failure and ready pages and builds the ready page's
 * widgets: canvas, bars, folding sheet and side panel. User actions become events on holder_; its
 * stateChanged signal leads back to render(), which picks the page, updates the buttons and shows
 * notices. A new controller generation makes buildReady() replace the whole ready page. Edits
 * inside it go to the controller, whose changed() signal rebuilds the canvas and lets the
 * inspectors follow the selection. The sheet and the side panel hold the same three tabs and share
 * tab_, while the width decides which of the two is visible.
 */
#include "quelva_ravureda/src/stores/views/template_editor_view.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/i18n/strings_template_editor.h"
#include "quelva_ravureda/src/config/theme/app_theme.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/native_facilities.h"
#include "quelva_ravureda/src/core/url_launcher.h"
#include "quelva_ravureda/src/router/page_registry.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/template_editor/canvas_parts.h"
#include "quelva_ravureda/src/stores/views/template_editor/catalog.h"
#include "quelva_ravureda/src/stores/views/template_editor/ai_dialogs.h"
#include "quelva_ravureda/src/stores/views/template_editor/drag_manager.h"
#include "quelva_ravureda/src/stores/views/template_editor/property_panel.h"
#include "quelva_ravureda/src/stores/views/template_editor_scope.h"
#include "quelva_ravureda/src/stores/views/templates_view.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/animation_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QFrame>
#include <QIcon>
#include <QList>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace ravureda {

namespace {

// Looked up anew at each call, so a bindTexts callback that runs after a language switch reads the
// new language. Don't keep the reference across a switch.
const auto& templateEditorTexts() { return LocaleSettings::instance().currentTranslations().templateEditor(); }

// The last load's failure in the language of the moment; none without one.
QString templateEditorLoadFailure(const TemplateEditorState& state) {
  return state.error ? failureText(*state.error, LocaleSettings::instance().currentTranslations()) : QString();
}

// The narrow sheet's content shows only once the sheet stands above its
// strip: in the strip the tab row stands alone, and no half of the catalog's
// search field peeks out above the bottom bar. A drag from the catalog folds
// the sheet while it runs, so its content stays until the drag ends.
void templateSheetContentFollowsHeight(QWidget* sheet, const TemplateDragManager* drags, int stripHeight) {
  if (!sheet) return;
  // The scroll area is found by the name buildInspector gives it, the panel's own name plus
  // "Scroll"; renaming one side alone makes this function do nothing.
  auto* scroll = sheet->findChild<QScrollArea*>(sheet->objectName() + QStringLiteral("Scroll"));
  if (!scroll) return;
  // maximumHeight() stands for the sheet's current height, since setFixedHeight sets minimum and
  // maximum together. With a 78-pixel strip, 78 hides the content and 79 shows it.
  const bool raised = sheet->maximumHeight() > stripHeight;
  if (raised || (drags && drags->dragging())) scroll->show();
  else scroll->hide();
}

QLabel* templateEditorCentredLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// Drops underscores, hyphens and spaces and raises the letter after each, adding no space in their
// place: "product_list" becomes "ProductList". Other letters keep their case, repeated separators
// count as one, and an empty id gives an empty title.
QString templatePageTitle(const QString& pageId) {
  QString out;
  bool upper = true;
  for (const QChar c : pageId) {
    if (c == u'_' || c == u'-' || c == u' ') {
      upper = true;
      continue;
    }
    out.append(upper ? c.toUpper() : c);
    upper = false;
  }
  return out;
}

// holder_ takes services and options.hosting, so it has to be initialised before the moves that
// empty them. The order of the members in the class decides this, not the order of this list.
TemplateEditorView::TemplateEditorView(TemplateEditorServices services, TemplateEditorOptions options, Router* router,
                                       QWidget* parent)
    : QWidget(parent),
      DraftHolder(this),
      holder_(services, options.hosting),
      options_(std::move(options)),
      router_(router),
      currentStore_(std::move(services.currentStore)) {
  setObjectName(QStringLiteral("templateEditorView"));
  // An opener given by the host wins. Without one, the view makes and owns its own, but only when
  // there are AI actions to run; otherwise aiOpener() returns null.
  if (!options_.aiOpener && options_.aiActions) {
    TemplateAiServices ai;
    ai.actions = options_.aiActions;
    ai.currentStore = currentStore_;
    if (options_.aiComposer) ai.composer = *options_.aiComposer;
    ownOpener_ = std::make_unique<TemplateAiDialogOpener>(std::move(ai));
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  pages_ = new QStackedWidget(this);
  column->addWidget(pages_);

  auto* loadingPage = new QWidget;
  loadingPage->setObjectName(QStringLiteral("templateEditorLoading"));
  auto* loadingColumn = new QVBoxLayout(loadingPage);
  loadingColumn->addStretch();
  loadingColumn->addWidget(new QuelvaAnimatedLogo, 0, Qt::AlignCenter);
  loadingColumn->addSpacing(16);
  auto* loadingText = templateEditorCentredLabel(loadingPage);
  bindTexts(loadingText, [loadingText] { loadingText->setText(templateEditorTexts().loading()); });
  loadingColumn->addWidget(loadingText);
  loadingColumn->addStretch();
  // render() selects this page by index 0 and the failure page by index 1, so these two are added
  // first and in this order. The ready page is selected by its pointer instead.
  pages_->addWidget(loadingPage);

  auto* failedPage = new QWidget;
  failedPage->setObjectName(QStringLiteral("templateEditorFailed"));
  auto* failedColumn = new QVBoxLayout(failedPage);
  failedColumn->addStretch();
  auto* icon = templateEditorCentredLabel(failedPage);
  icon->setObjectName(QStringLiteral("templateEditorErrorIcon"));
  icon->setText(QStringLiteral("⚠"));
  QFont iconFont = icon->font();
  iconFont.setPixelSize(48);
  icon->setFont(iconFont);
  icon->setStyleSheet(QStringLiteral("color: palette(highlight);"));
  failedColumn->addWidget(icon);
  failedColumn->addSpacing(16);
  auto* failedTitle = templateEditorCentredLabel(failedPage);
  bindTexts(failedTitle, [failedTitle] { failedTitle->setText(templateEditorTexts().loadFailed()); });
  failedColumn->addWidget(failedTitle);
  failedColumn->addSpacing(8);
  errorText_ = templateEditorCentredLabel(failedPage);
  errorText_->setObjectName(QStringLiteral("templateEditorErrorText"));
  // Plain text keeps a failure message with angle brackets readable as it stands; a label's
  // default format could take it for markup.
  errorText_->setTextFormat(Qt::PlainText);
  // The failure is worded when shown, again by a language switch.
  bindTexts(errorText_, [this] { errorText_->setText(templateEditorLoadFailure(holder_.state())); });
  failedColumn->addWidget(errorText_);
  failedColumn->addSpacing(16);
  auto* retry = new QPushButton(failedPage);
  retry->setObjectName(QStringLiteral("templateEditorRetry"));
  bindTexts(retry, [retry] { retry->setText(templateEditorTexts().retry()); });
  connect(retry, &QPushButton::clicked, this, [this] { load(); });
  failedColumn->addWidget(retry, 0, Qt::AlignCenter);
  failedColumn->addStretch();
  pages_->addWidget(failedPage);

  // Connected before the queued load, so that no state change of that load is missed. The direct
  // render() below shows the state the holder starts with.
  connect(&holder_, &BlocBase::stateChanged, this, [this] { render(); });
  render();
  // After the first frame, as every screen's first request.
  QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

// Closed in the destructor's body, while the members and child widgets that render() uses still
// exist.
TemplateEditorView::~TemplateEditorView() { holder_.close(); }

TemplateAiComponentOpener* TemplateEditorView::aiOpener() const {
  return options_.aiOpener ? options_.aiOpener : ownOpener_.get();
}

// Does nothing without a context, without AI actions or while the view is hidden, so a request
// that arrives late opens no dialog over another screen.
void TemplateEditorView::showAICodeDialog(const TemplateCodeRequest& request) {
  if (!request.context || !isVisible() || !options_.aiActions) return;
  TemplateAiServices ai;
  ai.actions = options_.aiActions;
  ai.currentStore = currentStore_;
  new AICodeGenerationDialog(request.context, std::move(ai), request.language, request.existingCode,
                             request.onChanged);
}

// Only posts the event. The outcome arrives through stateChanged and render(), so callers can't
// expect a loaded template on return.
void TemplateEditorView::load() { holder_.add(template_editor_event::Load{}); }

void TemplateEditorView::save() { holder_.add(template_editor_event::Save{}); }

// Compares the controller's data with the snapshot render() keeps. A hosted editor reports no
// unsaved edits here, and neither does one whose template has not been ready yet, since savedData_
// is still empty then.
bool TemplateEditorView::hasUnsavedEdits() const {
  const TemplateEditorController* editor = controller();
  return !holder_.hosted() && editor && savedData_ && editor->data() != *savedData_;
}

QString TemplateEditorView::unsavedDraft() const {
  if (!hasUnsavedEdits()) return QString();
  return LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().storeTemplate();
}

// The view can be destroyed while the question is open, so it is held through a QPointer and no
// member is touched after the wait until that pointer has been checked.
QCoro::Task<void> TemplateEditorView::reset() {
  QPointer<TemplateEditorView> self(this);
  const auto& texts = templateEditorTexts();
  SnackbarContextX::ConfirmTexts question{texts.resetTitle(), texts.resetConfirm(), texts.cancel(), texts.reset()};
  QCoro::Task<bool> asking = SnackbarContextX::confirm(this, std::move(question));
  const bool confirmed = co_await std::move(asking);
  if (!self || !confirmed) co_return;
  holder_.add(template_editor_event::Reset{});
}

// Runs on every state change, so each step must stand being repeated with the same state: the
// generation guards the rebuild and the notice serial guards the message.
void TemplateEditorView::render() {
  const TemplateEditorState& state = holder_.state();
  switch (state.status) {
    case TemplateEditorStatus::loading:
      pages_->setCurrentIndex(0);
      break;
    case TemplateEditorStatus::failed:
      errorText_->setText(templateEditorLoadFailure(state));
      pages_->setCurrentIndex(1);
      break;
    case TemplateEditorStatus::ready:
      // A new generation means another controller. Its data becomes the saved baseline before any
      // edit can reach it, and the widgets bound to the former one are replaced. With the same
      // generation the widgets stay, along with their scroll positions and the chosen tab.
      if (state.controllerGeneration != shownGeneration_ && controller()) {
        shownGeneration_ = state.controllerGeneration;
        savedData_ = controller()->data();
        buildReady();
      }
      if (scope_) pages_->setCurrentWidget(scope_);
      break;
  }
  renderButtons();
  // What a save sends is the template at its start; edits made meanwhile
  // stay a draft.
  if (state.saving && !savingData_ && controller()) savingData_ = controller()->data();
  // The serial tells a new notice from one already shown; without it, any later state change would
  // show the same snackbar again.
  if (state.notice.serial != shownNotice_) {
    shownNotice_ = state.notice.serial;
    // The baseline becomes what was sent, not what the editor holds now. If a save starts with A
    // and the user edits to B before it ends, savedData_ becomes A and B still counts as unsaved.
    if (state.notice.kind == TemplateEditorNotice::Kind::saved && controller())
      savedData_ = savingData_ ? *savingData_ : controller()->data();
    showNotice(state.notice);
  }
  // Cleared only after the notice was handled, because the state that reports the save can already
  // have saving off and the branch above still needs the snapshot. Clearing it also lets the next
  // save take a new one.
  if (!state.saving) savingData_.reset();
}

// Called from render() on the loading and failed pages too, hence the null checks: the save button
// exists only once a top bar was built, the reset button only with showReset.
void TemplateEditorView::renderButtons() {
  const TemplateEditorState& state = holder_.state();
  // The busy logo stands in for a button while its work runs.
  if (saveButton_) {
    saveButton_->setEnabled(!state.saving);
    saveButton_->setText(templateEditorTexts().save());
    saveButton_->setVisible(!state.saving);
    saveBusy_->setVisible(state.saving);
  }
  if (resetButton_) {
    resetButton_->setEnabled(!state.resetting);
    resetButton_->setToolTip(state.resetting ? templateEditorTexts().resetting() : templateEditorTexts().reset());
    resetButton_->setVisible(!state.resetting);
    resetBusy_->setVisible(state.resetting);
    resetBusy_->setToolTip(templateEditorTexts().resetting());
  }
}

void TemplateEditorView::showNotice(const TemplateEditorNotice& notice) {
  const auto& texts = templateEditorTexts();
  switch (notice.kind) {
    case TemplateEditorNotice::Kind::none:
      break;
    case TemplateEditorNotice::Kind::saved:
      SnackbarContextX::showSuccessSnackBar(this, texts.saved());
      break;
    case TemplateEditorNotice::Kind::saveFailed:
      SnackbarContextX::showErrorSnackBar(this, notice.text);
      break;
    case TemplateEditorNotice::Kind::resetDone:
      SnackbarContextX::showSuccessSnackBar(this, texts.resetDone());
      break;
    case TemplateEditorNotice::Kind::resetFailed:
      SnackbarContextX::showErrorSnackBar(this, texts.resetFailed(notice.text));
      break;
  }
}

// Builds the ready page for the present controller. The order counts: the scope and the drag
// manager come first because the canvas and both inspectors take them, and the signals are
// connected once all the parts exist.
void TemplateEditorView::buildReady() {
  if (scope_) {
    pages_->removeWidget(scope_);
    // Deleted later rather than at once, as this can run while one of the old page's own widgets
    // is still handling a signal.
    scope_->deleteLater();
  }
  TemplateEditorController* editor = controller();
  scope_ = new TemplateEditorScope(*editor);
  drags_ = new TemplateDragManager(this, *editor);
  // Moved under the scope so that it ends with the page it serves; a rebuild would otherwise leave
  // the old manager alive until the view closes.
  drags_->setParent(scope_);
  // The lists still name the old page's panels. They must be empty before buildInspector appends,
  // as propertyPanel() and themePanel() go by position.
  catalogs_.clear();
  propertyPanels_.clear();
  themePanels_.clear();
  tab_ = componentsTab;
  lastSelection_.reset();
  // Forgetting the arrangement makes the arrange() call at the end lay out the new widgets even
  // when the width has not changed.
  arrangedNarrow_.reset();
  auto* column = new QVBoxLayout(scope_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(buildTopBar());

  auto* body = new QHBoxLayout;
  body->setSpacing(0);
  auto* canvasArea = new QVBoxLayout;
  canvasArea->setSpacing(0);
  auto* scroll = new QScrollArea;
  scroll->setObjectName(QStringLiteral("templateEditorCanvas"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  TemplateCanvasHooks hooks;
  hooks.showComponentsTab = [this] { setTab(componentsTab); };
  hooks.aiOpener = aiOpener();
  canvas_ = new TemplateCanvas(*editor, *drags_, std::move(hooks));
  // Given here because resizeEvent passes on only later changes, and a rebuild alone brings no
  // resize of the view.
  canvas_->setWindowWidth(width());
  scroll->setWidget(canvas_);
  new DragEdgeScroll(*drags_, scroll);
  canvasArea->addWidget(scroll, 1);
  canvasArea->addWidget(buildFloatingBar(), 0, Qt::AlignHCenter);
  // Built before the side panel: position 0 in the panel lists is the sheet and position 1 the
  // side panel.
  sheet_ = buildInspector(QStringLiteral("templateEditorSheet"));
  sheet_->setMinimumHeight(kSheetStripHeight);
  canvasArea->addWidget(sheet_);
  sheetAnimation_ = new AnimationController(std::chrono::milliseconds(300), sheet_);
  // The animation runs from 0 to 1 and the height is interpolated between sheetFrom_ and sheetTo_.
  // Going from 78 to 400, an eased value of 0.5 gives 78 + 322 * 0.5 = 239. Each step also checks
  // the content, which therefore appears as soon as the sheet leaves its strip.
  connect(sheetAnimation_, &AnimationController::valueChanged, sheet_, [this](double value) {
    const double eased = easeOutCubicCurve().valueForProgress(value);
    sheet_->setFixedHeight(int(std::lround(sheetFrom_ + (sheetTo_ - sheetFrom_) * eased)));
    templateSheetContentFollowsHeight(sheet_, drags_, kSheetStripHeight);
  });
  // A drag that ends with the sheet folded leaves the strip alone again.
  connect(drags_, &TemplateDragManager::countChanged, sheet_,
          [this] { templateSheetContentFollowsHeight(sheet_, drags_, kSheetStripHeight); });
  // A long-press drag folds the sheet; only this sheet clears its own hook.
  drags_->setCollapseHook(sheet_, [this] { animateSheet(kSheetStripHeight); });
  // The manager and the sheet are captured by value because sheet_ and drags_ can already point to
  // a newer page when this old sheet is destroyed. The sheet serves only as the key of its hook,
  // and drags_ as context ends the connection if the manager goes first.
  connect(sheet_, &QObject::destroyed, drags_, [drags = drags_, sheet = static_cast<QObject*>(sheet_)] {
    drags->clearCollapseHook(sheet);
  });
  body->addLayout(canvasArea, 1);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::VLine);
  divider->setObjectName(QStringLiteral("templateEditorDivider"));
  body->addWidget(divider);
  rightPanel_ = buildInspector(QStringLiteral("templateEditorRightPanel"));
  rightPanel_->setFixedWidth(kRightPanelWidth);
  body->addWidget(rightPanel_);
  column->addLayout(body, 1);
  pages_->addWidget(scope_);

  // The scope is the context, so the connection ends with this page.
  connect(editor, &TemplateEditorController::changed, scope_, [this] {
    redrawCanvas();
    followSelection();
  });
  redrawCanvas();
  redrawInspectors();
  arrange();
}

QWidget* TemplateEditorView::buildTopBar() {
  auto* bar = new QWidget;
  bar->setObjectName(QStringLiteral("templateEditorTopBar"));
  bar->setFixedHeight(56);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(12, 4, 12, 4);
  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("templateEditorBack"));
  back->setAutoRaise(true);
  // The arrow is bound like a text because a language switch can turn the layout direction, and
  // "back" then points the other way.
  bindTexts(back, [back] {
    back->setText(back->layoutDirection() == Qt::RightToLeft ? QStringLiteral("→") : QStringLiteral("←"));
  });
  // A host's onClose replaces the router step entirely. Without one the button pops the router,
  // and does nothing when there is no router or no page to return to.
  connect(back, &QToolButton::clicked, this, [this] {
    if (options_.onClose) {
      options_.onClose();
      return;
    }
    if (router_ && router_->canPop()) router_->pop();
  });
  row->addWidget(back);
  row->addStretch();
  // The breakpoint switch: phone, tablet, laptop.
  TemplateEditorController* editor = controller();
  auto* nav = new QWidget;
  nav->setObjectName(QStringLiteral("templateEditorNav"));
  auto* navRow = new QHBoxLayout(nav);
  navRow->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, const char*> breakpoints[] = {{"sm", "📱"}, {"md", "▭"}, {"lg", "💻"}};
  for (const auto& [key, glyph] : breakpoints) {
    auto* button = new QToolButton;
    const QString breakpoint = QString::fromLatin1(key);
    button->setObjectName(QStringLiteral("templateEditorBreakpoint_") + breakpoint);
    button->setText(QString::fromUtf8(glyph));
    button->setToolTip(breakpoint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setChecked(editor->breakpoint() == breakpoint);
    connect(button, &QToolButton::clicked, editor, [editor, breakpoint] { editor->setBreakpoint(breakpoint); });
    // The controller has the last word on which button is checked, so a breakpoint set from
    // elsewhere shows here too. With the button as context, the connection ends when its bar is
    // deleted.
    connect(editor, &TemplateEditorController::changed, button,
            [button, editor, breakpoint] { button->setChecked(editor->breakpoint() == breakpoint); });
    navRow->addWidget(button);
  }
  row->addWidget(nav);
  row->addStretch();
  if (options_.showReset) {
    resetBusy_ = new QuelvaAnimatedLogo;
    resetBusy_->setObjectName(QStringLiteral("templateEditorResetBusy"));
    resetBusy_->setFixedSize(28, 28);
    resetBusy_->hide();
    row->addWidget(resetBusy_);
    resetButton_ = new QToolButton;
    resetButton_->setObjectName(QStringLiteral("templateEditorReset"));
    resetButton_->setIcon(lineIcon(LineIcon::refresh, currentTheme().colorScheme.onSurface, 18));
    resetButton_->setAutoRaise(true);
    connect(resetButton_, &QToolButton::clicked, this, [this] { reset(); });
    row->addWidget(resetButton_);
  }
  // Created before saveButton_, because renderButtons() uses both as soon as saveButton_ is set.
  // The reset pair above keeps the same order.
  saveBusy_ = new QuelvaAnimatedLogo;
  saveBusy_->setObjectName(QStringLiteral("templateEditorSaveBusy"));
  saveBusy_->setFixedSize(28, 28);
  saveBusy_->hide();
  row->addWidget(saveBusy_);
  saveButton_ = new QToolButton;
  saveButton_->setObjectName(QStringLiteral("templateEditorSave"));
  saveButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  connect(saveButton_, &QToolButton::clicked, this, [this] { save(); });
  // Calls renderButtons() because that method sets the save button's text and the reset tooltips,
  // which depend on the state as well as on the language.
  bindTexts(saveButton_, [this] {
    saveButton_->setToolTip(templateEditorTexts().save());
    renderButtons();
  });
  row->addWidget(saveButton_);
  row->addSpacing(12);
  return bar;
}

QWidget* TemplateEditorView::buildFloatingBar() {
  auto* bar = new QFrame;
  bar->setObjectName(QStringLiteral("templateEditorFloatingBar"));
  bar->setFixedHeight(48);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 0, 8, 0);
  if (options_.previewUrl) {
    auto* preview = new QPushButton;
    preview->setObjectName(QStringLiteral("templateEditorPreview"));
    bindTexts(preview, [preview] { preview->setText(LocaleSettings::instance().currentTranslations().g().preview()); });
    // Opens http and https addresses only; with any other scheme, or an address that does not
    // parse, the click does nothing. The address is copied, so it stays as it was when the bar was
    // built.
    connect(preview, &QPushButton::clicked, this, [url = *options_.previewUrl] {
      const QUrl address(url);
      if (address.scheme() == u"http" || address.scheme() == u"https") nativeUrlLauncher().open(address);
    });
    row->addWidget(preview);
  }
  TemplateEditorController* editor = controller();
  pageSwitch_ = new QToolButton;
  pageSwitch_->setObjectName(QStringLiteral("templateEditorPageSwitch"));
  pageSwitch_->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(pageSwitch_);
  pageSwitch_->setMenu(menu);
  // Refills the menu on every controller change, so added or removed pages show up. The menu shows
  // the title, while the action keeps the raw page id, since setPage needs the id and the title
  // can't be turned back into it.
  const auto refresh = [this, editor, menu] {
    pageSwitch_->setText(isolatedText(templatePageTitle(editor->currentPage())));
    menu->clear();
    for (const QString& pageId : editor->data().pages.keys()) {
      QAction* action = menu->addAction(templatePageTitle(pageId));
      action->setData(pageId);
      connect(action, &QAction::triggered, editor, [editor, pageId] { editor->setPage(pageId); });
    }
  };
  refresh();
  connect(editor, &TemplateEditorController::changed, pageSwitch_, refresh);
  row->addWidget(pageSwitch_);
  return bar;
}

// Each button is named after the panel, "Tab" and its index; redrawInspectors finds it by that
// name to check it, so both places must build the name alike.
QWidget* TemplateEditorView::buildTabBar(const QString& name) {
  // The sheet's tabs are dense (the icon above the label, 40 high); the side
  // panel's put the icon beside the label.
  const bool dense = name == u"templateEditorSheet";
  auto* bar = new QWidget;
  bar->setObjectName(name + QStringLiteral("Tabs"));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(4, 4, 4, 4);
  row->setSpacing(4);
  for (int index = componentsTab; index <= themeTab; ++index) {
    auto* button = new QToolButton;
    button->setObjectName(name + QStringLiteral("Tab") + QString::number(index));
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(dense ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(16, 16));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // 40 high, to stay inside the sheet's strip; no padding, so that Arabic
    // labels keep the room below their line.
    if (dense) button->setFixedHeight(40);
    // Three labels share the 320-pixel panel.
    button->setMinimumWidth(0);
    const LineIcon icon = index == componentsTab ? LineIcon::apps
                          : index == propertiesTab ? LineIcon::tune
                                                   : LineIcon::palette;
    bindTheme(button, [button, icon, dense] {
      // The selected tab in the surface's foreground, the others in the
      // secondary one at 80 %.
      const ColorScheme& colors = currentTheme().colorScheme;
      QColor idle = colors.onSurfaceVariant;
      idle.setAlphaF(0.8f);
      QIcon both;
      // A checkable button paints the On pixmap while it is checked and the Off one otherwise, so
      // a tab change needs no new icon, only a theme change does.
      both.addPixmap(lineIcon(icon, idle, 16).pixmap(16, 16), QIcon::Normal, QIcon::Off);
      both.addPixmap(lineIcon(icon, colors.onSurface, 16).pixmap(16, 16), QIcon::Normal, QIcon::On);
      button->setIcon(both);
      // The placeholders follow the order of the arguments, not of the text: %1 is the idle
      // colour, %2 the checked one and %3 the padding.
      button->setStyleSheet(QStringLiteral("QToolButton { padding: %3 2px; border: none; color: %1; }"
                                           " QToolButton:checked { color: %2; font-weight: 600; }")
                                .arg(cssColor(idle), cssColor(colors.onSurface),
                                     dense ? QStringLiteral("0px") : QStringLiteral("4px")));
    });
    bindTexts(button, [button, index] {
      const auto& texts = templateEditorTexts();
      button->setText(index == componentsTab ? texts.components()
                      : index == propertiesTab ? texts.properties()
                                               : texts.theme());
    });
    // A click on a checkable button flips it first. setTab then sets all the buttons from tab_, so
    // clicking the active tab leaves it checked.
    connect(button, &QToolButton::clicked, this, [this, index] { setTab(index); });
    row->addWidget(button, 1);
  }
  return bar;
}

// Called once for the sheet and once for the side panel. All three tab contents live in one scroll
// area and only their visibility changes, so whatever a panel holds outlasts a tab change. The
// catalog starts visible because buildReady sets tab_ to the components.
QWidget* TemplateEditorView::buildInspector(const QString& name) {
  auto* panel = new QFrame;
  panel->setObjectName(name);
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  QWidget* tabs = buildTabBar(name);
  // The sheet's 78-pixel strip shows the whole tab row above the content.
  tabs->setMinimumHeight(tabs->sizeHint().height());
  column->addWidget(tabs);
  auto* scroll = new QScrollArea;
  scroll->setMinimumHeight(0);
  scroll->setObjectName(name + QStringLiteral("Scroll"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* holder = new QWidget;
  auto* holderColumn = new QVBoxLayout(holder);
  holderColumn->setContentsMargins(0, 0, 0, 0);
  auto* catalog = new TemplateComponentsCatalog(*controller(), *drags_);
  catalog->setObjectName(name + QStringLiteral("Catalog"));
  catalogs_.append(catalog);
  holderColumn->addWidget(catalog);
  auto* properties = new TemplatePropertyPanel(*controller(), panelHooks());
  properties->setObjectName(name + QStringLiteral("Properties"));
  properties->hide();
  propertyPanels_.append(properties);
  holderColumn->addWidget(properties);
  auto* theme = new TemplateThemePanel(*controller(), panelHooks());
  theme->setObjectName(name + QStringLiteral("Theme"));
  theme->hide();
  themePanels_.append(theme);
  holderColumn->addWidget(theme);
  holderColumn->addStretch(1);
  scroll->setWidget(holder);
  column->addWidget(scroll, 1);
  return panel;
}

void TemplateEditorView::setTab(int tab) {
  tab_ = tab;
  redrawInspectors();
  // A new tab starts at its top.
  for (QWidget* panel : {sheet_, rightPanel_}) {
    if (!panel) continue;
    if (auto* scroll = panel->findChild<QScrollArea*>(panel->objectName() + QStringLiteral("Scroll")))
      scroll->verticalScrollBar()->setValue(0);
  }
  // Opens the sheet to four tenths of the view's height, but never lowers it. In a view 800 high
  // that is 320: a sheet at its strip rises to 320, one at 560 stays there.
  if (sheet_ && narrow() && sheetTarget() < height() * 4 / 10) animateSheet(height() * 4 / 10);
}

// While the sheet moves, its goal counts and not its passing height, so a second request during
// the rise doesn't take it for a low sheet. Needs a sheet_; callers check it first.
int TemplateEditorView::sheetTarget() const {
  return sheetAnimation_ && sheetAnimation_->isAnimating() ? sheetTo_ : sheet_->maximumHeight();
}

void TemplateEditorView::animateSheet(int height) {
  if (!sheet_ || !sheetAnimation_) return;
  // Starts from the height of the moment, so an animation that interrupts another goes on without
  // a jump. Both ends are set before setValue because the valueChanged handler reads them.
  sheetFrom_ = sheet_->maximumHeight();
  sheetTo_ = height;
  sheetAnimation_->setValue(0);
  sheetAnimation_->animateTo(1, std::chrono::milliseconds(300));
}

TemplatePanelHooks TemplateEditorView::panelHooks() {
  TemplatePanelHooks hooks;
  hooks.aiOpener = aiOpener();
  // The panels keep this hook, so it holds the view weakly and does nothing once the view is gone.
  // Without AI actions generateCode stays empty.
  QPointer<TemplateEditorView> self(this);
  if (options_.aiActions)
    hooks.generateCode = [self](TemplateCodeRequest request) {
      if (self) self->showAICodeDialog(request);
    };
  // Asks for the open store at each call instead of fixing it when the panel is built. Without an
  // open store it returns an empty ImageFieldStore.
  hooks.images.currentStore = [store = currentStore_]() -> ImageFieldStore {
    const std::optional<quelva::Store> open = store ? store() : std::nullopt;
    if (!open) return {};
    return ImageFieldStore{open->id, open->logoUrl, open->iconUrl};
  };
  return hooks;
}

// Null until both inspectors are built, or for a position the list doesn't have.
TemplatePropertyPanel* TemplateEditorView::propertyPanel(bool sheet) const {
  const int index = sheet ? 0 : 1;
  return index < propertyPanels_.size() ? propertyPanels_.at(index) : nullptr;
}

TemplateThemePanel* TemplateEditorView::themePanel(bool sheet) const {
  const int index = sheet ? 0 : 1;
  return index < themePanels_.size() ? themePanels_.at(index) : nullptr;
}

// Brings both panels in line with tab_, including the hidden one, so that crossing between narrow
// and wide keeps the same tab.
void TemplateEditorView::redrawInspectors() {
  TemplateEditorController* editor = controller();
  if (!editor) return;
  for (TemplateComponentsCatalog* catalog : std::as_const(catalogs_)) catalog->setVisible(tab_ == componentsTab);
  for (TemplatePropertyPanel* panel : std::as_const(propertyPanels_)) panel->setVisible(tab_ == propertiesTab);
  for (TemplateThemePanel* panel : std::as_const(themePanels_)) panel->setVisible(tab_ == themeTab);
  for (QWidget* panel : {sheet_, rightPanel_}) {
    if (!panel) continue;
    const QString name = panel->objectName();
    for (int index = componentsTab; index <= themeTab; ++index) {
      if (auto* button = panel->findChild<QToolButton*>(name + QStringLiteral("Tab") + QString::number(index)))
        button->setChecked(index == tab_);
    }
  }
}

// Runs after every controller change, not only after a new selection. A selection that lacks its
// layout, section or component leaves the tab and the sheet as they are.
void TemplateEditorView::followSelection() {
  TemplateEditorController* editor = controller();
  const TemplateSelection& selection = editor->selection();
  const bool component = selection.layout && selection.section && selection.component;
  // The side panel moves to the properties only for a newly selected
  // component, so that editing the theme with a component selected stays on
  // the theme; the sheet follows every change (it also raises itself).
  const bool isNew = !lastSelection_ || lastSelection_->layout != selection.layout ||
                     lastSelection_->section != selection.section ||
                     lastSelection_->component != selection.component ||
                     lastSelection_->slotPath != selection.slotPath;
  // Stored only after isNew was worked out from the former value; earlier, no selection would ever
  // look new.
  lastSelection_ = selection;
  if (component && tab_ != propertiesTab && (isNew || narrow())) tab_ = propertiesTab;
  if (component && narrow() && sheet_) {
    // Two steps: in a view 800 high, a sheet heading below 320 opens to 320, and one already at
    // 320 or more goes to 560.
    const int opened = height() * 4 / 10;
    animateSheet(sheetTarget() < opened ? opened : height() * 7 / 10);
  }
  redrawInspectors();
}

void TemplateEditorView::redrawCanvas() {
  if (canvas_ && controller()) canvas_->rebuild();
}

void TemplateEditorView::arrange() {
  if (!scope_) return;
  const bool isNarrow = narrow();
  // Resizes that stay on the same side of the limit end here, so they don't fold a raised sheet.
  // An empty arrangedNarrow_ equals neither value, which lets the first call after a rebuild
  // through.
  if (arrangedNarrow_ == isNarrow) return;
  arrangedNarrow_ = isNarrow;
  rightPanel_->setVisible(!isNarrow);
  if (auto* divider = scope_->findChild<QFrame*>(QStringLiteral("templateEditorDivider"))) divider->setVisible(!isNarrow);
  sheet_->setVisible(isNarrow);
  if (isNarrow) {
    // Stopped before the height is set; a running animation would overwrite the strip height at
    // its next step.
    sheetAnimation_->stop();
    sheet_->setFixedHeight(kSheetStripHeight);
    templateSheetContentFollowsHeight(sheet_, drags_, kSheetStripHeight);
  }
  for (TemplateComponentsCatalog* catalog : std::as_const(catalogs_)) catalog->setNarrow(isNarrow);
}

void TemplateEditorView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The canvas needs every new width, while arrange() acts only when the narrow state changes.
  if (canvas_) canvas_->setWindowWidth(width());
  arrange();
}

// Each page request calls services() anew, so an editor gets the services of the moment it is
// opened. aiActions is kept as a bare pointer in the registered callback and has to outlive it.
void registerTemplateEditorPages(PageRegistry& pages, std::function<TemplateEditorServices()> services,
                                 std::function<void(QObject*, std::function<void()>)> watchStores,
                                 quelva::Actions* aiActions, std::shared_ptr<const ProductAiComposerServices> aiComposer) {
  pages.registerPage(QStringLiteral("TemplateEditorView"), [services, aiActions, aiComposer](const PageRequest& request) -> QWidget* {
    TemplateEditorOptions options;
    options.aiActions = aiActions;
    options.aiComposer = aiComposer;
    // A missing argument gives an invalid QVariant, which reads as false: no reset button.
    options.showReset = request.arguments.value(QStringLiteral("showReset")).toBool();
    // Set only when the argument is present, since buildFloatingBar adds the preview button for
    // any previewUrl that has a value, even an empty one.
    if (request.arguments.contains(QStringLiteral("previewUrl")))
      options.previewUrl = request.arguments.value(QStringLiteral("previewUrl")).toString();
    return new TemplateEditorView(services(), std::move(options), request.router, request.parent);
  });
  pages.registerPage(QStringLiteral("TemplatesView"), [services, watchStores](const PageRequest& request) -> QWidget* {
    auto* view = new TemplatesView(request.arguments.value(QStringLiteral("storeId")).toString(),
                                   services().currentStore, request.router, request.parent);
    // The view goes along as the first argument next to a callback that captures it bare, so the
    // callback must not run after the view is destroyed.
    if (watchStores) watchStores(view, [view] { view->refresh(); });
    return view;
  });
}

}  // namespace ravureda

#include "moc_template_editor_view.cpp"
