#pragma once
#include <QString>
#include "core/data/ZamkyStanic.h"

// The sign-in and the locks of stations as the program's windows use them: they ask and tell
// the user (the data side is ZamkyStanic).

// Asks for a new station name (Vyzva is the prompt) until a valid one is given, stores it as
// the setting "Stanice" and confirms it. An empty answer or Storno tells the user that the
// program will not work and raises Start::KonecProgramu.
QString ZadejNazevStanice(const QString &Vyzva);

// The data of db() for this program alone while it lives, taken without waiting; a shared
// lock of this program comes back afterwards. When another program has the data open, ok()
// is false and the user has been told: Akce names the refused work at the start of the
// message ("Převod dat"), Titulek is the message box's title.
class DataProSebe
{
public:
    DataProSebe(const QString &Akce, const QString &Titulek);
    ~DataProSebe();
    DataProSebe(const DataProSebe &) = delete;
    DataProSebe &operator=(const DataProSebe &) = delete;
    bool ok() const { return m_ok; }
private:
    bool m_ok = false;
    bool m_sdilenePredtim = false;
};

// Signs App::Stanice in (PrihlasNazevStanice); on a name that a live station uses, offers a
// rename. Raises Start::KonecProgramu when the user declines; a failing statement raises
// KelvorError with nothing written. The clerk is then told when the connection to the server is
// lost while the program waits for him (OznamZtratuSpojeni).
void PrihlasStanici();

// The one message of a lost connection to the server.
void OznamZtratuSpojeni();

// Zamek.zaber(), and a refusal told to the user.
bool ZamkniFunkci(ZamekFunkce &Zamek, const QString &AplKod, const QString &Aplikace);
// The same for a lock that stays with the caller, who gives it back (OdemkniFunkci) if Vzat.
bool ZamkniFunkci(const QString &AplKod, const QString &Aplikace, bool *Vzat = nullptr);
