#include "KlientDekoderu.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The processes kept waiting for the next picture.
constexpr int Drzenych = 2;

const QString Poskozeny = QStringLiteral("Soubor je poškozený nebo neznámého druhu.");
const QString Slozita = QStringLiteral("Obrázek je příliš velký na zobrazení: jeho kresba je příliš složitá.");

struct Proces
{
    pid_t pid = -1;
    int spojeni = -1;   // one end of a pair of sockets; the other is the decoder's input and output
};

struct Procesy
{
    QMutex zamek;
    QList<Proces> volne;
    QHash<QString, OdpovedDekoderu> zname;   // by klic()
};
Procesy &procesy()
{
    static Procesy p;
    return p;
}

QString klic(const QFileInfo &Soubor)
{
    return Soubor.absoluteFilePath() + QLatin1Char('\n') + QString::number(Soubor.size()) + QLatin1Char('\n')
           + QString::number(Soubor.lastModified().toMSecsSinceEpoch());
}

OdpovedDekoderu odpoved(StavObrazku Stav, const QString &Duvod)
{
    OdpovedDekoderu o;
    o.stav = Stav;
    o.duvod = Duvod;
    return o;
}

// The decoder beside the program (or beside the test, in the build).
QString cestaDekoderu()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kelvorck-obrazky");
}

