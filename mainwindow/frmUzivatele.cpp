#include "frmUzivatele.h"
#include "Database.h"
#include "EditorMrizky.h"
#include "Heslo.h"
#include "KelvorEdit.h"
#include "Lib.h"
#include "Prompt.h"
#include "Rutiny.h"
#include "Session.h"
#include "Stanice.h"
#include <QApplication>
#include <QCloseEvent>
#include <QCollator>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const Titulek = "Aktualizace uživatelů a přístupů";
const char *const TitulekStanic = "Přihlášení uživatelů";
const char *const FunkceUzivatelu = "Systém - aktualizace uživatelů";
const char *const PosledniUzivatel =
    "Posledního uživatele nelze zrušit: bez uživatelů by se do aplikace mohl přihlásit kdokoli.";

// Users grid columns.
enum { Login, Heslo, Jmeno, Klic, Stav };
// Rights grid columns.
enum { Funkce, Pristup, KodFunkce, Zmena };

// A newly typed password shows as stars.
class Hvezdicky : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return QString(value.toString().size(), QChar('*'));
    }
};

QString text(const QTableWidget *t, int r, int c)
{
    const QTableWidgetItem *it = t->item(r, c);
    return it ? it->text() : QString();
}

void nastav(QTableWidget *t, int r, int c, const QString &v)
{
    if (QTableWidgetItem *it = t->item(r, c))
        it->setText(v);
    else
        t->setItem(r, c, new QTableWidgetItem(v));
}

void pridejRadek(QTableWidget *t, const QStringList &bunky)
{
    const int r = t->rowCount();
    t->insertRow(r);
    for (int c = 0; c < bunky.size(); ++c)
        t->setItem(r, c, new QTableWidgetItem(bunky[c]));
}

QTableWidget *mrizka(const char *jmeno, const QStringList &hlavicka, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(hlavicka.size()), parent);
    t->setObjectName(jmeno);
    t->setHorizontalHeaderLabels(hlavicka);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(20);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->horizontalHeader()->setSectionsClickable(true);
    return t;
}

// Closes the form; inside the main window its frame goes with it (it asks the form first).
void zavri(QWidget *w)
{
    if (auto *ramec = qobject_cast<QMdiSubWindow *>(w->parentWidget()))
        ramec->close();
    else
        w->close();
}

} // namespace

