/*
 * Edits the application's users and the functions denied to each, and lists the stations signed
 * in. Pending work stays in two grids, whose hidden columns hold keys and change marks; nothing
 * reaches S_Users or S_Prist until UlozUzivatele hands both grids to UlozUzivateleAPristupy, which
 * writes them in one transaction. The rights grid shows one user at a time, the row in
 * m_radekPristupu, and is filled through a scratch table that must exist before the users are
 * loaded. Where the code moves the current cell and the rights must not follow, m_vraci is set.
 */
#include "frmUzivatele.h"
#include "core/data/ZmenyRadku.h"
#include "Nabidka.h"
#include "core/data/CteniPoli.h"
#include "gridcontrol/Tlacitko.h"
#include "core/data/Database.h"
#include "EditorMrizky.h"
#include "ProstaMrizka.h"
#include "core/data/Heslo.h"
#include "core/Hlasky.h"
#include "gridcontrol/KelvorEdit.h"
#include "gridcontrol/ProstyText.h"
#include "gridcontrol/NahledStran.h"
#include "helpers/Lib.h"
#include "helpers/Prompt.h"
#include "helpers/CteniBunek.h"
#include "helpers/SqlText.h"
#include "core/Rutiny.h"
#include "core/data/Session.h"
#include "gridcontrol/Sloupce.h"
#include "core/Stanice.h"
#include "Registr.h"
#include <QCollator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const Titulek = "Aktualizace uživatelů a přístupů";
const char *const TitulekStanic = "Přihlášení uživatelů";
// PrepniPristup knows the administration of users by this name, not by its function code, so the
// text must stay equal to popis in s_funkce; with another text there, its guard would no longer
// match.
const char *const FunkceUzivatelu = "Systém - aktualizace uživatelů";
const char *const PosledniUzivatel =
    "Posledního uživatele nelze zrušit: bez uživatelů by se do aplikace mohl přihlásit kdokoli.";

using namespace Uzivatele;
using namespace Pristupy;

// The stations list.
enum SloupecStanic { Stanice, Uzivatel, Prihlasen, KodAplikace, Aplikace, PocetStanic };
// The order follows SloupecStanic, whose values index the cells in NactiStanice and ZrusStanici. A
// column added or moved here must be added or moved there too: the assertion below catches a
// different count, not a different order.
const SloupecMrizky SloupceStanic[] = {
    {"Stanice", 3200, Zarovnani::Vlevo, "S_kont.stanice", TypSloupce::Text, 30},
    {"Uživatel", 2200, Zarovnani::Vlevo, "S_kont.login", TypSloupce::Text, 20},
    {"Přihlášen", 1200, Zarovnani::Vlevo, "S_kont.dprihlas", TypSloupce::Datum, 10},
    {"Kód apl.", 1200, Zarovnani::Vlevo, "S_kont.aplkod", TypSloupce::Text, 10},
    {"Aplikace", 3400, Zarovnani::Vlevo, "S_kont.aplikace", TypSloupce::Text, 30},
};
static_assert(std::size(SloupceStanic) == PocetStanic);

// A newly typed password shows as stars.
class Hvezdicky : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        // One star for each character: "abc" gives "***". The cell itself still holds the typed
        // text, which the save needs to make the hash.
        return QString(value.toString().size(), QChar('*'));
    }
};

} // namespace

// Rows are taken from the top and the login before the password, so the first fault met is the one
// returned. Unchanged and deleted rows pass unchecked. A changed row may have an empty password,
// which means that the stored one stays. A login of spaces counts as empty, a password of spaces
// as typed.
ChybaBunky KontrolaUzivatelu(const QList<QStringList> &Uzivatele)
{
    for (int r = 0; r < Uzivatele.size(); ++r) {
        const QStringList &u = Uzivatele[r];
        const bool novy = u[Stav] == StavRadku::Novy;
        if ((novy || u[Stav] == StavRadku::Zmeneny) && u[Login].trimmed().isEmpty())
            return {r, Login, "Zadejte login uživatele."};
        if (novy && u[Heslo].isEmpty())
            return {r, Heslo, "Zadejte heslo uživatele " + u[Login] + "."};
    }
    return {};
}

