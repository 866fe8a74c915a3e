/*
 * Collects the parameters of a tour series, checks them and hands them to the review dialog.
 * Form_Load resets the fields before exec shows the form; from then on signals keep the derived
 * texts in step, so the state brings its name and accommodations, the code drives the preview and
 * the day fields drive the length of the stay. Keys and focus changes pass through eventFilter,
 * where klavesa handles moving between controls and opusteno tidies a field that is left.
 * cmdOK_Click tidies the current field once more, checks in two stages and passes on the texts
 * from Parametry.
 */
#include "frmZajezdGen.h"
#include "helpers/Clock.h"
#include "core/data/CteniPoli.h"
#include "core/data/Database.h"
#include "gridcontrol/MezPsani.h"
#include "mainwindow/KontrolaPoli.h"
#include "mainwindow/PohybPoli.h"
#include "catalogue/data/PravidlaZajezdu.h"
#include "helpers/Prompt.h"
#include "core/Rutiny.h"
#include "catalogue/data/Zajezd.h"
#include "frmZajezdGenPreh.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

frmZajezdGen::frmZajezdGen(QWidget *parent)
    : QDialog(parent)
{
    setObjectName("frmZajezdGen");
    setWindowTitle("Generátor zájezdů");
    setModal(true);
    vytvorOvladace();

    m_pravidla = {txtOd, txtDo, txtRok, txtDny, txtOffset, txtUbytovaniPlus, txtUbytovaniMinus, txtCena,
                  txtPocetMist, txtPocetMistA};
    PohybPoli::Nastav(this);
    // The form sees every key before its controls: installed after the moving on, so first.
    QList<QWidget *> klavesy = {cmbStat, chkPojisteni, chkVlDoprava, lstUbytovani, cmdOK, cmdKonec};
    for (QLineEdit *t : findChildren<QLineEdit *>())
        klavesy << t;
    for (QWidget *w : klavesy)
        w->installEventFilter(this);
    connect(cmbStat, &QComboBox::currentIndexChanged, this, &frmZajezdGen::cmbStat_Click);
    // The preview also depends on the year, but that box is not connected: opusteno refreshes the
    // preview once the typed year has been brought to four digits.
    connect(txtKod, &QLineEdit::textChanged, this, &frmZajezdGen::NahledKodu);
    for (QLineEdit *t : {txtDny, txtUbytovaniPlus, txtUbytovaniMinus})
        connect(t, &QLineEdit::textChanged, this, &frmZajezdGen::DnyUbytovani);
    connect(cmdOK, &QPushButton::clicked, this, &frmZajezdGen::cmdOK_Click);
    connect(cmdKonec, &QPushButton::clicked, this, &QWidget::close);
}

