#pragma once
#include "Hlidac.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QWaitCondition>
#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/uio.h>

// A message of one piece, Kus, carrying the descriptor Deskriptor (none when it is -1): m, sent as
// long as the object lives.
struct ZpravaSDeskriptorem
{
    ZpravaSDeskriptorem(iovec Kus, int Deskriptor) : kus(Kus)
    {
        m.msg_iov = &kus;
        m.msg_iovlen = 1;
        if (Deskriptor < 0)
            return;
        m.msg_control = misto;
        m.msg_controllen = sizeof misto;
        cmsghdr *c = CMSG_FIRSTHDR(&m);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(c), &Deskriptor, sizeof(int));
    }
    ZpravaSDeskriptorem(const ZpravaSDeskriptorem &) = delete;
    ZpravaSDeskriptorem &operator=(const ZpravaSDeskriptorem &) = delete;

    iovec kus;
    alignas(cmsghdr) char misto[CMSG_SPACE(sizeof(int))] = {};
    msghdr m{};
};

// A parent of decoders (kelvorck-obrazky waiting for requests, printing/dekoder/main.cpp), of one
// kind, the program's own child, which the decoders it forked share: they end with it. Its control
// socket (ZpravaRodice) is read by one caller at a time, whichever waits for it; the ends it tells
// are kept for the callers that wait for them. The program names a decoder to it only by the id
// it told, and only the parent signals its decoders.
class Rodic
{
public:
    Rodic(pid_t Pid, int Rizeni, const QString &Program) : m_pid(Pid), m_rizeni(Rizeni), m_program(Program) {}
    ~Rodic();
    Rodic(const Rodic &) = delete;
    Rodic &operator=(const Rodic &) = delete;

    pid_t pid() const { return m_pid; }
    const QString &program() const { return m_program; }
    bool zije() const { return !m_mrtvy; }

    // Tells it to end: at its socket's end it ends and reaps its decoders and ends itself.
    void konci();
    // Ends it and its decoders, and reaps it: told to end (konci), or killed with them after
    // KonecRodiceSam.
    void ukonci();
    // A decoder forked for Spojeni (its end of its socket), its id; -1 with why (Konec: the parent
    // was gone). The parent is watched as a decoder is, by Konec of the decoders' clock; a caller
    // that no longer waits does not give it up, since its answer would be left to the next request.
    pid_t novy(int Spojeni, const NastaveniDekoderu &n, qint64 Konec, Prijem &Jak);
    // Asks it to end a decoder it forked that has not ended.
    void ukonciDekoder(pid_t Pid);
    // Ends a decoder whose end no caller waits for: what the parent tells of it is dropped.
    void pust(pid_t Pid);
    // A decoder's end as the parent tells it, by Do of the steady clock (-1: whenever): its wait
    // status and whether the parent ended it at the program's request; false when not told by
    // then. A decoder of a parent gone is gone, killed by the system.
    bool konec(pid_t Pid, qint64 Do, int &Stav, bool &Zabit);

private:
    // Sends a record whole (small, so it goes at once); a parent gone is then known.
    bool posli(const msghdr &m);
    // Reads what the parent said (the socket held), whole records kept: false at its end (the
    // parent is gone).
    bool ctiDostupne();

    const pid_t m_pid;
    const int m_rizeni;
    const QString m_program;   // the settings' program it was started as
    std::atomic<bool> m_mrtvy{false};
    QMutex m_kanal;   // held by the caller that reads the socket, or waits for its fork
    QByteArray m_prijato;               // read, not yet a whole record (the socket held)
    QList<ZpravaRodice> m_odpovedi;     // answers to forks (the socket held)
    QMutex m_data;    // the ends told
    QWaitCondition m_zmena;   // something read
    QHash<pid_t, std::pair<int, bool>> m_konce;
    QSet<pid_t> m_necekane;   // ended with no caller waiting
    QMutex m_sklizeni;
    bool m_sklizen = false;
};