// A deleted user goes with his denied functions. A renamed one takes them along.
void UlozUzivateleAPristupy(Database &d, QList<QStringList> &Uzivatele, int RadekPristupu,
                            QList<QStringList> &Pristupy, const QList<QList<int>> &Upravene)
{
    // The form makes the same check beforehand to find the cell for the caret. Here it holds for
    // every caller, and it raises the error before the transaction begins.
    const ChybaBunky chyba = KontrolaUzivatelu(Uzivatele);
    if (chyba.Radek >= 0)
        throw KelvorError(Chyba::Neplatne, "frmUzivatele", chyba.Text);
    // The rights of a user deleted in this save go with him.
    const bool sPristupy = RadekPristupu >= 0 && Uzivatele[RadekPristupu][Stav] != StavRadku::Smazany;
    // All changes go into a copy. The caller's rows are replaced only after the commit, so an
    // error halfway leaves them with their typed passwords, states and keys, ready for another
    // try.
    QList<QStringList> uzivatele = Uzivatele;
    // An empty cell is bound as '' (a null text would be bound as NULL); the name of a stored
    // user read as NULL and not typed into stays NULL.
    for (QStringList &u : uzivatele)
        for (int c = 0; c < u.size(); ++c)
            if (u[c].isNull() && (c != Jmeno || u[Stav] == StavRadku::Novy))
                u[c] = QLatin1String("");
    Transakce t(d);
    for (qsizetype i = 0; i < uzivatele.size(); ++i) {
        QStringList &u = uzivatele[i];
        // Copied first, because the key and the password cells are overwritten at the end of the
        // pass. A new row's key is '' by now, not NULL: with NULL the condition login<>? of the
        // duplicate check would never be true, and a login already taken would pass.
        const QString stav = u[Stav], login = u[Login], klic = u[Klic], heslo = u[Heslo];
        // A row beyond the end of Upravene counts as edited in every cell, while a row with an
        // empty list there has no edited cell.
        const auto upravena = [&](int c) { return i >= Upravene.size() || Upravene[i].contains(c); };
        if (stav == StavRadku::Smazany) {
            // A row added and deleted again before any save has no key, and so nothing stored to
            // delete.
            if (!klic.isEmpty()) {
                d.Execute("delete from s_users where login=?", {klic});
                d.Execute("delete from S_Prist where lower(login)=lower(?)", {klic});
            }
        } else if (stav == StavRadku::Novy || stav == StavRadku::Zmeneny) {
            // Logins are matched without regard to case when signing in: each must be unique so.
            if (d.Scalar("select count(*) from s_users where lower(login)=lower(?) and login<>?", {login, klic}).toInt() > 0)
                throw KelvorError(Chyba::Duplicita, "frmUzivatele", "Login „" + login + "“ již má jiný uživatel.");
            // Also set below for a changed user who is no longer in the table but has a newly
            // typed password.
            bool vlozit = stav == StavRadku::Novy;
            if (stav == StavRadku::Zmeneny) {
                // Only what the clerk committed; the surname column keeps the login.
                ZmenyRadku z("S_Users", "Login", klic);
                if (upravena(Login)) {
                    z.Nastav("Login", login);
                    z.Nastav("Prijmeni", login);
                }
                z.Nastav("Jmeno", u[Jmeno], upravena(Jmeno));
                // An empty password cell means no change, so Pristup is written only when
                // something was typed.
                z.Nastav("Pristup", heslo.isEmpty() ? QString() : HashHesla(heslo), !heslo.isEmpty());
                // Tells whether the user is still stored. With nothing to write there is no update
                // to show it, so the row is counted by its key instead.
                const bool je = z.Prazdne() ? d.Scalar("select count(*) from s_users where login=?", {klic}).toInt() > 0
                                            : z.Uloz(d);
                if (!je) {
                    // His hash went with his row and the grid holds no password as read, so he can
                    // be created again only with a password typed now.
                    if (heslo.isEmpty())
                        throw KelvorError(Chyba::Duplicita, "frmUzivatele",
                                          "Uživatel " + klic + " byl mezitím zrušen. Zadejte mu heslo a uložte znovu.");
                    vlozit = true;
                } else if (z.Nastaveno("Login") && login != klic) {
                    // Denials belong to a user by the text of his login, so they move in the same
                    // transaction. When "jana" becomes "eva", the rows of "jana" must follow: a
                    // function without a row counts as allowed, and "eva" would otherwise get
                    // everything.
                    d.Execute("update S_Prist set login=? where lower(login)=lower(?)", {login, klic});
                }
            }
            if (vlozit)
                d.Execute("insert into s_users (login,pristup,jmeno,prijmeni) values (?, ?, ?, ?)",
                          {login, HashHesla(heslo), u[Jmeno], klic});
            // The login just stored becomes the key, so the next save finds the user under his new
            // name.
            u[Klic] = login;
        } else {
            continue;
        }
        u[Stav] = StavRadku::Beze;
        // Typed passwords do not stay in the grid once they are stored as hashes.
        u[Heslo].clear();
    }
    // Counted after all rows are written, so replacing the only user by a new one in a single save
    // is accepted. The error comes before the commit, and the deletions do not last.
    if (d.Scalar("select count(*) from s_users").toInt() == 0)
        throw KelvorError(Chyba::Duplicita, "frmUzivatele", PosledniUzivatel);
    QList<QStringList> pristupy = Pristupy;
    for (QStringList &p : pristupy) {
        if (sPristupy) {
            // The login is the one just saved: a rename and a changed right in the same save both
            // end under the new name.
            const QVariantList klic{uzivatele[RadekPristupu][Login], p[KodFunkce]};
            // S_Prist holds denials: allowing a function deletes its row, denying it inserts one.
            // The count before the insert keeps a function that is already denied from getting a
            // second row.
            if (p[Zmena] == Zaskrtnuti::Ano)
                d.Execute("delete from S_Prist where lower(login)=lower(?) and kodfunkce=?", klic);
            else if (p[Zmena] == Zaskrtnuti::Ne &&
                     d.Scalar("select count(*) from S_Prist where lower(login)=lower(?) and kodfunkce=?", klic).toInt() == 0)
                d.Execute("insert into S_Prist (Login, KodFunkce) values (?, ?)", klic);
        }
        p[Zmena] = StavRadku::Beze;
    }
    t.commit();
    Uzivatele = uzivatele;
    Pristupy = pristupy;
}