void frmZajezdGen::vytvorOvladace()
{
    auto text = [](QWidget *rodic, const char *jmeno, int delka, Qt::Alignment zarovnani = Qt::AlignLeft) {
        auto *t = new QLineEdit(rodic);
        t->setObjectName(jmeno);
        MezPsani(t, delka);
        t->setAlignment(zarovnani | Qt::AlignVCenter);
        return t;
    };
    // Makes a box display-only: no typing, no focus, and the window's colour as its background.
    // Code can still write into it with setText.
    auto zamcene = [](QLineEdit *t) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        QPalette p = t->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Window));
        t->setPalette(p);
    };
    auto popis = [](const QString &t, QWidget *rodic) { return new QLabel(t, rodic); };
    const Qt::Alignment stred = Qt::AlignHCenter;

    auto *fraH = new QGroupBox("Hlavička zájezdů", this);
    cmbStat = new QComboBox(fraH);
    cmbStat->setObjectName("cmbStat");
    txtNazevStatu = text(fraH, "txtNazevStatu", 32767);
    zamcene(txtNazevStatu);
    txtKod = text(fraH, "txtKod", 10);
    txtRok = text(fraH, "txtRok", 4);
    lblKod = new QLabel(fraH);
    lblKod->setObjectName("lblKod");
    txtNazev = text(fraH, "txtNazev", 65);
    auto *h = new QGridLayout(fraH);
    h->addWidget(popis("Stát zájezdu", fraH), 0, 0);
    h->addWidget(cmbStat, 0, 1);
    h->addWidget(txtNazevStatu, 0, 2, 1, 3);
    h->addWidget(popis("Kód", fraH), 1, 0);
    h->addWidget(txtKod, 1, 1);
    h->addWidget(popis("Rok", fraH), 1, 2, Qt::AlignRight);
    h->addWidget(txtRok, 1, 3);
    h->addWidget(lblKod, 1, 4);
    h->addWidget(popis("Název zájezdu", fraH), 2, 0);
    h->addWidget(txtNazev, 2, 1, 1, 4);
    h->setColumnStretch(4, 1);
    txtKod->setMaximumWidth(80);
    txtRok->setMaximumWidth(60);

    auto *fraG = new QGroupBox("Generování zájezdů", this);
    txtOd = text(fraG, "txtOd", 10);
    txtDo = text(fraG, "txtDo", 10);
    txtDny = text(fraG, "txtDny", 5, stred);
    txtUbytovaniPlus = text(fraG, "txtUbytovaniPlus", 5, stred);
    txtUbytovaniMinus = text(fraG, "txtUbytovaniMinus", 5, stred);
    txtDnyUbytovani = text(fraG, "txtDnyUbytovani", 5, stred);
    zamcene(txtDnyUbytovani);
    txtOffset = text(fraG, "txtOffset", 5, stred);
    auto *g = new QGridLayout(fraG);
    g->addWidget(popis("Generovat v období od", fraG), 0, 0);
    g->addWidget(txtOd, 0, 1);
    g->addWidget(popis("do", fraG), 0, 2, Qt::AlignRight);
    g->addWidget(txtDo, 0, 3);
    g->addWidget(popis("Dnů zájezdu", fraG), 1, 0);
    g->addWidget(txtDny, 1, 1);
    g->addWidget(popis("Ubytování +/-", fraG), 2, 0);
    g->addWidget(txtUbytovaniPlus, 2, 1);
    g->addWidget(txtUbytovaniMinus, 2, 2);
    g->addWidget(popis("Dnů ubytování", fraG), 2, 3, Qt::AlignRight);
    g->addWidget(txtDnyUbytovani, 2, 4);
    g->addWidget(popis("Počet dnů mezi zájezdy", fraG), 3, 0);
    g->addWidget(txtOffset, 3, 1);
    for (QLineEdit *t : {txtDny, txtUbytovaniPlus, txtUbytovaniMinus, txtDnyUbytovani, txtOffset})
        t->setMaximumWidth(50);
    txtOd->setMaximumWidth(90);
    txtDo->setMaximumWidth(90);

    auto *fraU = new QGroupBox("Údaje zájezdů", this);
    txtPocetMist = text(fraU, "txtPocetMist", 5, stred);
    txtPocetMistA = text(fraU, "txtPocetMistA", 5, stred);
    txtCena = text(fraU, "txtCena", 8, Qt::AlignRight);
    chkPojisteni = new QCheckBox("Pojištění", fraU);
    chkPojisteni->setObjectName("chkPojisteni");
    chkPojisteni->setToolTip("Zájezd zahrnuje pojištění");
    chkVlDoprava = new QCheckBox("Vl.doprava", fraU);
    chkVlDoprava->setObjectName("chkVlDoprava");
    txtDopravce = text(fraU, "txtDopravce", 30);
    txtPruvodce = text(fraU, "txtPruvodce", 30);
    txtStav = text(fraU, "txtStav", 1, stred);
    txtPoznamka = text(fraU, "txtPoznamka", 50);
    auto *u = new QGridLayout(fraU);
    u->addWidget(popis("Celkový počet míst", fraU), 0, 0);
    u->addWidget(txtPocetMist, 0, 1);
    u->addWidget(popis("Počet míst v autobusu", fraU), 1, 0);
    u->addWidget(txtPocetMistA, 1, 1);
    u->addWidget(popis("Cena", fraU), 2, 0);
    u->addWidget(txtCena, 2, 1);
    u->addWidget(popis("Kč", fraU), 2, 2);
    u->addWidget(chkPojisteni, 3, 0);
    u->addWidget(chkVlDoprava, 3, 1, 1, 2);
    u->addWidget(popis("Dopravce", fraU), 4, 0);
    u->addWidget(txtDopravce, 4, 1, 1, 3);
    u->addWidget(popis("Průvodce", fraU), 5, 0);
    u->addWidget(txtPruvodce, 5, 1, 1, 3);
    u->addWidget(popis("Stav", fraU), 6, 0);
    u->addWidget(txtStav, 6, 1);
    u->addWidget(popis("Poznámka", fraU), 7, 0);
    u->addWidget(txtPoznamka, 7, 1, 1, 3);
    u->setColumnStretch(3, 1);
    for (QLineEdit *t : {txtPocetMist, txtPocetMistA, txtCena, txtStav})
        t->setMaximumWidth(70);

    auto *fraUb = new QGroupBox("Ubytování", this);
    lstUbytovani = new QListWidget(fraUb);
    lstUbytovani->setObjectName("lstUbytovani");
    auto *ub = new QVBoxLayout(fraUb);
    ub->addWidget(lstUbytovani);

    cmdOK = new QPushButton("&Generuj", this);
    cmdOK->setObjectName("cmdOK");
    cmdKonec = new QPushButton("&Konec", this);
    cmdKonec->setObjectName("cmdKonec");
    // An auto-default button in a QDialog would be pressed by Enter typed in a field; here Enter
    // moves to the next field instead.
    for (QPushButton *b : {cmdOK, cmdKonec})
        b->setAutoDefault(false);

    auto *vlevo = new QVBoxLayout;
    vlevo->addWidget(fraH);
    vlevo->addWidget(fraG);
    vlevo->addWidget(fraU);
    auto *vpravo = new QVBoxLayout;
    vpravo->addWidget(fraUb, 1);
    vpravo->addWidget(cmdOK);
    vpravo->addWidget(cmdKonec);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(vlevo, 3);
    lay->addLayout(vpravo, 1);

    const QList<QWidget *> poradi = {cmbStat, txtKod, txtRok, txtNazev, txtOd, txtDo, txtDny, txtUbytovaniPlus,
                                     txtUbytovaniMinus, txtOffset, txtPocetMist, txtPocetMistA, txtCena,
                                     chkPojisteni, chkVlDoprava, txtDopravce, txtPruvodce, txtStav, txtPoznamka,
                                     lstUbytovani, cmdOK, cmdKonec};
    // Each call puts a control right after the one placed before it, so the pairs have to be taken
    // from front to back.
    for (int i = 1; i < poradi.size(); ++i)
        setTabOrder(poradi[i - 1], poradi[i]);
}

