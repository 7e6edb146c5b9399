/*
 * Lists the connection states and registers them with Qt's meta-type system, so QVariant can hold
 * one.
 */
#pragma once
#include <QMetaType>

namespace transmit {

enum class TransmitStatus { Initializing, Connecting, Connected, Disconnected, Reconnecting };

const char* toString(TransmitStatus status);

}  // namespace transmit

Q_DECLARE_METATYPE(transmit::TransmitStatus)