frmUzivatele::frmUzivatele(QWidget *parent)
    : OknoFormulare<QWidget>(parent)
{
    setObjectName("frmUzivatele");

    auto *fraStanice = new QGroupBox("Přehled přihlášených uživatelů", this);
    PEdit = new KelvorEdit(fraStanice);
    PEdit->setObjectName("PEdit");
    (new QVBoxLayout(fraStanice))->addWidget(PEdit);

    fraUzivatele = new QGroupBox("Uživatelé", this);
    fraUzivatele->setObjectName("fraUzivatele");
    // The headings follow Uzivatele::Sloupec. The two without a text are the stored login and the
    // row state, which NastavMrizky hides.
    flg = ProstaMrizka("flg", {"Login", "Heslo", "Jméno", "", ""}, fraUzivatele);
    txtedit = new QLineEdit(fraUzivatele);
    txtedit->setObjectName("txtedit");
    cmdAdd = new QPushButton("&Přidat", fraUzivatele);
    cmdAdd->setObjectName("cmdAdd");
    cmdDel = new QPushButton("&Zrušit", fraUzivatele);
    cmdDel->setObjectName("cmdDel");
    auto *lu = new QVBoxLayout(fraUzivatele);
    lu->addWidget(flg, 1);
    auto *tu = new QHBoxLayout;
    tu->addWidget(cmdAdd);
    tu->addWidget(cmdDel);
    tu->addStretch();
    lu->addLayout(tu);

    fraPristupy = new QGroupBox("Přístupy", this);
    fraPristupy->setObjectName("fraPristupy");
    flgF = ProstaMrizka("flgF", {"Funkce", "Přístup", "KodFunkce", "Zmena"}, fraPristupy);
    flgF->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(fraPristupy))->addWidget(flgF);

    cmdSave = Tlacitko(this, "cmdSave", "&Uložit", "Uložení změn");
    cmdOK = Tlacitko(this, "cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdRef = Tlacitko(this, "cmdRef", "&Načíst", "Nové načtení dat");
    cmdEnd = Tlacitko(this, "cmdEnd", "&Konec", "Konec bez zápisu");

    auto *lay = new QVBoxLayout(this);
    // A third of the height for the stations: the list shows rows in the work area of a
    // 1366 × 768 screen too.
    lay->addWidget(fraStanice, 1);
    auto *stred = new QHBoxLayout;
    stred->addWidget(fraUzivatele, 7395);
    stred->addWidget(fraPristupy, 4485);
    lay->addLayout(stred, 2);
    auto *dole = new QHBoxLayout;
    dole->addStretch();
    for (QPushButton *b : {cmdSave, cmdOK, cmdRef, cmdEnd})
        dole->addWidget(b);
    lay->addLayout(dole);
    resize(800, 680);

    Editor = new EditorMrizky(flg, txtedit, Stav);
    // False refuses the edit of the cell. One text box serves all the columns, so its echo mode is
    // set for each edit; otherwise a name edited after a password would stay masked.
    Editor->Pravidlo = [this](int r, int c) {
        // A stored user's login is his key: changing it is asked first.
        if (c == Login && TextBunky(flg, r, Stav) != StavRadku::Novy &&
            Prompt::MsgBox("Pozor měníte LOGIN pokračovat?", Prompt::YesNo, Prompt::NoIcon, Titulek) != Prompt::Yes)
            return false;
        txtedit->setEchoMode(c == Heslo ? QLineEdit::Password : QLineEdit::Normal);
        return true;
    };
    Editor->MaxDelka = [](int c) { return c == Jmeno ? 30 : c == Login || c == Heslo ? 20 : 0; };
    connect(Editor, &EditorMrizky::Zmena, this, [this] { m_zmenaUzivatelu = true; });
    flg->setItemDelegateForColumn(Heslo, new Hvezdicky(flg));
    flg->installEventFilter(this);
    flgF->installEventFilter(this);
    connect(flg, &QTableWidget::currentCellChanged, this, &frmUzivatele::zmenaRadku);
    connect(flg->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmUzivatele::Seradit);
    connect(flgF, &QTableWidget::cellDoubleClicked, this, &frmUzivatele::PrepniPristup);
    connect(cmdAdd, &QPushButton::clicked, this, &frmUzivatele::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmUzivatele::cmdDel_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { UlozUzivatele(true); });
    // A refused save keeps the window open, with the typed changes still in the grids.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozUzivatele(false))
            ZavriOkno(this);
    });
    connect(cmdRef, &QPushButton::clicked, this, &frmUzivatele::cmdRef_Click);
    connect(cmdEnd, &QPushButton::clicked, this, [this] { ZavriOkno(this); });

    // The stations list.
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, 0);
    PEdit->setEdited(2);
    Nabidky::Mrizka(*PEdit, {{{}, "Zrušit uživatele", [this] { ZrusStanici(); }}});
    DefinujSloupce(*PEdit, SloupceStanic, {});
    NactiStanice();

    // The rights editor's scratch copy of the functions, made anew (a program that ended with
    // the window open left its copy).
    Database &d = db();
    const QString tmp = TabulkaPristupu();
    d.Execute("drop table if exists " + tmp);
    d.Execute("CREATE TABLE " + tmp + " AS SELECT kodfunkce, popis, 'ANO' AS pristup, '' AS zmena FROM s_funkce");

    // Needs the scratch table made above, because loading the users also shows the rights of the
    // first one.
    NactiUzivatele();
    NastavMrizky();
    setWindowTitle(Titulek);
    m_zmenaUzivatelu = false;
}