int frmZajezdGen::exec()
{
    Form_Load();
    return QDialog::exec();
}

// Every showing starts with the fields' initial texts.
void frmZajezdGen::Form_Load()
{
    for (QLineEdit *t : findChildren<QLineEdit *>())
        t->clear();
    // The step from empty to 0 emits textChanged, so DnyUbytovani writes the accommodation days
    // again after the loop has cleared them.
    txtUbytovaniPlus->setText("0");
    txtUbytovaniMinus->setText("0");
    chkPojisteni->setChecked(false);
    chkVlDoprava->setChecked(false);
    lstUbytovani->clear();
    {
        // Adding items to an empty combo box selects the first one, and that change of index would
        // start cmbStat_Click with its queries. With the signals blocked, no name or accommodation
        // appears before the clerk picks a state. The blocker ends with this block, so later
        // choices are reported again.
        const QSignalBlocker b(cmbStat);
        cmbStat->clear();
        try {
            cmbStat->addItems(KodyStatu(db()));
        } catch (const KelvorError &e) {
            Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        }
        cmbStat->setCurrentIndex(-1);
    }
    // From November on, the series is for the next year.
    const QDate dnes = Clock::today();
    txtRok->setText(QString::number(dnes.year() + (dnes.month() >= 11 ? 1 : 0)));
    NahledKodu();
}

