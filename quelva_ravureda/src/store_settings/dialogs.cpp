/*
 * Opens a form or a confirmation for one order label and turns its submission into a save of the
 * store. Add and edit share customTagForm, whose builder puts the fields into a CustomTagFields
 * that the submit handler reads later, so the form has to be built before it is submitted. Each
 * save hands over a function instead of a finished list: it receives the fresh store and applies
 * the one change to the labels found there. Widgets that may close during a save are held by
 * QPointer.
 */
#include "quelva_ravureda/src/store_settings/dialogs.h"

#include "quelva/stores/store.h"
#include "quelva_ravureda/i18n/strings.h"
#include "quelva_ravureda/i18n/strings_app_general.h"
#include "quelva_ravureda/i18n/strings_g.h"
#include "quelva_ravureda/i18n/strings_settings_view.h"
#include "quelva_ravureda/i18n/strings_state.h"
#include "quelva_ravureda/src/config/theme/current_theme.h"
#include "quelva_ravureda/src/integrations/integration_saver.h"
#include "quelva_ravureda/src/store_settings/sections/settings_form_fields.h"
#include "quelva_ravureda/src/store_settings/sections/settings_page_frame.h"
#include "quelva_ravureda/src/store_settings/store_settings_edits.h"
#include "quelva_ravureda/src/store_settings/store_settings_update.h"
#include "quelva_ravureda/src/stores/bloc/reravuza_stores_bloc.h"
#include "quelva_ravureda/src/widgets/data_text.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"
#include "quelva_ravureda/src/widgets/line_icon.h"

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace ravureda {

namespace {

// Looked up at each call, so a dialog opened after a language change gets the new texts.
const Translations& customTagTexts() { return LocaleSettings::instance().currentTranslations(); }

// A 64-bit ARGB value with opaque alpha; 0xFF2196F3 is 4280391411, more than a signed 32-bit
// integer holds.
constexpr qint64 kDefaultCustomTagColor = 0xFF2196F3;

// Shared between a form's builder and its submit handler. The pointers are null until
// customTagForm has run, and the widgets belong to the form, not to this struct.
struct CustomTagFields {
  FormTextField* name = nullptr;
  FormTextField* color = nullptr;
};

// The colour field's circle: the colour its text gives, the outline colour
// while the text gives none.
QIcon customTagColorIcon(const QString& text) {
  const std::optional<qint64> argb = readColorHex(text);
  QPixmap pixmap(36, 36);
  // 36 pixels at ratio 2 make an 18 by 18 icon in logical units. The circle of 16 starting at 1
  // leaves a margin of 1 on each side, so its outline is not cut off.
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(currentTheme().colorScheme.outline, 1));
  // The cast to 32 bits keeps the alpha byte along with the colour. Text that gives no colour
  // leaves the circle hollow, with just its outline.
  painter.setBrush(argb ? QColor::fromRgba(QRgb(quint32(*argb))) : QColor(Qt::transparent));
  painter.drawEllipse(QRectF(1, 1, 16, 16));
  return QIcon(pixmap);
}

QWidget* customTagForm(FormKey& key, const std::shared_ptr<CustomTagFields>& fields, const QString& name,
                       qint64 color) {
  const auto& texts = customTagTexts().settingsView().customLabels();
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(16);
  // The name must have 1 to 100 characters. `name` is the starting text: empty when adding, the
  // label's present name when editing.
  fields->name = settingsTextField(key, texts.label(), QStringLiteral("name"),
                                   {requiredCheck(), minLengthCheck(1), maxLengthCheck(100)}, name);
  fields->name->setObjectName(QStringLiteral("customTagName"));
  column->addWidget(fields->name);
  fields->color = settingsTextField(key, texts.color(), QStringLiteral("color"), {requiredCheck(), labelColorCheck()},
                                    colorHexText(color));
  fields->color->setObjectName(QStringLiteral("customTagColor"));
  QLineEdit* edit = fields->color->edit();
  QAction* circle = edit->addAction(customTagColorIcon(edit->text()), QLineEdit::TrailingPosition);
  circle->setObjectName(QStringLiteral("customTagPick"));
  // The circle follows typing and picking alike, because both change the field's text. With the
  // action as context, the connection ends when the action goes.
  QObject::connect(edit, &QLineEdit::textChanged, circle,
                   [circle](const QString& text) { circle->setIcon(customTagColorIcon(text)); });
  QObject::connect(circle, &QAction::triggered, edit, [edit = QPointer<QLineEdit>(edit)] {
    if (edit) pickColorIntoField(edit);
  });
  column->addWidget(fields->color);
  return box;
}

quelva::CustomOrderTag customTagTyped(const CustomTagFields& fields) {
  quelva::CustomOrderTag tag;
  // The name as typed, blanks included.
  tag.name = fields.name->text();
  // The default applies when the text cannot be read as a colour; the field's own check is meant
  // to stop such text before a submission.
  tag.color = readColorHex(fields.color->text()).value_or(kDefaultCustomTagColor);
  return tag;
}

QString customTagStoreId(const CustomTagDialogServices& services) {
  // Called inside the save coroutine, so the exception travels in its task and reaches whoever
  // awaits the submission.
  if (!services.stores || !services.stores->state().store) throw std::runtime_error("No store is open");
  return services.stores->state().store->id;
}

QCoro::Task<QVariant> saveCustomTags(QPointer<QWidget> context, CustomTagDialogServices services, bool notices,
                                     IntegrationSaver::UpdateBuilder build) {
  const QString storeId = customTagStoreId(services);
  // Adding goes through updateStore, which also gets the context widget; editing calls the saver
  // directly and leaves the outcome to the form. In both cases a failure leaves through the
  // co_await, and the true below is not reached.
  if (notices) {
    auto request = updateStore(context, *services.saver, storeId, std::move(build));
    co_await std::move(request);
  } else {
    auto request = services.saver->saveStore(storeId, std::move(build));
    co_await std::move(request);
  }
  QVariant saved(true);
  co_return saved;
}

// A failure shows as the error snack; the confirmation stays open.
QCoro::Task<bool> deleteCustomTagNamed(QPointer<QWidget> context, CustomTagDialogServices services, QString name) {
  // Without an open store or a saver nothing is sent, and false counts as not removed.
  if (!services.stores || !services.stores->state().store || !services.saver) co_return false;
  const QString storeId = services.stores->state().store->id;
  IntegrationSaver::UpdateBuilder build = [name](const quelva::Store& fresh) {
    // An edit without a replacement label is a removal; showEditCustomTagDialog passes the typed
    // label in the same place. The name is copied into the function because it runs later, once
    // the store has been read.
    return customTagsUpdate(fresh, customTagsEdited(quelva::customOrderTags(fresh.metadata), name, std::nullopt));
  };
  auto request = updateStoreReporting(context, *services.saver, storeId, std::move(build));
  const std::optional<quelva::Store> saved = co_await std::move(request);
  // No store in the answer means that the save failed, so the result tells the confirmation
  // whether it may close.
  const bool removed = saved.has_value();
  co_return removed;
}

FormDialog* openCustomTagDialog(QWidget* context, const QString& title, std::function<QWidget*(FormKey&)> builder,
                                FormShell::Submit submit) {
  FormDialog::Options options;
  options.form.title = title;
  options.form.builder = std::move(builder);
  options.form.onSubmit = std::move(submit);
  // The dialog is shown without waiting for it, so the caller has the pointer while the form is
  // still open.
  auto* dialog = new FormDialog(context, std::move(options));
  dialog->setObjectName(QStringLiteral("customTagDialog"));
  dialog->show();
  return dialog;
}

}  // namespace

