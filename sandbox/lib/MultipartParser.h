#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>

#include "sandbox/lib/Server.h"

namespace sandbox {

// A header value split into its main token and its parameters:
// `form-data; name="upfile"; filename="a;b.jpg"` -> "form-data", {name, filename}.
struct HeaderValue {
    QByteArray value;                     // trimmed, case kept
    QMap<QByteArray, QByteArray> params;  // names lower case, quotes and escapes removed
};

// Splits multipart/form-data bodies. The service's clients send photos this way and QHttpServer
// has no parser of its own. Binary-safe: a part ends only at CRLF followed by the delimiter.
class MultipartParser {
public:
    static HeaderValue parseHeaderValue(const QByteArray& header);
    // The boundary of a multipart Content-Type, empty when it is not multipart or has none.
    static QByteArray boundary(const QByteArray& contentType);
    // Parts of body in order. A malformed body yields the parts read before the fault.
    static QList<MultipartPart> parse(const QByteArray& contentType, const QByteArray& body);
};

}  // namespace sandbox
