/*
 * Turns a load status into fixed, untranslated text, one literal per enumerator.
 */
#include "quelva_ravureda/src/core/resource/resource_controller.h"

namespace ravureda {

QString resourceStatusText(ResourceStatus status) {
  switch (status) {
    case ResourceStatus::initial: return QStringLiteral("ResourceStatus.initial");
    case ResourceStatus::loading: return QStringLiteral("ResourceStatus.loading");
    case ResourceStatus::success: return QStringLiteral("ResourceStatus.success");
    case ResourceStatus::error: return QStringLiteral("ResourceStatus.error");
  }
  // Reached only by a value outside the four enumerators, which yields a null string.
  return {};
}

}  // namespace ravureda
