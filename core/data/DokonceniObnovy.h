#pragma once
#include <QString>
#include <functional>

class Database;

// The lock on the data of the data file Mdb: the file "<Mdb>.lck" beside it, which every program
// on the data holds shared while it has them open (DrzData) and work that replaces them holds
// exclusively. Taken without waiting and held while the object lives; drzen() is false when
// another program's lock is in the way, and zkusZnovu() tries it once more.
class ZamekDatovehoSouboru
{
public:
    enum Druh { Sdileny, Vyhradni };
    ZamekDatovehoSouboru(const QString &Mdb, Druh D);
    ~ZamekDatovehoSouboru();
    ZamekDatovehoSouboru(const ZamekDatovehoSouboru &) = delete;
    ZamekDatovehoSouboru &operator=(const ZamekDatovehoSouboru &) = delete;
    bool drzen() const { return m_drzen; }
    bool zkusZnovu();
    Druh druh() const { return m_druh; }

private:
    int m_fd = -1;
    Druh m_druh;
    bool m_drzen = false;
};

// What a killed restore of the data file left, found and set right by the start before it opens
// the data; the caller holds the data file's lock (Zamek), so that no restore runs meanwhile:
// exclusively, or shared while the data file is there and other programs have it open (the
// leftovers beside it are then removed, the data file never touched). Kontrola gives the refusal of the copy VexData.obn (empty when it may become the
// data): a copy cut off between the renames becomes the data only when it passes, else the data
// set aside come back. Which data a marker left after the renames stands for is told by the sign
// of the data (ZnakObnovy, Obnova.h), never by where the file lies. Text tells the user what
// happened, only what stands in the folder (empty when no restore was cut off); Konec, that the
// data file is missing while a restore's leftovers show that the data are elsewhere: the start
// must not make a new data file, and ends.
struct PrerusenaObnova
{
    QString Text;
    bool Konec = false;
};
PrerusenaObnova DokonciObnovu(const ZamekDatovehoSouboru &Zamek, const std::function<QString(const QString &Soubor)> &Kontrola);

// The server's data that a restore cut off after its backup left as VexData.zdb.nova, moved to
// a name of their own ("VexData.zdb." + yymmddhhmmss of the file, never one that a file has
// already) that no restore overwrites, and the sentence that says which data the server d holds
// (the restore's, when they bear the sign that the restore's marker holds, else those from
// before it), where the data from before lie, and what to do; empty when no restore was cut off.
// The caller holds the data.
QString UschovejDataPredObnovou(Database &d);