frmUzivatele::frmUzivatele(QWidget *parent)
    : QWidget(parent)
{
    setObjectName("frmUzivatele");

    auto *fraStanice = new QGroupBox("Přehled přihlášených uživatelů", this);
    PEdit = new KelvorEdit(fraStanice);
    PEdit->setObjectName("PEdit");
    (new QVBoxLayout(fraStanice))->addWidget(PEdit);

    fraUzivatele = new QGroupBox("Uživatelé", this);
    fraUzivatele->setObjectName("fraUzivatele");
    flg = mrizka("flg", {"Login", "Heslo", "Jméno", "", ""}, fraUzivatele);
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
    flgF = mrizka("flgF", {"Funkce", "Přístup", "KodFunkce", "Zmena"}, fraPristupy);
    flgF->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(fraPristupy))->addWidget(flgF);

    auto tlacitko = [this](const char *jmeno, const QString &popis, const QString &tip) {
        auto *b = new QPushButton(popis, this);
        b->setObjectName(jmeno);
        b->setToolTip(tip);
        return b;
    };
    cmdSave = tlacitko("cmdSave", "&Uložit", "Uložení změn");
    cmdOK = tlacitko("cmdOK", "&OK", "Uložení změn a ukončení formuláře");
    cmdRef = tlacitko("cmdRef", "&Načíst", "Nové načtení dat");
    cmdEnd = tlacitko("cmdEnd", "&Konec", "Konec bez zápisu");

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(fraStanice, 2);
    auto *stred = new QHBoxLayout;
    stred->addWidget(fraUzivatele, 7395);
    stred->addWidget(fraPristupy, 4485);
    lay->addLayout(stred, 5);
    auto *dole = new QHBoxLayout;
    dole->addStretch();
    for (QPushButton *b : {cmdSave, cmdOK, cmdRef, cmdEnd})
        dole->addWidget(b);
    lay->addLayout(dole);
    resize(800, 560);

    Editor = new EditorMrizky(flg, txtedit, Stav);
    Editor->Pravidlo = [this](int r, int c) {
        // A stored user's login is his key: changing it is asked first.
        if (c == Login && text(flg, r, Stav) != "N" &&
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
    connect(PEdit, &KelvorEdit::Record, this, &frmUzivatele::ZrusStanici);
    connect(cmdAdd, &QPushButton::clicked, this, &frmUzivatele::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmUzivatele::cmdDel_Click);
    connect(cmdSave, &QPushButton::clicked, this, [this] { UlozUzivatele(true); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        if (UlozUzivatele(false))
            zavri(this);
    });
    connect(cmdRef, &QPushButton::clicked, this, &frmUzivatele::cmdRef_Click);
    connect(cmdEnd, &QPushButton::clicked, this, [this] { zavri(this); });

    // The stations list.
    PEdit->SetData(db().connection());
    PEdit->setUserName(App::Login);
    PEdit->setSortCol(true, 0);
    PEdit->setEdited(2);
    PEdit->setRedraw(false);
    PEdit->setFreezeRows(1);
    PEdit->setFreezeCols(0);
    PEdit->setRows(1);
    PEdit->setCols(5);
    PEdit->setRowHeight(300);
    PEdit->SetMenu(0, "Zrušit uživatele");
    PEdit->SetCol(0, "Stanice", 3200, "L", "S_kont.stanice", "c", 30);
    PEdit->SetCol(1, "Uživatel", 2200, "L", "S_kont.login", "c", 20);
    PEdit->SetCol(2, "Přihlášen", 1200, "L", "S_kont.dprihlas", "d", 10);
    PEdit->SetCol(3, "Kód apl.", 1200, "L", "S_kont.aplkod", "c", 10);
    PEdit->SetCol(4, "Aplikace", 3400, "L", "S_kont.aplikace", "c", 30);
    NactiStanice();

    // The rights editor's scratch copy of the functions.
    Database &d = db();
    const QString tmp = TabulkaPristupu();
    try {
        d.Execute("drop table " + tmp);
    } catch (const KelvorError &) {
    }
    d.Execute("CREATE TABLE " + tmp + " AS SELECT kodfunkce, popis, 'ANO' AS pristup, '' AS zmena FROM s_funkce");

    NactiUzivatele();
    NastavMrizky();
    setWindowTitle(Titulek);
    m_zmenaUzivatelu = false;
}

// Named also by the station, so that one login open at two stations keeps two copies.
QString frmUzivatele::TabulkaPristupu() const
{
    return db().quoteId("tmp_user" + App::TmpSuffix + "_" + App::Stanice);
}

void frmUzivatele::NactiStanice()
{
    PEdit->setRedraw(false);
    PEdit->setRows(1);
    QSqlQuery q = db().OpenRecordset("select * from S_Kont Order by Stanice");
    while (q.next()) {
        const QDate prihlasen = q.value("DPrihlas").toDate();
        PEdit->AddData(QStringList{q.value("Stanice").toString(), q.value("Login").toString(),
                                   prihlasen.isValid() ? prihlasen.toString("dd.MM.yyyy") : QString(),
                                   q.value("AplKod").toString(), q.value("Aplikace").toString()}.join('\t'));
    }
    PEdit->setFirstCol(0);
    PEdit->setRedraw(true);
}

// The users as stored; passwords are never read into the grid.
void frmUzivatele::NactiUzivatele()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_vraci = true;
    flg->setRowCount(0);
    QSqlQuery q = db().OpenRecordset("select login, jmeno from S_Users Order by " + db().cesky("jmeno"));
    while (q.next()) {
        const QString login = q.value(0).toString().trimmed();
        pridejRadek(flg, {login, QString(), q.value(1).toString().trimmed(), login, "X"});
    }
    if (flg->rowCount() > 0)
        flg->setCurrentCell(0, Login);
    m_vraci = false;
    NactiPristupy(flg->rowCount() > 0 ? 0 : -1);
    QApplication::restoreOverrideCursor();
}