// Shows what belongs to the chosen state. The list is emptied before it is refilled, so ticks made
// for the previous state do not carry over. A database error is reported here, because an
// exception must not leave a Qt slot.
void frmZajezdGen::cmbStat_Click()
{
    try {
        const StatZajezdu s = NajdiStat(db(), cmbStat->currentText());
        if (!s.Nalezen)
            return;
        txtNazevStatu->setText(s.Popis);
        lstUbytovani->clear();
        for (const QString &n : UbytovaniStatu(db(), s.Inter)) {
            // The row shows the name as BezMezer returns it, while the role data keeps it exactly
            // as the query gave it. ZaskrtnuteUbytovani hands on the latter, so the displayed text
            // can change without affecting the series.
            auto *i = new QListWidgetItem(BezMezer(n), lstUbytovani);
            i->setData(Qt::UserRole, n);
            i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
            i->setCheckState(Qt::Unchecked);
        }
    } catch (const KelvorError &e) {
        Prompt::MsgBox(e.Description, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
    }
}

// The codes of the first three tours.
void frmZajezdGen::NahledKodu()
{
    const int kod = CtiPocet(txtKod->text());
    QStringList kody;
    // Code 7 with the year 2025 gives 07/25, 08/25 and 09/25. The padding is a minimum width, so
    // 99/25 is followed by 100/25. The two digits are the third and fourth characters of the year,
    // so a year of two digits would leave that part empty.
    for (int i = kod; i <= kod + 2; ++i)
        kody << QString("%1/%2").arg(i, 2, 10, QChar('0')).arg(txtRok->text().mid(2, 2));
    lblKod->setText(kody.join(",   ") + ", ...");
    lblKod->setVisible(true);
}

void frmZajezdGen::DnyUbytovani()
{
    // Ten days with 2 in the plus box and 1 in the minus box give 10 - 2 + 1 = 9. The result is
    // for display only: Parametry leaves it out.
    txtDnyUbytovani->setText(QString::number(CtiPocet(txtDny->text()) - CtiPocet(txtUbytovaniPlus->text()) +
                                             CtiPocet(txtUbytovaniMinus->text())));
}

// The rules of a field that is left.
void frmZajezdGen::opusteno(QLineEdit *Pole)
{
    const QString text = Pole->text();
    if (Pole == txtOd || Pole == txtDo) {
        Pole->setText(DoplnDatum(text));
    } else if (Pole == txtRok) {
        // Short years get a century: 25 becomes 2025 and 95 becomes 1995. A result outside 1900 to
        // 3000 falls back to the current year, as happens with 5, with 125 and with 99, which is
        // first set to 0. A full 2026 passes unchanged.
        int rok = CtiPocet(text);
        if (text.trimmed().size() < 3) {
            if (rok >= 10 && rok <= 90)
                rok += 2000;
            else if (rok >= 91 && rok <= 98)
                rok += 1900;
            else if (rok == 99 || rok < 0)
                rok = 0;
        }
        if (rok < 1900 || rok > 3000)
            rok = Clock::today().year();
        Pole->setText(QString::number(rok));
        NahledKodu();
    } else if (Pole == txtCena) {
        // A price of 0 is no value; what is no amount stays as typed, for the generation to refuse.
        if (const std::optional<Currency> c = CastkaPole(text))
            Pole->setText(*c == Currency() ? QString() : TextCeny(*c));
    } else if (const std::optional<int> n = CisloPole(text)) {
        // A count of places of 0 is no value.
        const bool prazdne = *n == 0 && (Pole == txtPocetMist || Pole == txtPocetMistA);
        // The number is written back in plain form. A 0 empties the two place boxes but stays as 0
        // in the day fields. Text that CisloPole cannot read stays as typed until cmdOK_Click
        // checks the field.
        Pole->setText(prazdne ? QString() : QString::number(*n));
        // A total of 45 with an empty bus box puts 45 in both. Once the bus box has a value, a
        // later change of the total leaves it alone, and a total of 0 copies nothing.
        if (Pole == txtPocetMist && !prazdne && txtPocetMistA->text().trimmed().isEmpty())
            txtPocetMistA->setText(QString::number(*n));
    }
}

bool frmZajezdGen::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
        return klavesa(static_cast<QWidget *>(o), static_cast<QKeyEvent *>(e)) || QDialog::eventFilter(o, e);
    auto *t = qobject_cast<QLineEdit *>(o);
    if (!m_pravidla.contains(t))
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::FocusOut) {
        // A message box or another window taking the focus does not leave the field.
        const Qt::FocusReason r = static_cast<QFocusEvent *>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
            opusteno(t);
    } else if (e->type() == QEvent::FocusIn && t != txtOd && t != txtDo && t != txtRok && t != txtCena) {
        // Selecting at once would be undone by a mouse click, whose press is handled after the
        // focus event and sets the cursor. The zero timer waits until that is over. The dates, the
        // year and the price are left out and keep the cursor where it lands.
        QTimer::singleShot(0, t, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(o, e);
}

// The keys of the form; true when the key is used up. Enter, Down and Up themselves move on
// in PohybPoli, which comes next.
bool frmZajezdGen::klavesa(QWidget *Pole, const QKeyEvent *k)
{
    const bool holy = !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    // A new press forgets the last control, so a release counts only where its own press arrived.
    // Enter pressed in a text box can be released in the button it moved to; a pointer left from
    // an earlier press could match that button and move on from it at once. Repeats of a held key
    // belong to the same press and are skipped.
    if (k->type() == QEvent::KeyPress && !k->isAutoRepeat())
        m_stisknuto = nullptr;
    // Tab moves on by itself, as the other rules do through it.
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
        return false;
    // Only a press sets the flag: the release of Enter can arrive in the next field and would lock
    // it. The filter runs before the box handles the key, so the character that unlocks the box is
    // also typed into it.
    if (auto *t = qobject_cast<QLineEdit *>(Pole)) {
        // A box left by Enter or Down is read-only until a key is typed in it (the state's
        // name and the accommodation days take no focus, so they stay read-only).
        if (k->type() == QEvent::KeyPress && !(holy && k->key() == Qt::Key_Up))
            t->setReadOnly(holy && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down));
        return false;
    }
    if (Pole == cmbStat) {
        if (k->type() == QEvent::KeyPress && k->key() == Qt::Key_NumLock) {
            PosliKlavesu(9, 0);
            return true;
        }
        return false;
    }
    // The check boxes, the list and the buttons move on after every key, once the control has
    // had the whole key: a button is pressed and a box ticked on its release.
    if (k->isAutoRepeat())
        return false;
    if (k->type() == QEvent::KeyPress) {
        m_stisknuto = Pole;
    } else if (m_stisknuto == Pole) {
        m_stisknuto = nullptr;
        // The control receives this release only after the filter returns, so the move is put off
        // to the event loop: a check box toggles first and then loses the focus. Pole is also the
        // timer's context, so nothing runs if it has been destroyed meanwhile.
        QTimer::singleShot(0, Pole, [Pole] {
            // Unless the key opened a window or moved on by itself.
            if (QApplication::focusWidget() == Pole)
                PosliKlavesu(9, 0);
        });
    }
    return false;
}

