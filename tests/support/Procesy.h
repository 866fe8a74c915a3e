#pragma once
// The processes of the tests: the children a process started, and what a test's program in a
// process of its own prints of the prompts it is shown.
#include <QDir>
#include <QFile>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include "ScriptedPrompt.h"

// The children of a process (of each of its threads), zombies included.
inline QList<pid_t> DetiProcesu(pid_t Proces = getpid())
{
    QList<pid_t> l;
    const QString slozka = QStringLiteral("/proc/%1/task").arg(Proces);
    for (const QString &vlakno : QDir(slozka).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(slozka + QStringLiteral("/%1/children").arg(vlakno));
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &pid : f.readAll().split(' '))
                if (!pid.trimmed().isEmpty())
                    l.append(pid_t(pid.trimmed().toInt()));
    }
    std::sort(l.begin(), l.end());
    return l;
}

// One line to stdout at once, its line breaks as '|'.
inline void VypisRadek(const QString &Radek)
{
    std::fputs(qPrintable(QString(Radek).replace('\n', '|') + '\n'), stdout);
    std::fflush(stdout);
}

// Every prompt is printed first as "DOTAZ <text>" and answered as cancelled.
class VypisDotazu : public ScriptedPrompt
{
public:
    VypisDotazu() { allowUnscripted(); }
    int message(const Prompt::Request &r) override
    {
        VypisRadek("DOTAZ " + r.text);
        return ScriptedPrompt::message(r);
    }
};
