/*
 * Hosts the template editor for one landing page in two nested stacks: the outer one swaps a plain
 * frame for the editor, the inner one, inside that frame, swaps the loading logo for the error.
 * The holder owns the page and the editor's controller; each of its state changes runs render,
 * which picks what is shown, builds the editor once and tells each notice once. Saving goes the
 * other way: the editor calls saveContent, the holder writes, and on success the written content
 * becomes the one that edits are measured against. The editor borrows the holder's controller, so
 * it has to be destroyed first.
 */
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_screen.h"

#include "quelva/product_landing_pages/product_landing_page_repository.h"
#include "quelva/stores/store_extensions.h"
#include "quelva_ravureda/i18n/bind_texts.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_desktop_update.h"
#include "quelva_ravureda/i18n/strings_product_landing_page.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/core/open_drafts.h"
#include "quelva_ravureda/src/core/ui_scale.h"
#include "quelva_ravureda/src/orders/list/views/product_landing_page/editor/product_landing_page_editor_bloc.h"
#include "quelva_ravureda/src/router/router.h"
#include "quelva_ravureda/src/stores/views/template_editor_view.h"
#include "quelva_ravureda/src/template/models/template_data.h"
#include "quelva_ravureda/src/template/template_editor_controller.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/quelva_animated_logo.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace ravureda {

namespace {
// Looked up at each call, so that a callback that runs after a language switch gets the new words.
const auto& landingEditorTexts() { return LocaleSettings::instance().currentTranslations().productLandingPage().editor(); }
int landingEditorPx(double logical) { return UiScale::instance().px(logical); }
}  // namespace

ProductLandingPageEditorScreen::ProductLandingPageEditorScreen(LandingPageEditorScreenServices services, QString pageId,
                                                               std::optional<quelva::ProductLandingPage> page,
                                                               QWidget* parent)
    : QWidget(parent), DraftHolder(this), services_(std::move(services)) {
  setObjectName(QStringLiteral("ProductLandingPageEditorScreen"));
  // The repository is dereferenced here without a check and must be set. The router and the store
  // callback may be missing: the code that uses them tests for them.
  holder_ = std::make_unique<ProductLandingPageEditorBloc>(*services_.repository, std::move(pageId), std::move(page),
                                                           services_.templateServiceUrl);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  pages_ = new QStackedWidget(this);
  column->addWidget(pages_);

  // The loading and error screens share one frame: a title bar over the middle.
  frame_ = new QWidget(pages_);
  auto* frameColumn = new QVBoxLayout(frame_);
  auto* bar = new QHBoxLayout;
  backArrow_ = new QToolButton(frame_);
  backArrow_->setObjectName(QStringLiteral("landingEditorBackArrow"));
  backArrow_->setAutoRaise(true);
  backArrow_->setIcon(lineIcon(LineIcon::chevron, currentTheme().colorScheme.onSurface, landingEditorPx(20)));
  connect(backArrow_, &QToolButton::clicked, this, [this] { leave(); });
  bar->addWidget(backArrow_);
  title_ = new QLabel(frame_);
  title_->setObjectName(QStringLiteral("landingEditorTitle"));
  QFont big = title_->font();
  big = scaledFont(big, 1.25);
  big.setWeight(QFont::DemiBold);
  title_->setFont(big);
  bar->addWidget(title_, 1);
  frameColumn->addLayout(bar);
  auto* middle = new QStackedWidget(frame_);
  loading_ = new QWidget(middle);
  auto* loadingColumn = new QVBoxLayout(loading_);
  auto* logo = new QuelvaAnimatedLogo(loading_);
  logo->setFixedSize(landingEditorPx(32), landingEditorPx(32));
  loadingColumn->addStretch();
  loadingColumn->addWidget(logo, 0, Qt::AlignCenter);
  loadingColumn->addStretch();
  middle->addWidget(loading_);
  failed_ = new QWidget(middle);
  auto* failedColumn = new QVBoxLayout(failed_);
  errorText_ = new DataLabel(QString(), 8, failed_);
  errorText_->setObjectName(QStringLiteral("landingEditorError"));
  errorText_->setAlignment(Qt::AlignCenter);
  back_ = new QPushButton(failed_);
  back_->setObjectName(QStringLiteral("landingEditorBack"));
  connect(back_, &QPushButton::clicked, this, [this] { leave(); });
  failedColumn->addStretch();
  failedColumn->addWidget(errorText_);
  failedColumn->addWidget(back_, 0, Qt::AlignCenter);
  failedColumn->addStretch();
  middle->addWidget(failed_);
  frameColumn->addWidget(middle, 1);
  pages_->addWidget(frame_);

  // Connected once all the widgets that render touches exist, and before Start is added, so that
  // no state change goes by unseen.
  connect(holder_.get(), &BlocBase::stateChanged, this, [this] { render(); });
  bindTexts(this, [this] {
    back_->setText(landingEditorTexts().back());
    backArrow_->setToolTip(landingEditorTexts().back());
    // The title and the error text depend on the state as well as on the language, so render words
    // them again.
    render();
  });
  holder_->add(landing_page_editor_event::Start{});
  render();
}

