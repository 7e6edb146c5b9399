#include "quelva_ravureda/src/store_settings/widgets/store_qr_code_dialog.h"
