#pragma once
// The storage service's upload of bytes: POST "/services/storage/upload" as a
// multipart form with the part "file" and, when a folder is given, the field
// "folder"; gives the public address under "url" of the reply.

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace quelva {
class HttpClient;
}

namespace ravureda {

// Errors of the HTTP client reach the caller unchanged; a reply without a
// text "url" throws quelva::FormatException.
QCoro::Task<QString> uploadBytes(quelva::HttpClient& client, QByteArray bytes, QString fileName,
                                 std::optional<QString> folder = std::nullopt);

}  // namespace ravureda