void frmUzivatele::NastavMrizky()
{
    flg->setColumnWidth(Login, 100);
    flg->setColumnWidth(Heslo, 100);
    // The name takes the rest of the grid's width.
    flg->horizontalHeader()->setSectionResizeMode(Jmeno, QHeaderView::Stretch);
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
    const QString login = Radek >= 0 ? text(flg, Radek, Login) : QString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Database &d = db();
    const QString tmp = TabulkaPristupu();
    d.Execute("Update " + tmp + " set pristup='ANO', zmena=''");
    d.Execute("update " + tmp + " set pristup='NE' where kodfunkce in (select kodfunkce from s_prist where lower(login)=lower(" +
              CSQL(login) + "))");
    flgF->setRowCount(0);
    QSqlQuery q = d.OpenRecordset("Select popis, pristup, kodfunkce from " + tmp + " order by " + d.cesky("popis"));
    while (q.next())
        pridejRadek(flgF, {q.value(0).toString().trimmed(), q.value(1).toString().trimmed(),
                           q.value(2).toString().trimmed(), "X"});
    for (int r = 0; r < flgF->rowCount(); ++r)
        flgF->item(r, Pristup)->setTextAlignment(Qt::AlignCenter);
    if (flgF->rowCount() > 0)
        flgF->setCurrentCell(0, Funkce);
    m_zmenaPristupu = false;
    fraPristupy->setTitle("Přístupy uživatele     " + login.trimmed().toUpper());
    QApplication::restoreOverrideCursor();
}

// Another users row became current: its rights are shown, after a question when the rights
// shown have unsaved changes (No goes back to the previous row).
void frmUzivatele::zmenaRadku(int Radek, int, int Predtim, int SloupecPredtim)
{
    if (m_vraci || Radek == m_radekPristupu || Radek < 0)
        return;
    ukazPristupy(Radek, Predtim, SloupecPredtim);
}

// Shows a users row's rights; when the rights shown have unsaved changes it asks first,
// and No makes the cell (Zpet, SloupecZpet) current again.
void frmUzivatele::ukazPristupy(int Radek, int Zpet, int SloupecZpet)
{
    if (m_zmenaPristupu && Prompt::MsgBox("Provedené změny nebudou zapsány. Pokračovat?", Prompt::YesNo,
                                          Prompt::NoIcon, Titulek) != Prompt::Yes) {
        m_vraci = true;
        flg->setCurrentCell(Zpet, SloupecZpet);
        m_vraci = false;
        return;
    }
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
    if (text(flgF, r, Funkce).trimmed() == FunkceUzivatelu && u >= 0 &&
        text(flg, u, Login).trimmed().compare(App::Login.trimmed(), Qt::CaseInsensitive) == 0) {
        Pipni(400, 150);
        Prompt::MsgBox("Nelze změnit přístup stejného přihlášení.", Prompt::OkOnly, Prompt::Information, Titulek);
        return;
    }
    const bool povolen = text(flgF, r, Pristup) == "ANO";
    nastav(flgF, r, Pristup, povolen ? "NE" : "ANO");
    nastav(flgF, r, Zmena, povolen ? "N" : "A");
    m_zmenaPristupu = true;
}