// Named also by the station, so that one login open at two stations keeps two copies.
QString frmUzivatele::TabulkaPristupu() const
{
    // A table name cannot be bound as a parameter and goes into the SQL text itself, so it is
    // quoted: a station name with a hyphen would otherwise break the statement.
    return db().quoteId("tmp_user" + App::TmpSuffix + "_" + App::Stanice);
}

void frmUzivatele::NactiStanice()
{
    // The table has no key: rows of one station come in the order of what they show.
    QSqlQuery q = db().OpenRecordset(QString("select * from S_Kont")
                                     + SeradPodle({"Stanice", "Login", "DPrihlas", "AplKod", "Aplikace"}));
    NaplnMrizku(*PEdit, q, [](const QSqlQuery &q) {
        QStringList r(PocetStanic);
        r[Stanice] = q.value("Stanice").toString();
        r[Uzivatel] = q.value("Login").toString();
        r[Prihlasen] = TextData(q.value("DPrihlas").toDate());
        r[KodAplikace] = q.value("AplKod").toString();
        r[Aplikace] = q.value("Aplikace").toString();
        return RadekMrizky(r);
    });
    PEdit->setFirstCol(0);
}

// The users as stored; passwords are never read into the grid.
void frmUzivatele::NactiUzivatele()
{
    // A statement that fails leaves no hourglass behind.
    VexEdit::Presypaci hodiny;
    // Emptying the grid and setting its current cell can both emit currentCellChanged. With this
    // flag zmenaRadku ignores them, and the rights are loaded once, by the call at the end, which
    // also covers a table without users (-1).
    m_vraci = true;
    flg->setRowCount(0);
    QSqlQuery q = db().OpenRecordset("select login, jmeno from S_Users" + SeradPodle({db().cesky("jmeno"), "login"}));
    while (q.next()) {
        const QString login = q.value(0).toString();
        QStringList u(Uzivatele::PocetSloupcu);
        // The Login cell may be edited later; Klic keeps the stored login, by which the save finds
        // the user.
        u[Login] = u[Klic] = login;
        u[Jmeno] = q.value(1).toString();
        u[Stav] = StavRadku::Beze;
        PridejRadek(flg, u);
    }
    if (flg->rowCount() > 0)
        flg->setCurrentCell(0, Login);
    m_vraci = false;
    NactiPristupy(flg->rowCount() > 0 ? 0 : -1);
}

