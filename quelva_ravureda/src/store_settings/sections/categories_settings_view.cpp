/*
 * Lists a store's categories and runs their create, edit and delete dialogs. The list does not
 * come from the store record but from the cubit in `holder_`, whose state changes reach react(),
 * which reports a new load failure and draws the page again. A dialog collects its input in a
 * shared CategoryDialogFields, turns it into a create or update on submit and hands that to the
 * cubit. Saves and deletions run as coroutines that may outlast the page, so they hold it by
 * QPointer and test it before showing an error.
 */
#include "quelva_ravureda/src/store_settings/sections/categories_settings_view.h"

#include "quelva/categories/category.h"
#include "quelva/core/json_object.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/core/error_text.h"
#include "quelva_ravureda/src/store_settings/categories_settings_cubit.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/uploader/image_picker_and_uploader.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"
#include "quelva_ravureda/src/widgets/progress_spinner.h"
#include "quelva_ravureda/src/widgets/snackbar_context.h"
#include "quelva_ravureda/src/widgets/unreadable_records_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>
#include <memory>

namespace ravureda {

namespace {

const Translations& categoriesTexts() { return LocaleSettings::instance().currentTranslations(); }

// Shared by the dialog's builder, its picture signals and onSubmit. `values` starts from the
// edited category, and its photoUrl follows the uploader while the dialog is open. The typed name
// and description stay in their fields and are copied out at the submit.
struct CategoryDialogFields {
  FormTextField* name = nullptr;
  FormTextField* description = nullptr;
  CategoryDialogValues values;
};

// The picture block: the header (icon, title, line) and the uploader. Below
// 500 the uploader sits under the header in a 150 box; from 500 on beside
// it in a 200 box. The edit dialog's uploader has no box of its own.
QWidget* categoryImageBlock(QWidget* context, ImagePickerAndUploader* uploader, bool boxed) {
  const auto& texts = categoriesTexts().settingsView().categories();
  // Without a context widget the block takes the wide layout.
  const bool narrow = context && context->width() < 500;
  auto* block = new QWidget;
  block->setObjectName(QStringLiteral("categoryImageBlock"));
  // The two layout classes are different pointer types, so one branch is cast to the common base
  // for the conditional to compile.
  QBoxLayout* layout = narrow ? static_cast<QBoxLayout*>(new QVBoxLayout(block)) : new QHBoxLayout(block);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto* header = new QWidget;
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(0, 0, 0, 0);
  headerColumn->setSpacing(4);
  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  titleRow->addWidget(new LineIconWidget(LineIcon::cropRotate, currentTheme().colorScheme.onSurface, 20));
  auto* title = new QLabel(texts.imageTitle());
  title->setTextFormat(Qt::PlainText);
  QFont font = title->font();
  font.setWeight(QFont::DemiBold);
  title->setFont(font);
  titleRow->addWidget(title, 1);
  headerColumn->addLayout(titleRow);
  auto* line = new QLabel(texts.imageLine());
  line->setTextFormat(Qt::PlainText);
  line->setWordWrap(true);
  line->setStyleSheet(QStringLiteral("color: %1;").arg(currentTheme().roles.mutedText.name(QColor::HexArgb)));
  headerColumn->addWidget(line);
  auto* caption = new QLabel(texts.imageLabel());
  caption->setTextFormat(Qt::PlainText);
  headerColumn->addWidget(caption);
  headerColumn->addStretch(1);
  layout->addWidget(header, 1);
  if (boxed) {
    const int side = narrow ? 150 : 200;
    uploader->setFixedSize(side, side);
  }
  // The header has stretch 1 and the uploader 0, so spare room goes to the header. The alignment
  // keeps the uploader from being stretched to fill its cell.
  layout->addWidget(uploader, 0, narrow ? Qt::AlignHCenter : Qt::AlignTop);
  return block;
}

ImagePickerAndUploader* categoryImageField(const CategoriesSettingsServices& services, ReravuzaStoresBloc* stores,
                                           std::optional<QString> initial) {
  ImagePickerAndUploaderOptions options;
  options.initialUrl = std::move(initial);
  options.maxHeight = 200;
  options.allowCompression = false;
  options.quality = 80;
  options.aspectRatio = 1;
  options.aiAspectRatio = QStringLiteral("1:1");
  // The factory is optional: an empty std::function would throw when called, so it is tested first
  // and default services take its place.
  ImagePickerAndUploaderServices fieldServices = services.imageField ? services.imageField() : ImagePickerAndUploaderServices{};
  // A store source that came with the services is kept; this one only fills the gap. It reads the
  // bloc's state on each call, so it reports the store open at that moment and not the one open
  // when the field was made. With the bloc gone or no store open it returns an empty
  // ImageFieldStore.
  if (!fieldServices.currentStore) {
    QPointer<ReravuzaStoresBloc> holder(stores);
    fieldServices.currentStore = [holder] {
      ImageFieldStore shown;
      if (!holder || !holder->state().store) return shown;
      const quelva::Store& store = *holder->state().store;
      shown.id = store.id;
      shown.logoUrl = store.logoUrl;
      shown.iconUrl = store.iconUrl;
      return shown;
    };
  }
  auto* field = new ImagePickerAndUploader(std::move(options), std::move(fieldServices));
  field->setObjectName(QStringLiteral("categoryImageField"));
  return field;
}

// Runs `request`; a failure shows `prefix` and its words as an error snack
// while the page shows, then travels on to the dialog, which stays open.
QCoro::Task<QVariant> runCategorySave(QPointer<CategoriesSettingsView> page, QCoro::Task<void> request,
                                      QString (*prefix)(const Translations&)) {
  // The parameters are taken by value so that they live in the coroutine's frame, as the caller
  // has returned by the time the request finishes.
  std::exception_ptr failure;
  try {
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // The page can close while the request runs. That drops only the snack; the exception is
    // rethrown either way, so the dialog still learns of the failure.
    if (page) SnackbarContextX::showErrorSnackBar(page, prefix(categoriesTexts()) + errorText(failure));
    std::rethrow_exception(failure);
  }
  QVariant saved(true);
  co_return saved;
}

QCoro::Task<QVariant> categoryPageClosed() {
  // Thrown inside a coroutine, the exception is stored in the returned task and surfaces when that
  // is awaited, not at the call. The co_return below is never reached, but it is what makes this
  // function a coroutine.
  throw std::runtime_error("The categories page has closed");
  co_return QVariant();
}

// Passed to runCategorySave as a function and not as finished text, so the words are looked up in
// the language in use when the failure occurs.
QString categoryCreateFailurePrefix(const Translations& texts) {
  return texts.settingsView().categories().failedToCreate();
}
QString categoryUpdateFailurePrefix(const Translations& texts) {
  return texts.settingsView().categories().failedToUpdate();
}

// Unlike runCategorySave this does not pass the exception on: a failure is shown as a snack and
// becomes the result false. A page that closed before the start also gives false, and no request
// is made.
QCoro::Task<bool> runCategoryDeletion(QPointer<CategoriesSettingsView> page, QString id) {
  if (!page) co_return false;
  std::exception_ptr failure;
  try {
    auto request = page->holder().remove(std::move(id));
    co_await std::move(request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return true;
  if (page)
    SnackbarContextX::showErrorSnackBar(
        page, categoriesTexts().settingsView().categories().failedToDelete() + errorText(failure));
  co_return false;
}

}  // namespace

quelva::CategoryCreate categoryCreateFrom(const QString& storeId, const CategoryDialogValues& values,
                                          const quelva::JsonObject& metadata) {
  quelva::CategoryCreate create;
  create.storeId = storeId;
  create.name = values.name;
  if (!values.description.isEmpty()) create.description = values.description;
  create.photoUrl = values.photoUrl;
  create.metadata = metadata;
  return create;
}

// For the description and the picture exactly one of two things happens: the value is set, or the
// field's name goes into setToNull. A description of "Shoes" is sent as text, while an empty one
// adds "description" to the list; a missing photoUrl adds "photoUrl" in the same way. Leaving out
// both would not express that the user cleared the field.
quelva::CategoryUpdate categoryUpdateFrom(const quelva::Category& shown, const CategoryDialogValues& values) {
  quelva::CategoryUpdate update;
  update.parentId = shown.parentId;
  update.name = values.name;
  update.metadata = shown.metadata;
  if (values.description.isEmpty()) update.setToNull.append(QStringLiteral("description"));
  else update.description = values.description;
  if (values.photoUrl) update.photoUrl = values.photoUrl;
  else update.setToNull.append(QStringLiteral("photoUrl"));
  return update;
}

// The parameter `storeId` has been moved into the base by the time `holder_` is initialised, so
// the id is read back through this->storeId(). `holder_` also calls into `categories_`, which
// works because members are initialised in the order the class declares them; swapping the two
// declarations would call a function object not yet constructed.
CategoriesSettingsView::CategoriesSettingsView(SettingsPageServices services, QString storeId,
                                               CategoriesSettingsServices categories, QWidget* parent)
    : SettingsPageFrame(std::move(services), std::move(storeId),
                        [] { return categoriesTexts().settingsView().categories().categories(); }, parent),
      categories_(std::move(categories)),
      holder_(categories_.holders(this->storeId())) {
  setObjectName(QStringLiteral("CategoriesSettingsView"));
  setBarAction(LineIcon::add, [] { return categoriesTexts().app().general().add(); },
               [this] { openCategoryDialog(std::nullopt); });
  // Connected before the first render, so state changes from here on reach react().
  connect(holder_.get(), &BlocBase::stateChanged, this, [this] { react(); });
  render();
}

// Defined here because the header only forward-declares CategoriesSettingsCubit, and unique_ptr
// needs the complete type to delete it.
CategoriesSettingsView::~CategoriesSettingsView() = default;

void CategoriesSettingsView::react() {
  const CategoriesSettingsState& state = holder_->state();
  // The same failure stays in the state across later changes, so its serial decides whether it is
  // new. Starting from 0, a state with serial 1 shows a snack, further states with serial 1 show
  // none, and serial 2 shows one again.
  if (state.loadFailureSerial != shownFailure_) {
    shownFailure_ = state.loadFailureSerial;
    SnackbarContextX::showErrorSnackBar(
        this, categoriesTexts().settingsView().categories().failedToLoad() + failureText(state.loadFailure, categoriesTexts()));
  }
  render();
}

void CategoriesSettingsView::renderStore(const quelva::Store& store, QVBoxLayout& card) {
  Q_UNUSED(store);
  const Translations& texts = categoriesTexts();
  const CategoriesSettingsState& state = holder_->state();
  // While loading, the spinner stands alone: the return keeps an earlier list and its buttons off
  // the page.
  if (state.loading) {
    auto* spinner = new ProgressSpinner(32);
    spinner->setObjectName(QStringLiteral("categoriesLoading"));
    card.addSpacing(24);
    card.addWidget(spinner, 0, Qt::AlignCenter);
    card.addSpacing(24);
    return;
  }
  // The categories that could not be read come first, one row each.
  if (!state.unreadable.isEmpty()) {
    auto* unreadable = new UnreadableRecordsView;
    unreadable->setObjectName(QStringLiteral("categoriesUnreadable"));
    unreadable->setRecords(state.unreadable);
    card.addWidget(unreadable);
  }
  // A list that is absent and one that is empty are treated alike. With unreadable records shown
  // above, the empty card is left out, since it would say that there are no categories.
  if (!state.categories || state.categories->isEmpty()) {
    if (state.unreadable.isEmpty())
      card.addWidget(settingsEmptyCard(LineIcon::category, texts.settingsView().categories().noCategoriesYet()));
    return;
  }
  const QList<quelva::Category>& categories = *state.categories;
  for (qsizetype i = 0; i < categories.size(); ++i) {
    const quelva::Category& category = categories.at(i);
    const QString index = QString::number(i);
    // The handlers capture a copy of the category, because `categories` refers to the cubit's
    // state and a click comes long after this call. The index serves only for the object names,
    // such as categoryEdit_0 for the first row.
    QToolButton* edit = settingsRowButton(LineIcon::edit, QStringLiteral("categoryEdit_") + index,
                                          texts.app().general().edit(),
                                          [this, category] { openCategoryDialog(category); });
    QToolButton* remove = settingsRowButton(LineIcon::trash, QStringLiteral("categoryDelete_") + index,
                                            texts.app().general().delete_(),
                                            [this, category] { confirmCategoryDeletion(category); });
    auto* title = new QLabel(isolatedText(category.name));
    title->setTextFormat(Qt::PlainText);
    placeDataTextAtStart(*title);
    // A description that is an empty text shows as an empty line.
    const QString line = category.description ? *category.description : texts.settingsView().categories().storeCategory();
    QWidget* row = settingsRow(settingsRowIcon(LineIcon::category), title, line.isEmpty() ? QString() : isolatedText(line),
                               {edit, remove});
    row->setObjectName(QStringLiteral("categoryRow_") + index);
    // A name or description in Latin letters stands at the start edge, as the captions do.
    if (auto* subtitle = row->findChild<QLabel*>(QStringLiteral("settingsRowSubtitle"))) placeDataTextAtStart(*subtitle);
    card.addWidget(row);
    // Dividers stand between rows only: three categories get two.
    if (i + 1 < categories.size()) card.addWidget(settingsRowDivider());
  }
}

FormDialog* CategoriesSettingsView::openCategoryDialog(const std::optional<quelva::Category>& category) {
  const auto& texts = categoriesTexts().settingsView().categories();
  auto fields = std::make_shared<CategoryDialogFields>();
  // Without a category the values stay empty and the dialog creates one; with a category it starts
  // from the values given here.
  if (category) {
    fields->values.name = category->name;
    fields->values.description = category->description.value_or(QString());
    fields->values.photoUrl = category->photoUrl;
  }
  // Made when the dialog opens: a save repeated after a failure keeps the id.
  const quelva::JsonObject metadata = newEntryMetadata();

  FormDialog::Options options;
  options.fullscreenOnMobile = false;
  options.form.title = category ? texts.editCategory() : texts.addCategory();
  QPointer<CategoriesSettingsView> self(this);
  // Only the create dialog gives the uploader a fixed box.
  const bool boxed = !category.has_value();
  options.form.builder = [self, fields, boxed](FormKey& key) {
    const auto& labels = categoriesTexts().settingsView().categories();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    ImagePickerAndUploader* uploader =
        categoryImageField(self->categories_, self->services().stores, fields->values.photoUrl);
    // The uploader is the context of both connections, so they end with it. A cleared picture
    // resets the optional, which categoryUpdateFrom sends as null and categoryCreateFrom leaves
    // unset.
    QObject::connect(uploader, &ImagePickerAndUploader::uploaded, uploader,
                     [fields](const QString& url) { fields->values.photoUrl = url; });
    QObject::connect(uploader, &ImagePickerAndUploader::cleared, uploader, [fields] { fields->values.photoUrl.reset(); });
    column->addWidget(categoryImageBlock(self ? self->window() : nullptr, uploader, boxed));
    fields->name = settingsTextField(key, labels.nameLabel(), QStringLiteral("name"), {requiredCheck(), maxLengthCheck(32)},
                                     fields->values.name);
    fields->name->setObjectName(QStringLiteral("categoryName"));
    // The name is required and limited to 32; the description may stay empty and is checked
    // against 100 only when it has text.
    fields->description =
        settingsTextField(key, labels.descriptionLabel(), QStringLiteral("description"),
                          {maxLengthCheck(100, EmptyValues::pass)}, fields->values.description);
    fields->description->setObjectName(QStringLiteral("categoryDescription"));
    column->addWidget(fields->name);
    column->addWidget(fields->description);
    return box;
  };
  options.form.onSubmit = [self, fields, category, metadata]() -> QCoro::Task<QVariant> {
    // A closed page has no cubit left to save through, so the submit fails through a task instead
    // of using the null pointer.
    if (!self) return categoryPageClosed();
    // Works on a copy: the picture comes from the shared values, the two texts from their fields
    // as they stand at this submit.
    CategoryDialogValues values = fields->values;
    values.name = fields->name->text();
    values.description = fields->description->text();
    if (category) {
      // Built against the category as it was when the dialog opened, so its parent and metadata
      // are the ones known then.
      quelva::CategoryUpdate update = categoryUpdateFrom(*category, values);
      return runCategorySave(self, self->holder().update(category->id, std::move(update)), &categoryUpdateFailurePrefix);
    }
    quelva::CategoryCreate create = categoryCreateFrom(self->storeId(), values, metadata);
    return runCategorySave(self, self->holder().create(std::move(create)), &categoryCreateFailurePrefix);
  };
  auto* dialog = new FormDialog(window(), std::move(options));
  dialog->setObjectName(QStringLiteral("categoryDialog"));
  dialog->show();
  return dialog;
}

void CategoriesSettingsView::confirmCategoryDeletion(const quelva::Category& category) {
  const auto& texts = categoriesTexts().settingsView().categories();
  confirmSettingsDeletion(window(), texts.deleteCategory(), texts.wantDeleteCategory(),
                          [page = QPointer<CategoriesSettingsView>(this), id = category.id]() -> QCoro::Task<bool> {
                            // The lambda only returns the task and is no coroutine itself, so its
                            // captures need not outlive the call; page and id are copied into
                            // runCategoryDeletion's own frame.
                            return runCategoryDeletion(page, id);
                          });
}

}  // namespace ravureda

#include "moc_categories_settings_view.cpp"
