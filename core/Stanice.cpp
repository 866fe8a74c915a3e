/*
 * Puts the user's dialogs over the calls that sign the station in, hold the data exclusively and
 * lock functions. Sign-in repeats until the station's name is accepted, taking each new name from
 * the prompt, and only then has the connection watched. A refused lock or refused data come back
 * as a result after a message, while giving up on a name leaves by an exception that ends the
 * program.
 */
#include "Stanice.h"
#include "core/data/Nastaveni.h"
#include "helpers/Prompt.h"
#include "Rutiny.h"
#include "core/data/Session.h"
#include "Start.h"
#include "helpers/Chyby.h"
#include "core/data/Database.h"

QString ZadejNazevStanice(const QString &Vyzva)
{
    for (;;) {
        // Trimmed before the test, so an answer of blanks alone ends the program like an empty
        // one.
        const QString nazev = Prompt::InputBox(Vyzva, "Nastavení prostředí").trimmed();
        if (nazev.isEmpty()) {
            Prompt::MsgBox("Nebylo nastaveno systémové jméno stanice. Program nebude pracovat!",
                           Prompt::OkOnly, Prompt::Exclamation, "Nastavení prostředí");
            throw Start::KonecProgramu();
        }
        if (!PlatnyNazevStanice(nazev)) {
            Prompt::MsgBox("Název stanice smí mít nejvýše 30 znaků a obsahovat jen písmena bez diakritiky, "
                           "číslice a podtržítko.", Prompt::OkOnly, Prompt::Exclamation, "Nastavení prostředí");
            continue;
        }
        UlozNastaveni("Stanice", nazev);
        Prompt::MsgBox("Stanice  " + nazev + "  byla nastavena.", Prompt::OkOnly, Prompt::Information,
                       "Nastavení prostředí");
        return nazev;
    }
}

DataProSebe::DataProSebe(const QString &Akce, const QString &Titulek)
{
    // m_sdilenePredtim is filled here and kept for the destructor, which hands it back on release.
    m_ok = DrzDataVyhradne(m_sdilenePredtim);
    if (m_ok)
        return;
    Pipni(400, 150);
    Prompt::MsgBox(Akce + " nelze provést, protože data má otevřena jiný spuštěný program.\n"
                   "Ukončete program na ostatních stanicích a spusťte jej znovu.",
                   Prompt::OkOnly, Prompt::Exclamation, Titulek);
}

DataProSebe::~DataProSebe()
{
    // After a refusal nothing is held, so nothing may be released.
    if (m_ok)
        PustDataVyhradne(m_sdilenePredtim);
}

void PrihlasStanici()
{
    // A new name goes through the same test, as another station may be using it too.
    while (!PrihlasNazevStanice()) {
        if (Prompt::MsgBox("Došlo ke konfliktu názvu stanic!\n\nPravděpodobně některý uživatel má stejný název "
                           "stanice jako vy. Přejete si změnit název vaší stanice?",
                           Prompt::YesNo, Prompt::Exclamation, "Chyba přihlášení stanice") != Prompt::Yes)
            throw Start::KonecProgramu();
        App::Stanice = ZadejNazevStanice("Zadejte unikátní název stanice (max.30 znaků)\n\n"
                                         "Bez nastavení názvu stanice program nebude pracovat!");
    }
    // The station's name and locks end with its connection: the clerk learns of it then, not
    // only at the next action.
    db().HlidejSpojeni(OznamZtratuSpojeni);
}

void OznamZtratuSpojeni()
{
    Prompt::MsgBox(Chyba::SpojeniPreruseno, Prompt::OkOnly, Prompt::Critical, Prompt::AppTitle);
}

bool ZamkniFunkci(ZamekFunkce &Zamek, const QString &AplKod, const QString &Aplikace)
{
    if (Zamek.zaber(AplKod, Aplikace))
        return true;
    Prompt::MsgBox(Zamek.odmitnuti());
    return false;
}

bool ZamkniFunkci(const QString &AplKod, const QString &Aplikace, bool *Vzat)
{
    ZamekFunkce zamek;
    const bool drzen = ZamkniFunkci(zamek, AplKod, Aplikace);
    if (Vzat)
        *Vzat = zamek.vzat();
    // zamek ends with this function; the handover leaves the lock in place for the caller.
    zamek.predej();
    return drzen;
}
