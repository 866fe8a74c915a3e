#pragma once
// Another station's work on its own connection, in a thread of its own, for the tests of
// stations that save at the same moment.
#include <QThread>
#include <functional>
#include "helpers/KelvorError.h"

class VlaknoStanice
{
public:
    explicit VlaknoStanice(std::function<void()> Prace)
    {
        m_vlakno = QThread::create([this, Prace] {
            try {
                Prace();
            } catch (const KelvorError &e) {
                m_chyba = e.Description;
            }
        });
        m_vlakno->start();
    }
    ~VlaknoStanice()
    {
        m_vlakno->wait();
        delete m_vlakno;
    }
    VlaknoStanice(const VlaknoStanice &) = delete;
    VlaknoStanice &operator=(const VlaknoStanice &) = delete;

    // True when the work has ended within Ms milliseconds.
    bool skonci(int Ms = 60000) { return m_vlakno->wait(Ms); }
    // The error that ended the work, or an empty text.
    QString chyba() const { return m_chyba; }

private:
    QThread *m_vlakno;
    QString m_chyba;
};