FormDialog* showAddCustomTagDialog(QWidget* context, const CustomTagDialogServices& services) {
  auto fields = std::make_shared<CustomTagFields>();
  QPointer<QWidget> from(context);
  return openCustomTagDialog(
      context, customTagTexts().settingsView().customLabels().addLabel(),
      [fields](FormKey& key) { return customTagForm(key, fields, QString(), kDefaultCustomTagColor); },
      [fields, services, from] {
        // The label is read once, at submission. What is typed while the save runs does not change
        // what is sent.
        const quelva::CustomOrderTag tag = customTagTyped(*fields);
        return saveCustomTags(from, services, true, [tag](const quelva::Store& fresh) {
          // The new label goes after those of the fresh store, so labels added elsewhere since the
          // dialog opened are kept.
          return customTagsUpdate(fresh, quelva::customOrderTags(fresh.metadata) + QList<quelva::CustomOrderTag>{tag});
        });
      });
}

FormDialog* showEditCustomTagDialog(QWidget* context, const CustomTagDialogServices& services,
                                    const quelva::CustomOrderTag& tag) {
  auto fields = std::make_shared<CustomTagFields>();
  QPointer<QWidget> from(context);
  return openCustomTagDialog(
      context, customTagTexts().settingsView().customLabels().editLabel(),
      [fields, tag](FormKey& key) { return customTagForm(key, fields, tag.name, tag.color); },
      [fields, services, from, shown = tag.name] {
        const quelva::CustomOrderTag edited = customTagTyped(*fields);
        return saveCustomTags(from, services, false, [edited, shown](const quelva::Store& fresh) {
          return customTagsUpdate(fresh, customTagsEdited(quelva::customOrderTags(fresh.metadata), shown, edited));
        });
      });
}

void showDeleteCustomTagDialog(QWidget* context, const CustomTagDialogServices& services,
                               const quelva::CustomOrderTag& tag) {
  const Translations& texts = customTagTexts();
  // The name is isolated so that one in another script keeps its place between the verb and the
  // question mark.
  const QString text = texts.g().delete_() + u' ' + isolatedText(tag.name) + u'?';
  confirmSettingsDeletion(context, texts.app().general().confirm(), text,
                          [context = QPointer<QWidget>(context), services, name = tag.name]() -> QCoro::Task<bool> {
                            // The lambda is not a coroutine itself: it passes its captures by
                            // value into one, so the running removal does not depend on the lambda
                            // staying alive.
                            return deleteCustomTagNamed(context, services, name);
                          });
}

}  // namespace ravureda
