// sandbox-demo: the sandbox service in demo mode on 127.0.0.1.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstdio>
#include <memory>

#include "sandbox/lib/Chaos.h"
#include "sandbox/lib/DemoChatPeers.h"
#include "sandbox/lib/DemoFaultDesk.h"
#include "sandbox/lib/DemoMessages.h"
#include "sandbox/lib/DemoModules.h"
#include "sandbox/lib/DemoPartners.h"
#include "sandbox/lib/DemoPushDesk.h"
#include "sandbox/lib/DemoRelayDesk.h"
#include "sandbox/lib/DemoReviewDesk.h"
#include "sandbox/lib/DemoService.h"
#include "sandbox/lib/DemoUserDirectory.h"
#include "sandbox/lib/HostileTexts.h"
#include "sandbox/lib/KitRelay.h"
#include "sandbox/lib/RelayChaos.h"
#include "sandbox/lib/Server.h"
#include "sandbox/lib/SupportAgent.h"

namespace {

// Flushes after each line, so that output sent to a file or pipe appears at once and not when the
// buffer fills.
void print(const QString& line) {
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// Keeps the certificates of an earlier run, so a client that trusts the CA keeps working.
bool certificatesIn(const QString& dir, sandbox::TestCertificates* out) {
    const QDir d(dir);
    out->caFile = d.filePath(QStringLiteral("ca.pem"));
    out->certFile = d.filePath(QStringLiteral("server.pem"));
    out->keyFile = d.filePath(QStringLiteral("server.key"));
    // Only a complete set is reused. If one of the three files is missing, makeCertificates() is
    // asked for the set in the same folder, and its result is the answer.
    if (QFileInfo::exists(out->caFile) && QFileInfo::exists(out->certFile) &&
        QFileInfo::exists(out->keyFile)) {
        return true;
    }
    return sandbox::makeCertificates(dir, out);
}

}  // namespace

// Works in a fixed order: options, demo data, the filters that spoil replies, the API server, the
// relay, then the desks and chat peers that are handed them. A bad option value ends the program
// with 2; a failure to load data, make certificates or listen ends it with 1.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // QStandardPaths puts this name into AppLocalDataLocation, so changing it moves the default
    // certificate folder, and a new CA would be made there.
    QCoreApplication::setApplicationName(QStringLiteral("sandbox-demo"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The local stand-in for the company's service, with demo data."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port on 127.0.0.1 (default 8765)."),
                                        QStringLiteral("N"), QStringLiteral("8765"));
    const QCommandLineOption httpsOption(
        QStringLiteral("https"), QStringLiteral("Serve HTTPS with a private CA (made once)."));
    const QCommandLineOption certDirOption(
        QStringLiteral("cert-dir"), QStringLiteral("Folder of the CA and server certificate."),
        QStringLiteral("dir"));
    const QCommandLineOption dataDirOption(
        QStringLiteral("data-dir"),
        QStringLiteral("Read demo data from this folder instead of the built-in files."),
        QStringLiteral("dir"));
    const QCommandLineOption randomCodesOption(
        QStringLiteral("random-codes"),
        QStringLiteral("Send random sign-in codes (read them in the log) instead of 123456."));
    const QCommandLineOption chaosOption(
        QStringLiteral("chaos"),
        QStringLiteral("Spoil this share of the replies (0 to 1): wrong types, missing fields, "
                       "errors, stalls, session ends; and of the relay's IM, push and "
                       "support-chat messages."),
        QStringLiteral("share"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Seed of the chaos mode (default 1)."),
                                        QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption hostileOption(
        QStringLiteral("hostile"),
        QStringLiteral("Replace every text a person reads in the replies by a hostile one (long, "
                       "unbroken, mixed scripts, right-to-left marks, empty); round 0 to 4 "
                       "decides which field gets which."),
        QStringLiteral("round"));
    parser.addOptions({portOption, httpsOption, certDirOption, dataDirOption, randomCodesOption,
                       chaosOption, seedOption, hostileOption});
    // Handles --help and unknown options itself by printing and ending the process, so the code
    // below sees only known options.
    parser.process(app);

    // Text or a negative number leaves portOk false. The highest port accepted is 65534, which
    // puts the relay on 65535, the last one there is.
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65534) {  // the relay takes port + 1
        print(QStringLiteral("sandbox-demo: bad port %1").arg(parser.value(portOption)));
        return 2;
    }

    // Locals are destroyed in reverse order, so the service and the desks that are handed a
    // pointer to the server go before it does. Keep it declared ahead of them.
    sandbox::Server server;
    sandbox::DemoService demo(&server);
    sandbox::addDemoModules(demo);
    // Available only once addDemoModules() has run. It gets its relay much later, when that is
    // listening.
    auto* chatNotices = demo.module<sandbox::DemoMessages>();
    const QString dataDir = parser.isSet(dataDirOption) ? parser.value(dataDirOption)
                                                        : sandbox::DemoService::builtInDataDir();
    // Has to succeed before anything listens; the users looked up further down come from this
    // data.
    if (!demo.loadData(dataDir)) {
        print(QStringLiteral("sandbox-demo: %1").arg(demo.errorString()));
        return 1;
    }
    if (parser.isSet(randomCodesOption)) {
        demo.accounts().setFixedCode(QString());
    }
    demo.install();
    std::unique_ptr<sandbox::Chaos> chaos;
    // The relay's messages get the same share and seed; it outlives the relay's filter.
    std::unique_ptr<sandbox::RelayChaos> relayChaos;
    if (parser.isSet(chaosOption)) {
        bool shareOk = false;
        // 0.2 stands for a fifth of the replies. Text, a negative share or one above 1 is refused.
        const double share = parser.value(chaosOption).toDouble(&shareOk);
        if (!shareOk || share < 0 || share > 1) {
            print(
                QStringLiteral("sandbox-demo: bad chaos share %1").arg(parser.value(chaosOption)));
            return 2;
        }
        chaos = std::make_unique<sandbox::Chaos>(parser.value(seedOption).toULongLong(), share);
        chaos->install(server);
        // Only created here, as the relay does not exist yet; it is installed once the relay is
        // listening. It takes the seed from chaos, so one --seed value governs both.
        relayChaos = std::make_unique<sandbox::RelayChaos>(chaos->seed(), share);
        print(QStringLiteral("Chaos mode: %1 of the replies and relay messages spoilt, seed %2")
                  .arg(share)
                  .arg(chaos->seed()));
    }

    if (parser.isSet(hostileOption)) {
        // chaos doubles as the sign that --chaos was given, so this block has to follow the one
        // above.
        if (chaos) {
            print(QStringLiteral("sandbox-demo: --hostile and --chaos do not go together"));
            return 2;
        }
        bool roundOk = false;
        const int round = parser.value(hostileOption).toInt(&roundOk);
        // The upper bound follows kKindCount, while the help text of --hostile spells out 0 to 4;
        // a new kind means changing that text too.
        if (!roundOk || round < 0 || round >= sandbox::HostileTexts::kKindCount) {
            print(QStringLiteral("sandbox-demo: bad hostile round %1")
                      .arg(parser.value(hostileOption)));
            return 2;
        }
        sandbox::HostileTexts(round).install(server);
        print(QStringLiteral("Hostile texts in every reply, round %1").arg(round));
    }

    // Stays without file names unless --https is given, and goes to both start() calls either way,
    // so the API and the relay get the same certificate setup.
    sandbox::TestCertificates certs;
    if (parser.isSet(httpsOption)) {
        // Read only under --https. Without --cert-dir the folder is certs in the application's
        // local data, where later runs find the same files again.
        const QString certDir =
            parser.isSet(certDirOption)
                ? parser.value(certDirOption)
                : QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                      .filePath(QStringLiteral("certs"));
        if (!certificatesIn(certDir, &certs)) {
            print(QStringLiteral("sandbox-demo: could not make certificates in %1").arg(certDir));
            return 1;
        }
    }
    // The cast loses nothing, as port is at most 65534 here.
    if (!server.start(quint16(port), certs.certFile, certs.keyFile)) {
        print(QStringLiteral("sandbox-demo: cannot listen on 127.0.0.1:%1").arg(port));
        return 1;
    }
    if (server.isHttps()) {
        print(QStringLiteral("CA certificate: %1").arg(QFileInfo(certs.caFile).absoluteFilePath()));
    }
    print(QStringLiteral("Sandbox service (demo) at %1").arg(server.baseUrl().toString()));

    // The kits' cloud side (IM, push, support chat) listens one port above the API.
    sandbox::KitRelay relay;
    if (!relay.start(quint16(port + 1), certs.certFile, certs.keyFile)) {
        print(QStringLiteral("sandbox-demo: cannot listen on 127.0.0.1:%1").arg(port + 1));
        return 1;
    }
    print(QStringLiteral("Kit relay at %1").arg(relay.baseUrl().toString()));
    if (relayChaos) {
        relayChaos->install(relay);
    }

    // Pushes on request, chat partners' names and a support agent that answers every message.
    sandbox::DemoPushDesk pushDesk(&server, &relay);
    pushDesk.install();
    // A relay outage on request: /demo/relay/stop, /demo/relay/start.
    sandbox::DemoRelayDesk relayDesk(&server, &relay, certs.certFile, certs.keyFile);
    relayDesk.install();
    sandbox::DemoReviewDesk reviewDesk(&server, &demo.accounts());
    reviewDesk.install();
    // One reply spoilt after the service acted:
    // /demo/fault?path=...&reply=502|drop|html|nomsg|nodata|nocode.
    sandbox::DemoFaultDesk faultDesk(&server);
    faultDesk.install();
    sandbox::DemoUserDirectory users(&server);
    // Captures demo by reference, which holds because demo is declared earlier and so outlives
    // users. The account is looked up at each call, not copied here.
    users.setLookup([&demo](const QString& userId) { return demo.accounts().user(userId); });
    users.install();
    // Needs no install call, only to stay in scope until exec() returns.
    sandbox::SupportAgent agent(&relay);
    // Chat: notices reach the peer's app; two partners of the demo consultant answer chats,
    // 朱琳 agrees to exchange numbers and 马超 refuses.
    chatNotices->setRelay(&relay);
    // The new consultant lists the demo consultant, so two windows signed in as the two demo
    // accounts can open a chat with each other.
    sandbox::linkDemoAccounts(demo);
    sandbox::DemoChatPeers chatPeers(&relay);
    // The flag beside each number says whether that partner agrees to exchange numbers.
    for (const auto& [mobile, agrees] : {std::pair{QStringLiteral("13700000014"), true},
                                         std::pair{QStringLiteral("13700000013"), false}}) {
        // Only the mobile number is fixed here; the id and nickname are read from the accounts, so
        // loadData() must have run first.
        const QString id = demo.accounts().userIdForMobile(mobile);
        chatPeers.addPeer({id, mobile, agrees,
                           demo.accounts().user(id).value(QStringLiteral("nickname")).toString()});
    }
    // The desk's chat (/demo/chat): a demo partner writes first.
    chatPeers.install(&server);
    // Resolving an absolute path against baseUrl() keeps the scheme, host and port in use, so the
    // printed addresses follow --port and --https.
    print(QStringLiteral("Push a notification: %1 (or GET %2?type=2&txt=1001&alert=...&alias=)")
              .arg(server.baseUrl().resolved(QUrl(QStringLiteral("/demo"))).toString(),
                   server.baseUrl().resolved(QUrl(QStringLiteral("/demo/push"))).toString()));
    print(QStringLiteral("Relay outage: GET %1 and %2 (state: %3)")
              .arg(server.baseUrl().resolved(QUrl(QStringLiteral("/demo/relay/stop"))).toString(),
                   server.baseUrl().resolved(QUrl(QStringLiteral("/demo/relay/start"))).toString(),
                   server.baseUrl().resolved(QUrl(QStringLiteral("/demo/relay"))).toString()));
    print(QStringLiteral(
              "A reply lost after the service acted: GET %1?path=/withdraw/apply&reply=502")
              .arg(server.baseUrl().resolved(QUrl(QStringLiteral("/demo/fault"))).toString()));
    // The servers, desks and peers above are locals of main(), so they last until this loop ends.
    return app.exec();
}