void frmUzivatele::NastavMrizky()
{
    flg->setColumnWidth(Login, 100);
    flg->setColumnWidth(Heslo, 100);
    // The name takes the rest of the grid's width.
    flg->horizontalHeader()->setSectionResizeMode(Jmeno, QHeaderView::Stretch);
    // These columns are hidden and not left out, because UlozUzivatele reads the key and the state
    // back from their cells.
    flg->setColumnHidden(Klic, true);
    flg->setColumnHidden(Stav, true);
    // The function's name takes what the rights column leaves, so "Přístup" stays in view.
    flgF->horizontalHeader()->setSectionResizeMode(Funkce, QHeaderView::Stretch);
    flgF->setColumnWidth(Pristup, 60);
    flgF->setColumnHidden(KodFunkce, true);
    flgF->setColumnHidden(Zmena, true);
}

// The rights of the login in a users row (with its unsaved change); -1 for none.
void frmUzivatele::NactiPristupy(int Radek)
{
    m_radekPristupu = Radek;
    const QString login = Radek >= 0 ? TextBunky(flg, Radek, Login) : QString();
    VexEdit::Presypaci hodiny;
    Database &d = db();
    const QString tmp = TabulkaPristupu();
    // Everything is first set as allowed, which also wipes the marks of the user shown before, and
    // then the denied functions are marked. With three functions and one of them in s_prist for
    // this login, two rows show ANO and one NE.
    d.Execute("Update " + tmp + " set pristup='ANO', zmena=''");
    d.Execute("update " + tmp + " set pristup='NE' where kodfunkce in (select kodfunkce from s_prist where lower(login)=lower(?))",
              {login});
    flgF->setRowCount(0);
    QSqlQuery q = d.OpenRecordset("Select popis, pristup, kodfunkce from " + tmp + SeradPodle({d.cesky("popis"), "kodfunkce"}));
    while (q.next()) {
        QStringList p(Pristupy::PocetSloupcu);
        p[Funkce] = q.value(0).toString().trimmed();
        p[Pristup] = q.value(1).toString().trimmed();
        p[KodFunkce] = q.value(2).toString();
        p[Zmena] = StavRadku::Beze;
        PridejRadek(flgF, p);
    }
    for (int r = 0; r < flgF->rowCount(); ++r)
        flgF->item(r, Pristup)->setTextAlignment(Qt::AlignCenter);
    if (flgF->rowCount() > 0)
        flgF->setCurrentCell(0, Funkce);
    // The grid now shows what is stored, and earlier unsaved changes of rights are gone. Whoever
    // calls this must ask the clerk first, as ukazPristupy and cmdRef_Click do.
    m_zmenaPristupu = false;
    fraPristupy->setTitle(TextNabidky("Přístupy uživatele     " + login.trimmed().toUpper()));
}