void frmUzivatele::Seradit(int Sloupec)
{
    if (flg->rowCount() == 0 || Sloupec < 0 || Sloupec > Jmeno)
        return;
    Editor->ZapisBunku();
    m_vzestupne = !(Sloupec == m_tridenySloupec && m_vzestupne);
    m_tridenySloupec = Sloupec;
    struct Radek { QStringList bunky; bool skryty; int puvodni; };
    QList<Radek> radky;
    for (int r = 0; r < flg->rowCount(); ++r) {
        QStringList b;
        for (int c = 0; c < flg->columnCount(); ++c)
            b << text(flg, r, c);
        radky.append({b, flg->isRowHidden(r), r});
    }
    QCollator cz(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    cz.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(radky.begin(), radky.end(), [&](const Radek &a, const Radek &b) {
        const int v = cz.compare(a.bunky[Sloupec], b.bunky[Sloupec]);
        return m_vzestupne ? v < 0 : v > 0;
    });
    m_vraci = true;
    int zobrazeny = -1;   // where the row whose rights are shown went
    for (int r = 0; r < radky.size(); ++r) {
        for (int c = 0; c < flg->columnCount(); ++c)
            nastav(flg, r, c, radky[r].bunky[c]);
        flg->setRowHidden(r, radky[r].skryty);
        if (radky[r].puvodni == m_radekPristupu)
            zobrazeny = r;
    }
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
        if (text(flg, r, Stav) != "D")
            ++n;
    return n;
}

void frmUzivatele::cmdAdd_Click()
{
    Editor->ZapisBunku();
    pridejRadek(flg, {QString(), QString(), QString(), QString(), "N"});
    flg->setCurrentCell(flg->rowCount() - 1, Login);
    flg->setFocus();
    m_zmenaUzivatelu = true;
}

void frmUzivatele::cmdDel_Click()
{
    Editor->ZapisBunku();
    const int r = flg->currentRow();
    if (r < 0 || flg->isRowHidden(r))
        return;
    if (viditelnychUzivatelu() <= 1) {
        Prompt::MsgBox(PosledniUzivatel, Prompt::OkOnly, Prompt::Information, Titulek);
        return;
    }
    if (Prompt::MsgBox("Zrušit uživatele " + text(flg, r, Login) + "?", Prompt::YesNo, Prompt::NoIcon, Titulek) !=
        Prompt::Yes)
        return;
    nastav(flg, r, Stav, "D");
    flg->setRowHidden(r, true);
    flg->setFocus();
    // The caret goes to the nearest row shown above, else below.
    int cil = -1;
    for (int i = r - 1; i >= 0 && cil < 0; --i)
        if (!flg->isRowHidden(i))
            cil = i;
    for (int i = r + 1; i < flg->rowCount() && cil < 0; ++i)
        if (!flg->isRowHidden(i))
            cil = i;
    if (cil >= 0)
        flg->setCurrentCell(cil, flg->currentColumn());
    m_zmenaUzivatelu = true;
}

// Users and rights are written in one transaction: a refused row leaves nothing written and
// the grids as they were.
bool frmUzivatele::UlozUzivatele(bool Zprava)
{
    Editor->ZapisBunku();
    for (int r = 0; r < flg->rowCount(); ++r) {
        const QString stav = text(flg, r, Stav);
        if ((stav == "N" || stav == "U") && text(flg, r, Login).trimmed().isEmpty()) {
            Prompt::MsgBox("Zadejte login uživatele.", Prompt::OkOnly, Prompt::Exclamation, Titulek);
            flg->setCurrentCell(r, Login);
            return false;
        }
        if (stav == "N" && text(flg, r, Heslo).isEmpty()) {
            Prompt::MsgBox("Zadejte heslo uživatele " + text(flg, r, Login) + ".", Prompt::OkOnly, Prompt::Exclamation, Titulek);
            flg->setCurrentCell(r, Heslo);
            return false;
        }
    }
    Database &d = db();
    QList<QStringList> klice;   // per users row: the key and state after the save
    try {
        Transakce t(d);
        for (int r = 0; r < flg->rowCount(); ++r) {
            const QString stav = text(flg, r, Stav);
            const QString login = text(flg, r, Login);
            const QString klic = text(flg, r, Klic);
            const QString heslo = text(flg, r, Heslo);
            klice.append({klic, stav});
            if (stav == "D") {
                if (!klic.isEmpty()) {
                    d.Execute("delete from s_users where login=" + CSQL(klic));
                    d.Execute("delete from S_Prist where lower(login)=lower(" + CSQL(klic) + ")");
                }
                klice.last() = QStringList{klic, "X"};
                continue;
            }
            if (stav != "N" && stav != "U")
                continue;
            // Logins are matched without regard to case when signing in: each must be unique so.
            if (d.Scalar("select count(*) from s_users where lower(login)=lower(" + CSQL(login) + ") and login<>" +
                         CSQL(klic)).toInt() > 0)
                throw KelvorError(3022, "frmUzivatele", "Login „" + login + "“ již má jiný uživatel.");
            bool vlozit = stav == "N";
            if (stav == "U") {
                d.Execute("Update s_users set login=" + CSQL(login) +
                          (heslo.isEmpty() ? QString() : ", pristup=" + CSQL(HashHesla(heslo))) + ", jmeno=" +
                          CSQL(text(flg, r, Jmeno)) + ", prijmeni=" + CSQL(login) + " where login=" + CSQL(klic));
                if (d.RecordsAffected() == 0) {
                    if (heslo.isEmpty())
                        throw KelvorError(3022, "frmUzivatele", "Uživatel " + klic +
                                          " byl mezitím zrušen. Zadejte mu heslo a uložte znovu.");
                    vlozit = true;
                } else if (login != klic) {
                    // The denied functions follow the renamed login.
                    d.Execute("update S_Prist set login=" + CSQL(login) + " where lower(login)=lower(" + CSQL(klic) + ")");
                }
            }
            if (vlozit)
                d.Execute("Insert into s_users (login,pristup,jmeno,prijmeni) values (" + CSQL(login) + ", " +
                          CSQL(HashHesla(heslo)) + ", " + CSQL(text(flg, r, Jmeno)) + ", " + CSQL(klic) + ")");
            klice.last() = QStringList{login, "X"};
        }
        if (d.Scalar("select count(*) from s_users").toInt() == 0)
            throw KelvorError(3022, "frmUzivatele", PosledniUzivatel);
        // The rights of a user deleted in this save go with him.
        if (m_zmenaPristupu && m_radekPristupu >= 0 && text(flg, m_radekPristupu, Stav) != "D") {
            const QString L = CSQL(text(flg, m_radekPristupu, Login));
            for (int r = 0; r < flgF->rowCount(); ++r) {
                const QString C = CSQL(text(flgF, r, KodFunkce));
                const QString zmena = text(flgF, r, Zmena);
                if (zmena == "A")
                    d.Execute("delete from S_Prist where lower(login)=lower(" + L + ") and kodfunkce=" + C);
                else if (zmena == "N" && !d.Scalar("Select count(*) from S_Prist where lower(login)=lower(" + L +
                                                   ") and kodfunkce=" + C).toInt())
                    d.Execute("Insert into S_Prist (Login,  KodFunkce) values (" + L + ", " + C + ")");
            }
        }
        t.commit();
    } catch (const KelvorError &e) {
        Prompt::MsgBox("Změny nebyly uloženy.\n" + e.Description, Prompt::OkOnly, Prompt::Exclamation, Titulek);
        return false;
    }
    // Typed passwords do not stay in the grid once they are stored as hashes.
    for (int r = 0; r < flg->rowCount(); ++r) {
        nastav(flg, r, Klic, klice[r][0]);
        nastav(flg, r, Stav, klice[r][1]);
        nastav(flg, r, Heslo, QString());
    }
    for (int r = 0; r < flgF->rowCount(); ++r)
        nastav(flgF, r, Zmena, "X");
    if (Zprava)
        Prompt::MsgBox("Změny byly uloženy.", Prompt::OkOnly, Prompt::Information, Titulek);
    m_zmenaUzivatelu = false;
    m_zmenaPristupu = false;
    return true;
}

void frmUzivatele::cmdRef_Click()
{
    Editor->ZapisBunku();
    if (m_zmenaUzivatelu && Prompt::MsgBox("Provedené změny nebudou zapsány. Pokračovat?", Prompt::YesNo,
                                           Prompt::NoIcon, Titulek) != Prompt::Yes)
        return;
    try {
        NactiStanice();
        if (m_zmenaPristupu && Prompt::MsgBox("Provedené změny nebudou zapsány. Pokračovat?", Prompt::YesNo,
                                              Prompt::NoIcon, Titulek) != Prompt::Yes) {
            return;
        }
        m_zmenaPristupu = false;
        NactiUzivatele();
        m_zmenaUzivatelu = false;
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description);
    }
}

