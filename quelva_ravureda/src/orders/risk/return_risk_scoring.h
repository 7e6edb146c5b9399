#pragma once
// How the return-risk check asks for the scores of phone numbers; the orders
// holder hands it out, bound to its client and the store.

#include "quelva/integrations/ecotrack_scoring.h"

#include <functional>

namespace ravureda {

using EcotrackScoring = std::function<QCoro::Task<QMap<QString, quelva::EcotrackScore>>(QStringList phones)>;

}  // namespace ravureda