// Copies the texts unconverted, so KontrolaSerie and the generation get them as strings. The
// state's name and the accommodation days are left out, since they are derived from other fields.
ParametrySerie frmZajezdGen::Parametry() const
{
    ParametrySerie p;
    p.Stat = cmbStat->currentText();
    p.Kod = txtKod->text();
    p.Rok = txtRok->text();
    p.Nazev = txtNazev->text();
    p.Od = txtOd->text();
    p.Do = txtDo->text();
    p.Dny = txtDny->text();
    p.UbytovaniPlus = txtUbytovaniPlus->text();
    p.UbytovaniMinus = txtUbytovaniMinus->text();
    p.Offset = txtOffset->text();
    p.PocetMist = txtPocetMist->text();
    p.PocetMistA = txtPocetMistA->text();
    p.Cena = txtCena->text();
    p.Stav = txtStav->text();
    p.Dopravce = txtDopravce->text();
    p.Pruvodce = txtPruvodce->text();
    p.Poznamka = txtPoznamka->text();
    p.Pojisteni = chkPojisteni->isChecked();
    p.VlDoprava = chkVlDoprava->isChecked();
    return p;
}

QStringList frmZajezdGen::ZaskrtnuteUbytovani() const
{
    QStringList u;
    for (int i = 0; i < lstUbytovani->count(); ++i)
        if (lstUbytovani->item(i)->checkState() == Qt::Checked)
            u << lstUbytovani->item(i)->data(Qt::UserRole).toString();
    return u;
}

void frmZajezdGen::cmdOK_Click()
{
    // A field left by the button's shortcut is read by its rules first.
    if (auto *t = qobject_cast<QLineEdit *>(focusWidget()); m_pravidla.contains(t))
        opusteno(t);
    // The reader is used for its verdict: the values it reads are not kept, and Precteno decides
    // whether to go on. The shifts of the stay and the gap between tours may be negative; the days
    // and the places may not.
    CteniFormulare c;
    c.Datum(txtOd, "Generovat v období od");
    c.Datum(txtDo, "do");
    c.Cislo(txtDny, "Dnů zájezdu", 0, MaxPocet);
    c.Cislo(txtUbytovaniPlus, "Ubytování +", -MaxPocet, MaxPocet);
    c.Cislo(txtUbytovaniMinus, "Ubytování -", -MaxPocet, MaxPocet);
    c.Cislo(txtOffset, "Počet dnů mezi zájezdy", -MaxPocet, MaxPocet);
    c.Cislo(txtPocetMist, "Celkový počet míst", 0, MaxPocet);
    c.Cislo(txtPocetMistA, "Počet míst v autobusu", 0, MaxPocet);
    c.Castka(txtCena, "Cena");
    if (!c.Precteno(windowTitle()))
        return;
    const ParametrySerie p = Parametry();
    if (const QString chyba = KontrolaSerie(p); !chyba.isEmpty()) {
        Prompt::MsgBox(chyba, Prompt::OkOnly, Prompt::Exclamation, windowTitle());
        return;
    }
    frmZajezdGenPreh f(p, m_typ, ZaskrtnuteUbytovani(), this);
    // The result is not looked at: after a saved series as after a cancelled one, the clerk is
    // back in this form with the same parameters.
    f.exec();
}