QString ProductLandingPageEditorScreen::unsavedDraft() const {
  return hasUnsavedEdits()
             ? LocaleSettings::instance().currentTranslations().app().desktopUpdate().unsavedOnQuit().landingPage()
             : QString();
}

// Compares by value: an edit that is typed and then taken back by hand counts as no edit. Before
// the editor is built there is no saved content to compare with, and the answer is false.
bool ProductLandingPageEditorScreen::hasUnsavedEdits() const {
  const TemplateEditorController* controller = holder_->controller();
  return editor_ && controller && savedContent_ && controller->data() != *savedContent_;
}

// Static, with a guarded pointer, because the screen may be closed while the save is under way:
// after the wait nothing of it may be touched until `self` has been tested again.
QCoro::Task<void> ProductLandingPageEditorScreen::saveContent(QPointer<ProductLandingPageEditorScreen> self,
                                                             TemplateData data) {
  if (!self) co_return;
  // Copied as a number, since the state is replaced during the wait. With serial 2 before, a
  // notice of serial 3 and kind saved belongs to a finished write and moves the saved content on.
  // A saveFailed leaves it, so the edits still count as unsaved. What is kept is the data that was
  // sent: anything typed during the save stays an unsaved edit.
  const quint64 before = self->holder_->state().notice.serial;
  co_await self->holder_->save(data);
  if (!self) co_return;
  const LandingPageEditorNotice& notice = self->holder_->state().notice;
  if (notice.serial != before && notice.kind == LandingPageEditorNotice::Kind::saved)
    self->savedContent_ = std::make_unique<TemplateData>(std::move(data));
}

// QWidget deletes its children in its own destructor, after this class's members are gone. Left to
// that, the editor would outlive the holder and its controller.
ProductLandingPageEditorScreen::~ProductLandingPageEditorScreen() {
  // The editor reads the holder's controller while it goes.
  delete editor_;
  editor_ = nullptr;
}

void ProductLandingPageEditorScreen::leave() {
  if (services_.router && services_.router->canPop()) services_.router->pop();
}

// May run any number of times, for a state change or a language change alike: the editor is made
// on the first ready state and merely brought to the front later.
void ProductLandingPageEditorScreen::render() {
  const LandingPageEditorState& state = holder_->state();
  const bool failed = state.status == LandingPageEditorStatus::failed;
  // All three are needed: the editor works on the controller, and the preview address needs the
  // page's id. Ready without one of them still shows the loading frame.
  if (state.status == LandingPageEditorStatus::ready && holder_->controller() && state.page) {
    if (!editor_) {
      TemplateEditorServices editorServices;
      editorServices.currentStore = services_.currentStore;
      editorServices.templateServiceUrl = services_.templateServiceUrl;
      TemplateEditorOptions options;
      options.showReset = true;
      options.aiActions = services_.aiActions;
      const std::optional<quelva::Store> store = services_.currentStore ? services_.currentStore() : std::nullopt;
      // For a page with id "42" this is the store's public address followed by "/plp/42". Without
      // a current store the option keeps its default.
      if (store) options.previewUrl = quelva::getPublicUrl(*store) + QStringLiteral("/plp/") + state.page->id;
      options.hosting.controller = holder_->controller();
      // The editor goes before the holder (see the destructor).
      options.hosting.onSave = [self = QPointer<ProductLandingPageEditorScreen>(this)](TemplateData data) {
        // The closure is no coroutine itself; it passes its pointer on by value, so it may be
        // destroyed while the save waits.
        return saveContent(self, std::move(data));
      };
      // Taken from the controller, not from the page record: what the editor opens with can differ
      // from the record, as for an empty page, and that difference is no edit of the merchant's.
      savedContent_ = std::make_unique<TemplateData>(holder_->controller()->data());
      editor_ = new TemplateEditorView(std::move(editorServices), std::move(options), services_.router, pages_);
      pages_->addWidget(editor_);
    }
    pages_->setCurrentWidget(editor_);
  } else {
    pages_->setCurrentWidget(frame_);
    // Holds as long as loading_ sits directly in the inner stack. Wrapping it in another widget
    // would make this cast wrong.
    auto* middle = static_cast<QStackedWidget*>(loading_->parentWidget());
    middle->setCurrentWidget(failed ? failed_ : loading_);
    title_->setText(failed ? landingEditorTexts().error() : landingEditorTexts().loading());
    backArrow_->setVisible(failed);
    // Worded now, in the language of the moment.
    errorText_->setDataText(
        state.error ? failureText(*state.error, LocaleSettings::instance().currentTranslations()) : QString());
  }
  const LandingPageEditorNotice& notice = state.notice;
  // The serial, not the text, tells a new notice: after serial 1 was shown, a language change
  // renders again and stays silent, while a second save with the same outcome and serial 2 is told
  // again.
  if (notice.serial != shownNotice_ && notice.kind != LandingPageEditorNotice::Kind::none) {
    shownNotice_ = notice.serial;
    if (notice.kind == LandingPageEditorNotice::Kind::saved)
      SnackbarContextX::showSuccessSnackBar(this, landingEditorTexts().saved());
    else
      SnackbarContextX::showErrorSnackBar(this, landingEditorTexts().saveFailed(notice.text));
  }
}

}  // namespace ravureda

#include "moc_product_landing_page_editor_screen.cpp"
