#pragma once
// The parcel edit dialogs of the Ecotrack and ZR Express bulk sends: one
// row's request corrected before it is kept or sent again, in a modal form
// over the carrier's own send form (its customer, place and amount fields)
// and the send panel's holder, which reads the communes. They send
// nothing: they give the corrected request back, or nothing when closed
// without submitting. The modal frame is every parcel edit dialog's.

#include "quelva/integrations/delivery/parcel.h"
#include "quelva/integrations/zrexpress/zrexpress_records.h"
#include "quelva/orders/order.h"
#include "quelva/stores/store.h"
#include "quelva_ravureda/src/orders/list/views/dialogs/laravel_validation_error.h"
#include "quelva_ravureda/src/widgets/form_dialog.h"

#include <qcorotask.h>

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// What every edit dialog is opened with besides its request. The submit
// label and the title word themselves when drawn (a FormText of the tables;
// a title with the order's id words it in), so that the dialog follows a
// change of language as its form does.
struct DispatchEditFrame {
  QIcon submitIcon;
  FormText submitLabel;
  FormText title;
  // The last attempt's refusal: shown until the dialog closes, worded when
  // the form reads it.
  KeptRefusal serverError;
};

// A modal edit form over `context` (full screen on narrow windows) with
// Cancel and the frame's submit button: a press runs every check of the
// form `build` made, then `accept`, and closes. Closing any other way calls
// nothing.
FormDialog* openDispatchEditDialog(QWidget* context, const DispatchEditFrame& frame,
                                   std::function<QWidget*(FormKey&)> build, std::function<void()> accept);

// Opens over `context`; `onSubmit` gets the corrected parcel (a new one, of
// the store) before the dialog closes. The communes are read through the
// platform client `http`.
FormDialog* openEditEcotrackOrder(QWidget* context, const DispatchEditFrame& frame, quelva::ParcelCreate request,
                                  quelva::Order order, quelva::Store store, quelva::HttpClient& http,
                                  std::function<void(quelva::ParcelCreate)> onSubmit);
QCoro::Task<std::optional<quelva::ParcelCreate>> showEditEcotrackOrder(QWidget* context, DispatchEditFrame frame,
                                                                       quelva::ParcelCreate request, quelva::Order order,
                                                                       quelva::Store store, quelva::HttpClient& http);

// A description shorter than two characters opens as "**".
FormDialog* openEditZrexpressOrder(QWidget* context, const DispatchEditFrame& frame,
                                   quelva::ZrexpressParcelCreateRequest request, quelva::Order order,
                                   quelva::Store store, quelva::HttpClient& http,
                                   std::function<void(quelva::ZrexpressParcelCreateRequest)> onSubmit);
QCoro::Task<std::optional<quelva::ZrexpressParcelCreateRequest>> showEditZrexpressOrder(
    QWidget* context, DispatchEditFrame frame, quelva::ZrexpressParcelCreateRequest request, quelva::Order order,
    quelva::Store store, quelva::HttpClient& http);

}  // namespace ravureda
