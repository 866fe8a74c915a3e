#pragma once
#include <QApplication>
#include <QStringList>
#include "core/data/ZasahyZalohy.h"
#include <functional>

class Database;
class ZamekDatovehoSouboru;
struct NalezDat;
class QLockFile;
class QWidget;
struct Instalace;

// The start-up of the program: from the command line to the main window.
namespace Start {

// The main window is made by the main-window subsystem; main() hands its factory here.
using HlavniOkno = std::function<QWidget *()>;
void nastavHlavniOkno(HlavniOkno factory);

int Main(int argc, char *argv[]);

// The program's application object.
// - An error that an event's handler raises and nothing caught (a KelvorError or another
//   std::exception) does not end the program: the user is told it, and the program and its
//   open windows go on as they were.
// - A window, as it shows, is made no larger than the work area of its screen (the screen less
//   the task bar) and moved inside it, with room for its title bar and frame, so that its
//   buttons are on the screen; a form whose content is taller scrolls it.
class Aplikace : public QApplication
{
public:
    Aplikace(int &argc, char **argv);
    bool notify(QObject *Prijemce, QEvent *Udalost) override;
};

// The window's size and place within the work area of its screen, as Aplikace makes them when
// the window shows; for a window that grows after it is shown.
void NaObrazovku(QWidget *Okno);

// Raised by a step that ends the program; the user has been told why.
struct KonecProgramu
{
    int kod = 1;
};

// The steps of the start-up, in their order. Each ends the program by KonecProgramu.

// The command line (without the program) is the restart after a registration: just "R" or "r".
bool JeRestart(const QStringList &Argumenty);
// One copy per user of the workstation: Zamek is a lock file of the user's runtime folder. A
// copy that is ending holds it for a moment after its window closed, until it has signed out
// and closed its data: a start waits for that at most CekaniMs, and is refused after it. A
// restart is never refused: it takes the lock once the program that started it has ended,
// waiting for that at most CekaniMs.
void JednaKopie(QLockFile &Zamek, bool Restart, int CekaniMs);
// How long a start waits for the copy that holds the lock to end: one whose window was just
// closed, or the one that restarted it.
constexpr int CekaniNaKonecMs = 5000;
constexpr int CekaniNaRestartMs = 10000;
// The lock file that JednaKopie takes.
QString SouborJedneKopie();
// Whether a file system of that kind is a local fixed disk (network shares are not).
bool JePevnyDisk(const QByteArray &TypSouboroveSoustavy);
// Whether the program folder lies on a local fixed disk; false when that cannot be told.
bool ProgramNaPevnemDisku();
// The data file made ready for opening, all of it under the data lock held exclusively
// (ZamekDatovehoSouboru): what a cut-off restore left finished or undone (DokonceniObnovy), the
// data file made on a fresh installation (PripravDatovySoubor) and made writable (ZrusJenProCteni).
// While another program holds the data, the data file is left to it: a start that finds it there
// finishes what a cut-off restore left beside it when the others hold the data shared (no restore
// runs then), and goes on to open it (OtevriDatabazi, which finds whether another holds it alone); one that
// finds none waits for the lock (CekaniNaZamekDat, or Z.CekaniNaData), looking at the folder again
// each time, and past that bound ends saying that another program makes or replaces the data,
// and makes none. Z.Krok is called at each look while it waits ("cekani na data"), before the
// finishing ("dokonceni obnovy") and before the preparing ("priprava datoveho souboru").
void PripravaDat(const ZasahyZalohy &Z = {});
// How long a start waits for the data lock of a missing data file, and for data another start
// still prepares, in milliseconds: longer than another start takes to make the data file.
constexpr int CekaniNaZamekDat = 5000;
// The time between two looks of that wait, in milliseconds.
constexpr int KrokCekaniNaZamekDat = 10;
// What a restore of the data file that was cut off left is finished or undone (DokonciObnovu,
// under Zamek; the copy checked as data of this version with every value in its column), and
// the user told which; where the data file is missing and the data are elsewhere, the program
// ends saying so, rather than make a new data file.
void DokonceniObnovy(const ZamekDatovehoSouboru &Zamek);
// With the server's data open and held: the data that a cut-off restore kept under the name of
// its next backup are moved to a name of their own, and the user told which data are in use and
// where the others are (UschovejDataPredObnovou).
void DataPredObnovou();
// VexData.mdb of the program folder, copied from VexData.upg on a fresh installation (the
// data folder's own, else the one beside the program), when no file of that name is there; a
// file is never replaced. Z.Krok is called before it is made ("vytvoreni VexData.mdb").
void PripravDatovySoubor(const ZasahyZalohy &Z = {});
// Makes the data file writable for its owner again.
void ZrusJenProCteni();
// The Ctrl key held at start: repair (the database closed meanwhile), then registration on request.
void SluzebniKlavesy(bool CtrlStisknut, const Instalace &Inst);
// The grid control and the link label can be created.
void KontrolaKomponent(bool Restart, bool KomponentyVPoradku);
// Warns when KelvorCK.ini holds the database password and others than its owner can read it.
void VarovaniHesla(const Instalace &Inst);
// Opens the data of the installation as db(): the data file, or the database on the server
// (created there at the first start), and holds them (DrzData). A data file is held shared from
// before it is opened: one that another program holds alone for CekaniNaZamekDat, or that is
// missing, ends the start.
void OtevriDatabazi(const Instalace &Inst);
// The check of data that the start and a restore make alike (KontrolaDat.h): S_Param with its
// one row, the version readable and not later than the program's, and, for data of the
// program's version, every table and column of the schema. Data of an older version are
// found prevod: the caller converts them and checks them again. Zaloha: d is a backup
// (KontrolaTabulek).
NalezDat ZkontrolujData(Database &d, bool Zaloha = false);
// The open data pass ZkontrolujData, or they are of an older version (checked again after the
// conversion). Anything else ends the program with the data untouched, saying what was found;
// a version that this program cannot work with, as NactiVerze says it.
void OverData();
// Why this program cannot work with data of version VerzeDat, as the start says it: a version
// text that is not three whole numbers joined by dots, or longer than S_Param.Verze holds, or
// data of a later version; empty when it can (after a conversion where
// the major or minor number differs).
QString NepouzitelnaVerze(const QString &VerzeDat);
// App::VerzeDat from S_Param.Verze ("0.0.0" when it cannot be read), App::VerzeProgramu;
// a version text that is no version, or data newer than the program, end the program.
void NactiVerze();
// Offers the periodic maintenance when its date has passed.
void PravidelnaUdrzba(const Instalace &Inst);
// The data version differs from the program's in its major or minor number.
bool JinaVerze(const QString &VerzeDat, const QString &VerzeProgramu);
// The data are of a later version of the program than this one.
bool NovejsiVerze(const QString &VerzeDat, const QString &VerzeProgramu);
// Converts the data of another version where the installation allows it.
void Konverze(bool KonverzePovolena);
// Creates the indexes of the schema that the data lack (data made before one was declared); one
// that cannot be made now, as another station holds its table, is left to a later start.
void DoplnIndexyDat();
// App::Stanice: "PC1" on a single workstation, else the setting "Stanice" (asked at first start).
void UrciStanici(bool Sitova);
// The login dialog of a network installation: App::Login and the raw App::TmpSuffix.
void Prihlaseni();
// The suffix of the user's scratch tables: the station name, which no other running station
// has, and the login dialog's raw suffix with characters other than A-Z, a-z, 0-9 and "_"
// made "_", so that one login at two stations never shares a scratch table.
QString BezpecnySuffix(const QString &Suffix, const QString &Stanice);
// App::Login is the station name (at most 20 characters) when nobody logged in by name.
void DoplnLogin();
// App::TmpSuffix after the sign-in, from the station's final name.
void DoplnSuffix();
// The folder "img" with the pictures of the program folder, made at the first start.
void SlozkaObrazku();

// Every step up to the sign-in, as Main runs them.
// Z: what a test looks into (the steps of PripravaDat).
void Spust(const QStringList &Argumenty, QLockFile &Zamek, bool CtrlStisknut = false, const ZasahyZalohy &Z = {});

} // namespace Start
