/*
 * Stores each piece of update state before emitting changed(), so a directly connected listener
 * reads the new value; setting an equal value signals again.
 */
#include "quelva_ravureda/src/updater/self_update_facility.h"

namespace ravureda {

void SelfUpdateFacility::setUpdateNeeded(bool needed) {
  updateNeeded_ = needed;
  emit changed();
}

void SelfUpdateFacility::setDownloadProgress(double progress) {
  downloadProgress_ = progress;
  emit changed();
}

void SelfUpdateFacility::setDownloadFinished(bool finished) {
  downloadFinished_ = finished;
  emit changed();
}

}  // namespace ravureda

#include "moc_self_update_facility.cpp"