Proces spust(QString &Chyba)
{
    int par[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0) {
        Chyba = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    posix_spawn_file_actions_t akce;
    posix_spawn_file_actions_init(&akce);
    posix_spawn_file_actions_adddup2(&akce, par[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&akce, par[1], STDOUT_FILENO);
    const QByteArray cesta = cestaDekoderu().toLocal8Bit();
    char *argv[] = {const_cast<char *>(cesta.constData()), nullptr};
    pid_t pid = -1;
    const int chyba = posix_spawn(&pid, cesta.constData(), &akce, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&akce);
    ::close(par[1]);
    if (chyba != 0) {
        ::close(par[0]);
        Chyba = QString::fromLocal8Bit(std::strerror(chyba));
        return {};
    }
    return {pid, par[0]};
}

// Ends the process and tells how it ended: by a signal of a limit (the processor time's, or
// the end the program gave it), or otherwise.
bool ukonci(const Proces &p, bool Zabit)
{
    if (Zabit)
        ::kill(p.pid, SIGKILL);
    ::close(p.spojeni);
    int stav = 0;
    while (::waitpid(p.pid, &stav, 0) < 0 && errno == EINTR) {
    }
    return WIFSIGNALED(stav) && (WTERMSIG(stav) == SIGXCPU || WTERMSIG(stav) == SIGKILL);
}

bool posli(int Spojeni, const QByteArray &Zprava, const QDeadlineTimer &Do)
{
    const QByteArray b = SDelkou(Zprava);
    for (qsizetype o = 0; o < b.size();) {
        pollfd f{Spojeni, POLLOUT, 0};
        if (::poll(&f, 1, int(Do.remainingTime())) <= 0)
            return false;
        const ssize_t n = ::send(Spojeni, b.constData() + o, size_t(b.size() - o), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        o += n;
    }
    return true;
}

enum class Prijem { Prijato, Konec, Cas, Nesmysl };

Prijem prijmi(int Spojeni, char *Kam, qint64 Bajtu, const QDeadlineTimer &Do)
{
    while (Bajtu > 0) {
        pollfd f{Spojeni, POLLIN, 0};
        const int r = ::poll(&f, 1, int(Do.remainingTime()));
        if (r < 0 && errno == EINTR)
            continue;
        if (r == 0)
            return Prijem::Cas;
        const ssize_t n = ::recv(Spojeni, Kam, size_t(Bajtu), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Prijem::Konec;
        Kam += n;
        Bajtu -= n;
    }
    return Prijem::Prijato;
}

// The answer of one process: nothing when it did not answer a sound one, with Prijem saying why.
std::optional<OdpovedDekoderu> zeptejSe(const Proces &p, const QByteArray &Pozadavek, int Cekani, Prijem &Jak)
{
    const QDeadlineTimer konec(Cekani);
    if (!posli(p.spojeni, Pozadavek, konec)) {
        Jak = konec.hasExpired() ? Prijem::Cas : Prijem::Konec;
        return std::nullopt;
    }
    quint32 delka = 0;
    if ((Jak = prijmi(p.spojeni, reinterpret_cast<char *>(&delka), 4, konec)) != Prijem::Prijato)
        return std::nullopt;
    delka = qFromLittleEndian(delka);
    if (delka > NejvicBajtuOdpovedi + (1 << 20)) {
        Jak = Prijem::Nesmysl;
        return std::nullopt;
    }
    QByteArray b(qsizetype(delka), Qt::Uninitialized);
    if ((Jak = prijmi(p.spojeni, b.data(), b.size(), konec)) != Prijem::Prijato)
        return std::nullopt;
    OdpovedDekoderu o;
    if (!Dekoder::Precti(b, o)) {
        Jak = Prijem::Nesmysl;
        return std::nullopt;
    }
    return o;
}

} // namespace

std::optional<OdpovedDekoderu> ZnamaOdpoved(const QString &Soubor)
{
    Procesy &s = procesy();
    const QMutexLocker zamek(&s.zamek);
    const auto i = s.zname.constFind(klic(QFileInfo(Soubor)));
    if (i == s.zname.constEnd())
        return std::nullopt;
    return *i;
}

OdpovedDekoderu DekodujObrazek(const PozadavekDekoderu &Pozadavek, int Cekani)
{
    if (const auto o = ZnamaOdpoved(Pozadavek.soubor))
        return *o;
    Procesy &s = procesy();
    Prijem jak = Prijem::Prijato;
    std::optional<OdpovedDekoderu> o;
    Proces p;
    // A kept process may have ended since its last picture (one that spent its memory ends after
    // answering): the picture goes to a new one then.
    for (bool novy = false; !novy;) {
        {
            const QMutexLocker zamek(&s.zamek);
            if (!s.volne.isEmpty())
                p = s.volne.takeLast();
        }
        if (p.pid < 0) {
            QString chyba;
            p = spust(chyba);
            if (p.pid < 0)
                return odpoved(StavObrazku::Necitelny,
                               QStringLiteral("Program kelvorck-obrazky, který čte obrázky, nelze spustit: ") + chyba);
            novy = true;
        }
        o = zeptejSe(p, Dekoder::Zapis(Pozadavek), Cekani, jak);
        if (o || jak != Prijem::Konec || novy)
            break;
        ukonci(p, true);
        p = Proces();
    }
    const QMutexLocker zamek(&s.zamek);
    if (o) {
        if (s.volne.size() < Drzenych)
            s.volne.append(p);
        else
            ukonci(p, true);
    } else if (jak == Prijem::Cas && Pozadavek.misto.druh == Misto::Posudek) {
        // The checks alone stopped by the window's short wait tell nothing: decoding will.
        ukonci(p, true);
        OdpovedDekoderu nevi;
        nevi.stav = StavObrazku::Nacten;
        return nevi;
    } else {
        // Stopped by the clock, or by the system at its processor time or memory: a limit.
        // Otherwise it crashed or answered nonsense.
        const bool signalMeze = ukonci(p, jak != Prijem::Konec);
        const bool mez = jak == Prijem::Cas || (jak == Prijem::Konec && signalMeze);
        o = odpoved(mez ? StavObrazku::PrilisVelky : StavObrazku::Necitelny, mez ? Slozita : Poskozeny);
    }
    if (o->stav == StavObrazku::PrilisVelky || o->stav == StavObrazku::Necitelny)
        s.zname.insert(klic(QFileInfo(Pozadavek.soubor)), odpoved(o->stav, o->duvod));
    return *o;
}
