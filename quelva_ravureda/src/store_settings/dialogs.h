#pragma once
// The dialogs of the store's own order labels, shared by the labels page and
// the orders screen's tag menu: add, edit and delete. Each works on the open
// store of the stores holder and saves the whole label list in the store's
// metadata, built from the store as stored when the save starts. They
// return at once; the change shows through the stores holder.

#include "quelva/orders/order.h"

class QWidget;

namespace ravureda {

class FormDialog;
class IntegrationSaver;
class ReravuzaStoresBloc;

struct CustomTagDialogServices {
  ReravuzaStoresBloc* stores = nullptr;
  IntegrationSaver* saver = nullptr;
};

FormDialog* showAddCustomTagDialog(QWidget* context, const CustomTagDialogServices& services);
FormDialog* showEditCustomTagDialog(QWidget* context, const CustomTagDialogServices& services,
                                    const quelva::CustomOrderTag& tag);
void showDeleteCustomTagDialog(QWidget* context, const CustomTagDialogServices& services,
                               const quelva::CustomOrderTag& tag);

}  // namespace ravureda
