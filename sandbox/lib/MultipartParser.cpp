/*
 * Splits a multipart body held in memory into its parts, using the boundary named in the content
 * type. A shared header reader handles both that content type and each part's disposition line, so
 * quoting and parameter rules are the same for both. Parsing walks from delimiter to delimiter and
 * copies out the bytes between them. Malformed input raises no error: parsing stops there and the
 * parts completed so far are returned.
 */
#include "sandbox/lib/MultipartParser.h"

#include <cstring>

namespace sandbox {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// strchr also matches the terminating NUL of stops, so without the first test a zero byte in the
// header would count as a separator.
bool isStop(const char* stops, char c) {
    return c != '\0' && std::strchr(stops, c) != nullptr;
}

// Reads one token or quoted string starting at pos; stops at stop characters outside quotes.
QByteArray readValue(const QByteArray& s, qsizetype& pos, const char* stops) {
    while (pos < s.size() && isSpace(s.at(pos))) {
        ++pos;
    }
    QByteArray out;
    if (pos < s.size() && s.at(pos) == '"') {
        ++pos;
        while (pos < s.size() && s.at(pos) != '"') {
            // A backslash makes the next character literal, so an escaped quote does not end the
            // string.
            if (s.at(pos) == '\\' && pos + 1 < s.size()) {
                ++pos;
            }
            out.append(s.at(pos));
            ++pos;
        }
        if (pos < s.size()) {
            ++pos;  // closing quote
        }
        while (pos < s.size() && !isStop(stops, s.at(pos))) {
            ++pos;  // anything after the closing quote up to the separator is dropped
        }
        return out;
    }
    while (pos < s.size() && !isStop(stops, s.at(pos))) {
        out.append(s.at(pos));
        ++pos;
    }
    return out.trimmed();
}

// The next delimiter from `from`: "\r\n--boundary" followed by "--" or by blanks and CRLF.
// The same bytes followed by anything else are data.
qsizetype findDelimiter(const QByteArray& body, const QByteArray& delimiter, qsizetype from) {
    for (qsizetype at = body.indexOf(delimiter, from); at >= 0;
         at = body.indexOf(delimiter, at + 1)) {
        qsizetype end = at + delimiter.size();
        if (body.mid(end, 2) == "--") {
            return at;
        }
        while (end < body.size() && isSpace(body.at(end))) {
            ++end;
        }
        if (body.mid(end, 2) == "\r\n") {
            return at;
        }
    }
    return -1;
}

}  // namespace

HeaderValue MultipartParser::parseHeaderValue(const QByteArray& header) {
    HeaderValue result;
    qsizetype pos = 0;
    result.value = readValue(header, pos, ";");
    // Each round starts with pos on a ';', and stepping over it guarantees progress even when a
    // parameter is empty.
    while (pos < header.size()) {
        ++pos;  // ';'
        QByteArray name = readValue(header, pos, "=;");
        QByteArray value;
        if (pos < header.size() && header.at(pos) == '=') {
            ++pos;
            value = readValue(header, pos, ";");
        }
        name = name.trimmed().toLower();
        // Names are compared in lower case and the first of a repeated parameter wins; a name
        // without '=' is stored with an empty value.
        if (!name.isEmpty() && !result.params.contains(name)) {
            result.params.insert(name, value);
        }
    }
    return result;
}

QByteArray MultipartParser::boundary(const QByteArray& contentType) {
    const HeaderValue v = parseHeaderValue(contentType);
    if (!v.value.toLower().startsWith("multipart/")) {
        return {};
    }
    return v.params.value("boundary");
}

QList<MultipartPart> MultipartParser::parse(const QByteArray& contentType, const QByteArray& body) {
    QList<MultipartPart> parts;
    const QByteArray b = boundary(contentType);
    if (b.isEmpty()) {
        return parts;
    }
    const QByteArray dash = "--" + b;
    const QByteArray delimiter = "\r\n" + dash;

    // The first delimiter opens the body or follows a preamble line.
    qsizetype pos;
    if (body.startsWith(dash)) {
        pos = 0;
    } else {
        pos = findDelimiter(body, delimiter, 0);
        if (pos < 0) {
            return parts;
        }
        pos += 2;
    }

    // At the top of each round pos is on the two dashes of a delimiter. With boundary X, the body
    // "--X\r\n\r\nhi\r\n--X--" has its data at 7, the next delimiter at 9, and pos moves to 11.
    while (true) {
        pos += dash.size();
        if (body.mid(pos, 2) == "--") {
            break;  // closing delimiter
        }
        // Transport padding, then the end of the delimiter line.
        const qsizetype lineEnd = body.indexOf("\r\n", pos);
        if (lineEnd < 0) {
            break;
        }
        pos = lineEnd + 2;

        MultipartPart part;
        qsizetype dataStart;
        // Needed because the blank line directly follows the delimiter line here; a search for
        // "\r\n\r\n" would run on into the data.
        if (body.mid(pos, 2) == "\r\n") {
            dataStart = pos + 2;  // a part without headers
        } else {
            const qsizetype headersEnd = body.indexOf("\r\n\r\n", pos);
            if (headersEnd < 0) {
                break;
            }
            const QList<QByteArray> lines = body.mid(pos, headersEnd - pos).split('\n');
            for (QByteArray line : lines) {
                // Splitting at '\n' leaves a '\r' on the line, which trimming removes.
                line = line.trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon <= 0) {
                    continue;
                }
                const QByteArray name = line.left(colon).trimmed().toLower();
                const QByteArray value = line.mid(colon + 1).trimmed();
                if (name == "content-disposition") {
                    const HeaderValue v = parseHeaderValue(value);
                    part.name = v.params.value("name");
                    part.fileName = v.params.value("filename");
                } else if (name == "content-type") {
                    part.contentType = value;
                }
            }
            dataStart = headersEnd + 4;
        }

        const qsizetype next = findDelimiter(body, delimiter, dataStart);
        if (next < 0) {
            break;  // no closing delimiter: the part is incomplete
        }
        // The CRLF before the delimiter belongs to the delimiter, so it is left out of the data,
        // while line breaks within the data stay.
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(part);
        pos = next + 2;
    }
    return parts;
}

}  // namespace sandbox
