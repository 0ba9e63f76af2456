#include "sandbox/lib/Chaos.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <optional>

namespace sandbox {

namespace {

constexpr int kLogSize = 200;
constexpr int kMaxDepth = 8;
constexpr int kLongListRows = 300;
constexpr int kHugeTextSize = 100000;

// A place in a JSON tree: object keys and array indexes from the root.
using JsonPath = QList<std::variant<QString, qsizetype>>;
// What to put at a place; nullopt removes it.
using Change = std::function<std::optional<QJsonValue>(const QJsonValue&)>;

QJsonValue changedAt(const QJsonValue& node, const JsonPath& path, int at, const Change& change) {
    const auto& step = path.at(at);
    const bool last = at == path.size() - 1;
    if (const QString* key = std::get_if<QString>(&step)) {
        QJsonObject object = node.toObject();
        if (last) {
            const std::optional<QJsonValue> value = change(object.value(*key));
            if (value) {
                object.insert(*key, *value);
            } else {
                object.remove(*key);
            }
        } else {
            object.insert(*key, changedAt(object.value(*key), path, at + 1, change));
        }
        return object;
    }
    const qsizetype index = std::get<qsizetype>(step);
    QJsonArray array = node.toArray();
    if (last) {
        const std::optional<QJsonValue> value = change(array.at(index));
        if (value) {
            array.replace(index, *value);
        } else {
            array.removeAt(index);
        }
    } else {
        array.replace(index, changedAt(array.at(index), path, at + 1, change));
    }
    return array;
}

// Every place below node with a value of interest, the envelope's own "code" left out.
void collect(const QJsonValue& node, JsonPath& path, int depth,
             const std::function<bool(const QJsonValue&, bool inObject)>& wanted,
             QList<JsonPath>& out) {
    if (depth > kMaxDepth) {
        return;
    }
    if (node.isObject()) {
        const QJsonObject object = node.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (depth == 0 && it.key() == QLatin1String("code")) {
                continue;
            }
            path.append(it.key());
            if (wanted(it.value(), true)) {
                out.append(path);
            }
            collect(it.value(), path, depth + 1, wanted, out);
            path.removeLast();
        }
    } else if (node.isArray()) {
        const QJsonArray array = node.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            path.append(i);
            if (wanted(array.at(i), false)) {
                out.append(path);
            }
            collect(array.at(i), path, depth + 1, wanted, out);
            path.removeLast();
        }
    }
}

QString controlText() {
    QString text;
    for (char16_t c : {u'\u0000', u'\u0007', u'\u001B', u'\u202E', u'\u200F', u'\uFEFF', u'\r',
                       u'\n', u'\t', u'\u2028'}) {
        text += QChar(c);
        text += QStringLiteral("乱码<b>&amp;");
    }
    return text;
}

}  // namespace

Chaos::Chaos(quint64 seed, double share)
    : m_rng(quint32(seed ^ (seed >> 32))), m_seed(seed), m_share(qBound(0.0, share, 1.0)) {}

QString Chaos::faultName(Fault fault) {
    static const char* const names[kFaultCount] = {
        "wrong type", "missing field", "empty list",  "long list",
        "huge text",  "control text",  "empty body",  "not JSON",
        "HTTP error", "stall",         "session end", "upload without address"};
    return QLatin1String(names[int(fault)]);
}

void Chaos::install(Server& server) {
    if (m_share <= 0) {
        server.setReplyFilter({});
        return;
    }
    server.setReplyFilter([this](const RecordedRequest& request, const Response& response) {
        return apply(request, response);
    });
}

Chaos::Fault Chaos::pick(bool upload) {
    if (upload && m_rng.bounded(2) == 0) {
        return Fault::UploadWithoutAddress;
    }
    for (;;) {
        const auto fault = Fault(m_rng.bounded(kFaultCount));
        if ((fault != Fault::Stall || m_stalls) && fault != Fault::UploadWithoutAddress) {
            return fault;
        }
    }
}

QJsonValue Chaos::wrongType(const QJsonValue& value) {
    const QJsonValue choices[] = {QJsonValue(12345.678),
                                  QJsonValue(QJsonObject{{"x", 1}}),
                                  QJsonValue(QJsonArray{1, "2"}),
                                  QJsonValue(QJsonValue::Null),
                                  QJsonValue(QStringLiteral("不是数字")),
                                  QJsonValue(true)};
    for (;;) {
        const QJsonValue& choice = choices[m_rng.bounded(int(std::size(choices)))];
        if (choice.type() != value.type()) {
            return choice;
        }
    }
}

