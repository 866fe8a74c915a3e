#pragma once
#include <QString>

// A private folder (0700, its owner's only) in the user's cache folder, on a disk with room for
// the data (the runtime folder is a memory file system of limited size), where a backup makes
// its copy of the data on the way to its target (a file created 0600); it goes with the object. What a
// backup cut off (a killed program) left there goes at the next backup and at the next start,
// once no backup of the user is under way. The folder is made and checked without following a
// link: a link in its place, or a folder of another user, is refused (KelvorError naming the
// folder and why) and nothing is written there; as when the folder cannot be made.
class MistniKopie
{
public:
    MistniKopie();
    ~MistniKopie();
    MistniKopie(const MistniKopie &) = delete;
    MistniKopie &operator=(const MistniKopie &) = delete;
    QString slozka() const;
    QString soubor(const QString &Nazev) const;

private:
    QString m_slozka;
    int m_slozkaFd = -1;
    int m_zamek = -1;
};

// The folder of those copies, and the removal of what backups that no longer run left there
// (silent: a leftover that cannot go stays for the next time).
QString SlozkaMistnichKopii();
void UklidMistniKopie();