// Another users row became current: its rights are shown, after a question when the rights
// shown have unsaved changes (No goes back to the previous row).
void frmUzivatele::zmenaRadku(int Radek, int, int Predtim, int SloupecPredtim)
{
    // The signal comes for a move between columns too; the row already shown must not be loaded
    // again, as that would drop its unsaved rights. A negative row means that no cell is current.
    if (m_vraci || Radek == m_radekPristupu || Radek < 0)
        return;
    ukazPristupy(Radek, Predtim, SloupecPredtim);
}

// Shows a users row's rights; when the rights shown have unsaved changes it asks first,
// and No makes the cell (Zpet, SloupecZpet) current again.
void frmUzivatele::ukazPristupy(int Radek, int Zpet, int SloupecZpet)
{
    if (m_zmenaPristupu && !ZahoditZmeny(Titulek)) {
        // Going back emits currentCellChanged again; the flag keeps that from being taken for a
        // new choice of user.
        m_vraci = true;
        flg->setCurrentCell(Zpet, SloupecZpet);
        m_vraci = false;
        return;
    }
    // This runs inside Qt slots, which an exception must not leave, so the error ends here as a
    // message.
    try {
        NactiPristupy(Radek);
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, Titulek);
    }
}

void frmUzivatele::PrepniPristup()
{
    const int r = flgF->currentRow();
    const int u = flg->currentRow();
    if (r < 0)
        return;
    // Nobody takes the administration of users from himself.
    if (TextBunky(flgF, r, Funkce).trimmed() == FunkceUzivatelu && u >= 0 &&
        TextBunky(flg, u, Login).trimmed().compare(App::Login.trimmed(), Qt::CaseInsensitive) == 0) {
        Pipni(400, 150);
        Prompt::MsgBox("Nelze změnit přístup stejného přihlášení.", Prompt::OkOnly, Prompt::Information, Titulek);
        return;
    }
    // The mark tells the new state, not whether it differs from the stored one. An allowed
    // function switched twice goes to NE and back to ANO and stays marked Zaskrtnuti::Ano; the
    // save then deletes a denial that is not there, which changes nothing.
    const bool povolen = TextBunky(flgF, r, Pristup) == "ANO";
    NastavBunku(flgF, r, Pristup, povolen ? "NE" : "ANO");
    NastavBunku(flgF, r, Zmena, povolen ? Zaskrtnuti::Ne : Zaskrtnuti::Ano);
    m_zmenaPristupu = true;
}

