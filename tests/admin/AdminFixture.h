#pragma once

#include "store/StoreFixture.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace notivar::store::test {

// What one run of notivar-admin came to.
struct AdminRun {
    int exitCode = -1;
    bool finished = false;
    QString out; // the report (stdout)
    QString err; // messages (stderr)
};

// A store fixture whose working directory holds the record files, with the
// owner password also in a private password file (outside that folder) for
// the tool.
class AdminFixture : public StoreFixture {
public:
    explicit AdminFixture(const QByteArray& password = "admin pw") : StoreFixture(password) {
        passwordFile = writePasswordFile(QStringLiteral("owner-password"), password);
    }

    // A password file in the fixture's folder of secrets, readable by its owner only.
    QString writePasswordFile(const QString& name, const QByteArray& password,
                              QFile::Permissions permissions = QFile::ReadOwner |
                                                               QFile::WriteOwner) {
        const QString path = m_secrets.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(password + '\n');
        file.close();
        file.setPermissions(permissions);
        return path;
    }

    // The tool's environment, in English (`lang`, a LANG value, for another
    // language): the tests read its texts.
    QProcessEnvironment environment(const QString& lang = QStringLiteral("C.UTF-8")) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("NOTIVAR_OWNER_PASSWORD_FILE"), passwordFile);
        env.insert(QStringLiteral("NOTIVAR_LOCK_RECOVER_MS"), QStringLiteral("10000"));
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANG"), lang);
        return env;
    }

    // Runs the tool (or `program`, a test build of it) in the data folder
    // (or `workingDir`) and waits for it.
    AdminRun admin(const QStringList& args, const QString& workingDir = {},
                   const QProcessEnvironment& env = {},
                   const QString& program = QStringLiteral(NOTIVAR_ADMIN)) const {
        QProcess p;
        p.setProcessEnvironment(env.isEmpty() ? environment() : env);
        p.setWorkingDirectory(workingDir.isEmpty() ? path(QString()) : workingDir);
        p.start(program, args);
        AdminRun run;
        run.finished = p.waitForFinished(120000);
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(p.readAllStandardError());
        return run;
    }

    QString passwordFile;
    QString secretsDir() const { return m_secrets.path(); }

private:
    QTemporaryDir m_secrets;
};

} // namespace notivar::store::test
