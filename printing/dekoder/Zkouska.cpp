#include "Zkouska.h"
#include <QDataStream>
#include <QFile>
#include <QtEndian>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <new>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

QString akce(const QString &Soubor)
{
    const QString jmeno = Soubor.section(QLatin1Char('/'), -1);
    for (const QString &par : qEnvironmentVariable("KELVORCK_ZKOUSKA_DEKODERU").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (par.section(QLatin1Char(':'), 1) == jmeno)
            return par.section(QLatin1Char(':'), 0, 0);
    return {};
}

double procesor()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

void pis(const QByteArray &b)
{
    for (qsizetype o = 0; o < b.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, b.constData() + o, size_t(b.size() - o));
        if (n <= 0)
            return;
        o += n;
    }
}

QString vysledek(bool Povedlo)
{
    return Povedlo ? QStringLiteral("ano") : QStringLiteral("ne");
}

QString piskoviste(const QString &Soubor)
{
    QStringList l;
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    l << QStringLiteral("socket: ") + vysledek(s >= 0);
    const int f = ::open(QFile::encodeName(Soubor + QStringLiteral(".zapis")).constData(), O_WRONLY | O_CREAT, 0644);
    l << QStringLiteral("zapis: ") + vysledek(f >= 0);
    pid_t pid = -1;
    char program[] = "/bin/true";
    char *argv[] = {program, nullptr};
    const bool spusten = posix_spawn(&pid, program, nullptr, nullptr, argv, environ) == 0;
    if (spusten)
        waitpid(pid, nullptr, 0);
    l << QStringLiteral("program: ") + vysledek(spusten);
    const pid_t dite = ::fork();
    if (dite == 0)
        _exit(0);
    if (dite > 0)
        waitpid(dite, nullptr, 0);
    l << QStringLiteral("proces: ") + vysledek(dite >= 0);
    // The file is not open yet in the decoder: a descriptor of it came from the program.
    bool zdedeny = false;
    for (int fd = 3; fd < 1024; ++fd)
        zdedeny = zdedeny || QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd)) == Soubor;
    l << QStringLiteral("zdedeny: ") + vysledek(zdedeny);
    return l.join(QLatin1String(", "));
}

// The answer of a picture of 4000 x 4000 red points, as Dekoder::Zapis makes it, written row by row
// from one row: its 64 MB are neither drawn nor held, so that the picture's processor time, which
// a busy machine's page faults would eat, goes to none of it and the answer always comes.
void obri()
{
    const QSize velikost(4000, 4000);
    QImage radek(velikost.width(), 1, QImage::Format_RGB32);
    radek.fill(Qt::red);
    QByteArray hlava;
    QDataStream s(&hlava, QIODevice::WriteOnly);
    s << quint8(StavObrazku::Nacten) << QString() << QSizeF(velikost) * (MmNaPalec / 96) << velikost << false
      << velikost << false;
    const QByteArray body(reinterpret_cast<const char *>(radek.constScanLine(0)), velikost.width() * 4);
    const quint32 delka = qToLittleEndian(quint32(hlava.size() + body.size() * velikost.height()));
    pis(QByteArray(reinterpret_cast<const char *>(&delka), 4) + hlava);
    for (int y = 0; y < velikost.height(); ++y)
        pis(body);
}

OdpovedDekoderu obraz(QSize Velikost)
{
    OdpovedDekoderu o;
    o.stav = StavObrazku::Nacten;
    o.obraz = QImage(Velikost, QImage::Format_RGB32);
    o.obraz.fill(Qt::red);
    o.vlastni = Velikost;
    o.mm = QSizeF(Velikost) * (MmNaPalec / 96);
    return o;
}

} // namespace

namespace Zkouska {

rlim_t VterinProcesoru(rlim_t Vychozi)
{
    for (const QString &par : qEnvironmentVariable("KELVORCK_ZKOUSKA_DEKODERU").split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (par.section(QLatin1Char(':'), 0, 0) == QLatin1String("procesor"))
            return rlim_t(par.section(QLatin1Char(':'), 1).toUInt());
    return Vychozi;
}

std::optional<OdpovedDekoderu> Pred(const PozadavekDekoderu &p, bool PametDosla)
{
    if (PametDosla)
        std::abort();
    const QString a = akce(p.soubor);
    if (a == QLatin1String("pad"))
        std::abort();
    if (a == QLatin1String("spanek"))
        QThread::sleep(3600);
    if (a == QLatin1String("smycka")) {
        volatile quint64 i = 0;
        for (;;)
            i = i + 1;
    }
    if (a == QLatin1String("pocitej")) {
        const double do_ = procesor() + 1.5;
        volatile quint64 i = 0;
        while (procesor() < do_)
            i = i + 1;
    }
    if (a == QLatin1String("pamet")) {
        static std::vector<char *> drzene;
        for (;;)
            drzene.push_back(new char[1 << 20]);
    }
    if (a == QLatin1String("delka")) {
        pis(QByteArray("\xF0\xFF\xFF\xFF", 4));
        QThread::sleep(3600);
    }
    if (a == QLatin1String("vetsi"))
        return obraz(Dekoder::NejvetsiObraz(p.misto) + QSize(1, 1));
    if (a == QLatin1String("obri")) {
        obri();
        QThread::sleep(3600);
    }
    if (a == QLatin1String("zavri")) {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        QThread::sleep(3600);
    }
    if (a == QLatin1String("piskoviste")) {
        OdpovedDekoderu o;
        o.stav = StavObrazku::Necitelny;
        o.duvod = piskoviste(p.soubor);
        return o;
    }
    return std::nullopt;
}

} // namespace Zkouska