void frmUzivatele::Seradit(int Sloupec)
{
    if (flg->rowCount() == 0 || Sloupec < 0 || Sloupec > Jmeno)
        return;
    // Text still open in the edit box goes into its cell first, because the sort reads the cells
    // and then gives them to other rows.
    Editor->ZapisBunku();
    // The first click on a column sorts upwards, the second downwards, the third upwards again. A
    // click on another column starts upwards, whatever the last direction was.
    m_vzestupne = !(Sloupec == m_tridenySloupec && m_vzestupne);
    m_tridenySloupec = Sloupec;
    struct Radek { QStringList bunky; bool skryty; int puvodni; };
    QList<Radek> radky;
    for (int r = 0; r < flg->rowCount(); ++r) {
        QStringList b;
        for (int c = 0; c < flg->columnCount(); ++c)
            b << TextBunky(flg, r, c);
        radky.append({b, flg->isRowHidden(r), r});
    }
    // Czech order differs from plain character order: "ch" comes after "h", so Chalupa follows
    // Hora.
    QCollator cz(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    cz.setCaseSensitivity(Qt::CaseInsensitive);
    // Rows with equal values keep their order in both directions, since the comparison is strict
    // either way. Sorting by login and then by name thus leaves users of the same name in login
    // order.
    std::stable_sort(radky.begin(), radky.end(), [&](const Radek &a, const Radek &b) {
        const int v = cz.compare(a.bunky[Sloupec], b.bunky[Sloupec]);
        return m_vzestupne ? v < 0 : v > 0;
    });
    // Rewriting the rows and moving the caret must not load any rights while m_radekPristupu still
    // holds a row number from before the sort.
    m_vraci = true;
    int zobrazeny = -1;   // where the row whose rights are shown went
    for (int r = 0; r < radky.size(); ++r) {
        for (int c = 0; c < flg->columnCount(); ++c)
            NastavBunku(flg, r, c, radky[r].bunky[c]);
        flg->setRowHidden(r, radky[r].skryty);
        // For example, a user shown in row 2 who is sorted to the top gives 0 here.
        if (radky[r].puvodni == m_radekPristupu)
            zobrazeny = r;
    }
    // Set before the question in ukazPristupy: after No the rights stay those of this user, and
    // the caret goes to the row where he is now.
    m_radekPristupu = zobrazeny;
    flg->setCurrentCell(0, Sloupec);
    m_vraci = false;
    // The first row's rights are shown afresh, even when it was the row shown before.
    ukazPristupy(0, zobrazeny, Sloupec);
}

int frmUzivatele::viditelnychUzivatelu() const
{
    int n = 0;
    for (int r = 0; r < flg->rowCount(); ++r)
        if (TextBunky(flg, r, Stav) != StavRadku::Smazany)
            ++n;
    return n;
}

void frmUzivatele::cmdAdd_Click()
{
    QStringList novy(Uzivatele::PocetSloupcu);
    novy[Stav] = StavRadku::Novy;
    PridejRadek(flg, novy);
    // This runs zmenaRadku, which may ask about unsaved rights of the previous user. After No the
    // caret returns to him, but the new row stays in the grid, and the save refuses it until it
    // has a login and a password.
    flg->setCurrentCell(flg->rowCount() - 1, Login);
    flg->setFocus();
    m_zmenaUzivatelu = true;
}

void frmUzivatele::cmdDel_Click()
{
    const int r = flg->currentRow();
    if (r < 0 || flg->isRowHidden(r))
        return;
    // An early answer from the grid alone. The save repeats the test on the table itself, where
    // other stations may have changed the users meanwhile.
    if (viditelnychUzivatelu() <= 1) {
        Prompt::MsgBox(PosledniUzivatel, Prompt::OkOnly, Prompt::Information, Titulek);
        return;
    }
    if (Prompt::MsgBox("Zrušit uživatele " + TextBunky(flg, r, Login) + "?", Prompt::YesNo, Prompt::NoIcon, Titulek) !=
        Prompt::Yes)
        return;
    // Only marked and hidden: the row has to stay in the grid, because the save learns from its
    // state and key whom to delete.
    NastavBunku(flg, r, Stav, StavRadku::Smazany);
    flg->setRowHidden(r, true);
    flg->setFocus();
    // The caret goes to the nearest row shown above, else below.
    int cil = -1;
    // With row 1 hidden already and row 2 deleted now, the caret goes to row 0. The loop below
    // runs only when no row above is shown, and cil stays -1 when there is none at all.
    for (int i = r - 1; i >= 0 && cil < 0; --i)
        if (!flg->isRowHidden(i))
            cil = i;
    for (int i = r + 1; i < flg->rowCount() && cil < 0; ++i)
        if (!flg->isRowHidden(i))
            cil = i;
    // The move also brings up the rights of the row it lands on, with the usual question when the
    // deleted user's rights had unsaved changes.
    if (cil >= 0)
        flg->setCurrentCell(cil, flg->currentColumn());
    m_zmenaUzivatelu = true;
}

// Users and rights are written in one transaction: a refused row leaves nothing written and
// the grids as they were.
bool frmUzivatele::UlozUzivatele(bool Zprava)
{
    QList<QStringList> uzivatele = RadkyTabulky(flg), pristupy = RadkyTabulky(flgF);
    // Checked before the write so that the caret can go to the faulty cell; an error raised by the
    // save itself names no cell.
    const ChybaBunky chyba = KontrolaUzivatelu(uzivatele);
    if (chyba.Radek >= 0) {
        Prompt::MsgBox(chyba.Text, Prompt::OkOnly, Prompt::Exclamation, Titulek);
        flg->setCurrentCell(chyba.Radek, chyba.Sloupec);
        return false;
    }
    try {
        // Without a change of rights -1 is passed, and the save leaves S_Prist alone except for
        // users deleted or renamed.
        UlozUzivateleAPristupy(db(), uzivatele, m_zmenaPristupu ? m_radekPristupu : -1, pristupy, UpraveneBunky(flg));
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Změny nebyly uloženy.\n" + e.Description, Prompt::OkOnly, Prompt::Exclamation, Titulek);
        return false;
    }
    // Row r of the lists is row r of the grid, hidden rows included. Key, state and password are
    // the cells the save sets, so only they are written back.
    for (int r = 0; r < flg->rowCount(); ++r) {
        for (const int c : {Klic, Stav, Heslo})
            NastavBunku(flg, r, c, uzivatele[r][c]);
        ZrusUpravy(flg, r);
    }
    for (int r = 0; r < flgF->rowCount(); ++r)
        NastavBunku(flgF, r, Zmena, pristupy[r][Zmena]);
    if (Zprava)
        ZmenyUlozeny(Titulek);
    m_zmenaUzivatelu = false;
    m_zmenaPristupu = false;
    return true;
}

void frmUzivatele::cmdRef_Click()
{
    // Users and rights are asked about separately, each only when changed. No here leaves
    // everything as it is; No to the second question keeps both grids too, but the stations have
    // been read afresh by then.
    if (m_zmenaUzivatelu && !ZahoditZmeny(Titulek))
        return;
    try {
        NactiStanice();
        if (m_zmenaPristupu && !ZahoditZmeny(Titulek))
            return;
        // Cleared once the clerk has agreed to lose the changes; NactiUzivatele loads the rights
        // without asking.
        m_zmenaPristupu = false;
        NactiUzivatele();
        m_zmenaUzivatelu = false;
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description);
    }
}

