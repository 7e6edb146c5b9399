#pragma once
// The state of one picture slot: empty, uploading (with the fraction sent),
// uploaded (the addresses and the holder's revision at that moment) or failed
// (the failure, kept as its reason and worded when shown, so that the card
// and its message follow a language switch). Immutable; equal only within one variant with equal
// fields, a progress comparing as a number where NaN equals NaN.

#include "quelva_ravureda/src/core/error_text.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ravureda {

class UploaderState {
 public:
  enum class Kind { initial, uploading, uploaded, error };

  [[nodiscard]] static UploaderState initial() { return {}; }
  // `progress` is bytes sent over bytes to send as computed: with a total of
  // 0 it is infinite or NaN (the view shows an indeterminate bar).
  [[nodiscard]] static UploaderState uploading(double progress, std::optional<QStringList> urls = std::nullopt);
  [[nodiscard]] static UploaderState uploaded(QStringList urls, int revision);
  [[nodiscard]] static UploaderState error(FailureReason failure);

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] double progress() const { return progress_; }
  // The uploaded addresses; on the uploading variant the ones it was given.
  [[nodiscard]] const QStringList& urls() const { return urls_; }
  [[nodiscard]] bool hasUrls() const { return hasUrls_; }
  [[nodiscard]] int revision() const { return revision_; }
  [[nodiscard]] const FailureReason& failure() const { return failure_; }
  // The failure's text in the current language; empty on the other variants.
  // Whatever tells it (the field's card, a snack bar through a copy of the
  // state as its text source) asks here each time it draws it.
  [[nodiscard]] QString message() const;

  bool operator==(const UploaderState& other) const;
  [[nodiscard]] size_t hash() const;

 private:
  Kind kind_ = Kind::initial;
  double progress_ = 0;
  QStringList urls_;
  bool hasUrls_ = false;
  int revision_ = 0;
  FailureReason failure_;
};

}  // namespace ravureda
