// makeCertificates (declared in Server.h): the private CA and server certificate for HTTPS runs.
#include <QDir>
#include <QFile>
#include <QProcess>

#include "sandbox/lib/Server.h"

namespace sandbox {

namespace {

// Truncate drops what an earlier run left, so a shorter text cannot keep an old tail. False covers
// both a file that would not open and a short write.
bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// Runs one openssl command with dir as its working directory, which is why makeCertificates() can
// pass bare file names such as "ca.key".
bool runOpenssl(const QString& dir, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir);
    // openssl prints its errors on standard error; merged, they reach the readAll() in the warning
    // below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // The wait is in milliseconds, so a command gets one minute. After a time-out the QProcess
    // destructor kills what still runs.
    if (!p.waitForStarted() || !p.waitForFinished(60000)) {
        qWarning("sandbox: openssl did not run: %s", qPrintable(p.errorString()));
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is tested for first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("sandbox: openssl %s failed: %s", qPrintable(args.value(0)),
                 p.readAll().constData());
        return false;
    }
    return true;
}

// Our own configuration files, so the system's openssl.cnf adds no extensions of its own.
const char caConfig[] =
    "[req]\n"
    "distinguished_name = dn\n"
    "prompt = no\n"
    "x509_extensions = v3_ca\n"
    "[dn]\n"
    "CN = LoanBroker Sandbox CA\n"
    "[v3_ca]\n"
    "basicConstraints = critical, CA:TRUE\n"
    "keyUsage = critical, keyCertSign, cRLSign\n"
    "subjectKeyIdentifier = hash\n";

// "prompt = no" makes openssl take the name from [dn]; otherwise it would ask for it at the
// terminal.
const char serverRequestConfig[] =
    "[req]\n"
    "distinguished_name = dn\n"
    "prompt = no\n"
    "[dn]\n"
    "CN = 127.0.0.1\n";

// There is no section header because x509 reads the -extfile from its default section. Clients
// match the host against subjectAltName, so the loopback address and localhost are both listed.
// "keyid" refers to the CA's subjectKeyIdentifier, so the "hash" line in caConfig has to stay.
const char serverExtensions[] =
    "basicConstraints = critical, CA:FALSE\n"
    "keyUsage = critical, digitalSignature, keyEncipherment\n"
    "extendedKeyUsage = serverAuth\n"
    "subjectAltName = IP:127.0.0.1, DNS:localhost\n"
    "subjectKeyIdentifier = hash\n"
    "authorityKeyIdentifier = keyid\n";

}  // namespace

bool makeCertificates(const QString& dirPath, TestCertificates* out) {
    QDir dir(dirPath);
    if (!dir.mkpath(QStringLiteral("."))) {
        return false;
    }
    const QString d = dir.absolutePath();
    if (!writeFile(dir.filePath(QStringLiteral("ca.cnf")), caConfig) ||
        !writeFile(dir.filePath(QStringLiteral("server.cnf")), serverRequestConfig) ||
        !writeFile(dir.filePath(QStringLiteral("server.ext")), serverExtensions)) {
        return false;
    }
    // -nodes writes the keys unencrypted; without it openssl would ask for a passphrase.
    const QStringList ecKey = {
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // The last command signs server.csr with ca.pem and ca.key, so it needs the output of both
    // earlier ones; && stops at the first failure.
    const bool ok =
        runOpenssl(d, QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                          QStringList{QStringLiteral("-config"), QStringLiteral("ca.cnf"),
                                      QStringLiteral("-days"), QStringLiteral("3650"),
                                      QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                      QStringLiteral("-out"), QStringLiteral("ca.pem")}) &&
        runOpenssl(d, QStringList{QStringLiteral("req")} + ecKey +
                          QStringList{QStringLiteral("-config"), QStringLiteral("server.cnf"),
                                      QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                      QStringLiteral("-out"), QStringLiteral("server.csr")}) &&
        runOpenssl(
            d,
            {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
             QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
             QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
             QStringLiteral("-days"), QStringLiteral("825"), QStringLiteral("-extfile"),
             QStringLiteral("server.ext"), QStringLiteral("-out"), QStringLiteral("server.pem")});
    if (!ok) {
        return false;
    }
    // The keys are stored unencrypted, so reading and writing is left to the owner.
    QFile::setPermissions(dir.filePath(QStringLiteral("ca.key")),
                          QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(dir.filePath(QStringLiteral("server.key")),
                          QFile::ReadOwner | QFile::WriteOwner);
    // A null out is allowed: the files are made all the same. On failure out is left untouched.
    if (out) {
        out->caFile = dir.filePath(QStringLiteral("ca.pem"));
        out->certFile = dir.filePath(QStringLiteral("server.pem"));
        out->keyFile = dir.filePath(QStringLiteral("server.key"));
    }
    return true;
}

}  // namespace sandbox