// Record menu of the stations list: sign off a station that no longer runs.
void frmUzivatele::ZrusStanici()
{
    const int r = PEdit->Row();
    if (r < 1)
        return;
    const QString stanice = PEdit->TMatrix(r, Stanice);
    const QString login = PEdit->TMatrix(r, Uzivatel);
    // Either match is enough: one's own login is refused at another station too, and so is any
    // login at one's own station.
    if (stanice.compare(App::Stanice, Qt::CaseInsensitive) == 0 || login.compare(App::Login, Qt::CaseInsensitive) == 0) {
        Prompt::MsgBox("Nelze zrušit své přihlášení.", Prompt::OkOnly, Prompt::Information, TitulekStanic);
        return;
    }
    auto aktivni = [] {
        Prompt::MsgBox("Uživatele nelze zrušit. Je aktivní.", Prompt::OkOnly, Prompt::Information, TitulekStanic);
    };
    try {
        // Tested before the question, so the clerk is not asked about a station that is still
        // running.
        if (!MrtvaStanice(stanice))
            return aktivni();
        if (Prompt::MsgBox("Zrušit uživatele " + login + " na stanici " + stanice + "?", Prompt::YesNo, Prompt::NoIcon,
                           TitulekStanic) != Prompt::Yes)
            return;
        // Tested again as its rows go: it may have started meanwhile.
        if (!OdhlasMrtvouStanici(stanice))
            return aktivni();
        NactiStanice();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, TitulekStanic);
    }
}

bool frmUzivatele::eventFilter(QObject *o, QEvent *e)
{
    // Returning true keeps the key from the grid's own handling. The filter sits on the two grids,
    // not on the edit box, which gets its own Delete and Enter.
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (o == flg && key == Qt::Key_Delete) {
            cmdDel_Click();
            return true;
        }
        if (o == flgF && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
            PrepniPristup();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void frmUzivatele::Form_Activate()
{
    flg->setFocus();
}

void frmUzivatele::UvolniZamek()
{
    // "if exists" lets this pass without an error when the table is already gone.
    db().Execute("drop table if exists " + TabulkaPristupu());
}