QJsonValue Chaos::spoil(const QJsonValue& root, Fault fault, int depth) {
    Q_UNUSED(depth);
    std::function<bool(const QJsonValue&, bool)> wanted;
    Change change;
    switch (fault) {
        case Fault::WrongType:
            wanted = [](const QJsonValue&, bool) { return true; };
            change = [this](const QJsonValue& v) { return std::optional(wrongType(v)); };
            break;
        case Fault::MissingField:
            wanted = [](const QJsonValue&, bool inObject) { return inObject; };
            change = [](const QJsonValue&) { return std::optional<QJsonValue>(); };
            break;
        case Fault::EmptyList:
            wanted = [](const QJsonValue& v, bool) {
                return v.isArray() && !v.toArray().isEmpty();
            };
            change = [](const QJsonValue&) { return std::optional<QJsonValue>(QJsonArray()); };
            break;
        case Fault::LongList:
            wanted = [](const QJsonValue& v, bool) {
                return v.isArray() && !v.toArray().isEmpty();
            };
            change = [](const QJsonValue& v) {
                const QJsonArray rows = v.toArray();
                QJsonArray many;
                for (int i = 0; i < kLongListRows; ++i) {
                    many.append(rows.at(i % rows.size()));
                }
                return std::optional<QJsonValue>(many);
            };
            break;
        case Fault::HugeText:
            wanted = [](const QJsonValue& v, bool) { return v.isString(); };
            change = [](const QJsonValue&) {
                return std::optional<QJsonValue>(QString(kHugeTextSize, QChar(u'长')));
            };
            break;
        case Fault::ControlText:
            wanted = [](const QJsonValue& v, bool) { return v.isString(); };
            change = [](const QJsonValue&) { return std::optional<QJsonValue>(controlText()); };
            break;
        default:
            return root;
    }
    JsonPath path;
    QList<JsonPath> places;
    collect(root, path, 0, wanted, places);
    if (places.isEmpty()) {
        return QJsonValue::Undefined;
    }
    return changedAt(root, places.at(m_rng.bounded(int(places.size()))), 0, change);
}

Response Chaos::apply(const RecordedRequest& request, const Response& response) {
    // A reply written later or bit by bit is the test's own business.
    if (response.never || response.deferred || response.stream || m_share <= 0 ||
        m_rng.generateDouble() >= m_share) {
        return response;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(response.body);
    const QJsonObject envelope = doc.object();
    const bool upload =
        envelope.value(QStringLiteral("data")).toObject().contains(QStringLiteral("fileurl"));
    Fault fault = pick(upload);
    Response out = response;
    switch (fault) {
        case Fault::EmptyBody:
            out.body.clear();
            break;
        case Fault::NotJson:
            out.contentType = "text/html";
            out.body = "<html><body>502 Bad Gateway</body></html>";
            break;
        case Fault::HttpError:
            out =
                Response::raw("Internal Server Error", "text/plain", m_rng.bounded(2) ? 500 : 502);
            break;
        case Fault::Stall:
            out = Response::stall();
            break;
        case Fault::SessionEnd:
            out = Response::envelope(-1, QJsonValue(), QStringLiteral("登录已过期，请重新登录"));
            break;
        case Fault::UploadWithoutAddress: {
            QJsonObject data = envelope.value(QStringLiteral("data")).toObject();
            data.remove(QStringLiteral("fileurl"));
            QJsonObject spoilt = envelope;
            spoilt.insert(QStringLiteral("data"), data);
            out.body = QJsonDocument(spoilt).toJson(QJsonDocument::Compact);
            break;
        }
        default: {
            const QJsonValue spoilt =
                doc.isObject() ? spoil(envelope, fault, 0) : QJsonValue(QJsonValue::Undefined);
            if (spoilt.isUndefined()) {
                // Nothing of that kind in this reply: it fails as a whole instead.
                fault = Fault::HttpError;
                out = Response::raw("Internal Server Error", "text/plain", 500);
            } else {
                out.body = QJsonDocument(spoilt.toObject()).toJson(QJsonDocument::Compact);
            }
            break;
        }
    }
    ++m_count;
    m_log.append({request.path, fault});
    if (m_log.size() > kLogSize) {
        m_log.removeFirst();
    }
    return out;
}

}  // namespace sandbox