// Record menu of the stations list: sign off a station that no longer runs.
void frmUzivatele::ZrusStanici(int Index)
{
    const int r = PEdit->Row();
    if (Index != 0 || r < 1)
        return;
    const QString stanice = PEdit->TMatrix(r, 0);
    const QString login = PEdit->TMatrix(r, 1);
    if (stanice.compare(App::Stanice, Qt::CaseInsensitive) == 0 || login.compare(App::Login, Qt::CaseInsensitive) == 0) {
        Prompt::MsgBox("Nelze zrušit své přihlášení.", Prompt::OkOnly, Prompt::Information, TitulekStanic);
        return;
    }
    try {
        if (!MrtvaStanice(stanice)) {
            Prompt::MsgBox("Uživatele nelze zrušit. Je aktivní.", Prompt::OkOnly, Prompt::Information, TitulekStanic);
            return;
        }
        if (Prompt::MsgBox("Zrušit uživatele " + login + " na stanici " + stanice + "?", Prompt::YesNo, Prompt::NoIcon,
                           TitulekStanic) != Prompt::Yes)
            return;
        db().Execute("Delete from s_kont where stanice=" + CSQL(stanice));
        NactiStanice();
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Critical, TitulekStanic);
    }
}

bool frmUzivatele::eventFilter(QObject *o, QEvent *e)
{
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

bool frmUzivatele::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        m_isLoaded = true;
        flg->setFocus();
    }
    return QWidget::event(e);
}

void frmUzivatele::closeEvent(QCloseEvent *e)
{
    Editor->ZapisBunku();
    // Unsaved rights alone go without a question.
    if (m_zmenaUzivatelu && Prompt::MsgBox("Provedené změny nebudou zapsány. Pokračovat?", Prompt::YesNo,
                                           Prompt::NoIcon, Titulek) != Prompt::Yes) {
        e->ignore();
        return;
    }
    try {
        db().Execute("drop table " + TabulkaPristupu());
    } catch (const KelvorError &) {
    }
    PEdit->UlozSloupce();
    e->accept();
}
