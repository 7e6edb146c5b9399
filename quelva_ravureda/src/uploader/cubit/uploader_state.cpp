/*
 * Builds, compares and hashes the variants of a picture slot's state. Each factory fills the
 * fields of its own variant and leaves the rest at their defaults, and operator== and hash() look
 * at that variant's fields alone, so the two must be changed together.
 */
#include "quelva_ravureda/src/uploader/cubit/uploader_state.h"

#include "quelva_ravureda/i18n/strings.h"

#include <QHash>

#include <cmath>

namespace ravureda {

UploaderState UploaderState::uploading(double progress, std::optional<QStringList> urls) {
  UploaderState state;
  state.kind_ = Kind::uploading;
  state.progress_ = progress;
  // Keeps "no list given" apart from an empty list, though urls_ is empty for both.
  state.hasUrls_ = urls.has_value();
  if (urls) state.urls_ = std::move(*urls);
  return state;
}

UploaderState UploaderState::uploaded(QStringList urls, int revision) {
  UploaderState state;
  state.kind_ = Kind::uploaded;
  state.urls_ = std::move(urls);
  state.hasUrls_ = true;
  state.revision_ = revision;
  return state;
}

UploaderState UploaderState::error(FailureReason failure) {
  UploaderState state;
  state.kind_ = Kind::error;
  state.failure_ = std::move(failure);
  return state;
}

QString UploaderState::message() const {
  if (kind_ != Kind::error) return {};
  return failureText(failure_, LocaleSettings::instance().currentTranslations());
}

bool UploaderState::operator==(const UploaderState& other) const {
  if (kind_ != other.kind_) return false;
  switch (kind_) {
    case Kind::initial: return true;
    case Kind::uploading: {
      // The same value twice is one state, NaN included.
      const bool sameProgress =
          progress_ == other.progress_ || (std::isnan(progress_) && std::isnan(other.progress_));
      return sameProgress && hasUrls_ == other.hasUrls_ && urls_ == other.urls_;
    }
    case Kind::uploaded: return urls_ == other.urls_ && revision_ == other.revision_;
    case Kind::error: return failure_ == other.failure_;
  }
  // Reached by no listed kind; it gives the function a value after the switch.
  return false;
}

size_t UploaderState::hash() const {
  // The kind starts the hash, so an initial state hashes by its kind alone.
  size_t seed = qHash(int(kind_));
  switch (kind_) {
    case Kind::initial: break;
    case Kind::uploading:
      // Every NaN hashes alike, as it compares alike.
      seed = qHashMulti(seed, std::isnan(progress_) ? size_t(0x7ff8) : qHash(progress_), hasUrls_, urls_);
      break;
    case Kind::uploaded: seed = qHashMulti(seed, urls_, revision_); break;
    // Failures that differ elsewhere may share a hash; operator== still compares the whole reason.
    case Kind::error: seed = qHashMulti(seed, int(failure_.kind), failure_.status, failure_.ownText); break;
  }
  return seed;
}

}  // namespace ravureda
